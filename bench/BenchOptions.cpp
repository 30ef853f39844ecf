/*
 * Reads the mode from the first argument and then "--name value" pairs. It rejects unknown names,
 * a name without a value, an unknown mode, a missing connect string and fewer than one run.
 * Defaults come from BenchOptions, and a repeated name keeps its last value.
 */
#include "BenchOptions.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace {

void printUsage()
{
    std::cerr << "usage: marvolane_bench schema|run|memory --connect CONNINFO [--runs K] [--psql PATH] "
                 "[--only STEP]\n"
                 "       marvolane_bench cores\n";
}

} // namespace

std::optional<BenchOptions> ParseBenchOptions(int argc, char** argv)
{
    if (argc < 2) {
        printUsage();
        return std::nullopt;
    }
    BenchOptions options;
    options.mode = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Every option takes a value, so a trailing name alone is a usage error.
        if (i + 1 >= argc) {
            printUsage();
            return std::nullopt;
        }
        const char* value = argv[++i];
        if (name == "--connect")
            options.connect = value;
        else if (name == "--runs")
            options.runs = std::atoi(value);
        else if (name == "--psql")
            options.psql = value;
        else if (name == "--only")
            options.only = value;
        else {
            printUsage();
            return std::nullopt;
        }
    }
    // The cores mode needs no database, so it skips the checks on the connect string and the runs.
    if (options.mode == "cores")
        return options;
    const bool knownMode = options.mode == "schema" || options.mode == "run" || options.mode == "memory";
    if (!knownMode || options.connect.empty() || options.runs < 1) {
        printUsage();
        return std::nullopt;
    }
    return options;
}
