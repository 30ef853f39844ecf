#include "ListTestSupport.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>

using namespace listtest;

namespace {

// Random operation sequences on a list, checked after every step against a plain
// vector of rows of Values that is sorted the way a list is meant to sort: a stable
// sort by Value::compare (of the shown text where the column has a converter, a
// stored Null staying Null), Nulls first ascending and last descending, equal
// values in the order they stood. The compact cells, the sort keys, the radix sort,
// the in-order shortcut, the row-set removal, the moves of a drop and the staged load
// all stand between the list and that reference; Qt's model tester watches the notices.

enum class CellKind { Int, Int64, Double, Text, Date, Bool, Mixed, Named };

const std::vector<CellKind> AllKinds { CellKind::Int, CellKind::Int64, CellKind::Double, CellKind::Text,
    CellKind::Date, CellKind::Bool, CellKind::Mixed, CellKind::Named };

struct Family {
    const char* name;
    unsigned seed;
    int maxRows;
    int steps;
    // Values are drawn from about this many per kind: few give many ties.
    int spread;
    // Chance in percent of a Null, and of an extreme value (NaN, infinities,
    // the ends of each integer range, dates far out, very long texts).
    int nullPercent;
    int extremePercent;
    // Every text starts with the same eight bytes, so only later bytes tell them apart.
    bool sharedPrefix;
    // Edits write values of any kind into any column.
    bool anyKindEdits;
};

void PrintTo(const Family& family, std::ostream* out)
{
    *out << family.name;
}

using Row = std::vector<mv::Value>;

// Ids 1..6 shown as names; other ids show "" (and so sort as Null).
QString nameOfId(const mv::Value& id)
{
    static const QStringList names { QStringLiteral("Zoe"), QStringLiteral("Adam"),
        QStringLiteral("\u00c1d\u00e1m"), QStringLiteral("Adamantine, a name longer than eight bytes"),
        QStringLiteral("Adamantine, a name longer than eight bytez"), QStringLiteral("adam") };
    const std::int64_t number = id.toInt64();
    return number >= 1 && number <= names.size() ? names.at(number - 1) : QString();
}

class Values {
public:
    Values(const Family& family, unsigned seed)
        : m_family(family)
        , m_random(seed)
    {
    }

    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }
    bool percent(int chance) { return below(100) < chance; }

    mv::Value of(CellKind kind)
    {
        if (kind == CellKind::Mixed)
            kind = AllKinds[static_cast<std::size_t>(below(6))];
        const bool extreme = percent(m_family.extremePercent);
        const bool null = percent(m_family.nullPercent);
        switch (kind) {
        case CellKind::Int:
            return null   ? mv::Value(mv::NullInt)
                : extreme ? pick<int>({ std::numeric_limits<int>::max(), mv::NullInt + 1, 0, -1 })
                          : mv::Value(spread());
        case CellKind::Int64:
            return null   ? mv::Value(mv::NullInt64)
                : extreme ? pick<std::int64_t>({ std::numeric_limits<std::int64_t>::max(), mv::NullInt64 + 1,
                      (std::int64_t { 1 } << 53) + 1, -(std::int64_t { 1 } << 40) })
                          : mv::Value(std::int64_t { spread() } << 33);
        case CellKind::Double:
            return null ? mv::Value(mv::NullDouble) : extreme ? extremeDouble() : mv::Value(spread() / 4.0);
        case CellKind::Text:
            return null ? mv::Value(std::string()) : text(extreme);
        case CellKind::Date:
            return null   ? mv::Value(mv::Date())
                : extreme ? pick<mv::Date>({ mv::Date(1, 1, 1), mv::Date(9999, 12, 31), mv::Date(-40, 3, 1) })
                          : mv::Value(mv::Date(2024 + spread() / 12, 1 + below(12), 1 + below(28)));
        case CellKind::Bool:
            return mv::Value(percent(50));
        case CellKind::Named:
            return null ? mv::Value(mv::NullInt) : mv::Value(extreme ? 99 : 1 + below(6));
        case CellKind::Mixed:
            break;
        }
        return {};
    }

private:
    template <class T> mv::Value pick(std::initializer_list<T> choices)
    {
        return mv::Value(*(choices.begin() + below(static_cast<int>(choices.size()))));
    }

    int spread() { return below(2 * m_family.spread + 1) - m_family.spread; }

    mv::Value extremeDouble()
    {
        const double infinity = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return pick<double>(
            { nan, -nan, infinity, -infinity, -0.0, 0.0, 1e308, -1e306, 5e-324, -1e-300, 1e15 + 0.5 });
    }

    mv::Value text(bool extreme)
    {
        static const char* const pieces[] = { "a", "b", "Z", "\xc3\xa9", "\xe2\x80\x94", " ", "0", "9" };
        std::string text = m_family.sharedPrefix ? "Sprint 1" : "";
        const int length = 1 + below(std::max(1, m_family.spread / 4));
        for (int i = 0; i < length; ++i)
            text += pieces[below(8)];
        if (extreme) {
            switch (below(3)) {
            case 0:
                // Now and then longer than a whole block of the list's texts.
                text += std::string(
                    static_cast<std::size_t>(below(40) == 0 ? 1100000 : 3000 + below(3000)), 'x');
                break;
            case 1:
                text.push_back('\0');
                text += "after zero";
                break;
            default:
                text = std::string(8, '\xff') + text;
            }
        }
        return percent(30) ? mv::Value::wide(std::move(text)) : mv::Value(std::move(text));
    }

    const Family& m_family;
    std::mt19937 m_random;
};

// The kind and the value; a long text by its length and a digest.
std::string describe(const mv::Value& value)
{
    std::ostringstream out;
    out << static_cast<int>(value.kind()) << ':';
    if (value.isText() && value.text().size() > 100)
        out << value.text().size() << " bytes, " << std::hash<std::string>()(value.text());
    else
        out << value.toString();
    return out.str();
}

// What a cell of the column sorts by.
mv::Value sortValue(const Row& row, std::size_t index, bool named)
{
    const mv::Value& stored = row[index];
    if (!named || stored.isNull())
        return stored;
    return mv::Value(nameOfId(stored));
}

class ListDifferential : public ::testing::TestWithParam<Family> {
protected:
    void SetUp() override
    {
        m_list.addIndex(ID);
        for (std::size_t i = 0; i < AllKinds.size(); ++i)
            m_list.addColumn(mv::SqlId(m_ids[i]), QString::fromLatin1(m_ids[i]), 1);
        m_list.listModel().setColumnConverter(static_cast<int>(AllKinds.size()) - 1, nameOfId);
        m_list.setAllSortable();
        m_list.setMultiSelect(true);
        QObject::connect(&m_list.listModel(), &QAbstractItemModel::layoutAboutToBeChanged, &m_list,
            [this] { ++m_relayouts; });
    }

    Row newRow(Values& values)
    {
        Row row { mv::Value(m_nextKey++) };
        for (CellKind kind : AllKinds)
            row.push_back(values.of(kind));
        return row;
    }

    // Whether the rows changed their order.
    bool sortReference(int column, bool descending)
    {
        const std::string before = keyText();
        const std::size_t index = static_cast<std::size_t>(column) + 1;
        const bool named = AllKinds[static_cast<std::size_t>(column)] == CellKind::Named;
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& left, const Row& right) {
            const int order = sortValue(left, index, named).compare(sortValue(right, index, named));
            return descending ? order > 0 : order < 0;
        });
        return keyText() != before;
    }

    // One random step on both; returns what it did.
    std::string step(Values& values)
    {
        const int maxRows = GetParam().maxRows;
        switch (values.below(10)) {
        case 0: { // rows added behind, not sorted in
            std::vector<mv::ListModel::Row> added;
            for (int i = values.below(std::max(1, maxRows / 4)); i >= 0 && rows() < maxRows; --i) {
                added.push_back(newRow(values));
                m_rows.push_back(added.back());
            }
            m_list.appendRows(std::move(added));
            return "append";
        }
        case 1: { // a row set in any order, repeats included
            std::vector<int> removed;
            for (int i = values.below(std::max(1, rows() / 3 + 1)); i > 0 && rows() > 0; --i)
                removed.push_back(values.below(rows()));
            std::set<int> gone(removed.begin(), removed.end());
            for (auto at = gone.rbegin(); at != gone.rend(); ++at)
                m_rows.erase(m_rows.begin() + *at);
            // Rows outside the list, next to the first and the last row, are skipped.
            if (values.percent(10))
                removed.insert(removed.end(), { -1, rows() + static_cast<int>(gone.size()) });
            m_list.removeRowSet(removed);
            return "remove " + std::to_string(gone.size());
        }
        case 2:
        case 3: { // a cell changed in place, no re-sort
            if (rows() == 0)
                return "no edit";
            const int row = values.below(rows());
            const int index = 1 + values.below(static_cast<int>(AllKinds.size()));
            const CellKind kind
                = GetParam().anyKindEdits ? CellKind::Mixed : AllKinds[static_cast<std::size_t>(index - 1)];
            const mv::Value value = values.of(kind);
            m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(index)] = value;
            m_list.listModel().set(row, index, value);
            return "edit";
        }
        case 4: // a load: rows staged cell by cell from borrowed texts
            reload(values, maxRows);
            m_selectedKeys.clear();
            m_cursorKey = -1;
            return "reload";
        case 5:
        case 6:
        case 7: {
            const int column = values.below(static_cast<int>(AllKinds.size()));
            const bool descending = values.percent(50);
            const bool reordered = sortReference(column, descending);
            const int relayouts = m_relayouts;
            m_list.sortBy(column, descending);
            // Rows already in order are left alone: the view is spared a relayout.
            EXPECT_EQ(m_relayouts - relayouts, reordered ? 1 : 0) << "sort by " << column;
            return "sort " + std::to_string(column) + (descending ? " descending" : "");
        }
        case 8: // rows dragged before a row
            return moveRows(values);
        default: {
            if (m_list.sortColumn() >= 0)
                sortReference(m_list.sortColumn(), m_list.isSortDescending());
            m_list.listModel().resort();
            return "resort " + std::to_string(m_list.sortColumn())
                + (m_list.isSortDescending() ? " descending" : "");
        }
        }
    }

    std::string moveRows(Values& values)
    {
        std::set<int> moving;
        for (int i = values.below(4); i > 0 && rows() > 0; --i)
            moving.insert(values.below(rows()));
        const int dropRow = values.below(rows() + 1);
        std::vector<Row> moved;
        std::vector<Row> staying;
        for (int row = 0; row < rows(); ++row)
            (moving.contains(row) ? moved : staying).push_back(m_rows[static_cast<std::size_t>(row)]);
        const int target = dropRow
            - static_cast<int>(
                std::count_if(moving.begin(), moving.end(), [&](int row) { return row < dropRow; }));
        staying.insert(staying.begin() + target, moved.begin(), moved.end());
        m_rows = std::move(staying);
        const mv::ListRowSpan span
            = m_list.listModel().moveRowsBefore(std::vector<int>(moving.begin(), moving.end()), dropRow);
        EXPECT_EQ(span.first, target);
        EXPECT_EQ(span.count, static_cast<int>(moved.size()));
        return "move " + std::to_string(moved.size()) + " before " + std::to_string(dropRow);
    }

    void reload(Values& values, int maxRows)
    {
        const int count = values.below(maxRows + 1);
        m_list.clear();
        m_rows.clear();
        mv::ListModel& model = m_list.listModel();
        // A load that breaks off first leaves nothing of its rows behind.
        if (values.percent(20)) {
            const Row broken = newRow(values);
            std::vector<mv::ValueView> views;
            for (const mv::Value& value : broken)
                views.push_back(value.view());
            model.stageRow(views);
            model.dropStagedRows();
        }
        for (int i = 0; i < count; ++i) {
            m_rows.push_back(newRow(values));
            std::vector<mv::ValueView> views;
            for (const mv::Value& value : m_rows.back())
                views.push_back(value.view());
            model.stageRow(views);
        }
        model.appendStagedRows();
    }

    // The selection and the cursor: a few rows picked now and then, remembered by key.
    void pick(Values& values)
    {
        if (rows() == 0 || !values.percent(40))
            return;
        m_list.clearSelection();
        for (int i = values.below(4); i >= 0; --i)
            m_list.setRowSelected(values.below(rows()), true);
        if (values.percent(70))
            m_list.setCursorRow(values.below(rows()), false);
        else
            m_list.clearCursor();
        m_selectedKeys = selectedKeys();
        m_cursorKey = m_list.hasCursor() ? m_list.key(m_list.cursorRow()).toInt() : -1;
    }

    std::set<int> selectedKeys() const
    {
        std::set<int> result;
        for (int row : m_list.selectedRows())
            result.insert(m_list.key(row).toInt());
        return result;
    }

    void forgetGoneRows()
    {
        std::set<int> present;
        for (const Row& row : m_rows)
            present.insert(row[0].toInt());
        std::erase_if(m_selectedKeys, [&](int key) { return !present.contains(key); });
        if (!present.contains(m_cursorKey))
            m_cursorKey = m_list.hasCursor() ? m_list.key(m_list.cursorRow()).toInt() : -1;
    }

    void expectSame(const std::string& what)
    {
        ASSERT_EQ(m_list.rowCount(), rows()) << what;
        for (int row = 0; row < rows(); ++row) {
            const Row& expected = m_rows[static_cast<std::size_t>(row)];
            for (std::size_t index = 0; index < expected.size(); ++index) {
                const mv::Value cell = m_list.listModel().value(row, static_cast<int>(index));
                ASSERT_EQ(describe(cell), describe(expected[index]))
                    << what << ": row " << row << ", index " << index << " (keys in order: " << keyText()
                    << ")";
            }
        }
        EXPECT_EQ(selectedKeys(), m_selectedKeys) << what;
        EXPECT_EQ(m_list.hasCursor() ? m_list.key(m_list.cursorRow()).toInt() : -1, m_cursorKey) << what;
    }

    std::string keyText() const
    {
        std::string text;
        for (const Row& row : m_rows)
            text += row[0].toString() + ' ';
        return text;
    }

    int rows() const { return static_cast<int>(m_rows.size()); }

    static constexpr const char* m_ids[] { "C_INT", "C_INT64", "C_DOUBLE", "C_TEXT", "C_DATE", "C_BOOL",
        "C_MIXED", "C_NAMED" };
    mv::ListControl m_list;
    std::vector<Row> m_rows;
    int m_nextKey = 1;
    std::set<int> m_selectedKeys;
    int m_cursorKey = -1;
    int m_relayouts = 0;
};

TEST_P(ListDifferential, EveryStepLeavesTheRowsTheSelectionAndTheCursorAsTheReference)
{
    const Family& family = GetParam();
    // LIST_SEED=n runs every family with another seed, to look further.
    const char* other = std::getenv("LIST_SEED");
    const unsigned seed = other ? static_cast<unsigned>(std::strtoul(other, nullptr, 10)) : family.seed;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Values values(family, seed);
    // The tester walks the whole model at each notice: small lists only.
    std::optional<ModelTesterWatch> watch;
    if (family.maxRows <= 100)
        watch.emplace(&m_list.listModel());
    for (int i = 0; i < family.steps; ++i) {
        pick(values);
        const std::string what = "step " + std::to_string(i) + " " + step(values);
        forgetGoneRows();
        expectSame(what);
        if (HasFatalFailure())
            return;
    }
    const QStringList failures = watch ? watch->failures() : QStringList();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Families, ListDifferential,
    ::testing::Values(Family { "many_ties", 1, 60, 400, 2, 10, 0, false, false },
        Family { "nulls_and_extremes", 2, 80, 400, 50, 25, 25, false, false },
        Family { "texts_sharing_their_first_bytes", 3, 80, 300, 8, 5, 10, true, false },
        Family { "mixed_kinds_in_a_column", 4, 60, 300, 6, 15, 15, true, true },
        Family { "large_lists", 5, 3000, 40, 1000, 5, 0, false, false },
        Family { "tiny_lists", 6, 2, 300, 3, 20, 20, false, true }),
    [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

// What the heap holds, small blocks and mapped ones (a mebibyte block of texts is mapped).
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Every load clears the list first; the texts of the rows before, and the bytes that
// edits of text cells left behind, must go with them, or a list reloaded all day grows
// by its whole texts at each load.
TEST(ListReload, GivesBackTheTextsOfTheRowsBefore)
{
    mv::ListControl list;
    defineColumns(list);
    mv::ListModel& model = list.listModel();
    const auto load = [&] {
        list.clear();
        std::string name;
        for (int key = 0; key < 20000; ++key) {
            name = "a story name of some forty bytes, " + std::to_string(key);
            const mv::ValueView row[]
                = { mv::ValueView(key), mv::ValueView(std::string_view(name)), mv::ValueView(key * 10.0) };
            model.stageRow(row);
        }
        model.appendStagedRows();
        for (int key = 0; key < 20000; key += 10)
            model.set(
                key, 1, mv::Value("renamed to a longer name than it had before, " + std::to_string(key)));
    };
    load();
    load();
    const std::size_t settled = heapInUse();
    for (int i = 0; i < 20; ++i)
        load();
    EXPECT_LT(heapInUse(), settled + (std::size_t { 1 } << 20));
}

} // namespace
