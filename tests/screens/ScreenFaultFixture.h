#pragma once

// A product with sprints, stories, tasks, impediments and the administration's rows,
// opened by the program's own screens, for the tests of lost connections and of
// locks held by other users.

#include "StoryEditTestFixture.h"
#include "support/FaultInjector.h"
#include "support/ShownReports.h"

#include "backlog/StoryBrowse.h"
#include "common/CurrentLogin.h"
#include "db/SchemaScripts.h"
#include "framework/serial/SettingsBlocks.h"
#include "sprints/SprintEdit.h"

#include <QTest>

#include <libpq-fe.h>

#include <functional>
#include <memory>
#include <string>

namespace screenfault {

using namespace mv;
using namespace editortest;
using namespace Qt::StringLiterals;

inline const QString ConnectionLost = u"The connection to the database was lost."_s;

// Product 1 with two sprints (1 in planning, 2 started), three tags, a milestone,
// stories 1-3 in sprint 1 with tags and points, stories 4-5 in the backlog, two
// tasks of story 1, two impediments, and the logins "ann" (a developer, the
// current user) and "bob".
inline const char* const Seed
    = "insert into PRODUCT (PRODUCT_NAME, PRODUCT_CODE_PREFIX) values ('Alpha', 'A');"
      "insert into LOGIN (LOGIN_USERNAME, LOGIN_REALNAME, LOGIN_DEVELOPER, LOGIN_ADMIN) values"
      " ('ann', 'Ann Dev', '1', '1'), ('bob', 'Bob Owner', '0', '0');"
      "insert into TAG (TAG_PRODUCT_ID, TAG_NAME) values (1, 'Urgent'), (1, 'Docs'), (1, 'Later');"
      "insert into MILESTONE (MILESTONE_PRODUCT_ID, MILESTONE_NAME) values (1, 'M1');"
      "insert into SPRINT (SPRINT_PRODUCT_ID, SPRINT_NAME, SPRINT_STATE, SPRINT_MAN_DAYS_AVAILABLE,"
      " SPRINT_ESTIMATED_VELOCITY) values (1, 'Planning', 0, 10, 6), (1, 'Running', 1, 10, 4);"
      "insert into STORY (STORY_PRODUCT_ID, STORY_CODE, STORY_NAME, STORY_SPRINT_ID, STORY_POINTS,"
      " STORY_IMPORTANCE, STORY_STATE, STORY_TAG_IDS, STORY_PLANNED) values"
      " (1, 1, 'One', 1, 1, 55, 0, '1,2', '0'), (1, 2, 'Two', 1, 2, 44, 0, '2', '0'),"
      " (1, 3, 'Three', 2, 3, 33, 2, null, '1'), (1, 4, 'Four', null, 5, 22, 0, null, '0'),"
      " (1, 5, 'Five', null, 8, 11, 0, '3', '0');"
      "insert into STORYTAG (STORYTAG_TAG_ID, STORYTAG_STORY_ID) values (1, 1), (2, 1), (2, 2), (3, 5);"
      "insert into TASK (TASK_STORY_ID, TASK_SPRINT_ID, TASK_NAME, TASK_HOURS_ESTIMATED, TASK_IMPORTANCE,"
      " TASK_STATE) values (1, 1, 'Draft', 3, 20, 0), (1, 1, 'Review', 2, 10, 0);"
      "update STORY set STORY_SUM_OF_TASK_HOURS_ESTIMATED = 5 where STORY_ID = 1;"
      "insert into IMPEDIMENT (IMPEDIMENT_PRODUCT_ID, IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE,"
      " IMPEDIMENT_RESOLVED) values (1, 'Flaky build', 20, '0'), (1, 'No test server', 10, '0')";

class ScreenFaultTest : public EditorDatabaseTest {
public:
    // The user answers the next question (such as "delete?") with OK.
    void confirmNextQuestion() { prompts.queue(PromptAnswer::Ok); }
    // Called by a change just before the user saves it, with the data on screen.
    void beforeSaving()
    {
        if (cutBeforeSaving && injector)
            injector->cutNow();
    }

    // A save the fault refused leaves its dialog open. The user then cancels, or, in a
    // test that retries, presses OK once more after the server takes the rows again.
    void afterARefusedSave(RunSteps& steps)
    {
        steps.cancelFurtherRuns();
        if (!retryInTheSameDialog)
            return;
        steps.actInFurtherRuns([this](TopWindow& dialog) {
            if (++retries > 1)
                return; // refused again: the run ends as cancelled
            try {
                injector->disarm();
                exec(sequencesAsSeeded);
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
                return;
            }
            dialog.breakLoop(TopWindow::IdOk);
        });
    }

    // Cuts the program's connection where a test chooses.
    std::unique_ptr<FaultInjector> injector;
    bool retryInTheSameDialog = false;
    int retries = 0;
    // Puts every sequence of the program's tables back where the seed left it, so a
    // retry draws the ids a first save would have drawn.
    std::string sequencesAsSeeded;

protected:
    void SetUp() override
    {
        EditorDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(IndexesScript);
        exec(Seed);
        RegisterEditorConfig(u"SprintEdit"_s);
        SettingsBlocks::global().setBlock(u"SprintEdit"_s, {});
        S_LOGIN& login = CurrentLogin();
        login.Clear();
        login.LOGIN_ID = 1;
        login.LOGIN_USERNAME = "ann";
        login.LOGIN_DEVELOPER = "1";
        login.LOGIN_ADMIN = "1";
        injector = std::make_unique<FaultInjector>(database().connectString(), session());
        injector->installWriteTriggers();
    }

    void TearDown() override
    {
        injector.reset();
        CurrentLogin().Clear();
        EditorDatabaseTest::TearDown();
    }

    std::string takeReports() { return TakeShownReports(prompts, errorReports); }

    // Whether the program's session still has a transaction open: a change that ended,
    // however, must have ended its transaction too, or the next change would join it.
    bool transactionLeftOpen()
    {
        PGconn* connection = session().connection();
        return connection && PQtransactionStatus(connection) != PQTRANS_IDLE;
    }

    // The messages told since the seams were last cleared, one a line, the questions
    // asked left out, and how many they were; clears the seams.
    struct Told {
        int count = 0;
        std::string texts;
    };
    Told takeMessages()
    {
        Told told;
        for (const PromptSeam::Shown& box : prompts.shown())
            if (box.kind == PromptKind::Warning || box.kind == PromptKind::Information) {
                ++told.count;
                told.texts += qtfToPlainText(box.text).toStdString() + "\n";
            }
        for (const DatabaseErrorWindow::TestSeam::Report& report : errorReports.reports()) {
            ++told.count;
            told.texts += (qtfToPlainText(report.message) + u' ' + report.errorText).toStdString() + "\n";
        }
        prompts.clear();
        errorReports.clear();
        return told;
    }

    // The server goes away while the user looks at the change, before it is saved.
    bool cutBeforeSaving = false;
};

inline void chooseSprintState(SprintEdit& edit, int state)
{
    edit.m_state.setFocus();
    for (int guard = 0; guard < 4 && edit.m_state.getData() != Value(state); ++guard) {
        const int current = edit.m_state.getData().isNull() ? -1 : edit.m_state.getData().toInt();
        QTest::keyClick(&edit.m_state, current < state ? Qt::Key_Down : Qt::Key_Up);
    }
}

// Runs an editor the way its list does, with the user's steps inside its modal run.
template <class Editor>
void editWith(ScreenFaultTest& test, Editor& editor, const Value& id, std::function<void()> step)
{
    RunSteps steps(editor, { std::move(step) });
    test.afterARefusedSave(steps);
    editor.Edit(id);
}

inline void selectAll(ListControl& list)
{
    for (int row = 0; row < list.rowCount(); ++row)
        list.setRowSelected(row, true);
}

} // namespace screenfault
