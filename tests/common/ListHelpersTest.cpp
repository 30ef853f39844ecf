/*
 * Tests the list helpers. ArrayCtrlToText writes a list's visible columns in header order, with
 * its chosen rows, as tab-separated lines, and CopyToClipboard puts that text on the clipboard.
 * ShowColumn, EnlargeLineHeight and NewRowImportance are tested too; NewRowImportance picks an
 * importance for a new row beside the cursor row. Most tests build the same list through
 * defineWorkList, with Owner shown through a converter. A cell table checks how single values of
 * each kind are written, and an importance table checks how a new importance is derived.
 */
#include "common/ListHelpers.h"

#include "framework/ui/list/ListControl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr mv::SqlId ID { "ID" };
constexpr mv::SqlId NAME { "NAME" };
constexpr mv::SqlId IMPORTANCE { "IMPORTANCE" };
constexpr mv::SqlId OWNER { "OWNER" };

// Sets a language for one test and puts the old one back.
class LocaleScope {
public:
    // m_old is constructed before this body runs, so it holds the default that was in force before
    // the new locale is set.
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_old); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_old;
};

// Name, Importance and Owner (an id shown through a converter), all sortable.
void defineWorkList(mv::ListControl& list)
{
    list.addIndex(ID);
    list.addColumn(NAME, QStringLiteral("Name"), 10);
    list.addColumn(IMPORTANCE, QStringLiteral("Importance"), 4);
    // A Null owner shows as empty and any other id as login N; for example, 3 shows as login 3.
    const int owner = list.addColumn(OWNER, QStringLiteral("Owner"), 5);
    list.listModel().setColumnConverter(owner, [](const mv::Value& id) {
        return id.isNull() ? QString() : QStringLiteral("login %1").arg(id.toInt());
    });
    list.setAllSortable();
    list.setColumnsMovable(true);
}

struct CellCase {
    const char* name;
    mv::Value stored;
    const char* expectedCell;
    bool commaLocale = false;
};

void PrintTo(const CellCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClipboardCell : public ::testing::TestWithParam<CellCase> { };

TEST_P(ClipboardCell, IsWrittenAsTheTableSays)
{
    const CellCase& test = GetParam();
    // The scope exists only for comma locales and puts the old default back when the test ends,
    // even after a failed expectation.
    std::optional<LocaleScope> locale;
    if (test.commaLocale)
        locale.emplace(QLocale(QLocale::German, QLocale::Germany));
    mv::ListControl list;
    list.addIndex(ID);
    list.addColumn(NAME, QStringLiteral("Value"), 1);
    list.appendRow({ mv::Value(1), test.stored });
    list.setCursorRow(0);
    // true writes only the chosen rows, here the cursor row 0, giving the header line and one cell
    // line, each ending in \n.
    EXPECT_EQ(ArrayCtrlToText(list, true),
        QStringLiteral("Value\n") + QString::fromUtf8(test.expectedCell) + u'\n');
}

// Doubles use the default locale's decimal mark without grouping and drop a zero fraction; 1/3
// gives six significant digits. Nulls of every kind write an empty cell, and dates are written
// year-month-day. A value holding a line break or a tab is quoted with its quotes doubled, and
// \r\n becomes \n inside it. A quote or a lone \r alone leaves the value unquoted.
INSTANTIATE_TEST_SUITE_P(Cells, ClipboardCell,
    ::testing::Values(CellCase { "plain", mv::Value("Login form"), "Login form" },
        CellCase { "half", mv::Value(12.5), "12.5" },
        CellCase { "half_comma_locale", mv::Value(12.5), "12,5", true },
        CellCase { "no_grouping_comma_locale", mv::Value(1234567.25), "1234567,25", true },
        CellCase { "whole_double", mv::Value(10.0), "10" },
        CellCase { "third", mv::Value(1.0 / 3.0), "0.333333" },
        CellCase { "negative", mv::Value(-2.5), "-2.5" },
        CellCase { "null_double", mv::Value(mv::NullDouble), "" },
        CellCase { "int", mv::Value(1234567), "1234567" },
        CellCase { "null_int", mv::Value(mv::NullInt), "" },
        CellCase { "date_iso", mv::Value(mv::Date(2024, 3, 7)), "2024-03-07" },
        CellCase { "null_date", mv::Value(mv::Date()), "" },
        CellCase { "line_break_quoted", mv::Value("first\r\nsecond \"quoted\""),
            "\"first\nsecond \"\"quoted\"\"\"" },
        CellCase { "tab_quoted", mv::Value("left\tright"), "\"left\tright\"" },
        CellCase { "quote_alone_unchanged", mv::Value("say \"hi\""), "say \"hi\"" },
        CellCase { "cr_alone_unchanged", mv::Value("a\rb"), "a\rb" },
        CellCase { "utf8", mv::Value("Ünïcode ✓"), "Ünïcode ✓" }),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

class ListHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        defineWorkList(list);
        // Importances 12.5, 40 and 30 are doubles, and Report has a Null owner, so its cell ends
        // empty.
        list.appendRow({ mv::Value(1), mv::Value("Login form"), mv::Value(12.5), mv::Value(3) });
        list.appendRow({ mv::Value(2), mv::Value("Report"), mv::Value(40.0), mv::Value(mv::NullInt) });
        list.appendRow({ mv::Value(3), mv::Value("Backup"), mv::Value(30.0), mv::Value(4) });
    }

    mv::ListControl list;
};

TEST_F(ListHelpers, TextHasVisibleColumnsInHeaderOrderAndSelectedRows)
{
    // With Owner hidden and no selection, only the cursor row is written.
    ShowColumn(list, 2, false);
    list.setCursorRow(0);
    EXPECT_EQ(ArrayCtrlToText(list, true), QStringLiteral("Name\tImportance\nLogin form\t12.5\n"));

    // Moving Importance before Name changes the written order, since text follows the header
    // order, not the definition order.
    list.moveColumn(1, 0);
    ShowColumn(list, 2, true);
    list.setRowSelected(2, true);
    EXPECT_EQ(ArrayCtrlToText(list, true),
        QStringLiteral("Importance\tName\tOwner\n12.5\tLogin form\tlogin 3\n30\tBackup\tlogin 4\n"));
    // false writes every row: the header and three rows give four line breaks.
    EXPECT_EQ(ArrayCtrlToText(list, false).count(u'\n'), 4);
}

TEST_F(ListHelpers, SelectionSplitBySortIsCopiedInTheListsOrderEachRowOnce)
{
    list.setCursorRow(0);
    list.setRowSelected(1, true);
    // Selecting the same row twice must still write it once.
    list.setRowSelected(1, true);
    // Backup, Login form, Report: the two selected rows now stand apart from the first.
    list.sortBy(0, false);
    list.setRowSelected(0, false);
    EXPECT_EQ(ArrayCtrlToText(list, true),
        QStringLiteral("Name\tImportance\tOwner\nLogin form\t12.5\tlogin 3\nReport\t40\t\n"));
    // Sorting descending reverses the written rows, so rows follow the list's current order, not
    // the order they were chosen.
    list.sortBy(0, true);
    EXPECT_EQ(ArrayCtrlToText(list, true),
        QStringLiteral("Name\tImportance\tOwner\nReport\t40\t\nLogin form\t12.5\tlogin 3\n"));
}

TEST_F(ListHelpers, DoublesIgnoreTheirConverterOthersUseIt)
{
    // Importance holds doubles, so this converter is bypassed and 40.0 is still written as 40.
    list.listModel().setColumnConverter(1, [](const mv::Value&) { return QStringLiteral("converted"); });
    list.setCursorRow(1);
    EXPECT_EQ(ArrayCtrlToText(list, true), QStringLiteral("Name\tImportance\tOwner\nReport\t40\t\n"));
}

TEST_F(ListHelpers, EmptyListGivesTheHeaderLineAlone)
{
    list.clear();
    EXPECT_EQ(ArrayCtrlToText(list, false), QStringLiteral("Name\tImportance\tOwner\n"));
}

TEST_F(ListHelpers, CopyPutsTheTextOnTheClipboard)
{
    list.setCursorRow(2);
    CopyToClipboard(list, true);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        QStringLiteral("Name\tImportance\tOwner\nBackup\t30\tlogin 4\n"));
}

// The list starts sorted descending by name (Report, Login form, Backup). Hiding a column sorts it
// again by the same sort, so the renamed Zebra moves from last to first.
TEST_F(ListHelpers, ShowColumnSortsAgainBySameSort)
{
    list.sortBy(0, true);
    // The last row by name, renamed so that it belongs first.
    ASSERT_EQ(list.get(2, NAME).toQString(), QStringLiteral("Backup"));
    list.set(2, NAME, mv::Value("Zebra"));
    ShowColumn(list, 1, false);
    EXPECT_EQ(list.sortColumn(), 0);
    EXPECT_TRUE(list.isSortDescending());
    EXPECT_EQ(ArrayCtrlToText(list, false),
        QStringLiteral("Name\tOwner\nZebra\tlogin 4\nReport\t\nLogin form\tlogin 3\n"));
}

// Each call multiplies the height by 13/10 and truncates: 16 gives 20 (from 20.8), 20 gives 26,
// and 15 gives 19 (from 19.5).
TEST(EnlargeLineHeight, TakesThirteenTenthsTruncated)
{
    mv::ListControl list;
    list.setLineHeight(16);
    EnlargeLineHeight(list);
    EXPECT_EQ(list.lineHeight(), 20);
    EnlargeLineHeight(list);
    EXPECT_EQ(list.lineHeight(), 26);
    list.setLineHeight(15);
    EnlargeLineHeight(list);
    EXPECT_EQ(list.lineHeight(), 19);
}

struct ImportanceCase {
    const char* name;
    std::vector<double> importances; // loaded in this order, keyed 1, 2, ...
    int cursorKey; // 0: no cursor
    double expected;
};

void PrintTo(const ImportanceCase& c, std::ostream* out)
{
    *out << c.name;
}

class NewRowImportanceTable : public ::testing::TestWithParam<ImportanceCase> { };

TEST_P(NewRowImportanceTable, PlacesTheNewRowNextToTheCursorRow)
{
    const ImportanceCase& test = GetParam();
    mv::ListControl list;
    defineWorkList(list);
    int key = 0;
    // Keys count up from 1 and names read story 1, story 2 and so on, so for these tables of at
    // most three rows the name sort equals the load order.
    for (double importance : test.importances) {
        ++key;
        list.appendRow(
            { mv::Value(key), mv::Value(QStringLiteral("story %1").arg(key)), mv::Value(importance) });
    }
    // By name, which is the load order: rows of equal importance keep it.
    list.sortBy(0, false);
    if (test.cursorKey > 0)
        list.setCursorRow(list.findRow(mv::Value(test.cursorKey)));
    // In "middle", the cursor row's 40 and the 30 below it give their midpoint 35.
    // "loaded_unsorted" loads 30, 50, 40 and still gives 35, because the list is first re-sorted
    // by importance. Without a cursor, or in an empty list, the result is 10.
    EXPECT_DOUBLE_EQ(NewRowImportance(list, IMPORTANCE), test.expected);
    if (test.cursorKey > 0) {
        EXPECT_EQ(list.key(list.cursorRow()).toInt(), test.cursorKey);
        // Picking an importance re-sorts the list by Importance, descending, and the cursor
        // follows its row, not its index.
        EXPECT_EQ(list.sortColumn(), 1);
        EXPECT_TRUE(list.isSortDescending());
    } else {
        // Without a cursor the list keeps its name sort.
        EXPECT_EQ(list.sortColumn(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NewRowImportanceTable,
    ::testing::Values(ImportanceCase { "middle", { 50, 40, 30 }, 2, 35 },
        ImportanceCase { "first", { 50, 40, 30 }, 1, 60 }, ImportanceCase { "last", { 50, 40, 30 }, 3, 20 },
        ImportanceCase { "single_row", { 50 }, 1, 40 }, ImportanceCase { "no_cursor", { 50, 40, 30 }, 0, 10 },
        ImportanceCase { "empty_list", {}, 0, 10 },
        ImportanceCase { "next_null", { 50, 40, mv::NullDouble }, 2, 25 },
        ImportanceCase { "both_null", { 50, mv::NullDouble, mv::NullDouble }, 2, 5 },
        ImportanceCase { "last_null", { 50, mv::NullDouble }, 2, -10 },
        ImportanceCase { "loaded_unsorted", { 30, 50, 40 }, 3, 35 }),
    [](const ::testing::TestParamInfo<ImportanceCase>& info) { return std::string(info.param.name); });

TEST_F(ListHelpers, NewRowImportanceResortsANameSortedListKeepingTheCursor)
{
    list.sortBy(0, false);
    list.setCursorRow(list.findRow(mv::Value(3)));
    ASSERT_EQ(list.cursorRow(), 0);
    // Backup's 30 and Login form's 12.5, the next lower importance, give the midpoint 21.25.
    EXPECT_DOUBLE_EQ(NewRowImportance(list, IMPORTANCE), 21.25);
    EXPECT_EQ(list.sortColumn(), 1);
    EXPECT_TRUE(list.isSortDescending());
    // Report, the highest importance, is now row 0, while the cursor has moved with Backup.
    EXPECT_EQ(list.get(0, NAME).toQString(), QStringLiteral("Report"));
    EXPECT_EQ(list.key(list.cursorRow()).toInt(), 3);
}

} // namespace
