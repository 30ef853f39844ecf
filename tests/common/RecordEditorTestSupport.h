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
#include "framework/sql/StatementExecutor.h"
#include "framework/ui/Button.h"
#include "framework/ui/DocEdit.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/EditString.h"
#include "framework/ui/Label.h"
#include "framework/ui/LayoutTable.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedModalRuns.h"

#include <gtest/gtest.h>

#include <functional>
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
// inside the n-th run. A step that leaves the run going ends it with NotEnded.
class RunSteps : public ScriptedModalRuns<mv::TopWindow> {
public:
    static constexpr int NotEnded = -1;

    RunSteps(mv::TopWindow& window, const std::vector<std::function<void()>>& steps)
        : ScriptedModalRuns<mv::TopWindow>([&window] { return &window; }, asWindowSteps(steps), NotEnded)
    {
    }

private:
    static std::vector<std::function<void(mv::TopWindow&)>> asWindowSteps(
        const std::vector<std::function<void()>>& steps)
    {
        std::vector<std::function<void(mv::TopWindow&)>> windowSteps;
        for (const std::function<void()>& step : steps)
            windowSteps.push_back([step](mv::TopWindow&) { step(); });
        return windowSteps;
    }
};

// Every test starts with the program's tables, empty, on a session of its own that
// is the default session; message boxes and database-error windows are recorded.
class EditorDatabaseTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("set client_min_messages to warning; drop schema public cascade; create schema public");
        mv::SessionStatementExecutor executor(session());
        mv::runScript(TablesScript, executor);
        ASSERT_FALSE(session().wasError()) << session().lastError();
        previousEnterAsTab = EnterAsTab;
        EnterAsTab = true;
    }

    void TearDown() override
    {
        EnterAsTab = previousEnterAsTab;
        DatabaseFixture::TearDown();
    }

    // Counts the UPDATE statements run on a table, rows or no rows.
    static void countUpdatesOf(const char* table)
    {
        exec(std::string("create table UPDATE_LOG (N integer);"
                         "create function LOG_UPDATE() returns trigger language plpgsql as "
                         "$$ begin insert into UPDATE_LOG values (1); return null; end $$;"
                         "create trigger COUNT_UPDATES after update on ")
            + table + " for each statement execute function LOG_UPDATE()");
    }
    static int updatesCounted() { return count("select * from UPDATE_LOG"); }

    bool previousEnterAsTab = EnterAsTab;
};

} // namespace editortest
