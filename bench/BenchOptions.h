#pragma once

#include <optional>
#include <string>

// What the benchmark program was asked to do, from its command line:
//   marvolane_bench schema --connect CONNINFO
//   marvolane_bench run --connect CONNINFO [--runs K] [--psql PATH] [--only STEP]
//   marvolane_bench memory --connect CONNINFO        (one fresh process per memory sample)
//   marvolane_bench cores                            (the cores, fastest first; see CoreProbe.h)
// CONNINFO is a libpq keyword/value string; the password comes from PGPASSWORD,
// which both the program's session and psql read.
struct BenchOptions {
    std::string mode;
    std::string connect;
    std::string psql = "psql";
    int runs = 5;
    // Only the step whose progress note contains this text (for profiling one of them).
    std::string only;
};

// Nullopt (after a usage message on stderr) when the arguments make no sense.
std::optional<BenchOptions> ParseBenchOptions(int argc, char** argv);
