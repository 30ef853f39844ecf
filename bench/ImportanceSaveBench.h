#pragma once

#include "BenchFigure.h"

#include <vector>

struct BenchContext;

// "Save Importances" after a drop in the second backlog: the program's pipelined
// UPDATE per row in one transaction, with its progress window, against psql
// running the same UPDATE statements from a script in one transaction (each one
// awaited), and for information against one UPDATE ... FROM (VALUES ...).
std::vector<BenchFigure> MeasureImportanceSave(const BenchContext& context);
