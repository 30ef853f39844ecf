#pragma once

#include "BenchFigure.h"

struct BenchContext;

// ShowProductBacklog of the large backlog, from the call to the list filled,
// sorted and painted once, against psql fetching the select the panel sent.
BenchFigure MeasureBacklogLoad(const BenchContext& context);
// ShowAllStories of the same product, the same way.
BenchFigure MeasureAllStoriesLoad(const BenchContext& context);
// The product backlog filtered by a text its names contain, from the filter's
// reload to the list painted, against the same select in psql and the floor.
BenchFigure MeasureContainedTextFilter(const BenchContext& context);
