#pragma once

#include "framework/report/PageFlow.h"

#include <QList>

namespace mv {

// Cuts a flow of elements into pages as the elements come, so that the first
// pages of a long flow are known before the rest of it is laid out. A page is cut
// once nothing that comes later can change it: a table or paragraph that is to be
// kept together and would cross a page end starts the next page instead, a run
// kept with what follows it waits for that, and anything else, or a kept run
// taller than a page, is cut between lines of text.
class PageCutter {
public:
    explicit PageCutter(qreal pageHeight);

    // The next elements of the flow, following the earlier ones without gaps.
    void add(const QList<PageFlow::Element>& elements);
    // The flow ends here: the rest becomes the last page (one empty page when the
    // flow had nothing).
    void finish();
    // The pages cut since the last call, in order.
    QList<PageFlow::Page> takePages();

private:
    // Cuts a run of elements that is kept together (one element, or one kept with
    // the next ones).
    void cutRun(const QList<PageFlow::Element>& run);

    qreal m_pageHeight;
    qreal m_start = 0;
    qreal m_end = 0;
    bool m_cutAny = false;
    QList<PageFlow::Element> m_openRun; // waiting for the element it is kept with
    QList<PageFlow::Page> m_pages;
};

} // namespace mv
