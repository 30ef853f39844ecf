#pragma once

// The SQL the program carries to build and upgrade its database, run statement
// by statement (cut at ";") by the script runner. They are kept as literal text,
// byte for byte as shipped, rather than generated from the table description:
// databases in the field were made by exactly these bytes, and the tests compare
// the texts against that description so that neither drifts unnoticed.

// Creates the ten tables on a database that has none (line feed endings).
extern const char TablesScript[];
// Creates the indexes and the two unique constraints, right after TablesScript.
extern const char IndexesScript[];
// Version 1 to 2: adds TASK_IMPORTANCE and IMPEDIMENT_IMPORTANCE (CR LF endings).
extern const char UpgradeScriptV2[];
// Version 2 to 3: replaces the three index names version 1 cut short (CR LF endings).
extern const char UpgradeScriptV3[];
