#pragma once

// A small record editor built the way the program's editors are (a layout template
// over DataWindow, a record binding and the shared RecordEditor flow), a database
// with the program's tables for it, and a way to act inside its modal runs.

#include "common/DataWindow.h"
#include "common/ProgramFlags.h"
#include "common/RecordEditor.h"
#include "db/SchemaIds.h"
#include "db/SchemaScripts.h"
#include "framework/sql/ScriptRunner.h"
#include "framework/sql/Session.h"
#include "framework/sql/StatementExecutor.h"
#include "framework/ui/Button.h"
#include "framework/ui/DatabaseErrorWindow.h"
#include "framework/ui/DocEdit.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/EditString.h"
#include "framework/ui/Label.h"
#include "framework/ui/LayoutTable.h"
#include "framework/ui/PromptSeam.h"
#include "support/TestDatabase.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editortest {

// The columns a test editor edits: a name, a short code, a long description.
struct EditedTable {
    mv::SqlId table;
    mv::SqlId key;
    mv::SqlId name;
    mv::SqlId code;
    mv::SqlId description;
};

inline const EditedTable Products { PRODUCT, PRODUCT_ID, PRODUCT_NAME, PRODUCT_CODE_PREFIX,
    PRODUCT_DESCRIPTION };

// A table whose key is drawn from a sequence that is not named after it, so the
// new id cannot be read back the usual way.
inline constexpr mv::SqlId PROBE { "PROBE" };
inline constexpr mv::SqlId PROBE_ID { "PROBE_ID" };
inline constexpr mv::SqlId PROBE_NAME { "PROBE_NAME" };
inline constexpr mv::SqlId PROBE_CODE { "PROBE_CODE" };
inline constexpr mv::SqlId PROBE_DESCRIPTION { "PROBE_DESCRIPTION" };
inline const EditedTable Probes { PROBE, PROBE_ID, PROBE_NAME, PROBE_CODE, PROBE_DESCRIPTION };
inline const char* const ProbeTableSql
    = "create sequence PROBE_NUMBERS;"
      "create table PROBE (PROBE_ID integer default nextval('PROBE_NUMBERS'),"
      " PROBE_NAME varchar(200), PROBE_CODE varchar(20), PROBE_DESCRIPTION text)";

inline const mv::LayoutTable& TestEditLayoutTable()
{
    using namespace mv;
    static const LayoutTable table { "TestEditLayout", QSize(400, 240),
        {
            { "dv___0", ControlKind::Label, "Name", { stretched(4, 136), fromTop(4, 19) }, "m_name" },
            { "m_name", ControlKind::EditString, "", { stretched(4, 136), fromTop(20, 19) } },
            { "dv___2", ControlKind::Label, "Code", { fromRight(4, 128), fromTop(4, 19) }, "m_code" },
            { "m_code", ControlKind::EditString, "", { fromRight(4, 128), fromTop(20, 19) } },
            { "dv___4", ControlKind::Label, "Description", { stretched(4, 4), fromTop(44, 19) } },
            { "m_description", ControlKind::Other, "", { stretched(4, 4), stretched(60, 32) } },
            { "ok", ControlKind::Button, "&Ok", { fromRight(156, 72), fromBottom(4, 24) } },
            { "cancel", ControlKind::Button, "Cancel", { fromRight(80, 72), fromBottom(4, 24) } },
            { "m_help", ControlKind::Button, "Help", { fromRight(4, 72), fromBottom(4, 24) } },
        } };
    return table;
}

struct TestEditLayout__layid { };

template <class Base> class WithTestEditLayout : public Base, public TestEditLayout__layid {
public:
    mv::Label dv___0;
    mv::EditString m_name;
    mv::Label dv___2;
    mv::EditString m_code;
    mv::Label dv___4;
    mv::DocEdit m_description;
    mv::Button ok;
    mv::Button cancel;
    mv::Button m_help;

protected:
    WithTestEditLayout()
    {
        mv::placeLayout(*this, TestEditLayoutTable(),
            { &dv___0, &m_name, &dv___2, &m_code, &dv___4, &m_description, &ok, &cancel, &m_help });
    }
};

class TestEdit : public WithTestEditLayout<DataWindow> {
public:
    explicit TestEdit(const EditedTable& edited = Products)
        : ctrls(edited.table, edited.key)
    {
        editor.setUpWindow(ok, cancel);
        ctrls(m_name, edited.name)(m_code, edited.code)(m_description, edited.description);
        editor.setTitles(QStringLiteral("Edit Product: "), QStringLiteral("Add Product"));
        editor.setNameControl(m_name);
    }

    bool accept() override { return editor.accept(); }
    bool Edit(const mv::Value& id) { return editor.edit(id); }
    mv::Value Add() { return editor.add(); }

    mv::RecordBinding ctrls;
    RecordEditor editor { *this, ctrls };
};

// Acts inside the modal runs of a window as a user would: the n-th step runs
// inside the n-th run. A step that leaves the run going ends it with NotEnded, so
// a test that misjudged the flow fails instead of hanging.
class RunSteps {
public:
    static constexpr int NotEnded = -1;

    RunSteps(mv::TopWindow& window, std::vector<std::function<void()>> steps)
        : m_window(window)
        , m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { step(); });
        m_timer.start(0);
    }

    // How many runs started, and how many more than there were steps for.
    int runs() const { return m_runs; }
    int unscriptedRuns() const { return m_unscripted; }

private:
    void step()
    {
        if (m_inStep || !m_window.isRunning())
            return;
        m_inStep = true;
        const std::size_t index = static_cast<std::size_t>(m_runs++);
        if (index < m_steps.size())
            m_steps[index]();
        else
            ++m_unscripted;
        if (m_window.isRunning())
            m_window.breakLoop(NotEnded);
        m_inStep = false;
    }

    mv::TopWindow& m_window;
    std::vector<std::function<void()>> m_steps;
    QTimer m_timer;
    int m_runs = 0;
    int m_unscripted = 0;
    bool m_inStep = false;
};

// Every test starts with the program's tables, empty, on a session of its own that
// is the default session; message boxes and database-error windows are recorded.
class EditorDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (TestDatabase::serverAvailable())
            database = std::make_unique<TestDatabase>();
    }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        database->exec(
            "set client_min_messages to warning; drop schema public cascade; create schema public");
        ASSERT_TRUE(session.open(database->connectString())) << session.lastError();
        mv::Session::setDefault(&session);
        mv::installDatabaseErrorWindow();
        mv::SessionStatementExecutor executor(session);
        mv::runScript(TablesScript, executor);
        ASSERT_FALSE(session.wasError()) << session.lastError();
        previousEnterAsTab = EnterAsTab;
        EnterAsTab = true;
    }

    void TearDown() override
    {
        if (!database)
            return;
        EnterAsTab = previousEnterAsTab;
        mv::Session::setDefault(nullptr);
        session.close();
    }

    void exec(const std::string& sql) const { database->exec(sql); }
    std::string scalar(const std::string& sql) const { return database->scalar(sql); }
    int count(const std::string& sql) const
    {
        return std::stoi(scalar("select count(*) from (" + sql + ") q"));
    }

    // Counts the UPDATE statements run on a table, rows or no rows.
    void countUpdatesOf(const char* table) const
    {
        exec(std::string("create table UPDATE_LOG (N integer);"
                         "create function LOG_UPDATE() returns trigger language plpgsql as "
                         "$$ begin insert into UPDATE_LOG values (1); return null; end $$;"
                         "create trigger COUNT_UPDATES after update on ")
            + table + " for each statement execute function LOG_UPDATE()");
    }
    int updatesCounted() const { return count("select * from UPDATE_LOG"); }

    static inline std::unique_ptr<TestDatabase> database;
    mv::Session session;
    mv::PromptSeam prompts;
    mv::DatabaseErrorWindow::TestSeam errorReports;
    bool previousEnterAsTab = false;
};

} // namespace editortest
