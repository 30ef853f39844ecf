/*
 * Tests mv::serializeListBlock, one function that both stores and loads a ListHeaderState. The
 * stored form is a fixed prefix and a count, then one entry per column in display order, each made
 * of an index, a width ratio and a visibility flag, then the sort column and a descending flag.
 * Loading fits what was stored to the reader's existing columns, given by plainColumns(n): a
 * different column count keeps the layout but still reads the sort, missing indices are skipped,
 * duplicates leave each column once, and an out-of-range sort or unusable ratio is dropped.
 */
#include "SampleSettings.h"

#include "framework/serial/ListBlock.h"

#include <gtest/gtest.h>

using mv::ListHeaderState;
using mv::SerialStream;
using serialtest::hex;
using serialtest::plainColumns;

namespace {

QByteArray store(ListHeaderState state)
{
    SerialStream out = SerialStream::forStoring();
    mv::serializeListBlock(out, state);
    return out.bytes();
}

bool load(const QByteArray& bytes, ListHeaderState& state)
{
    SerialStream in = SerialStream::forLoading(bytes);
    mv::serializeListBlock(in, state);
    // Success also requires that every byte was consumed, so trailing or unread bytes count as
    // failure.
    return !in.isError() && in.position() == bytes.size();
}

// Entries as the list would write them, for a block of any column count.
QByteArray block(const QByteArray& entries, int n, const char* sort)
{
    // Writes the same n + 1 that store puts after the prefix for n columns, as the two-column
    // store test shows.
    return hex("02 01 04") + QByteArray(1, static_cast<char>(n + 1)) + hex(entries) + hex(sort);
}

} // namespace

TEST(ListBlockTest, StoresVersionsColumnsInDisplayOrderAndSort)
{
    ListHeaderState state;
    // Each column is index, width ratio and visible flag, stored in this display order, not sorted
    // by index.
    state.columns = { { 1, 0.5, true }, { 0, 2.0, false } };
    state.sortColumn = 1;
    state.descending = true;
    EXPECT_EQ(serialtest::spaced(store(state)),
        serialtest::spaced(hex("02 01 04 03"
                               "01 00 00 00  00 00 00 00 00 00 E0 3F  01"
                               "00 00 00 00  00 00 00 00 00 00 00 40  00"
                               "01 00 00 00  01")));
}

TEST(ListBlockTest, RoundTripRestoresOrderRatiosVisibilityAndSort)
{
    ListHeaderState written;
    written.columns = { { 2, 0.25, true }, { 0, 1.5, false }, { 3, 1.0, true }, { 1, 0.75, true } };
    written.sortColumn = 3;
    written.descending = true;

    // The reader starts with four plain columns, so the counts match and everything stored is
    // taken.
    ListHeaderState read = plainColumns(4);
    ASSERT_TRUE(load(store(written), read));
    EXPECT_EQ(read, written);
}

TEST(ListBlockTest, ADifferentColumnCountKeepsTheLayoutButReadsTheSort)
{
    ListHeaderState written;
    written.columns = { { 1, 3.0, false }, { 0, 1.0, true }, { 2, 1.0, true } };
    written.sortColumn = 1;
    written.descending = true;

    // Three stored columns against two present: the layout stays plainColumns(2), yet sortColumn 1
    // is within range and is kept.
    ListHeaderState read = plainColumns(2);
    ASSERT_TRUE(load(store(written), read));
    EXPECT_EQ(read.columns, plainColumns(2).columns);
    EXPECT_EQ(read.sortColumn, 1);
    EXPECT_TRUE(read.descending);
}

TEST(ListBlockTest, EntriesForMissingColumnsAreSkippedAndVisibilityFollowsThePosition)
{
    // Three entries for three columns, the second naming a column that does not exist:
    // column 2 moves first, column 0 second; the hidden flag of entry 1 hides whatever
    // then stands at display position 1.
    ListHeaderState read = plainColumns(3);
    ASSERT_TRUE(load(block("02 00 00 00  00 00 00 00 00 00 00 40  01"
                           "07 00 00 00  00 00 00 00 00 00 08 40  00"
                           "00 00 00 00  00 00 00 00 00 00 E0 3F  01",
                         3, "FF FF FF FF 00"),
        read));
    // Column 1 has no entry, so it keeps its plain ratio of 1 and its visibility, and falls to the
    // end.
    const std::vector<ListHeaderState::Column> expected
        = { { 2, 2.0, true }, { 0, 0.5, false }, { 1, 1.0, true } };
    EXPECT_EQ(read.columns, expected);
}

TEST(ListBlockTest, DuplicateIndicesKeepEveryColumnOnce)
{
    ListHeaderState read = plainColumns(3);
    ASSERT_TRUE(load(block("01 00 00 00  00 00 00 00 00 00 F0 3F  01"
                           "01 00 00 00  00 00 00 00 00 00 F0 3F  01"
                           "01 00 00 00  00 00 00 00 00 00 F0 3F  01",
                         3, "00 00 00 00 00"),
        read));
    std::vector<int> indices;
    for (const auto& c : read.columns)
        indices.push_back(c.index);
    // Only the set of indices is pinned, not the order, so they are sorted before comparing.
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<int> { 0, 1, 2 }));
}

TEST(ListBlockTest, SortColumnOutOfRangeBecomesNoneAscending)
{
    // Each sort value is out of range for three columns and each sets the descending byte, yet the
    // result is ascending. The block has zero entries, so the count does not match and only the
    // sort is taken from it.
    for (const char* sort : { "03 00 00 00 01", "FE FF FF FF 01", "FF FF FF FF 01" }) {
        ListHeaderState read = plainColumns(3);
        ASSERT_TRUE(load(block("", 0, sort), read)) << sort;
        EXPECT_EQ(read.sortColumn, -1) << sort;
        EXPECT_FALSE(read.descending) << sort;
    }
}

TEST(ListBlockTest, AnUnknownHeaderVersionIsAnError)
{
    ListHeaderState read = plainColumns(1);
    // The prefix differs from block()'s in its third byte, the header version.
    EXPECT_FALSE(load(hex("02 01 03 01 FF FF FF FF 00"), read));
}

TEST(ListBlockTest, AHugeCountRunsOutOfDataQuickly)
{
    ListHeaderState read = plainColumns(2);
    EXPECT_FALSE(load(hex("02 01 04 FF FF FF FF 7F 00 00 00 00"), read));
    // Failure leaves the state exactly as plainColumns(2) made it.
    EXPECT_EQ(read, plainColumns(2));
}

namespace {

// A width ratio as a damaged or foreign file may hold it (the double's bytes), and the
// ratio the column has afterwards; it was 1 before.
struct StoredRatioCase {
    const char* name;
    const char* bytes;
    double ratio;
};

void PrintTo(const StoredRatioCase& c, std::ostream* os)
{
    *os << c.name;
}

const StoredRatioCase storedRatioCases[] = {
    { "QuarterIsTaken", "00 00 00 00 00 00 D0 3F", 0.25 },
    { "ZeroIsTaken", "00 00 00 00 00 00 00 00", 0 },
    { "NegativeIsDropped", "00 00 00 00 00 00 F0 BF", 1 },
    { "InfinityIsDropped", "00 00 00 00 00 00 F0 7F", 1 },
    { "NegativeInfinityIsDropped", "00 00 00 00 00 00 F0 FF", 1 },
    { "NaNIsDropped", "00 00 00 00 00 00 F8 7F", 1 },
    { "LargestDoubleIsDropped", "FF FF FF FF FF FF EF 7F", 1 },
};

class ListBlockStoredRatio : public ::testing::TestWithParam<StoredRatioCase> { };

TEST_P(ListBlockStoredRatio, AnUnusableRatioIsDroppedWhileOrderVisibilityAndSortLoad)
{
    ListHeaderState read = plainColumns(2);
    // The first entry names column 1 with the case's ratio and a hidden flag; the second names
    // column 0 with ratio 0.5, shown. Sort is column 0, descending.
    ASSERT_TRUE(load(block(QByteArray("01 00 00 00 ") + GetParam().bytes
                             + " 00"
                               "00 00 00 00  00 00 00 00 00 00 E0 3F  01",
                         2, "00 00 00 00 01"),
        read));
    // A dropped ratio leaves column 1 at its prior 1, while its position, its hidden flag and the
    // sort still load. Zero counts as usable; negative, infinite, NaN and the largest double do
    // not.
    const std::vector<ListHeaderState::Column> expected
        = { { 1, GetParam().ratio, false }, { 0, 0.5, true } };
    EXPECT_EQ(read.columns, expected);
    EXPECT_EQ(read.sortColumn, 0);
    EXPECT_TRUE(read.descending);
}

// Names each instance after its case, such as
// Ratios/ListBlockStoredRatio.AnUnusableRatioIsDroppedWhileOrderVisibilityAndSortLoad/NaNIsDropped.
INSTANTIATE_TEST_SUITE_P(Ratios, ListBlockStoredRatio, ::testing::ValuesIn(storedRatioCases),
    [](const ::testing::TestParamInfo<StoredRatioCase>& info) { return std::string(info.param.name); });

} // namespace
