#pragma once

#include "BenchFigure.h"

struct BenchContext;

// "Print selected stories" on 1,000 stories of the large backlog, up to the report
// the preview shows: the cards read and filled, the rich text parsed and laid out
// into pages. Against the selects the cards sent, replayed by psql and the floor.
BenchFigure MeasureStoryCards(const BenchContext& context);
