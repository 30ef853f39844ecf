#pragma once

#include "framework/sql/ScriptRunner.h"

#include <optional>
#include <string>
#include <string_view>

namespace mv {
class ProgressWindow;
class StatementExecutor;
} // namespace mv

// The schema version this program works with.
inline constexpr int CurrentDbVersion = 3;

// Whether LOGIN can be queried; an empty LOGIN table counts as existing, and only
// the server's "no such table" counts as missing. Nothing when LOGIN could not be
// queried for any other reason (a lock wait cut off, a lost connection, a missing
// right): the session keeps that error, and no caller may take it for a database
// without tables. Otherwise leaves the session's error state clear.
std::optional<bool> TablesExist();

// Runs a built-in script statement by statement; false only when the gate
// (or the executor) stopped it.
bool RunScript(std::string_view script, mv::StatementExecutor& executor, const mv::ScriptStopGate& gate);

// The schema version from DBVERSION; -1 for none (no table, no row, NULL).
// Nothing when the version could not be read for any other reason (a lock
// wait cut off, a lost connection, a missing right): the session keeps that
// error, and no caller may take it for a database without a version.
std::optional<int> DbVersion();

// Tells the user that the version could not be read, with the session's error,
// and clears the error.
void ReportUnreadableDbVersion();

// Brings a database whose tables exist to the current version: writes the first
// rows when it has no version yet, upgrades version 1 and 2, and refuses a newer
// or a nonsensical version with a message. False when the opening must end.
bool CheckDatabaseVersion(const std::string& userName);

// The schema work of an opening. Without tables, the creation scripts and the
// first rows run in one transaction on the progress window's gate: a failure or
// a Cancel rolls all of it back and is reported, so no database is ever left
// half-created. With tables, CheckDatabaseVersion. When LOGIN cannot be queried
// at all, the server's error is shown and nothing is written. False when the
// opening must end.
bool PrepareSchema(mv::ProgressWindow& progress, const std::string& userName);
