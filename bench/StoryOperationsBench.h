#pragma once

#include "BenchFigure.h"

#include <vector>

struct BenchContext;

// The operations on selected stories, each from the user's command to the list
// reloaded, against psql replaying every statement the program sent (each one
// awaited, in one transaction that is rolled back) and the floor sending them
// pipelined. The database is put back after each run, so every run does the same.
// Moving 10,000 backlog stories into an empty sprint, and back out of it.
std::vector<BenchFigure> MeasureSprintMoves(const BenchContext& context);
// Deleting 10,000 backlog stories: a block from the top, and one row in ten.
std::vector<BenchFigure> MeasureDelete(const BenchContext& context);
// Cloning 1,000 stories of the big sprint with their tasks and tags.
BenchFigure MeasureClone(const BenchContext& context);
