/*
 * Tests the main window's product selector, its tabs, its run loop and menu, and its settings
 * round trip, with no database. A fixture PromptSeam catches the load-error boxes the panels
 * raise. The tab tests fill the selector with addProducts, set a value and then call
 * ProductChanged directly. ProductChanged builds the four tabs with Sprints current, or removes
 * them when the value is empty. The destruction tests destroy a window from each tab and require
 * that no prompt appears during teardown.
 */
#include "app/MainWindow.h"

#include "framework/serial/FramedBlock.h"
#include "framework/serial/SerialStream.h"
#include "framework/ui/PromptSeam.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A main window whose selector holds the given products, as an opening leaves it.
void addProducts(MainWindow& window, std::initializer_list<std::pair<int, const char*>> products)
{
    // Each pair becomes one selector entry: the id as its value and the name as its label.
    for (const auto& [id, name] : products)
        window.m_product_id.add(mv::Value(id), mv::Value(name));
}

QStringList tabTexts(const MainWindow& window)
{
    QStringList texts;
    for (int i = 0; i < window.m_tab.count(); ++i)
        texts << window.m_tab.tabText(i);
    return texts;
}

// Without a database the tab panels report their load errors: the seam answers them.
class MainWindowTest : public ::testing::Test {
protected:
    mv::PromptSeam prompts;
};

} // namespace

TEST_F(MainWindowTest, StartsWithoutTabsTitledMarvolane)
{
    MainWindow window;
    EXPECT_EQ(window.windowTitle(), u"Marvolane"_qs);
    EXPECT_EQ(window.m_tab.pageCount(), 0);
    // The two story panels share a class and differ only in the view they start in.
    EXPECT_EQ(window.product_backlog_list.CurrentView(), StoryBrowse::View::ProductBacklog);
    EXPECT_EQ(window.all_stories_list.CurrentView(), StoryBrowse::View::AllStories);
}

TEST_F(MainWindowTest, ChoosingAProductAddsTheFourTabsAndLoadsSprints)
{
    MainWindow window;
    addProducts(window, { { 7, "Alpha" }, { 9, "Beta" } });
    window.m_product_id.setData(mv::Value(9));
    // Called directly, right after the value is set.
    window.ProductChanged();
    EXPECT_EQ(tabTexts(window),
        (QStringList { u"Sprints"_qs, u"Product Backlog"_qs, u"All Stories"_qs, u"Impediments"_qs }));
    EXPECT_EQ(window.m_tab.currentPage(), &window.sprint_list);
    EXPECT_EQ(window.sprint_list.LoadedProduct().toInt(), 9);
    // True only while the product's tabs exist; it is false again once the product is cleared.
    EXPECT_TRUE(window.m_tab.acceptsCurrentOnly());
    // The page sits one widget below the tab control, so its grandparent is the tab control
    // itself.
    EXPECT_EQ(window.m_tab.currentPage()->parentWidget()->parentWidget(), &window.m_tab);
}

TEST_F(MainWindowTest, EachTabLoadsItsPanelForTheSelectedProduct)
{
    MainWindow window;
    addProducts(window, { { 3, "Alpha" } });
    window.m_product_id.setData(mv::Value(3));
    window.ProductChanged();
    // Tab indexes follow the text order above: 1 Product Backlog, 2 All Stories, 3 Impediments;
    // each panel is checked after its own tab is chosen.
    window.m_tab.setCurrentIndex(1);
    EXPECT_EQ(window.product_backlog_list.LoadedProduct().toInt(), 3);
    window.m_tab.setCurrentIndex(2);
    EXPECT_EQ(window.all_stories_list.LoadedProduct().toInt(), 3);
    window.m_tab.setCurrentIndex(3);
    EXPECT_EQ(window.impediment_list.LoadedProduct().toInt(), 3);
}

TEST_F(MainWindowTest, AnotherProductRebuildsTheTabsOnSprints)
{
    MainWindow window;
    addProducts(window, { { 1, "Alpha" }, { 2, "Beta" } });
    window.m_product_id.setData(mv::Value(1));
    window.ProductChanged();
    // Starting from Impediments shows that a new product returns to Sprints and does not stay on
    // the old tab.
    window.m_tab.setCurrentIndex(3);
    window.m_product_id.setData(mv::Value(2));
    window.ProductChanged();
    EXPECT_EQ(window.m_tab.currentPage(), &window.sprint_list);
    EXPECT_EQ(window.sprint_list.LoadedProduct().toInt(), 2);
}

TEST_F(MainWindowTest, ClearingTheProductRemovesTheTabs)
{
    MainWindow window;
    addProducts(window, { { 1, "Alpha" } });
    window.m_product_id.setData(mv::Value(1));
    window.ProductChanged();
    // An empty Value clears the selection.
    window.m_product_id.setData(mv::Value());
    window.ProductChanged();
    EXPECT_EQ(window.m_tab.pageCount(), 0);
    EXPECT_FALSE(window.m_tab.acceptsCurrentOnly());
}

// Destroying the window used to change tabs while its panels went away: leave
// checks and reloads ran on half-destroyed panels, and their error boxes appeared
// after the window had gone.
class MainWindowDestruction : public MainWindowTest, public ::testing::WithParamInterface<int> { };

TEST_P(MainWindowDestruction, AsksNothingAndLoadsNothing)
{
    {
        MainWindow window;
        addProducts(window, { { 4, "Alpha" } });
        window.m_product_id.setData(mv::Value(4));
        window.ProductChanged();
        window.m_tab.setCurrentIndex(GetParam());
        // Prompts from loading the tabs are dropped, so only those raised while the window is
        // destroyed are counted.
        prompts.clear();
    }
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.shownTexts().join(u'|').toStdString();
}

std::string tabName(const ::testing::TestParamInfo<int>& info)
{
    // Indexed by the parameter, which the suite below limits to 0 through 3, in tab order.
    static const char* const names[] = { "Sprints", "ProductBacklog", "AllStories", "Impediments" };
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(FromEveryTab, MainWindowDestruction, ::testing::Values(0, 1, 2, 3), tabName);

TEST_F(MainWindowTest, ExitEndsTheRunWithItsCode)
{
    MainWindow window;
    // The zero-delay timer fires only once run has started the event loop; it then waits up to
    // 2000 ms for isRunning before calling Exit.
    QTimer::singleShot(0, &window, [&window] {
        (void)QTest::qWaitFor([&window] { return window.isRunning(); }, 2000);
        window.Exit();
    });
    EXPECT_EQ(window.run(), MainWindow::ExitCode);
}

TEST_F(MainWindowTest, TheCloseButtonEndsTheRunWithOk)
{
    MainWindow window;
    QTimer::singleShot(0, &window, [&window] {
        (void)QTest::qWaitFor([&window] { return window.isRunning(); }, 2000);
        window.close();
    });
    // Closing the window ends run with IdOk, not with the window's own ExitCode.
    EXPECT_EQ(window.run(), mv::TopWindow::IdOk);
}

TEST_F(MainWindowTest, TheFileMenuHoldsExitWithItsHelpLine)
{
    MainWindow window;
    const QList<QAction*> top = window.menu_bar.actions();
    // Three top-level menus; only the first and the last are checked by text.
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top.front()->text(), u"File"_qs);
    EXPECT_EQ(top.back()->text(), u"Help"_qs);
    QMenu* file = top.front()->menu();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->actions().size(), 1);
    EXPECT_EQ(file->actions().front()->text(), u"Exit"_qs);
    EXPECT_EQ(file->actions().front()->statusTip(), u"Finish editing and close this window"_qs);
}

namespace {
QByteArray storedSettings(MainWindow& window)
{
    return mv::FramedBlock::store([&window](mv::SerialStream& s) { window.Serialize(s); });
}
} // namespace

TEST(MainWindowSettingsTest, ConnectionFieldsAndPlacementComeBackFromTheFile)
{
    QByteArray bytes;
    {
        MainWindow window;
        window.db_connect.m_host.setData(u"db.example"_qs);
        // NullInt stores an empty port, which must come back null and not as 0 or 5432.
        window.db_connect.m_port.setData(mv::Value(mv::NullInt));
        window.db_connect.m_dbname.setData(u"scrum"_qs);
        window.db_connect.m_user.setData(u"ann"_qs);
        window.db_connect.m_password.setData(u"secret"_qs);
        window.setGeometry(120, 110, 500, 300);
        bytes = storedSettings(window);
    }
    // The "data" tag followed by format version byte 4.
    EXPECT_TRUE(bytes.startsWith("data\x04"));
    // "secret" in UTF-16LE without its final zero byte: six characters and five zero bytes give 11
    // bytes.
    EXPECT_EQ(bytes.indexOf(QByteArray("s\0e\0c\0r\0e\0t", 11)), -1);
    MainWindow window;
    ASSERT_TRUE(mv::FramedBlock::load(bytes, [&window](mv::SerialStream& s) { window.Serialize(s); }));
    EXPECT_EQ(window.db_connect.m_host.getData().toString(), "db.example");
    EXPECT_TRUE(window.db_connect.m_port.getData().isNull());
    EXPECT_EQ(window.db_connect.m_dbname.getData().toString(), "scrum");
    EXPECT_EQ(window.db_connect.m_user.getData().toString(), "ann");
    // The password was never written, so the new window's field stays null.
    EXPECT_TRUE(window.db_connect.m_password.getData().isNull());
    // Only the size is compared; the position is not asserted.
    EXPECT_EQ(window.geometry().size(), QSize(500, 300));
}

TEST(MainWindowSettingsTest, ADamagedFileLeavesEverythingAsConstructed)
{
    QByteArray bytes;
    {
        MainWindow window;
        window.db_connect.m_host.setData(u"db.example"_qs);
        bytes = storedSettings(window);
    }
    // Break the magic at the end of the named blocks: the whole file is rejected.
    const int magic = bytes.lastIndexOf(QByteArray::fromHex("7b4d677d"));
    ASSERT_GT(magic, 0);
    bytes[magic] = 0;
    MainWindow window;
    EXPECT_FALSE(
        mv::FramedBlock::loadWithBackup(bytes, [&window](mv::SerialStream& s) { window.Serialize(s); }));
    // Rejecting the file applies nothing, so the host and port keep their constructed values.
    EXPECT_TRUE(window.db_connect.m_host.getData().isNull());
    EXPECT_EQ(window.db_connect.m_port.getData().toInt(), 5432);
}
