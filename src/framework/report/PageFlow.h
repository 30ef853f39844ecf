#pragma once

#include <QList>
#include <QSize>
#include <QTextBlock>

class QTextDocument;
class QTextFrame;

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

    // A table or paragraph of a document's root frame, where it stands in the flow:
    // `offset` is where the document starts. A table's room begins where the
    // paragraph before it begins (the parser leaves an empty paragraph of no height
    // before every table); each element ends where the next one begins.
    struct Element {
        const QTextDocument* document = nullptr;
        QTextFrame* frame = nullptr;
        QTextBlock block;
        qreal offset = 0;
        bool keep = false;
        bool withNext = false;
        qreal top = 0;
        qreal bottom = 0;
    };

    // Lays the document out (its paint device set) and returns its pages in order;
    // an empty document gives one empty page.
    static QList<Page> apply(QTextDocument& document, const QSize& pageSize);

    // Lays the document out as one long page of the given width, its cells grown to
    // their least height. The layout's paint device must be set first.
    static void layOutUnpaged(QTextDocument& document, int pageWidth);
    // The laid-out document's root elements, shifted down by `offset`; the last one
    // ends where the document does.
    static QList<Element> elements(const QTextDocument& document, qreal offset = 0);
    // Cuts elements that follow each other without gaps into pages.
    static QList<Page> cutPages(const QList<Element>& elements, qreal pageHeight);

    static constexpr qreal unpagedHeight = 1e9;

private:
    static void growCellsToMinimumHeight(QTextDocument& document);
};

} // namespace mv
