#include "framework/report/PageCutter.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace mv {

namespace {

using Element = PageFlow::Element;

using Span = std::pair<qreal, qreal>;

void addLines(const QTextDocument& document, const QTextBlock& block, qreal offset, QList<Span>& lines)
{
    const qreal top = offset + document.documentLayout()->blockBoundingRect(block).top();
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        lines.append({ top + line.y(), top + line.y() + line.height() });
    }
}

void addLinesOfFrame(const QTextDocument& document, QTextFrame* frame, qreal offset, QList<Span>& lines)
{
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame())
            addLinesOfFrame(document, it.currentFrame(), offset, lines);
        else
            addLines(document, it.currentBlock(), offset, lines);
    }
}

// An element's lines by their tops, each with the lowest bottom of it and of every
// line above: a cut splits a line exactly when a line starting above it reaches below.
// Gathered once per element; a card of thousands of lines spans hundreds of pages.
struct LineTops {
    QList<Span> lines;
    QList<qreal> reach;
};

LineTops lineTopsOf(const Element& element)
{
    LineTops tops;
    if (element.frame)
        addLinesOfFrame(*element.document, element.frame, element.offset, tops.lines);
    else
        addLines(*element.document, element.block, element.offset, tops.lines);
    std::sort(tops.lines.begin(), tops.lines.end());
    qreal lowest = -INFINITY;
    tops.reach.reserve(tops.lines.size());
    for (const Span& line : tops.lines) {
        lowest = std::max(lowest, line.second);
        tops.reach.append(lowest);
    }
    return tops;
}

// Where a page that must end by `limit` ends inside an element: at the lowest line
// top that cuts through no line, so that no text is split; at `limit` when even
// that is impossible (a single line taller than the page).
qreal pageEndWithin(const LineTops& tops, qreal start, qreal limit)
{
    const auto byTop = [](const Span& line, qreal cut) { return line.first < cut; };
    const auto first = std::lower_bound(tops.lines.begin(), tops.lines.end(), start, byTop);
    auto candidate = std::upper_bound(
        first, tops.lines.end(), limit, [](qreal cut, const Span& line) { return cut < line.first; });
    while (candidate != first) {
        --candidate;
        const qreal cut = candidate->first;
        if (cut <= start)
            break;
        const qsizetype above
            = std::lower_bound(tops.lines.begin(), candidate, cut, byTop) - tops.lines.begin();
        if (above == 0 || tops.reach.at(above - 1) <= cut)
            return cut;
    }
    return limit;
}

} // namespace

PageCutter::PageCutter(qreal pageHeight)
    : m_pageHeight(pageHeight)
{
}

void PageCutter::add(const QList<Element>& elements)
{
    for (const Element& element : elements) {
        m_openRun.append(element);
        m_end = element.bottom;
        if (!element.withNext) {
            cutRun(m_openRun);
            m_openRun.clear();
        }
    }
}

void PageCutter::finish()
{
    // A run kept with a next element that never came ends with the flow.
    if (!m_openRun.isEmpty())
        cutRun(m_openRun);
    m_openRun.clear();
    if (!m_cutAny || m_end > m_start)
        m_pages.append({ m_start, m_end });
    m_cutAny = true;
    m_start = m_end;
}

QList<PageFlow::Page> PageCutter::takePages()
{
    return std::exchange(m_pages, {});
}

void PageCutter::cutRun(const QList<Element>& run)
{
    const Element& first = run.front();
    const qreal bottom = run.back().bottom;
    const bool kept = first.keep || run.size() > 1;
    if (kept && bottom - m_start > m_pageHeight && first.top > m_start
        && bottom - first.top <= m_pageHeight) {
        // Whole on the next page rather than split over two.
        m_pages.append({ m_start, first.top });
        m_cutAny = true;
        m_start = first.top;
    }
    for (const Element& element : run) {
        std::optional<LineTops> tops;
        while (element.bottom - m_start > m_pageHeight) {
            if (!tops)
                tops = lineTopsOf(element);
            const qreal end = pageEndWithin(*tops, m_start, m_start + m_pageHeight);
            m_pages.append({ m_start, end });
            m_cutAny = true;
            m_start = end;
        }
    }
}

} // namespace mv
