#pragma once

#include <QList>
#include <QPageLayout>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextDocument;

namespace mv {

// A printable document: a sequence of pages of one size, measured in dots of
// 1/600 inch. Each page is drawn when the report is rendered, onto whatever
// device takes it (preview, printer, PDF), with one painter unit being one dot.
//
// Fonts inside a page: give their size in pixels (Report::pixelsForPoints), which
// are dots here. A point size is resolved against the device's resolution and
// would come out larger on a device finer than 600 dpi.
class Report {
public:
    // Draws one page; pageRect is (0, 0) and the page size, in dots.
    using PageDrawer = std::function<void(QPainter& painter, const QRect& pageRect)>;

    // Makes a report's pages a few at a time, so that a long report can be shown
    // before all of its pages are made (see addPagesLater()).
    class PageMaker {
    public:
        virtual ~PageMaker() = default;
        // Appends the next pages, if any; returns false once no more are to come.
        virtual bool makeMore(QList<PageDrawer>& pages) = 0;
    };

    static constexpr int dotsPerInch = 600;

    // The drawing area of an A4 sheet inside its usual margins, portrait.
    static QSize defaultPageSize() { return QSize(3968, 6074); }
    static int pixelsForPoints(double points) { return qRound(points * dotsPerInch / 72.0); }

    explicit Report(const QSize& pageSizeInDots = defaultPageSize());

    QSize pageSize() const { return m_pageSize; }
    QRect pageRect() const { return QRect(QPoint(0, 0), m_pageSize); }
    bool isLandscape() const { return m_pageSize.width() > m_pageSize.height(); }

    void addPage(PageDrawer draw);
    // Flows a rich-text document onto as many pages as it needs, after the pages
    // already there (see PageFlow: kept tables are not split, text is cut between
    // lines). The report keeps a copy, so the document may go away. Point sizes and
    // pixel lengths (1/96 inch) in the document keep their physical size.
    void addDocument(const QTextDocument& document);

    // Pages that the maker makes only as they are asked for, after the pages already
    // there. Copies of the report share them; adding anything more makes them all.
    void addPagesLater(std::unique_ptr<PageMaker> maker);

    // All the pages: any still to be made are made first.
    int pageCount() const;
    bool isEmpty() const { return pageCount() == 0; }
    // The pages made so far, without making more.
    int pagesMade() const { return int(m_pages->made.size()); }
    bool allPagesMade() const { return !m_pages->maker; }
    // Makes the next few pages; returns whether more are to come.
    bool makeMorePages() const;
    // Makes pages until there are `count` of them or no more are to come.
    void makePages(int count) const;
    // Draws page `index` (made first if need be) with the painter set up so that one
    // unit is one dot.
    void drawPage(int index, QPainter& painter) const;

    // The sheet the report is meant for: A4 in the page's orientation with the page
    // centred on it when the page fits, otherwise a sheet of exactly the page size.
    QPageLayout pageLayout() const;

    // Paints every page onto the device at its physical size (600 dots are one inch),
    // from the top-left corner of the device's printable area; a page larger than that
    // area is shrunk to fit. Uses the device's own page layout; false when painting
    // could not start.
    bool render(QPagedPaintDevice& device) const;
    // Draws page `index` at its physical size from the top-left of the printable area, on
    // a painter whose unit is a pixel of the given size in dots; a page larger than that
    // area is shrunk to fit.
    void renderPage(int index, QPainter& painter, const QRectF& printableInPixels, qreal dotsToPixelsX,
        qreal dotsToPixelsY) const;

    // Lays the document out in dots for pages of the given size (Qt's own paging;
    // addDocument() cuts its pages itself, see PageFlow).
    static void layOutForPages(QTextDocument& document, const QSize& pageSizeInDots);
    // The device of exactly 600 dpi that documents and text layouts are measured
    // against, so that they measure their fonts and lengths in dots.
    static QPaintDevice* layoutDevice();

private:
    struct Pages {
        QList<PageDrawer> made;
        std::unique_ptr<PageMaker> maker; // null once every page is made
    };

    // Gives this report pages of its own, all made, before it adds to them.
    void detachForAdding();

    QSize m_pageSize;
    std::shared_ptr<Pages> m_pages;
};

} // namespace mv
