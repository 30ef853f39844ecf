#pragma once

#include "BenchFigure.h"

struct BenchContext;

// "Export PNG" of the seeded sprint's burn-down chart: the chart redrawn at three
// times its size and written through the program's PNG encoder. A plain time.
BenchFigure MeasureBurnDownPng(const BenchContext& context);
// Loading and drawing the burn-down chart of the 1,000-story sprint, against the
// statements it sent replayed by psql and the floor.
BenchFigure MeasureBurnDownLoad(const BenchContext& context);
