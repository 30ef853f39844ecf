#pragma once

#include "db/SchemaRecords.h"
#include "framework/core/Value.h"

#include <string>

// The LOGIN row of the user who connected, loaded once while the database is opened.
S_LOGIN& CurrentLogin();

// Reads the LOGIN row whose user name is exactly the given one into the record.
// Shows a warning and returns false when there is none (or the select failed).
bool LoadCurrentUser(S_LOGIN& login, const std::string& userName);

// Whether the id is the LOGIN_ID of the connected user's row.
bool IsCurrentLogin(const mv::Value& loginId);

// A developer is also made the assignee of what he creates; the flag grants nothing else.
bool IsDeveloper(const S_LOGIN& login);
