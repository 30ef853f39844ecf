#pragma once

#include "framework/ui/list/ListSortKey.h"

#include <vector>

namespace mv {

// The positions of the keys in order, the greatest first when descending, keys
// that order alike in the order they come: exactly what a stable sort comparing
// the keys gives. For keys that are each Null or a text; empty for any other keys.
//
// Names in a large list often share their first words ("As a customer I want
// to ..."), and a comparison sort then spends its time reading the same bytes
// of two texts again and again from all over memory. This sort reads the texts
// eight bytes at a time: it orders the keys by their first eight bytes, then
// each run that ties there by the next eight, and so on; a run whose texts tie
// all along is read once to where they part.
std::vector<int> textSortedPositions(const std::vector<ListSortKey>& keys, bool descending);

} // namespace mv
