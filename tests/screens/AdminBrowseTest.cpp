/*
 * Drives the admin list dialogs for products, logins, milestones and tags against the database
 * seeded by AdminTest. Each InModal<T> holds steps that run, one per showing, when a dialog of
 * type T opens modally; a step reads the list widget and clicks buttons. The fixture's prompts
 * records every message box and answers them from a queue. The tests cover the first row and
 * cursor on opening, what Ok and Cancel return, adding, editing and deleting through the editor
 * dialogs, and how load and delete failures are reported.
 */
#include "AdminTestFixture.h"

#include "admin/LoginBrowse.h"
#include "admin/MilestoneBrowse.h"
#include "admin/MilestoneEdit.h"
#include "admin/ProductBrowse.h"
#include "admin/ProductEdit.h"
#include "admin/TagBrowse.h"
#include "common/TagDisplay.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>

using namespace mv;
using namespace Qt::StringLiterals;
using namespace admintest;

namespace {

// What a list dialog showed when it opened, and what its run returned.
struct Opened {
    QString title;
    QStringList names;
    // Key of the row under the cursor when the dialog showed; it stays -1 if the step never ran.
    int cursor = -1;
    // What Run returned, wrapped in Value; the tests expect null after Cancel.
    Value result;
};

// Builds a Browse dialog and installs one step that records its title, first-column texts and
// cursor key, then presses Ok or Cancel. Run blocks until that step closes the dialog, and args go
// straight to Run (for example, the product id for milestones).
template <class Browse, class... Args> Opened openAndClose(bool pressOk, const Args&... args)
{
    Browse dialog;
    Opened opened;
    // The step must be installed before Run, because Run only returns after the step's click.
    InModal<Browse> steps({ [&](Browse& shown) {
        opened.title = shown.windowTitle();
        opened.names = columnTexts(shown.m_array, 0);
        opened.cursor = cursorKey(shown.m_array);
        (pressOk ? shown.ok : shown.cancel).click();
    } });
    opened.result = Value(dialog.Run(args...));
    return opened;
}

// Each seed adds a row whose name sorts first but whose key is newest. The dialog must open sorted
// by name, with that new row first and current.
struct SortedListCase {
    const char* name;
    const char* seed; // SQL run before the dialog opens
    std::function<Opened(bool pressOk)> open;
    const char* title;
    QStringList names; // the first column, top to bottom
    // Query that yields the key expected under the cursor and returned on Ok.
    const char* firstIdQuery;
};

// Milestones M2 and M1 go to product 1 and Other to product 2. The list for product 1 must show
// only M1 then M2, which proves the list filters by product and sorts by name rather than by id.
const SortedListCase sortedListCases[] = {
    { "Products", "insert into PRODUCT (PRODUCT_NAME) values ('Alpha')",
        [](bool ok) { return openAndClose<ProductBrowse>(ok); }, "Products",
        { u"Alpha"_s, u"First"_s, u"Second"_s },
        "select PRODUCT_ID from PRODUCT where PRODUCT_NAME = 'Alpha'" },
    { "Logins", "insert into LOGIN (LOGIN_USERNAME, LOGIN_REALNAME) values ('aaron', 'Aaron')",
        [](bool ok) { return openAndClose<LoginBrowse>(ok); }, "Logins", { u"aaron"_s, u"ann"_s, u"bob"_s },
        "select LOGIN_ID from LOGIN where LOGIN_USERNAME = 'aaron'" },
    { "Milestones",
        "insert into MILESTONE (MILESTONE_PRODUCT_ID, MILESTONE_NAME) values (1, 'M2'), (2, 'Other'), (1, "
        "'M1')",
        [](bool ok) { return openAndClose<MilestoneBrowse>(ok, Value(1)); }, "Milestones",
        { u"M1"_s, u"M2"_s }, "select MILESTONE_ID from MILESTONE where MILESTONE_NAME = 'M1'" },
};

void PrintTo(const SortedListCase& c, std::ostream* os)
{
    *os << c.name;
}

class SortedAdminList : public AdminTest, public ::testing::WithParamInterface<SortedListCase> { };

TEST_P(SortedAdminList, OpensSortedByNameOnTheFirstRowAndOkReturnsIt)
{
    const SortedListCase& c = GetParam();
    exec(c.seed);
    // scalar returns text, so the key is converted before it is compared with int results.
    const int first = std::stoi(scalar(c.firstIdQuery));
    const Opened confirmed = c.open(true);
    EXPECT_EQ(confirmed.title, QString::fromUtf8(c.title));
    EXPECT_EQ(confirmed.names, c.names);
    EXPECT_EQ(confirmed.cursor, first);
    EXPECT_EQ(confirmed.result, Value(first));
    // A second opening is closed with Cancel.
    EXPECT_TRUE(c.open(false).result.isNull()) << "Cancel returns nothing";
    // Neither opening may show a message box.
    EXPECT_TRUE(prompts.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EachSortedList, SortedAdminList, ::testing::ValuesIn(sortedListCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdminTest, TagsOpenAsChipsInNameOrderWithNoCurrentRowAndRefillTheSharedMap)
{
    // b is inserted before a and given paper and ink colour texts, while a gets none. The expected
    // key order a, b therefore comes from the names.
    const int b = addTag(1, "b", "'255,0,0'", "'255,255,255'");
    const int a = addTag(1, "a");
    // A tag of another product must show neither in the list nor in the shared map.
    addTag(2, "other");
    TagBrowse dialog;
    std::vector<int> keys;
    QStringList menuItems;
    bool sortedByHeader = true;
    InModal<TagBrowse> steps({ [&](TagBrowse& shown) {
        for (int row = 0; row < shown.m_array.rowCount(); ++row)
            keys.push_back(shown.m_array.key(row).toInt());
        // Unlike the sorted lists, the tag list opens with no current row.
        EXPECT_FALSE(shown.m_array.hasCursor());
        QMenu menu;
        shown.MenuBar(menu);
        // Disabled items get " (off)" appended. Edit and Delete are off because no row is current.
        for (QAction* item : menu.actions())
            menuItems << item->text() + (item->isEnabled() ? u""_s : u" (off)"_s);
        // Edit with no current row shows the "Select a record to edit." prompt checked below.
        shown.m_button_edit.click();
        // Emitting the header signal simulates a click; sortColumn staying negative shows the
        // click changed nothing.
        Q_EMIT shown.m_array.horizontalHeader()->sectionClicked(0);
        sortedByHeader = shown.m_array.sortColumn() >= 0;
        shown.ok.click();
    } });
    EXPECT_EQ(dialog.Run(Value(1)), TopWindow::IdOk);
    EXPECT_EQ(dialog.windowTitle(), u"Tags"_s);
    EXPECT_EQ(keys, (std::vector<int> { a, b }));
    EXPECT_EQ(menuItems, (QStringList { u"Insert"_s, u"Edit (off)"_s, u"Delete\tDelete (off)"_s }));
    EXPECT_EQ(prompts.shownTexts(), QStringList { u"Select a record to edit."_s });
    EXPECT_FALSE(sortedByHeader) << "the tag list does not sort on a header click";

    // After Run the shared TagDisplay map holds product 1's tags only. In it, the text '255,0,0'
    // became the paper QColor(255, 0, 0), and a's paper colour is invalid.
    const TagMap& map = GetTagDisplay().Map();
    ASSERT_EQ(map.GetCount(), 2) << "the shared map holds exactly this product's tags";
    EXPECT_EQ(map.GetKey(0), a);
    EXPECT_EQ(map.Find(b)->paper, QColor(255, 0, 0));
    EXPECT_EQ(map.Find(b)->ink, QColor(255, 255, 255));
    EXPECT_FALSE(map.Find(a)->paper.isValid());
    EXPECT_EQ(dialog.m_array.listModel().column(0).display, ListDisplayKind::Painted) << "drawn as chips";
}

TEST_F(AdminTest, ProductsAreAddedEditedAndDeletedThroughTheList)
{
    ProductBrowse dialog;
    // The two editor steps are used in order: the first by Insert, the second by F2.
    InModal<ProductEdit> editors({
        [&](ProductEdit& edit) {
            EXPECT_EQ(edit.windowTitle(), u"Add Product"_s);
            EXPECT_EQ(edit.m_code_prefix.maxCharacters(), 20);
            EXPECT_EQ(
                edit.m_code_prefix.toolTip(), u"This prefix is shown before story IDs of this product"_s);
            retype(edit.m_name, u"Aardvark"_s);
            retype(edit.m_code_prefix, u"AV"_s);
            edit.ok.click();
        },
        [&](ProductEdit& edit) {
            EXPECT_EQ(edit.windowTitle(), u"Edit Product: Aardvark"_s);
            retype(edit.m_name, u"Anteater"_s);
            edit.ok.click();
        },
    });
    QStringList afterAdd;
    QStringList afterEdit;
    int current = -1;
    int added = -1;
    InModal<ProductBrowse> steps({ [&](ProductBrowse& shown) {
        EXPECT_EQ(shown.m_button_insert.toolTip(), u"Add new row"_s);
        shown.m_button_insert.click();
        // After the insert the list is reloaded, and the new row shows last.
        afterAdd = columnTexts(shown.m_array, 0);
        current = cursorKey(shown.m_array);
        added = std::stoi(scalar("select PRODUCT_ID from PRODUCT where PRODUCT_CODE_PREFIX = 'AV'"));
        // F2 on the list opens the editor for the current row, which is the one just added.
        pressInList(shown.m_array, Qt::Key_F2);
        afterEdit = columnTexts(shown.m_array, 0);
        // Answering Cancel to the delete question leaves all three rows.
        prompts.queue(PromptAnswer::Cancel);
        pressInList(shown.m_array, Qt::Key_Delete);
        EXPECT_EQ(shown.m_array.rowCount(), 3) << "a cancelled delete keeps the row";
        prompts.queue(PromptAnswer::Ok);
        // Confirming with Ok and using the button removes the row from the list and from PRODUCT.
        shown.m_button_delete.click();
        EXPECT_EQ(columnTexts(shown.m_array, 0), (QStringList { u"First"_s, u"Second"_s }));
        shown.cancel.click();
    } });
    dialog.Run();
    EXPECT_EQ(editors.runs(), 2);
    EXPECT_EQ(afterAdd, (QStringList { u"First"_s, u"Second"_s, u"Aardvark"_s }))
        << "reloaded in the server's order, not sorted again";
    EXPECT_EQ(current, added);
    EXPECT_EQ(afterEdit, (QStringList { u"First"_s, u"Second"_s, u"Anteater"_s }));
    EXPECT_EQ(count("select * from PRODUCT where PRODUCT_ID = " + std::to_string(added)), 0);
    EXPECT_EQ(prompts.shownTexts(),
        (QStringList { u"Do you really want to delete the selected record?"_s,
            u"Do you really want to delete the selected record?"_s }));
    EXPECT_FALSE(prompts.metUnexpectedBox());
}

TEST_F(AdminTest, AMilestoneIsAddedToTheListsProductAndEditingNeverMovesIt)
{
    MilestoneBrowse dialog;
    InModal<MilestoneEdit> editors({
        [&](MilestoneEdit& edit) {
            retype(edit.m_name, u"Beta"_s);
            edit.m_description.setData(Value("first public release"));
            edit.ok.click();
        },
        [&](MilestoneEdit& edit) {
            retype(edit.m_name, u"Beta 2"_s);
            edit.ok.click();
        },
    });
    // Insert creates a milestone, Edit then renames the row now current, and Ok returns its key.
    InModal<MilestoneBrowse> steps({ [&](MilestoneBrowse& shown) {
        shown.m_button_insert.click();
        shown.m_button_edit.click();
        shown.ok.click();
    } });
    // The list is run for product 2, so the insert must file the new milestone under product 2.
    const Value returned = dialog.Run(Value(2));
    // The largest key is taken to be the milestone just added.
    const int id = std::stoi(scalar("select max(MILESTONE_ID) from MILESTONE"));
    EXPECT_EQ(returned, Value(id));
    EXPECT_EQ(column("MILESTONE", id, "MILESTONE_PRODUCT_ID"), "2");
    EXPECT_EQ(column("MILESTONE", id, "MILESTONE_NAME"), "Beta 2");
    EXPECT_EQ(column("MILESTONE", id, "MILESTONE_DESCRIPTION"), "first public release");
}

TEST_F(AdminTest, AFailedDeleteIsReportedWithTheServersTextAndTheRowStays)
{
    const int kept = addMilestone(1, "Kept");
    // From here the server refuses every delete on MILESTONE with this text.
    refuseDeletesOn("MILESTONE", "milestones are forever");
    MilestoneBrowse dialog;
    QStringList rows;
    InModal<MilestoneBrowse> steps({ [&](MilestoneBrowse& shown) {
        prompts.queue(PromptAnswer::Ok);
        // Delete is called directly. Ok answers its question, and then the server's refusal is
        // reported.
        shown.Delete();
        rows = columnTexts(shown.m_array, 0);
        shown.cancel.click();
    } });
    dialog.Run(Value(1));
    EXPECT_EQ(rows, QStringList { u"Kept"_s });
    EXPECT_EQ(count("select * from MILESTONE where MILESTONE_ID = " + std::to_string(kept)), 1);
    // Two prompts appear: the question, then the failure message, whose displayed text carries the
    // server's message.
    ASSERT_EQ(prompts.shownTexts().size(), 2);
    EXPECT_TRUE(prompts.shownTexts()[1].startsWith(u"Unable to delete the selected record.&&"_s));
    EXPECT_TRUE(Prompt::displayText(prompts.shownTexts()[1]).contains(u"milestones are forever"_s));
}

TEST_F(AdminTest, AFailedLoadIsReportedAndTheDialogDoesNotOpen)
{
    // Dropping the table makes the dialog's first load fail.
    exec("drop table PRODUCT");
    ProductBrowse dialog;
    InModal<ProductBrowse> steps({});
    EXPECT_TRUE(dialog.Run().isNull());
    // Run returns null without ever showing the dialog, so no step ran.
    EXPECT_EQ(steps.runs(), 0);
    ASSERT_EQ(prompts.shownTexts().size(), 1);
    EXPECT_TRUE(prompts.shownTexts()[0].startsWith(u"Unable to load data from database.&&"_s));
}

} // namespace
