#pragma once

#include "BenchFigure.h"

struct BenchContext;

// "Export PNG" of the seeded sprint's burn-down chart: the chart redrawn at three
// times its size and written through the program's PNG encoder. A plain time.
BenchFigure MeasureBurnDownPng(const BenchContext& context);
