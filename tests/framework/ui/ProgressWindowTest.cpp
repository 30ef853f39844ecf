/*
 * Drives ProgressWindow through its gate, step and position calls and checks both the real widget
 * and what ProgressWindow::TestSeam records. While a seam exists it counts gate questions over
 * every window, can cancel at a chosen call, and keeps one record per window with its texts,
 * title, opening, closing and total, even after the window is gone; under a seam an opened window
 * is not visible. Tests without a seam show the real window and click or type on it. In each test
 * the seam is made before the windows it records.
 */
#include "framework/ui/ProgressWindow.h"

#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace mv;

namespace {

// Each window is taken to hold one bar and one push button; findChild returns the first it finds.
QProgressBar* barOf(const ProgressWindow& window)
{
    return window.widget()->findChild<QProgressBar*>();
}
QPushButton* cancelButtonOf(const ProgressWindow& window)
{
    return window.widget()->findChild<QPushButton*>();
}

// cancelAt is the gate call, counted from 1, at which the seam cancels; 0 or a number past the
// last call never cancels. answers lists what each call must return.
struct GateCase {
    int cancelAt;
    int calls;
    std::vector<bool> answers;
};

void PrintTo(const GateCase& c, std::ostream* os)
{
    *os << "cancel at " << c.cancelAt << " of " << c.calls << " calls";
}

class ProgressGate : public ::testing::TestWithParam<GateCase> { };

TEST_P(ProgressGate, AnswersTrueFromTheCancelledCallOnwards)
{
    const GateCase& c = GetParam();
    ProgressWindow::TestSeam seam;
    seam.cancelAtGate(c.cancelAt);
    ProgressWindow window;

    std::vector<bool> answers;
    // Call n asks for offset 10n of 100. For cancelAt 3 of 5 calls the answers are false, false,
    // then true for calls 3 to 5, because cancel stays set.
    for (int call = 1; call <= c.calls; ++call)
        answers.push_back(window.gate(call * 10, 100));

    EXPECT_EQ(answers, c.answers);
    // The last answer tells whether cancel happened at all, both in the window and in its seam
    // record.
    EXPECT_EQ(window.canceled(), c.answers.back());
    ASSERT_EQ(seam.windows().size(), 1);
    EXPECT_EQ(seam.windows().first().gateCalls, c.calls);
    EXPECT_EQ(seam.windows().first().canceled, c.answers.back());
}

INSTANTIATE_TEST_SUITE_P(Calls, ProgressGate,
    ::testing::Values(GateCase { 0, 4, { false, false, false, false } },
        GateCase { 1, 3, { true, true, true } }, GateCase { 3, 5, { false, false, true, true, true } },
        GateCase { 6, 5, { false, false, false, false, false } }),
    [](const auto& info) {
        return "CancelAt" + std::to_string(info.param.cancelAt) + "Of" + std::to_string(info.param.calls);
    });

TEST(ProgressWindowTest, SeamCountsGateQuestionsOverEveryWindow)
{
    ProgressWindow::TestSeam seam;
    // The count runs over all windows: tables.gate is call 1, setPosCanceled call 2, indexes.gate
    // call 3 and so cancelled, and the last tables.gate is call 4.
    seam.cancelAtGate(3);
    ProgressWindow tables;
    EXPECT_FALSE(tables.gate(1, 10));
    EXPECT_FALSE(tables.setPosCanceled(5, 10));
    ProgressWindow indexes;
    EXPECT_TRUE(indexes.gate(0, 20));
    EXPECT_FALSE(tables.gate(9, 10)) << "cancel belongs to the window that was asked";
    EXPECT_EQ(seam.gateCalls(), 4);
}

TEST(ProgressWindowTest, GateSetsTheBarToTheOffsetOutOfTheLength)
{
    ProgressWindow window;
    window.gate(120, 480);
    // gate(offset, length) sets the bar's maximum to the length and its value to the offset, and
    // pos and total follow them.
    EXPECT_EQ(barOf(window)->maximum(), 480);
    EXPECT_EQ(barOf(window)->value(), 120);
    EXPECT_EQ(window.pos(), 120);
    EXPECT_EQ(window.total(), 480);
}

TEST(ProgressWindowTest, SeamRecordsTextsTitleAndOpeningWithoutShowingTheWindow)
{
    ProgressWindow::TestSeam seam;
    {
        ProgressWindow window(QStringLiteral("Please wait. Connecting to database ..."));
        window.setTitle(QStringLiteral("Connecting to database ..."));
        window.open();
        window.setText(QStringLiteral("Creating database tables"));
        window.setText(QStringLiteral("Creating database indexes"));
        EXPECT_TRUE(window.isOpen());
        EXPECT_FALSE(window.widget()->isVisible());
        window.close();
    }
    // The record outlives the window, which was destroyed at the closing brace.
    ASSERT_EQ(seam.windows().size(), 1);
    const ProgressWindow::TestSeam::Window& shown = seam.windows().first();
    EXPECT_EQ(shown.title, QStringLiteral("Connecting to database ..."));
    // The constructor's text is recorded first, then each setText in order; with no total given,
    // the total stays 0.
    EXPECT_EQ(shown.texts,
        QStringList({ QStringLiteral("Please wait. Connecting to database ..."),
            QStringLiteral("Creating database tables"), QStringLiteral("Creating database indexes") }));
    EXPECT_TRUE(shown.opened);
    EXPECT_TRUE(shown.closed);
    EXPECT_EQ(shown.total, 0);
}

TEST(ProgressWindowTest, OpensBySelfOnlyOnceWorkHasLastedTheDelay)
{
    ProgressWindow::TestSeam seam;
    ProgressWindow quick;
    // A delay of a day never elapses during the test, so gate and step leave this window shut.
    quick.openAfter(24 * 3600 * 1000);
    quick.gate(1, 2);
    quick.step();
    EXPECT_FALSE(quick.isOpen());

    ProgressWindow slow;
    // With no delay the window still opens only at the next progress report, and once closed it
    // stays closed though more progress comes.
    slow.openAfter(0);
    EXPECT_FALSE(slow.isOpen()) << "opening waits for the work to report progress";
    slow.gate(1, 2);
    EXPECT_TRUE(slow.isOpen());
    slow.close();
    slow.gate(2, 2);
    EXPECT_FALSE(slow.isOpen()) << "a closed window does not come back by itself";

    EXPECT_FALSE(seam.windows().at(0).opened);
    EXPECT_TRUE(seam.windows().at(1).opened);
}

TEST(ProgressWindowTest, StepsThroughItsTotal)
{
    // Total 4 sets the bar's maximum, and each step adds one to pos.
    ProgressWindow window(QStringLiteral("deleting selected records..."), 4);
    window.open();
    ASSERT_TRUE(window.widget()->isVisible());
    EXPECT_EQ(barOf(window)->maximum(), 4);
    window.step();
    EXPECT_EQ(barOf(window)->value(), 1) << "the first step after opening shows";
    for (int done = 2; done <= 4; ++done) {
        window.step();
        EXPECT_EQ(window.pos(), done);
    }
    EXPECT_EQ(barOf(window)->value(), 4) << "the end shows as it comes";
    // pos goes past the total to 5 while the bar stays at its maximum of 4.
    window.step();
    EXPECT_EQ(window.pos(), 5);
    EXPECT_EQ(barOf(window)->value(), 4) << "the bar stops at its end";
    window.close();
    EXPECT_FALSE(window.widget()->isVisible());
}

TEST(ProgressWindowTest, UnknownTotalShowsABusyBar)
{
    ProgressWindow window(QStringLiteral("Please wait. Connecting to database ..."));
    // With no total the bar's range is 0 to 0, which QProgressBar draws as a busy indicator.
    window.setPos(3);
    EXPECT_EQ(barOf(window)->minimum(), 0);
    EXPECT_EQ(barOf(window)->maximum(), 0);
}

TEST(ProgressWindowTest, CancelButtonStopsTheWorkAndLeavesTheWindowOpen)
{
    ProgressWindow window;
    window.open();
    EXPECT_FALSE(window.gate(1, 3));
    // Cancel only sets the flag: every later gate answers true, and closing is left to the work.
    QTest::mouseClick(cancelButtonOf(window), Qt::LeftButton);
    EXPECT_TRUE(window.canceled());
    EXPECT_TRUE(window.widget()->isVisible()) << "the work closes the window when it has stopped";
    EXPECT_TRUE(window.gate(2, 3));
    EXPECT_TRUE(window.gate(3, 3));
}

TEST(ProgressWindowTest, EscapeCountsAsCancel)
{
    ProgressWindow window;
    window.open();
    QTest::keyClick(window.widget(), Qt::Key_Escape);
    EXPECT_TRUE(window.widget()->isVisible());
    // gateFunction hands out the same question as a callable, and it too answers true after
    // Escape.
    EXPECT_TRUE(window.gateFunction()(1, 1));
}

TEST(ProgressWindowTest, ThousandsOfQuickStepsDrawTheBarOnlyNowAndThen)
{
    const int rows = 20000;
    ProgressWindow window(QStringLiteral("deleting selected records..."), rows);
    window.open();
    int barChanges = 0;
    // valueChanged fires only when the value really changes, so this counts how often the bar was
    // set to a new value.
    QObject::connect(barOf(window), &QProgressBar::valueChanged, [&barChanges] { ++barChanges; });
    for (int row = 0; row < rows; ++row)
        window.step();
    EXPECT_EQ(barOf(window)->value(), rows);
    // One change per 40 ms at most, and the end: a bar set at every row changed 20,000 times.
    EXPECT_LT(barChanges, 200);
    window.close();
}

} // namespace
