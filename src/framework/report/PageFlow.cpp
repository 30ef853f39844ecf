#include "framework/report/PageFlow.h"

#include "framework/core/RichTextProperties.h"
#include "framework/report/PageCutter.h"

#include <QAbstractTextDocumentLayout>
#include <QList>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace mv {

namespace {

// Formats hold lengths in Qt's pixels of 1/96 inch; the layout measures in device units.
qreal unitsPerPixel(const QTextDocument& document)
{
    const QPaintDevice* device = document.documentLayout()->paintDevice();
    return device ? device->logicalDpiY() / 96.0 : 1.0;
}

bool wantsKeepTogether(const QTextFormat& format)
{
    return format.boolProperty(KeepTogetherProperty);
}
bool wantsKeepWithNext(const QTextFormat& format)
{
    return format.boolProperty(KeepWithNextProperty);
}

using Element = PageFlow::Element;

struct CellGrowth {
    QTextTableCell cell;
    QTextTableCellFormat format;
};

// The room a paragraph takes. A paragraph of fixed line height takes lines of that
// height, whatever its text's own lines measure.
QRectF blockRoom(const QTextDocument& document, const QTextBlock& block)
{
    QRectF rect = document.documentLayout()->blockBoundingRect(block);
    const QTextBlockFormat format = block.blockFormat();
    if (format.lineHeightType() == QTextBlockFormat::FixedHeight && format.lineHeight() > 0)
        rect.setHeight(format.lineHeight() * unitsPerPixel(document) * block.layout()->lineCount());
    return rect;
}

// The height a cell's content takes, from the top of its first paragraph or table
// to the bottom of its last.
qreal contentHeight(const QTextDocument& document, const QTextTableCell& cell)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    qreal top = INFINITY;
    qreal bottom = -INFINITY;
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        const QRectF rect = it.currentFrame() ? layout->frameBoundingRect(it.currentFrame())
                                              : blockRoom(document, it.currentBlock());
        top = std::min(top, rect.top());
        bottom = std::max(bottom, rect.bottom());
    }
    return bottom > top ? bottom - top : 0;
}

void collectGrowth(const QTextDocument& document, QTextTable& table, qreal unitsPerDot, qreal unitsPerPx,
    QList<CellGrowth>& growth)
{
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            const int minimumDots = format.intProperty(MinimumHeightProperty);
            if (minimumDots <= 0)
                continue;
            const qreal chrome
                = (format.topPadding() + format.bottomPadding() + format.topBorder() + format.bottomBorder())
                * unitsPerPx;
            const qreal missing = minimumDots * unitsPerDot - chrome - contentHeight(document, cell);
            if (missing <= 0)
                continue;
            // The room goes where the cell's alignment leaves empty space.
            const qreal pixels = missing / unitsPerPx;
            switch (format.verticalAlignment()) {
            case QTextCharFormat::AlignBottom:
                format.setTopPadding(format.topPadding() + pixels);
                break;
            case QTextCharFormat::AlignMiddle:
                format.setTopPadding(format.topPadding() + pixels / 2);
                format.setBottomPadding(format.bottomPadding() + pixels / 2);
                break;
            default:
                format.setBottomPadding(format.bottomPadding() + pixels);
                break;
            }
            growth.append({ cell, format });
        }
    }
}

void collectGrowthInFrame(const QTextDocument& document, QTextFrame* frame, qreal unitsPerDot,
    qreal unitsPerPx, QList<CellGrowth>& growth)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (QTextTable* table = qobject_cast<QTextTable*>(child))
            collectGrowth(document, *table, unitsPerDot, unitsPerPx, growth);
        collectGrowthInFrame(document, child, unitsPerDot, unitsPerPx, growth);
    }
}

} // namespace

QList<PageFlow::Page> PageFlow::apply(QTextDocument& document, const QSize& pageSize)
{
    layOutUnpaged(document, pageSize.width());
    return cutPages(elements(document), pageSize.height());
}

void PageFlow::layOutUnpaged(QTextDocument& document, int pageWidth)
{
    // One long page: the pages are cut from it here, not by Qt. Setting the size
    // lays the document out again, even when it stays the same.
    const QSizeF unpaged(pageWidth, unpagedHeight);
    if (document.pageSize() != unpaged || !document.documentLayout()->paintDevice())
        document.setPageSize(unpaged);
    growCellsToMinimumHeight(document);
}

QList<PageFlow::Element> PageFlow::elements(const QTextDocument& document, qreal offset)
{
    // Asking for the size finishes the layout, which Qt otherwise does lazily.
    const qreal end = offset + document.documentLayout()->documentSize().height();
    QList<Element> elements;
    qreal previousBlockTop = offset;
    for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        Element element;
        element.document = &document;
        element.offset = offset;
        if (QTextFrame* frame = it.currentFrame()) {
            element.frame = frame;
            element.top = previousBlockTop;
            element.keep = wantsKeepTogether(frame->frameFormat());
        } else {
            element.block = it.currentBlock();
            element.top = offset + element.block.layout()->position().y();
            previousBlockTop = element.top;
            element.keep = wantsKeepTogether(element.block.blockFormat());
            element.withNext = wantsKeepWithNext(element.block.blockFormat());
        }
        elements.append(element);
    }
    for (qsizetype i = 0; i < elements.size(); ++i)
        elements[i].bottom = i + 1 < elements.size() ? elements.at(i + 1).top : end;
    return elements;
}

void PageFlow::growCellsToMinimumHeight(QTextDocument& document)
{
    const qreal unitsPerPx = unitsPerPixel(document);
    const qreal unitsPerDot = unitsPerPx * 96.0 / 600.0;
    QList<CellGrowth> growth;
    collectGrowthInFrame(document, document.rootFrame(), unitsPerDot, unitsPerPx, growth);
    // Measured all at once on one layout: a cell's content does not change with its
    // row's height. One edit block lays the document out once, not once per cell.
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (CellGrowth& grown : growth)
        grown.cell.setFormat(grown.format);
    edit.endEditBlock();
}

QList<PageFlow::Page> PageFlow::cutPages(const QList<Element>& elements, qreal pageHeight)
{
    PageCutter cutter(pageHeight);
    cutter.add(elements);
    cutter.finish();
    return cutter.takePages();
}

} // namespace mv
