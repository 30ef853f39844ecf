#pragma once

#include <QList>
#include <QSize>

class QTextDocument;

namespace mv {

// Pages a rich-text document for printing and carries out what the rich-text form
// asks that Qt's own layout does not do (RichTextProperties.h): cells grow to their
// least height, and a top-level table or paragraph that is to be kept together and
// would cross a page end starts the next page instead. Anything else, and a kept
// run taller than a page, is cut between lines of text.
//
// The document is laid out as one long page of the page's width and the pages are
// cut from it, so each card is measured once, wherever it ends up. Lengths are the
// layout device's units, which the report makes dots.
class PageFlow {
public:
    // A page's stretch of the long page: from top to bottom (exclusive).
    struct Page {
        qreal top = 0;
        qreal bottom = 0;
    };

    // Lays the document out (its paint device set) and returns its pages in order;
    // an empty document gives one empty page.
    static QList<Page> apply(QTextDocument& document, const QSize& pageSize);

private:
    static constexpr qreal unpagedHeight = 1e9;

    static void growCellsToMinimumHeight(QTextDocument& document);
    static QList<Page> cutPages(QTextDocument& document, qreal pageHeight);
};

} // namespace mv
