/*
 * Tests the main window's Basic Data menu against the admin test database. It checks which items
 * the menu lists with and without a selected product. It checks that a double click in the
 * Products dialog opens the product editor and refreshes the selector's labels without a product
 * change. It checks when closing that dialog takes the product's tabs away. InModal runs the given
 * steps on each dialog while it is open modally.
 */
#include "../screens/AdminTestFixture.h"

#include "admin/ProductBrowse.h"
#include "admin/ProductEdit.h"
#include "app/MainWindow.h"
#include "common/LookupLoaders.h"

#include <QAction>
#include <QMenu>

using namespace mv;
using namespace Qt::StringLiterals;
using namespace admintest;

namespace {

// The "Basic Data" menu as it is when the user opens it.
QMenu& openBasicData(MainWindow& window)
{
    for (QAction* action : window.menu_bar.actions())
        if (action->text() == u"Basic Data"_s && action->menu()) {
            // Emitting aboutToShow lets the menu fill its items as it would for the user, so each
            // call sees the items for the product selected at that moment.
            Q_EMIT action->menu()->aboutToShow();
            return *action->menu();
        }
    // A missing menu fails the test through the thrown exception rather than through a null menu
    // being used.
    throw std::logic_error("no Basic Data menu");
}

QStringList itemsWithHelp(const QMenu& menu)
{
    QStringList items;
    for (const QAction* action : menu.actions())
        items << action->text() + u" | "_s + action->statusTip();
    return items;
}

QAction* item(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

using BasicDataMenuTest = AdminTest;

TEST_F(BasicDataMenuTest, ListsTagsAndMilestonesOnlyWhileAProductIsSelected)
{
    MainWindow window;
    QStringList menus;
    for (const QAction* menu : window.menu_bar.actions())
        menus << menu->text();
    EXPECT_EQ(menus.mid(0, 2), (QStringList { u"File"_s, u"Basic Data"_s }));
    // LoadProductList fills the selector without choosing a product, so the first listing has no
    // Tags or Milestones.
    LoadProductList(window.m_product_id);
    EXPECT_EQ(itemsWithHelp(openBasicData(window)),
        (QStringList { u"Products | Manage products"_s, u"Logins | Manage logins"_s }));
    window.m_product_id.setData(Value(2));
    EXPECT_EQ(itemsWithHelp(openBasicData(window)),
        (QStringList { u"Products | Manage products"_s, u"Tags | Manage tags"_s,
            u"Milestones | Manage milestones"_s, u"Logins | Manage logins"_s }));
}

TEST_F(BasicDataMenuTest, ProductsEditOnADoubleClickAndRefillTheSelectorWithoutAProductChange)
{
    MainWindow window;
    LoadProductList(window.m_product_id);
    window.m_product_id.setData(Value(1));
    // The window has no tabs yet; a product change to product 1 would open four, so the final
    // count of zero shows that the refill signalled no change.
    window.m_product_id.clearModify();
    // The editor's steps are set up first because the double click opens the editor while the
    // browse dialog is still modal.
    InModal<ProductEdit> editing({ [&](ProductEdit& edit) {
        retype(edit.m_name, u"Second renamed"_s);
        edit.ok.click();
    } });
    InModal<ProductBrowse> browsing({ [&](ProductBrowse& shown) {
        // The second product's row is found by its key and double-clicked at the centre of its
        // first cell.
        const QModelIndex second = shown.m_array.listModel().index(shown.m_array.findRow(Value(2)), 0);
        QTest::mouseDClick(
            shown.m_array.viewport(), Qt::LeftButton, {}, shown.m_array.visualRect(second).center());
        shown.cancel.click();
    } });
    item(openBasicData(window), u"Products"_s)->trigger();
    EXPECT_EQ(editing.runs(), 1) << "the double click opened the editor";
    EXPECT_EQ(window.m_product_id.findKey(Value(2)) >= 0
            ? window.m_product_id.labelAt(window.m_product_id.findKey(Value(2))).toQString()
            : QString(),
        u"Second renamed"_s);
    EXPECT_EQ(window.m_product_id.getData(), Value(1)) << "the choice is kept";
    EXPECT_EQ(window.m_tab.pageCount(), 0) << "no product change was signalled";
}

// The selected product deleted in the "Products" dialog, or the product list failing
// to read afterwards.
struct ProductsAfterwards {
    const char* name;
    bool deleteSelected;
    bool listReadable;
    int tabsLeft;
};

void PrintTo(const ProductsAfterwards& c, std::ostream* out)
{
    *out << c.name;
}

// Only deleting the selected product clears the selection and its four tabs; a product list that
// cannot be read afterwards keeps them, just as when nothing was deleted.
const ProductsAfterwards productsAfterwards[] = {
    { "SelectedDeleted", true, true, 0 },
    { "ListUnreadable", false, false, 4 },
    { "NothingDeleted", false, true, 4 },
};

class BasicDataProducts : public BasicDataMenuTest,
                          public ::testing::WithParamInterface<ProductsAfterwards> { };

TEST_P(BasicDataProducts, OnlyAProductThatIsGoneTakesItsTabsAway)
{
    const ProductsAfterwards& c = GetParam();
    MainWindow window;
    LoadProductList(window.m_product_id);
    window.m_product_id.setData(Value(1));
    window.ProductChanged();
    ASSERT_EQ(window.m_tab.pageCount(), 4);
    InModal<ProductBrowse> browsing({ [&](ProductBrowse& shown) {
        if (c.deleteSelected) {
            shown.m_array.setCursorRow(shown.m_array.findRow(Value(1)));
            // The queued Ok answers the confirmation that Delete asks for.
            prompts.queue(PromptAnswer::Ok);
            shown.Delete();
        }
        if (!c.listReadable)
            exec("revoke select on PRODUCT from current_user");
        shown.cancel.click();
    } });
    item(openBasicData(window), u"Products"_s)->trigger();
    // Select is granted back before the checks, so count and the later tab reload can read PRODUCT
    // again.
    exec("grant select on PRODUCT to current_user");
    EXPECT_EQ(count("select * from PRODUCT where PRODUCT_ID = 1"), c.deleteSelected ? 0 : 1);
    EXPECT_EQ(window.m_tab.pageCount(), c.tabsLeft);
    if (c.tabsLeft == 0) {
        EXPECT_TRUE(window.m_product_id.getData().isNull());
        return;
    }
    // The tabs that stay go on with the product they show, also after a list that could not be read.
    EXPECT_EQ(window.m_product_id.getData(), Value(1));
    window.m_tab.setCurrentIndex(1);
    EXPECT_EQ(window.product_backlog_list.LoadedProduct(), Value(1));
}

INSTANTIATE_TEST_SUITE_P(Cases, BasicDataProducts, ::testing::ValuesIn(productsAfterwards),
    [](const ::testing::TestParamInfo<ProductsAfterwards>& info) { return std::string(info.param.name); });

} // namespace
