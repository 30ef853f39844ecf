#pragma once

#include "BenchFigure.h"

struct BenchContext;

// The sprint editor opening on the big sprint (10,000 stories in its backlog),
// from the Edit call until the dialog runs, painted; against the statements it
// sent replayed by psql and the floor.
BenchFigure MeasureSprintEditorOpening(const BenchContext& context);
