#pragma once

#include "BenchFigure.h"

#include <vector>

struct BenchContext;
struct BenchOptions;

// The peak memory that loading the large backlog adds to the program, each sample
// taken in a fresh process (a process that has loaded it before keeps freed memory
// around and would hide the cost), against psql's peak for the same select; and,
// for information, the memory the loaded list goes on holding.
std::vector<BenchFigure> MeasureBacklogMemory(const BenchContext& context);

// The fresh process's side: opens the database, shows an empty product backlog,
// loads the large one and prints "PEAK_ADDED_KIB HELD_KIB". Returns the exit code.
int RunMemorySample(const BenchOptions& options);
