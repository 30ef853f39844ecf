#pragma once

#include "framework/report/Report.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <limits>

namespace mv {

// The pages of a report stacked one below the other on a grey desk, each on its
// sheet with a frame and a shadow, at a zoom where 1.0 is the sheet's physical size
// on this screen. Only the pages that a paint event reaches are drawn, so the cost
// of showing a report does not grow with its length; the last few drawn pages are
// kept as images so that scrolling back and forth does not draw them again.
//
// A report whose pages are made as they are asked for (Report::addPagesLater) shows
// its first page at once; the rest are made after the first paint whenever the
// event loop is free, and the view grows as they come.
class ReportPageView : public QWidget {
public:
    ReportPageView(const Report& report, const QPageLayout& sheet, QWidget* parent = nullptr);

    // The pages made so far; all of them once allPagesMade().
    int pageCount() const { return m_report.pagesMade(); }
    bool allPagesMade() const { return m_report.allPagesMade(); }
    // Makes pages until there are `count` of them or no more are to come, and grows the view.
    void makePages(int count);
    void makeAllPages() { makePages(std::numeric_limits<int>::max()); }
    // Called after pages were added to the view, and once the last one is.
    void whenPagesAdded(std::function<void()> added) { m_pagesAdded = std::move(added); }
    double zoomFactor() const { return m_zoom; }
    // Within these, and lower still where a long report would make the view too tall.
    static double smallestZoom() { return 0.05; }
    static double largestZoom() { return 8.0; }
    // The largest zoom at which the pages made so far fit the view.
    double largestZoomForLength() const;
    void setZoomFactor(double zoom);

    // The sheet in pixels at zoom 1.0.
    QSizeF sheetSizeAtFullZoom() const;
    // Where page `index` lies in this widget, at the present zoom.
    QRect pageRect(int index) const;
    // The room around and between the sheets.
    static int gap() { return 16; }
    static QColor deskColor() { return QColor(0x9a, 0x9a, 0x9a); }
    // The zoom at which `area` holds one sheet with its gaps: as wide as the area,
    // or, when `wholePage`, also no taller than it.
    double zoomToFit(const QSize& area, bool wholePage) const;
    // The page that shows the most of itself in `visible` (the first one on a tie).
    int mostVisiblePage(const QRect& visible) const;

    // Called once, after the first paint that showed what is in view (its pages, or the
    // desk where none reaches).
    void whenFirstPainted(std::function<void()> painted) { m_firstPainted = std::move(painted); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize sheetSize() const;
    QSize contentSize() const;
    int pageStride() const { return sheetSize().height() + gap(); }
    const QImage& pageImage(int index);
    QImage renderPage(int index) const;
    void drawSheetsIn(QPainter& painter, const QRect& area);
    void drawSheet(QPainter& painter, int index);
    void makeMorePagesWhileIdle();
    void takeNewPages();

    Report m_report;
    QPageLayout m_sheet;
    double m_zoom = 1.0;
    QHash<int, QImage> m_images;
    QList<int> m_imageOrder; // least recently used first
    std::function<void()> m_firstPainted;
    std::function<void()> m_pagesAdded;
    int m_pagesShown = 0;
    bool m_allPagesShown = false;
    QTimer m_making;
};

} // namespace mv
