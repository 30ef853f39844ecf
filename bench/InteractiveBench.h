#pragma once

#include "BenchFigure.h"

#include <vector>

struct BenchContext;

// What a user does in the loaded 100,000-story product backlog, each from the
// action to the list painted again, against the 100 ms within which a response
// feels instant: opening the story editor, a header click that sorts, select all
// with the points label, showing and hiding a column, scrolling to the end, and
// the renumbering after a drop.
std::vector<BenchFigure> MeasureInteractive(const BenchContext& context);
