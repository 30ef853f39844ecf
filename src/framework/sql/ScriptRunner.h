#pragma once

#include "framework/sql/StatementExecutor.h"

#include <functional>
#include <string_view>

namespace mv {

// Asked before each statement with the offset reached in the script and the
// script's length in bytes; true stops the run.
using ScriptStopGate = std::function<bool(int offset, int length)>;

// Cuts a script into statements at its semicolons and runs them one by one.
// Control characters and blanks before a statement are skipped, a NUL byte ends
// the script, and a semicolon inside a quoted part does not end a statement.
// Returns false only when the gate or the executor stopped the run.
bool runScript(std::string_view script, StatementExecutor& executor, const ScriptStopGate& stop = {});

} // namespace mv
