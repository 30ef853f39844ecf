#pragma once

#include <string>
#include <vector>

// One run of another program, timed from the spawn to its exit.
struct ChildRun {
    double milliseconds = 0;
    int exitCode = -1; // -1 when it could not start or died of a signal
    std::string output; // its stdout when asked for, else nothing (it went to /dev/null)
};

// Runs argv[0] (searched in PATH) with the given arguments, stdin from /dev/null
// and stderr shared with ours.
ChildRun RunChild(const std::vector<std::string>& argv, bool captureOutput = false);
