/*
 * Tests a store that keeps Values by row and index. A parametrized round trip checks that each
 * kind of Value reads back unchanged and that its sort key orders the way Value::compare does. Two
 * plain tests walk rows through appends, edits, reorders, removals and clears, and through staged
 * loads that count as rows only once committed. Every test calls addIndex before storing rows; an
 * index added afterwards reads Void in every row already there.
 */
#include "framework/ui/list/ListCellStore.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// One round-trip case: the name is used both for the generated test name and by PrintTo.
struct StoredCase {
    const char* name;
    mv::Value value;
};

// gtest finds this overload by lookup and prints a failing parameter by its name instead of
// dumping the struct's bytes.
void PrintTo(const StoredCase& c, std::ostream* out)
{
    *out << c.name;
}

// Carries no state of its own; it only gives TEST_P its parameter type.
class ListCellStoreRoundTrip : public ::testing::TestWithParam<StoredCase> { };

// A cell reads back as the Value stored: same kind, same value, Null kept.
TEST_P(ListCellStoreRoundTrip, ReadsBackTheValueWithItsKind)
{
    const mv::Value& stored = GetParam().value;
    mv::ListCellStore cells;
    // Two indexes, so the value under test sits at index 1 beside a key at index 0 and is read
    // from a cell that is not the first.
    cells.addIndex();
    cells.addIndex();
    cells.appendRow({ mv::Value(1), stored });
    const mv::Value read = cells.value(0, 1);
    // Kind, Null-ness and text are checked one by one before the whole equality, so a failure
    // names the part that differs.
    EXPECT_EQ(read.kind(), stored.kind());
    EXPECT_EQ(read.isNull(), stored.isNull());
    EXPECT_EQ(read.toString(), stored.toString());
    EXPECT_TRUE(read == stored);
    // Its sort key orders as the value itself against a few others.
    for (const mv::Value& other : { mv::Value(), mv::Value(2), mv::Value(2.5), mv::Value("m") }) {
        std::string texts;
        // The buffer is reserved to what textBytes reports for the other value, then handed to the
        // ListSortKey built for it.
        texts.reserve(mv::ListSortKey::textBytes(other));
        const int byKey = cells.sortKey(0, 1).compare(mv::ListSortKey(other, 1, texts));
        const int byValue = stored.compare(other);
        // Only the signs are compared, since both compares may return any magnitude: byKey 17 and
        // byValue 1 both reduce to 1.
        EXPECT_EQ((byKey > 0) - (byKey < 0), (byValue > 0) - (byValue < 0)) << other.toString();
    }
}

// Each kind appears with its Null form where it has one. The texts include an empty one, one whose
// std::string(ptr, 3) keeps the embedded zero byte, and a wide one.
INSTANTIATE_TEST_SUITE_P(Kinds, ListCellStoreRoundTrip,
    ::testing::Values(StoredCase { "Void", mv::Value() }, StoredCase { "Int", mv::Value(-42) },
        StoredCase { "NullInt", mv::Value(mv::NullInt) },
        StoredCase { "Int64", mv::Value(std::int64_t { -1 } << 40) },
        StoredCase { "NullInt64", mv::Value(mv::NullInt64) }, StoredCase { "Double", mv::Value(-0.125) },
        StoredCase { "NullDouble", mv::Value(mv::NullDouble) }, StoredCase { "True", mv::Value(true) },
        StoredCase { "False", mv::Value(false) }, StoredCase { "Date", mv::Value(mv::Date(1999, 12, 31)) },
        StoredCase { "NullDate", mv::Value(mv::Date()) },
        StoredCase { "Text", mv::Value("a longer text, \xc3\xa9") },
        StoredCase { "EmptyText", mv::Value(std::string()) },
        StoredCase { "TextWithZero", mv::Value(std::string("a\0b", 3)) },
        StoredCase { "Wide", mv::Value::wide("wide text") }),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// Gathers the text of one index over all rows, so a whole column is checked by a single EXPECT_EQ.
std::vector<std::string> column(const mv::ListCellStore& cells, int index)
{
    std::vector<std::string> texts;
    for (int row = 0; row < cells.rows(); ++row)
        texts.push_back(cells.value(row, index).toString());
    return texts;
}

TEST(ListCellStore, RowsChangeMoveAndGoWithTheirCells)
{
    mv::ListCellStore cells;
    cells.addIndex();
    cells.addIndex();
    // A short row leaves its last cells Void; an index added later is Void in every row.
    cells.appendRow({ mv::Value(1), mv::Value("one") });
    // A short row; the next row has a third value but only two indexes exist, so that value is not
    // kept, and (2, 2) reads Void once the third index is added.
    cells.appendRow({ mv::Value(2) });
    cells.appendRow({ mv::Value(3), mv::Value("three"), mv::Value("dropped") });
    cells.addIndex();
    EXPECT_EQ(cells.value(1, 1).kind(), mv::ValueKind::Void);
    EXPECT_EQ(cells.value(2, 2).kind(), mv::ValueKind::Void);

    // Each set changes a cell to another kind: a text to a longer text, a Void to a double, a Void
    // to a date.
    cells.set(0, 1, mv::Value("uno, now longer"));
    cells.set(1, 1, mv::Value(2.5));
    cells.set(2, 2, mv::Value(mv::Date(2024, 2, 29)));
    EXPECT_EQ(column(cells, 1), (std::vector<std::string> { "uno, now longer", "2.5", "three" }));

    // Row i takes the old row at position i of the list: old rows 2, 0, 1 hold keys 3, 1, 2, and
    // the date from old row 2 moves to row 0.
    cells.reorder({ 2, 0, 1 });
    EXPECT_EQ(column(cells, 0), (std::vector<std::string> { "3", "1", "2" }));
    EXPECT_EQ(column(cells, 2), (std::vector<std::string> { "2024-02-29", "", "" }));

    // Removes one row starting at row 1, the one with key 1.
    cells.removeRows(1, 1);
    EXPECT_EQ(column(cells, 0), (std::vector<std::string> { "3", "2" }));
    EXPECT_EQ(column(cells, 1), (std::vector<std::string> { "three", "2.5" }));
    // Outside the rows and indexes there is only Void, and writing there does nothing.
    EXPECT_EQ(cells.value(5, 0).kind(), mv::ValueKind::Void);
    cells.set(5, 0, mv::Value(9));
    EXPECT_EQ(cells.rows(), 2);

    // clearRows drops rows but keeps the three indexes; clearAll drops the indexes as well.
    cells.clearRows();
    EXPECT_EQ(cells.rows(), 0);
    EXPECT_EQ(cells.indexCount(), 3);
    cells.clearAll();
    EXPECT_EQ(cells.indexCount(), 0);
}

// The view points into the string literal, which lives for the whole program.
mv::ValueView textView(const char* text)
{
    return mv::ValueView(std::string_view(text));
}

// A load stages its rows cell by cell; they are no rows until committed, and
// rows changed meanwhile leave them behind the rows as they were.
TEST(ListCellStore, StagedRowsCountOnlyOnceCommitted)
{
    mv::ListCellStore cells;
    cells.addIndex();
    cells.addIndex();
    cells.appendRow({ mv::Value(2), mv::Value("two") });
    cells.appendRow({ mv::Value(1), mv::Value("one") });
    std::string borrowed = "three, from a buffer that is reused";
    const mv::ValueView third[] = { mv::ValueView(3), mv::ValueView(std::string_view(borrowed)) };
    cells.stageRow(third);
    // The commit below still reads the original text, so stageRow must have copied the bytes and
    // not kept the view.
    borrowed.assign(borrowed.size(), '#'); // the stored text is a copy
    // A short row leaves its last cells Void.
    const mv::ValueView fourth[] = { mv::ValueView(std::int64_t { 4 }) };
    cells.stageRow(fourth);
    // Staged rows are not yet rows: rows() stays 2, and row 2 reads Void.
    EXPECT_EQ(cells.rows(), 2);
    EXPECT_EQ(cells.stagedRows(), 2);
    EXPECT_EQ(cells.value(2, 0).kind(), mv::ValueKind::Void);

    // Committed rows are reordered and an index is added while rows are staged. commitStaged then
    // appends the staged rows behind the reordered ones (keys 1, 2, then 3, 4), and the new index
    // reads Void in them.
    cells.reorder({ 1, 0 });
    cells.addIndex();
    cells.commitStaged();
    EXPECT_EQ(cells.stagedRows(), 0);
    EXPECT_EQ(column(cells, 0), (std::vector<std::string> { "1", "2", "3", "4" }));
    EXPECT_EQ(column(cells, 1),
        (std::vector<std::string> { "one", "two", "three, from a buffer that is reused", "" }));
    // The int64 view keeps its kind Int64 through staging.
    EXPECT_EQ(cells.value(3, 0).kind(), mv::ValueKind::Int64);
    EXPECT_EQ(cells.value(3, 1).kind(), mv::ValueKind::Void);
    EXPECT_EQ(cells.value(3, 2).kind(), mv::ValueKind::Void);

    const mv::ValueView fifth[] = { mv::ValueView(5), textView("five") };
    cells.stageRow(fifth);
    // The dropped row leaves no trace: the next appended row, key 6, follows key 4 directly.
    cells.dropStaged();
    EXPECT_EQ(cells.stagedRows(), 0);
    cells.appendRow({ mv::Value(6), mv::Value("six") });
    EXPECT_EQ(column(cells, 0), (std::vector<std::string> { "1", "2", "3", "4", "6" }));
    EXPECT_EQ(column(cells, 1).back(), "six");
}

} // namespace
