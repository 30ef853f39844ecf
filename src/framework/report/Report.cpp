#include "framework/report/Report.h"

#include "framework/report/PageFlow.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <limits>
#include <memory>

namespace mv {

namespace {

// A paint device of exactly 600 dpi: a document laid out against it measures its
// fonts and its pages in dots, the report's own unit.
QPaintDevice* dotDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(Report::dotsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

constexpr qreal millimetersPerDot = 25.4 / Report::dotsPerInch;

bool fitsInside(const QSizeF& inner, const QSizeF& outer)
{
    // A hundredth of a millimetre of slack keeps rounding in the paper table from
    // turning a page that fits into a sheet of its own.
    constexpr qreal slack = 0.01;
    return inner.width() <= outer.width() + slack && inner.height() <= outer.height() + slack;
}

} // namespace

Report::Report(const QSize& pageSizeInDots)
    : m_pageSize(pageSizeInDots)
    , m_pages(std::make_shared<Pages>())
{
}

void Report::addPage(PageDrawer draw)
{
    detachForAdding();
    m_pages->made.append(std::move(draw));
}

void Report::addPagesLater(std::unique_ptr<PageMaker> maker)
{
    detachForAdding();
    m_pages->maker = std::move(maker);
}

void Report::detachForAdding()
{
    makePages(std::numeric_limits<int>::max());
    if (m_pages.use_count() > 1)
        m_pages = std::make_shared<Pages>(Pages { m_pages->made, nullptr });
}

int Report::pageCount() const
{
    makePages(std::numeric_limits<int>::max());
    return pagesMade();
}

bool Report::makeMorePages() const
{
    if (m_pages->maker && !m_pages->maker->makeMore(m_pages->made))
        m_pages->maker.reset();
    return !allPagesMade();
}

void Report::makePages(int count) const
{
    while (pagesMade() < count && makeMorePages()) { }
}

QPaintDevice* Report::layoutDevice()
{
    return dotDevice();
}

void Report::layOutForPages(QTextDocument& document, const QSize& pageSizeInDots)
{
    document.documentLayout()->setPaintDevice(dotDevice());
    document.setPageSize(QSizeF(pageSizeInDots));
}

void Report::addDocument(const QTextDocument& document)
{
    std::shared_ptr<QTextDocument> copy(document.clone(nullptr));
    // Only the device: the flow sets the page and lays out once, where setting the
    // page here too would lay the whole document out one more time.
    copy->documentLayout()->setPaintDevice(dotDevice());
    for (const PageFlow::Page& page : PageFlow::apply(*copy, m_pageSize)) {
        addPage([copy, page](QPainter& painter, const QRect& pageRect) {
            painter.translate(0, -page.top);
            // Qt draws every line that touches the area, so the line starting at the
            // page's end would print (and be read out of the PDF) on both pages.
            constexpr qreal edge = 1;
            copy->drawContents(
                &painter, QRectF(0, page.top + edge, pageRect.width(), page.bottom - page.top - 2 * edge));
        });
    }
}

void Report::drawPage(int index, QPainter& painter) const
{
    painter.save();
    painter.setClipRect(pageRect());
    makePages(index + 1);
    m_pages->made.at(index)(painter, pageRect());
    painter.restore();
}

QPageLayout Report::pageLayout() const
{
    const QSizeF pageMm = QSizeF(m_pageSize) * millimetersPerDot;
    const QPageLayout::Orientation orientation
        = isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QPageSize a4(QPageSize::A4);
    QSizeF sheetMm = a4.size(QPageSize::Millimeter);
    if (isLandscape())
        sheetMm.transpose();
    if (fitsInside(pageMm, sheetMm)) {
        const qreal sideMargin = std::max(0.0, (sheetMm.width() - pageMm.width()) / 2);
        const qreal topMargin = std::max(0.0, (sheetMm.height() - pageMm.height()) / 2);
        return QPageLayout(a4, orientation, QMarginsF(sideMargin, topMargin, sideMargin, topMargin),
            QPageLayout::Millimeter);
    }
    // A custom size is taken as given, width first, so the orientation stays portrait.
    const QPageSize exact(pageMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(exact, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

bool Report::render(QPagedPaintDevice& device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const qreal dotsToPixelsX = qreal(device.logicalDpiX()) / dotsPerInch;
    const qreal dotsToPixelsY = qreal(device.logicalDpiY()) / dotsPerInch;
    const QRectF printable(0, 0, device.width(), device.height());
    for (int index = 0; index < pageCount(); ++index) {
        if (index > 0 && !device.newPage())
            return false;
        renderPage(index, painter, printable, dotsToPixelsX, dotsToPixelsY);
    }
    return painter.end();
}

void Report::renderPage(int index, QPainter& painter, const QRectF& printableInPixels, qreal dotsToPixelsX,
    qreal dotsToPixelsY) const
{
    const qreal neededWidth = m_pageSize.width() * dotsToPixelsX;
    const qreal neededHeight = m_pageSize.height() * dotsToPixelsY;
    qreal shrink = 1.0;
    if (neededWidth > 0 && neededHeight > 0)
        shrink = std::min(
            { 1.0, printableInPixels.width() / neededWidth, printableInPixels.height() / neededHeight });
    painter.save();
    painter.translate(printableInPixels.topLeft());
    painter.scale(dotsToPixelsX * shrink, dotsToPixelsY * shrink);
    drawPage(index, painter);
    painter.restore();
}

} // namespace mv
