#pragma once

#include <vector>

namespace mv {

// What a list keeps between runs: its columns in display order (each with the
// index under which the list defined it, its relative width and whether it is
// shown) and its sort state. The list control fills and applies it; the settings
// stream writes and reads it.
struct ListHeaderState {
    struct Column {
        int index = 0;
        double ratio = 1;
        bool visible = true;
        bool operator==(const Column&) const = default;
    };
    std::vector<Column> columns;
    int sortColumn = -1;
    bool descending = false;
    bool operator==(const ListHeaderState&) const = default;
};

} // namespace mv
