#pragma once

#include "framework/core/Value.h"

#include <optional>
#include <string>

namespace mv {
class Session;
}

// The rows the seed script made, found by their names.
struct BenchData {
    mv::Value backlogProduct; // "Bench Backlog": the large backlog and the sprint
    mv::Value saveProduct; // "Bench Importances": the backlog whose importances are saved
    mv::Value sprint; // "Bench Sprint": the burn-down
    mv::Value bigSprint; // "Bench Big Sprint": the sprint editor and the clone
    mv::Value moveSprint; // "Bench Move Sprint": empty, for the move into a sprint
    int backlogRows = 0; // stories of the large backlog in no sprint
    int allStoriesRows = 0; // every story of the large backlog's product
    int saveRows = 0;
    int sprintRows = 0;
    int bigSprintRows = 0;
    int containedTextRows = 0; // backlog stories whose name contains "invoices"
};

// Connects the way the program's opening does (the connect, then the client
// encoding); prints libpq's message and returns false on failure.
bool OpenBenchSession(mv::Session& session, const std::string& connect);

// On the default session; nullopt (with a message on stderr) when the seed is missing.
std::optional<BenchData> LoadBenchData();
