#include "db/SchemaUpgrade.h"

#include "db/DatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "db/SchemaScripts.h"
#include "db/SchemaVersion.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"
#include "framework/sql/StatementExecutor.h"
#include "framework/ui/ProgressWindow.h"
#include "framework/ui/Prompt.h"

#include <functional>

using namespace mv;

namespace {

struct UpgradeStep {
    int from;
    const char* script;
    std::function<void()> convertData; // runs after the version stamp, before the script
};

// A stopped script must not be committed half-applied: it is rolled back like a
// failure, and the user learns why the opening ends.
bool abandonStep(Session& session, const UpgradeStep& step, const QString& failureMessage)
{
    if (errorRollback(failureMessage))
        return false;
    session.rollback();
    Prompt::warning(fillFormat(tr_("Upgrading the database to version %d was canceled.&"
                                   "The database stays at version %d."),
        { QString::number(step.from + 1), QString::number(step.from) }));
    return false;
}

// Another copy opening the same database at this moment may be running this step:
// it holds the version row until it commits. Waiting for that row and reading it
// again tells whether the step is still to be done; running it on top of the
// other's would only fail and end this opening with an upgrade error.
bool doneMeanwhile(const UpgradeStep& step)
{
    const Value version
        = SelectSingleValue(SqlSelect(VERSION).from(DBVERSION).where(isNotNull(VERSION)).forUpdate());
    // A failed read is left recorded: the step goes on and its commit reports it.
    return !Session::defaultSession().wasError() && (version.isNull() || version.toInt() != step.from);
}

bool runStep(ProgressWindow& progress, const UpgradeStep& step)
{
    const std::optional<int> version = DbVersion();
    if (!version) {
        ReportUnreadableDbVersion();
        return false;
    }
    if (*version != step.from)
        return true;
    SqlCursor cursor;
    Session& session = cursor.session();
    session.clearError();
    SessionStatementExecutor executor(session);
    session.begin();
    if (doneMeanwhile(step)) {
        // The version check that follows the steps judges what the other copy left.
        session.rollback();
        return true;
    }

    cursor.execute(SqlUpdate(DBVERSION).set(VERSION, step.from + 1).where(SqlBool::trueCondition()));
    if (step.convertData)
        step.convertData();
    const QString failureMessage
        = fillFormat(tr_("Error in upgrading database to version %d."), { QString::number(step.from + 1) });
    if (!RunScript(step.script, executor, progress.gateFunction()))
        return abandonStep(session, step, failureMessage);
    if (commitOrReport(failureMessage))
        return true;
    session.rollback();
    return false;
}

void rebuildStoryTags()
{
    SqlCursor stories;
    if (!stories.execute(SqlSelect(STORY_ID, STORY_TAG_IDS).from(STORY)))
        return;
    // Once a statement failed, the transaction is lost; the rest would only fail too.
    while (!stories.session().wasError() && stories.fetch())
        SetStoryTags(stories[0], stories[1].toString());
}

} // namespace

bool UpgradeToV2(ProgressWindow& progress)
{
    return runStep(progress, { 1, UpgradeScriptV2, {} });
}

bool UpgradeToV3(ProgressWindow& progress)
{
    return runStep(progress, { 2, UpgradeScriptV3, rebuildStoryTags });
}
