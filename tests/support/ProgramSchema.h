#pragma once

#include "db/SchemaScripts.h"
#include "framework/sql/ScriptRunner.h"
#include "framework/sql/Session.h"
#include "framework/sql/StatementExecutor.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

// Gives a test database the program's tables and indexes, run by the program's own
// script runner on a connection of its own. For tests that link the database library.
inline void CreateProgramSchema(const TestDatabase& database)
{
    mv::Session session;
    ASSERT_TRUE(session.open(database.connectString())) << session.lastError();
    mv::SessionStatementExecutor executor(session);
    mv::runScript(TablesScript, executor);
    mv::runScript(IndexesScript, executor);
    ASSERT_FALSE(session.wasError()) << session.lastError();
}
