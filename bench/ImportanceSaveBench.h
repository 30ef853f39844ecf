#pragma once

#include "BenchFigure.h"

#include <vector>

struct BenchContext;

// "Save Importances" after a drop, in the second backlog (10k) and in the large
// one (100k): the program's pipelined UPDATE per row in one transaction, with its
// progress window, against psql running the very statements it sent from a script
// in one transaction (each one awaited) and the floor sending them pipelined; and,
// for information, against one UPDATE ... FROM (VALUES ...) of the same values.
std::vector<BenchFigure> MeasureImportanceSave(const BenchContext& context);
