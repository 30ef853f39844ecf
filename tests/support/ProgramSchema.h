#pragma once

#include "db/SchemaScripts.h"
#include "framework/sql/ScriptRunner.h"
#include "framework/sql/Session.h"
#include "framework/sql/StatementExecutor.h"
#include "support/TestDatabase.h"

#include <memory>
#include <stdexcept>
#include <string>

// A fresh database with the program's tables and indexes, for tests that link the
// database library. The program's own script runner fills a template once per test
// run, on a connection of its own; each database is a copy of it.
inline std::unique_ptr<TestDatabase> MakeProgramDatabase()
{
    return std::make_unique<TestDatabase>(
        std::string(TablesScript) + IndexesScript, [](const std::string& connectString) {
            mv::Session session;
            if (!session.open(connectString))
                throw std::runtime_error("cannot fill the schema template: " + session.lastError());
            mv::SessionStatementExecutor executor(session);
            mv::runScript(TablesScript, executor);
            mv::runScript(IndexesScript, executor);
            if (session.wasError())
                throw std::runtime_error("cannot fill the schema template: " + session.lastError());
        });
}
