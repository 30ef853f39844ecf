#pragma once

#include "framework/serial/ListHeaderState.h"
#include "framework/serial/SerialStream.h"

namespace mv {

// A list's layout block: panel version 1, list settings version 0, header version 3,
// the column count plus one, the columns in display order (index, width ratio, visible) and the sort state.
//
// On loading, `state` must hold the list's current layout. A block written for a
// different number of columns is read but leaves the columns as they are; an entry
// naming no existing column is skipped, and a ratio that is negative, infinite, NaN
// or absurdly large is dropped while the column keeps its own. A sort column out of range comes back as -1
// (ascending), and the list control then picks its first sortable column.
void serializeListBlock(SerialStream& stream, ListHeaderState& state);

} // namespace mv
