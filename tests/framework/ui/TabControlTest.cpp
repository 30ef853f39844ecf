#include "framework/ui/TabControl.h"
#include "framework/ui/Acceptor.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/TopWindow.h"

#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace mv;

namespace {

// A panel with a leave check of its own, as the work lists have.
struct Panel : QWidget, Acceptor {
    bool allow = true;
    int asked = 0;
    bool acceptCheck() override
    {
        ++asked;
        return allow;
    }
};

struct Window : TopWindow {
    TabControl tabs;
    Panel first, second, third;
    Window()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&tabs);
    }
    void fill()
    {
        tabs.addPage(&first, QStringLiteral("First"));
        tabs.addPage(&second, QStringLiteral("Second"));
        tabs.addPage(&third, QStringLiteral("Third"));
    }
};

TEST(TabControl, AcceptCurrentAsksOnlyTheCurrentPage)
{
    Window window;
    window.fill();
    window.tabs.setAcceptCurrent();
    window.second.allow = false;
    EXPECT_TRUE(window.accept());
    EXPECT_EQ(window.first.asked, 1);
    EXPECT_EQ(window.second.asked, 0);

    window.tabs.setCurrentIndex(1);
    EXPECT_FALSE(window.accept());
    EXPECT_EQ(window.second.asked, 1);
}

TEST(TabControl, WithoutAcceptCurrentEveryPageIsAskedAndTheRefusingOneShown)
{
    Window window;
    window.fill();
    window.third.allow = false;
    EXPECT_FALSE(window.accept());
    EXPECT_EQ(window.first.asked, 1);
    EXPECT_EQ(window.second.asked, 1);
    EXPECT_EQ(window.tabs.currentPage(), &window.third);
}

TEST(TabControl, PlainPagesAreSearchedForControls)
{
    Window window;
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* number = new EditInt;
    layout->addWidget(number);
    number->setRange(1, 10);
    number->setText(QStringLiteral("11"));
    window.tabs.addPage(&page, QStringLiteral("Page"));
    window.tabs.setAcceptCurrent();
    EXPECT_FALSE(window.accept());
    number->setText(QStringLiteral("10"));
    EXPECT_TRUE(window.accept());
}

TEST(TabControl, RemoveAllTurnsAcceptCurrentOffAndSignalsOnce)
{
    Window window;
    window.fill();
    window.tabs.setAcceptCurrent();
    int changes = 0;
    window.tabs.setChangeAction([&] { ++changes; });
    window.tabs.setCurrentIndex(2);
    EXPECT_EQ(changes, 1);

    window.tabs.removeAll();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(window.tabs.pageCount(), 0);
    EXPECT_EQ(window.tabs.currentPage(), nullptr);
    EXPECT_FALSE(window.tabs.acceptsCurrentOnly());
    EXPECT_TRUE(window.accept()) << "no tabs: nothing to ask";
}

TEST(TabControl, RemovedPagesAreHandedBackAndCanBeShownAgain)
{
    Window window;
    auto* owned = new Panel;
    const QPointer<Panel> page(owned);
    window.tabs.addPage(owned, QStringLiteral("Owned"));
    window.show();
    ASSERT_TRUE(owned->isVisible());

    window.tabs.removeAll();
    ASSERT_FALSE(page.isNull()) << "the caller still owns the page";
    EXPECT_FALSE(page->isVisible()) << "a removed page is not left on screen";

    window.tabs.addPage(owned, QStringLiteral("Owned again"));
    EXPECT_EQ(window.tabs.currentPage(), owned);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(window.tabs.tabText(0), QStringLiteral("Owned again"));
    delete owned;
}

TEST(TabControl, AddingPagesDoesNotSignalButTheUserAndProgramSwitchesDo)
{
    // The counters outlive the window: its pages leave the tabs as it goes, which changes
    // the current tab once more.
    int changes = 0;
    int currentAtChange = -2;
    Window window;
    window.tabs.setChangeAction([&] {
        ++changes;
        currentAtChange = window.tabs.currentIndex();
    });
    window.fill();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(window.tabs.currentIndex(), 0) << "the first page added is current";

    window.show();
    window.tabs.setCurrentIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(currentAtChange, 1);

    window.tabs.tabBar()->setCurrentIndex(2); // as a click on the tab does
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(currentAtChange, 2);
}

TEST(TabControl, ExitStaysOpenWhileTheCurrentPageRefuses)
{
    Window window;
    window.fill();
    window.tabs.setAcceptCurrent();
    window.first.allow = false;
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        window.acceptBreak(9999);
        EXPECT_TRUE(window.isRunning());
        window.first.allow = true;
        window.acceptBreak(9999);
    });
    EXPECT_EQ(window.run(), 9999);
}

} // namespace
