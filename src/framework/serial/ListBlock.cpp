#include "framework/serial/ListBlock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mv {

namespace {

constexpr int PanelVersion = 1;
constexpr int ListSettingsVersion = 0;
constexpr int HeaderVersion = 3;

using Columns = std::vector<ListHeaderState::Column>;

void storeColumns(SerialStream& stream, Columns& columns)
{
    // The header keeps its count one above the number of columns.
    std::int32_t countPlusOne = static_cast<std::int32_t>(columns.size()) + 1;
    stream.count(countPlusOne);
    for (ListHeaderState::Column& column : columns) {
        stream.int32(column.index);
        stream.real(column.ratio);
        stream.boolean(column.visible);
    }
}

// Widths are shared out in proportion to the ratios, so a negative, infinite or NaN
// ratio (or one so large that the list's sum of ratios overflows) from a damaged or
// foreign file would leave the whole list without sensible widths.
bool isUsableRatio(double ratio)
{
    // No list has a thousand columns, so ratios up to this bound always sum finitely.
    constexpr double largest = std::numeric_limits<double>::max() / 1024;
    return std::isfinite(ratio) && ratio >= 0 && ratio <= largest;
}

// Moves the column at `from` to display position `to`, keeping every column once.
void moveColumn(Columns& columns, std::size_t from, std::size_t to)
{
    ListHeaderState::Column moving = columns[from];
    columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(from));
    to = std::min(to, columns.size());
    columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(to), moving);
}

void loadColumns(SerialStream& stream, Columns& columns)
{
    std::int32_t countPlusOne = 0;
    stream.count(countPlusOne);
    if (countPlusOne < 1)
        stream.setError();
    const std::int32_t n = countPlusOne - 1;
    const bool sameLayout = static_cast<std::size_t>(n) == columns.size();
    std::size_t placed = 0;
    for (std::int32_t j = 0; j < n && !stream.isError(); ++j) {
        ListHeaderState::Column read;
        stream.int32(read.index);
        stream.real(read.ratio);
        stream.boolean(read.visible);
        if (!sameLayout || stream.isError())
            continue;
        const auto found = std::find_if(columns.begin(), columns.end(),
            [&](const ListHeaderState::Column& c) { return c.index == read.index; });
        if (found != columns.end()) {
            if (isUsableRatio(read.ratio))
                found->ratio = read.ratio;
            moveColumn(columns, static_cast<std::size_t>(found - columns.begin()), placed++);
        }
        // The visibility belongs to the display position, found column or not.
        columns[static_cast<std::size_t>(j)].visible = read.visible;
    }
}

} // namespace

void serializeListBlock(SerialStream& stream, ListHeaderState& state)
{
    stream.version(PanelVersion);
    stream.version(ListSettingsVersion);
    if (stream.version(HeaderVersion) != HeaderVersion) {
        // No other header layout is ever written; anything else is damage.
        stream.setError();
        return;
    }
    if (stream.isStoring())
        storeColumns(stream, state.columns);
    else
        loadColumns(stream, state.columns);

    std::int32_t sortColumn = state.sortColumn;
    bool descending = state.descending;
    stream.int32(sortColumn);
    stream.boolean(descending);
    if (stream.isStoring() || stream.isError())
        return;
    if (sortColumn < 0 || static_cast<std::size_t>(sortColumn) >= state.columns.size()) {
        sortColumn = -1;
        descending = false;
    }
    state.sortColumn = sortColumn;
    state.descending = descending;
}

} // namespace mv
