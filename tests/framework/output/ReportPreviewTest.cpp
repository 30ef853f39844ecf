/*
 * Tests the on-screen preview of a Report. ReportWindow is opened for real through its TestSeam,
 * which hands the live ReportPreview to a check that drives its tool bar, page field, zoom box and
 * scroll bars. Reports are either counted, with drawers that record each page index they draw, or
 * slow, with a PageMaker that adds one page per call after a pause so the window opens before all
 * pages exist. The checks cover which pages get drawn, page moves, zoom at physical size and to
 * fit, and keeping the current page in view as the zoom or the page count changes.
 */
#include "framework/report/ReportPreview.h"
#include "framework/report/Report.h"
#include "framework/report/ReportPageView.h"
#include "framework/report/ReportWindow.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace mv;

namespace {

// A report whose pages note that they were drawn.
Report countedReport(
    int pages, std::shared_ptr<QList<int>> drawn, const QSize& pageSize = Report::defaultPageSize())
{
    // Each drawer shares `drawn` with the test and appends its index on every call. A page drawn
    // twice therefore shows up as a count of 2.
    Report report(pageSize);
    for (int index = 0; index < pages; ++index) {
        report.addPage([index, drawn](QPainter& painter, const QRect& page) {
            drawn->append(index);
            // The rectangle, inset 100 dots, gives each page something to draw.
            painter.drawRect(page.adjusted(100, 100, -100, -100));
        });
    }
    return report;
}

// Makes one page a step, each taking a while (a millisecond unless told otherwise), as
// laying out a long report does.
class SlowPages : public Report::PageMaker {
public:
    SlowPages(int pages, std::chrono::milliseconds each)
        : m_pages(pages)
        , m_each(each)
    {
    }
    // Sleeps, then appends one drawer. It returns whether the list handed in is still shorter than
    // m_pages. With 3 pages, the calls that bring the list to 1 and 2 return true, and the one
    // that brings it to 3 returns false.
    bool makeMore(QList<Report::PageDrawer>& pages) override
    {
        std::this_thread::sleep_for(m_each);
        pages.append([](QPainter& painter, const QRect& page) {
            painter.drawRect(page.adjusted(100, 100, -100, -100));
        });
        return pages.size() < m_pages;
    }

private:
    int m_pages;
    std::chrono::milliseconds m_each;
};

Report slowReport(int pages, std::chrono::milliseconds each = std::chrono::milliseconds(1))
{
    Report report;
    // The report takes ownership of the maker and calls it for pages later.
    report.addPagesLater(std::make_unique<SlowPages>(pages, each));
    return report;
}

QString pageTotal(const ReportPreview& window)
{
    // Reads the tool bar's first label, which the tests expect to read like "/ 12".
    return window.toolBar()->findChild<QLabel*>()->text().trimmed();
}

// Opens the report's window for real, with the zoom given, and hands it to `look`.
void openPreview(const Report& report, int zoomPercent, const std::function<void(ReportPreview&)>& look)
{
    // The seam and its callback are set before the window is built and run, so the check runs
    // while the window is open. `looked` catches a run in which the callback never came.
    ReportWindow::TestSeam seam;
    bool looked = false;
    seam.openForReal([&](ReportPreview& window) {
        looked = true;
        look(window);
    });
    ReportWindow window(report, QStringLiteral("Report"));
    window.setZoomPercent(zoomPercent);
    window.run();
    EXPECT_TRUE(looked) << "the preview never opened";
}

QRect visibleArea(const ReportPreview& window)
{
    const QScrollArea* scroll = window.scrollArea();
    // The scroll bars' values are the viewport's offset, so the area is in the page view's own
    // coordinates.
    return QRect(QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value()),
        scroll->viewport()->size());
}

// The pages (counted from 0) that show at least a row of themselves in the window.
QSet<int> pagesInView(const ReportPreview& window)
{
    QSet<int> pages;
    for (int index = 0; index < window.pageCount(); ++index) {
        // pageRect takes indices from 0, and a page counts as in view when any part of it meets
        // the visible area.
        if (window.pageView()->pageRect(index).intersects(visibleArea(window)))
            pages.insert(index);
    }
    return pages;
}

QAction* toolNamed(const ReportPreview& window, const QString& text)
{
    // Matched by the action's text, and null when no tool has it.
    for (QAction* action : window.toolBar()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QString pageField(const ReportPreview& window)
{
    return window.toolBar()->findChild<QLineEdit*>()->text();
}

TEST(ReportPreview, DrawsOnlyThePagesInViewOfALongReport)
{
    const auto drawn = std::make_shared<QList<int>>();
    openPreview(countedReport(500, drawn), 100, [&drawn](ReportPreview& window) {
        const QSet<int> shownFirst = pagesInView(window);
        ASSERT_FALSE(shownFirst.isEmpty());
        EXPECT_TRUE(shownFirst.contains(0));
        // Exactly the pages in view were drawn on opening, no more.
        EXPECT_EQ(QSet<int>(drawn->begin(), drawn->end()), shownFirst);

        drawn->clear();
        QScrollBar* scroll = window.scrollArea()->verticalScrollBar();
        scroll->setValue(scroll->maximum());
        // repaint paints at once, so `drawn` is filled before it is read.
        window.pageView()->repaint();
        const QSet<int> shownLast = pagesInView(window);
        EXPECT_TRUE(shownLast.contains(499));
        EXPECT_EQ(QSet<int>(drawn->begin(), drawn->end()), shownLast);
        // currentPage and the page field count from 1, so page index 499 is page 500.
        EXPECT_EQ(window.currentPage(), 500);
        EXPECT_EQ(pageField(window), QStringLiteral("500"));
    });
}

TEST(ReportPreview, PagesAlreadyDrawnAreNotDrawnAgainWhenScrolledBackTo)
{
    const auto drawn = std::make_shared<QList<int>>();
    openPreview(countedReport(20, drawn), 0, [&drawn](ReportPreview& window) {
        // Page index 0 was drawn once on opening.
        ASSERT_EQ(drawn->count(0), 1);
        window.setCurrentPage(2);
        window.pageView()->repaint();
        window.setCurrentPage(1);
        window.pageView()->repaint();
        // Going to page 3 and back to page 2 and then page 1 draws index 1 once and does not draw
        // index 0 again.
        EXPECT_EQ(drawn->count(0), 1);
        EXPECT_EQ(drawn->count(1), 1);
    });
}

// Moving between pages with the tool bar or the page field, the whole sheet in view.
struct PageMoveCase {
    const char* name;
    std::function<void(ReportPreview&)> move;
    int expectedPage;
};

void PrintTo(const PageMoveCase& c, std::ostream* out)
{
    *out << c.name;
}

// A missing tool fails the test and returns from this helper before anything is triggered.
void trigger(ReportPreview& window, const char* tool)
{
    QAction* action = toolNamed(window, QString::fromUtf8(tool));
    ASSERT_NE(action, nullptr) << tool;
    action->trigger();
}

void typePage(ReportPreview& window, const char* page)
{
    QLineEdit* field = window.toolBar()->findChild<QLineEdit*>();
    // Selecting all first makes the typed digits replace the shown number. Return then commits
    // them.
    field->selectAll();
    QTest::keyClicks(field, QString::fromUtf8(page));
    QTest::keyClick(field, Qt::Key_Return);
}

// Each case starts on page 1 of twelve, so Previous there stays on 1.
const PageMoveCase pageMoveCases[] = {
    { "NextPage", [](ReportPreview& w) { trigger(w, "Next page"); }, 2 },
    { "LastPage", [](ReportPreview& w) { trigger(w, "Last page"); }, 12 },
    { "PreviousFromTheLast",
        [](ReportPreview& w) {
            trigger(w, "Last page");
            trigger(w, "Previous page");
        },
        11 },
    { "FirstFromTheLast",
        [](ReportPreview& w) {
            trigger(w, "Last page");
            trigger(w, "First page");
        },
        1 },
    { "PreviousOnTheFirstStays", [](ReportPreview& w) { trigger(w, "Previous page"); }, 1 },
    { "TypedNumber", [](ReportPreview& w) { typePage(w, "7"); }, 7 },
};

class ReportPreviewPageMove : public ::testing::TestWithParam<PageMoveCase> { };

TEST_P(ReportPreviewPageMove, MovesTheViewAndThePageField)
{
    const PageMoveCase& c = GetParam();
    const auto drawn = std::make_shared<QList<int>>();
    openPreview(countedReport(12, drawn), 0, [&c](ReportPreview& window) {
        EXPECT_EQ(pageField(window), QStringLiteral("1"));
        c.move(window);
        EXPECT_EQ(window.currentPage(), c.expectedPage);
        EXPECT_EQ(pageField(window), QString::number(c.expectedPage));
        // pageRect takes the 1-based expected page less one.
        const QRect page = window.pageView()->pageRect(c.expectedPage - 1);
        EXPECT_TRUE(visibleArea(window).contains(page))
            << "page " << c.expectedPage << " is not wholly in view";
    });
}

// Cases are named after their name field, which gtest requires to be plain letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ReportPreviewPageMove, ::testing::ValuesIn(pageMoveCases),
    [](const ::testing::TestParamInfo<PageMoveCase>& info) { return std::string(info.param.name); });

TEST(ReportPreview, ThePageFieldTellsThePageCount)
{
    const auto drawn = std::make_shared<QList<int>>();
    openPreview(countedReport(12, drawn), 0, [](ReportPreview& window) {
        bool found = false;
        // Any label on the tool bar may hold the total, so all of them are searched.
        for (const QLabel* label : window.toolBar()->findChildren<QLabel*>())
            found = found || label->text().trimmed() == QStringLiteral("/ 12");
        EXPECT_TRUE(found);
    });
}

TEST(ReportPreview, ZoomHundredShowsTheSheetAtItsPhysicalSize)
{
    const auto drawn = std::make_shared<QList<int>>();
    // A landscape page: on an A4 sheet of 297 mm by 210 mm.
    openPreview(countedReport(2, drawn, QSize(6377, 4488)), 100, [](ReportPreview& window) {
        EXPECT_DOUBLE_EQ(window.zoomFactor(), 1.0);
        const QRect page = window.pageView()->pageRect(0);
        const double inchesWide = 297 / 25.4;
        const double inchesHigh = 210 / 25.4;
        // At zoom 1.0 the page rectangle is the sheet: 297 / 25.4 ≈ 11.69 inches times the logical
        // dpi. At 96 dpi that is about 1123 pixels, within one pixel.
        EXPECT_NEAR(page.width(), inchesWide * window.logicalDpiX(), 1.0);
        EXPECT_NEAR(page.height(), inchesHigh * window.logicalDpiY(), 1.0);
        EXPECT_EQ(window.toolBar()->findChild<QSpinBox*>()->value(), 100);
    });
}

TEST(ReportPreview, FitPageShowsTheWholeSheetAndFitWidthItsWidth)
{
    const auto drawn = std::make_shared<QList<int>>();
    openPreview(countedReport(3, drawn), 0, [](ReportPreview& window) {
        const QRect fitted = window.pageView()->pageRect(0);
        EXPECT_TRUE(visibleArea(window).contains(fitted));
        const QSize viewport = window.scrollArea()->viewport()->size();
        // Fitted means wholly visible and filling either the width or the height, less a gap on
        // each side and one pixel for rounding.
        EXPECT_TRUE(fitted.width() >= viewport.width() - 2 * ReportPageView::gap() - 1
            || fitted.height() >= viewport.height() - 2 * ReportPageView::gap() - 1)
            << "fits but does not fill the window";

        trigger(window, "Fit width");
        // The viewport was measured before the fit.
        EXPECT_NEAR(window.pageView()->pageRect(0).width(), viewport.width() - 2 * ReportPageView::gap(), 1);
        EXPECT_GT(window.zoomFactor(), 0);

        const double fittedZoom = window.zoomFactor();
        trigger(window, "Zoom in");
        EXPECT_GT(window.zoomFactor(), fittedZoom);
        trigger(window, "Zoom out");
        // Zoom in and zoom out are inverse steps, so the factor returns to the fitted one.
        EXPECT_NEAR(window.zoomFactor(), fittedZoom, 1e-9);
    });
}

TEST(ReportPreview, TheZoomBoxSetsTheZoom)
{
    const auto drawn = std::make_shared<QList<int>>();
    openPreview(countedReport(2, drawn), 0, [](ReportPreview& window) {
        window.toolBar()->findChild<QSpinBox*>()->setValue(50);
        // The zoom box holds percent, so 50 gives a factor of 0.5.
        EXPECT_DOUBLE_EQ(window.zoomFactor(), 0.5);
    });
}

// A change of zoom keeps the page the user was on, also when the smaller pages pull
// the scroll bar back from below their new end.
struct ZoomKeepsPageCase {
    const char* name;
    double zoomBefore;
    int page;
    std::function<void(ReportPreview&)> zoom;
};

void PrintTo(const ZoomKeepsPageCase& c, std::ostream* out)
{
    *out << c.name;
}

const ZoomKeepsPageCase zoomKeepsPageCases[] = {
    { "ZoomFarOut", 4.0, 3, [](ReportPreview& w) { w.setZoomFactor(0.1); } },
    { "ZoomOutNearTheEnd", 2.0, 9, [](ReportPreview& w) { trigger(w, "Zoom out"); } },
    { "FitPageNearTheEnd", 4.0, 8, [](ReportPreview& w) { trigger(w, "Fit page"); } },
    { "FitWidthNearTheEnd", 4.0, 9, [](ReportPreview& w) { trigger(w, "Fit width"); } },
};

class ReportPreviewZoom : public ::testing::TestWithParam<ZoomKeepsPageCase> { };

TEST_P(ReportPreviewZoom, KeepsThePageInView)
{
    const ZoomKeepsPageCase& c = GetParam();
    const auto drawn = std::make_shared<QList<int>>();
    openPreview(countedReport(10, drawn), 0, [&c](ReportPreview& window) {
        // The zoom is set before the page, so the move to the page scrolls at the earlier zoom.
        // The change under test comes after both.
        window.setZoomFactor(c.zoomBefore);
        window.setCurrentPage(c.page);
        c.zoom(window);
        EXPECT_EQ(window.currentPage(), c.page);
        EXPECT_EQ(pageField(window), QString::number(c.page));
        // Part of the page must stay in view; it need not show whole.
        EXPECT_TRUE(visibleArea(window).intersects(window.pageView()->pageRect(c.page - 1)));
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportPreviewZoom, ::testing::ValuesIn(zoomKeepsPageCases),
    [](const ::testing::TestParamInfo<ZoomKeepsPageCase>& info) { return std::string(info.param.name); });

// A report whose pages are made as they are asked for opens on its first page; the
// rest come while it is open, and the view and the page count grow with them.
TEST(ReportPreview, ShowsTheFirstPagesBeforeTheRestAreMade)
{
    const Report report = slowReport(300);
    ReportWindow::TestSeam seam;
    seam.openForReal([](ReportPreview& window) {
        const int first = window.pageCount();
        EXPECT_GE(first, 1);
        // If the window had waited for all pages, the first count would already be 300.
        EXPECT_LT(first, 300) << "every page was made before the window showed";
        EXPECT_EQ(pageTotal(window), QStringLiteral("/ %1").arg(first));
        // Waits up to 20 seconds while events run and the remaining pages are made.
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.pageView()->allPagesMade(); }, 20000));
        EXPECT_EQ(window.pageCount(), 300);
        EXPECT_EQ(pageTotal(window), QStringLiteral("/ 300"));
        // The view has grown tall enough to hold the last page.
        EXPECT_LE(window.pageView()->pageRect(299).bottom(), window.pageView()->height() - 1);
        EXPECT_EQ(window.currentPage(), 1) << "the pages that came moved the view";
    });
    ReportWindow window(report, QStringLiteral("Report"));
    window.setZoomPercent(100);
    window.run();
    // After run returns, the seam has recorded one shown window holding all 300 pages.
    ASSERT_EQ(seam.shown().size(), 1);
    EXPECT_EQ(seam.shown().first().pageCount, 300);
}

struct ReachCase {
    const char* name;
    std::function<void(ReportPreview&)> move;
    int page;
};

void PrintTo(const ReachCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReportPreviewReachesPagesNotMadeYet : public ::testing::TestWithParam<ReachCase> { };

const ReachCase reachCases[] = {
    { "LastPage", [](ReportPreview& window) { trigger(window, "Last page"); }, 300 },
    { "PageField", [](ReportPreview& window) { typePage(window, "150"); }, 150 },
};

// A move to a page not made yet makes the pages up to it first.
TEST_P(ReportPreviewReachesPagesNotMadeYet, MakesThePagesUpToIt)
{
    const ReachCase& reach = GetParam();
    openPreview(slowReport(300), 100, [&reach](ReportPreview& window) {
        // The target page must not exist yet, or the case checks nothing.
        ASSERT_LT(window.pageCount(), reach.page);
        reach.move(window);
        EXPECT_GE(window.pageCount(), reach.page);
        EXPECT_EQ(window.currentPage(), reach.page);
        EXPECT_EQ(pageField(window), QString::number(reach.page));
        EXPECT_TRUE(window.pageView()->pageRect(reach.page - 1).intersects(visibleArea(window)));
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportPreviewReachesPagesNotMadeYet, ::testing::ValuesIn(reachCases),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// Each page that comes to a report long enough to cap the zoom lowers the zoom a little,
// often by less than the zoom box shows: the page the view is on stays in view.
TEST(ReportPreview, ThePageInViewStaysWhileComingPagesLowerTheZoom)
{
    // A hundred thousand pages, made without pause, at 800 percent.
    openPreview(slowReport(100000, std::chrono::milliseconds(0)), 800, [](ReportPreview& window) {
        typePage(window, "2000");
        ASSERT_LT(window.zoomFactor(), 8.0) << "the report is too short to cap the zoom";
        for (int step = 0; step < 10; ++step) {
            // Adds one page at a time. Each may lower the zoom, yet page 2000 stays current and in
            // view.
            window.pageView()->makePages(window.pageCount() + 1);
            EXPECT_EQ(window.currentPage(), 2000);
            EXPECT_TRUE(window.pageView()->pageRect(1999).intersects(visibleArea(window))) << "step " << step;
        }
    });
}

// So long a report that its pages at the largest zoom would be taller than a widget may
// be: the zoom gives way, and the last page can still be reached whole.
TEST(ReportPreview, TheLastPageOfAVeryLongReportIsInsideTheView)
{
    const auto drawn = std::make_shared<QList<int>>();
    openPreview(countedReport(20000, drawn), 0, [](ReportPreview& window) {
        window.setZoomFactor(8.0);
        // The asked-for 8.0 is lowered so that every page fits in the widget. The last page's
        // bottom must then lie within the view's height.
        EXPECT_LT(window.zoomFactor(), 8.0);
        const ReportPageView& view = *window.pageView();
        EXPECT_LE(view.pageRect(window.pageCount() - 1).bottom(), view.height() - 1);
    });
}

// At the largest zoom a page is drawn at a coarser resolution than the screen's rather
// than into an image of hundreds of megabytes.
TEST(ReportPreview, APageAtTheLargestZoomIsDrawnIntoABoundedImage)
{
    auto deviceBytes = std::make_shared<double>(0);
    Report report;
    report.addPage([deviceBytes](QPainter& painter, const QRect&) {
        // The painter's device is an image only when the page is drawn into one. Otherwise the
        // size stays 0, and the check below fails.
        if (const auto* image = dynamic_cast<const QImage*>(painter.device()))
            *deviceBytes = double(image->sizeInBytes());
    });
    openPreview(report, 800, [&deviceBytes](ReportPreview& window) {
        EXPECT_DOUBLE_EQ(window.zoomFactor(), 8.0);
        EXPECT_GT(*deviceBytes, 0);
        // At most 48 MiB, plus one percent.
        EXPECT_LE(*deviceBytes, 48.0 * 1024 * 1024 * 1.01);
    });
}

// Lines and text show at every zoom, also where a page is drawn at a coarser
// resolution than the screen's.
class ReportPreviewZoomDrawing : public ::testing::TestWithParam<int> { };

TEST_P(ReportPreviewZoomDrawing, ShowsLinesAndText)
{
    Report report;
    report.addPage([](QPainter& painter, const QRect& page) {
        // Draws a cross with arms of 1000 dots each way from the page's centre, and 14-point text
        // below and to the right of it.
        const QPoint centre = page.center();
        painter.drawLine(centre.x() - 1000, centre.y(), centre.x() + 1000, centre.y());
        painter.drawLine(centre.x(), centre.y() - 1000, centre.x(), centre.y() + 1000);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(Report::pixelsForPoints(14));
        painter.setFont(font);
        painter.drawText(QRect(centre.x() + 20, centre.y() + 20, 2000, 400), Qt::AlignLeft | Qt::AlignTop,
            QStringLiteral("Backlog item"));
    });
    openPreview(report, GetParam(), [](ReportPreview& window) {
        const QPoint centre = window.pageView()->pageRect(0).center();
        // Scrolls so that the centre and 250 pixels around it are in view, then grabs what the
        // viewport shows.
        window.scrollArea()->ensureVisible(centre.x(), centre.y(), 250, 250);
        const QImage shown = window.scrollArea()->viewport()->grab().toImage();
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                dark += qGray(shown.pixel(x, y)) < 128;
        }
        // More than 200 pixels darker than mid-grey must show, so the lines and text survived the
        // drawing at this zoom.
        EXPECT_GT(dark, 200) << "the cross and the text around the page's centre are missing";
    });
}

// Test names read like "400Percent".
INSTANTIATE_TEST_SUITE_P(Zooms, ReportPreviewZoomDrawing, ::testing::Values(100, 400, 600, 800),
    [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Percent"; });

} // namespace
