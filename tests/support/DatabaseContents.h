#pragma once

#include <string>

// Every row of every table of the public schema, sorted, one line each, under its
// table's name: what a change that was cut off or cancelled must leave as it was.
std::string DatabaseContents(const std::string& connectString);
