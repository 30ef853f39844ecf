#include "db/SchemaVersion.h"

#include "db/DatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "db/SchemaScripts.h"
#include "db/SchemaUpgrade.h"
#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"
#include "framework/sql/StatementExecutor.h"
#include "framework/ui/ProgressWindow.h"
#include "framework/ui/Prompt.h"

using namespace mv;

namespace {

// The server's SQLSTATE for a table that does not exist.
const std::string UndefinedTable = "42P01";

// Shows the format filled with the session's error, and clears the error.
void reportReadFailure(const QString& format)
{
    Session& session = Session::defaultSession();
    const QString error = qtfEscape(QString::fromStdString(session.lastError()));
    session.clearError();
    Prompt::warning(fillFormat(format, { error }));
}

// The rows a new database starts with. Returns the message for the first row
// that could not be written, empty when all were.
QString insertFirstRows(const std::string& userName)
{
    SqlCursor cursor;
    if (!cursor.execute(SqlInsert(DBVERSION).set(VERSION, CurrentDbVersion)))
        return tr_("Unable to insert DBVERSION.");
    if (!cursor.execute(SqlInsert(LOGIN)
                            .set(LOGIN_USERNAME, userName)
                            .set(LOGIN_REALNAME, userName)
                            .set(LOGIN_PRODUCTOWNER, "1")
                            .set(LOGIN_SCRUMMASTER, "1")
                            .set(LOGIN_DEVELOPER, "1")
                            .set(LOGIN_ADMIN, "1")))
        return tr_("Unable to insert default login.");
    if (!cursor.execute(SqlInsert(PRODUCT).set(PRODUCT_NAME, tr_("Default Product"))))
        return tr_("Unable to insert the default product.");
    return {};
}

// Tables that exist without a version: the first rows go in one by one, and
// what was written before a failure stays.
bool initialiseExistingTables(const std::string& userName)
{
    Session::defaultSession().clearError();
    const QString failure = insertFirstRows(userName);
    if (failure.isEmpty())
        return true;
    Prompt::warning(failure);
    return false;
}

bool upgradeFromOlderVersion()
{
    ProgressWindow progress;
    progress.setTitle(tr_("Upgrading database"));
    const bool stepsDone = UpgradeToV2(progress) && UpgradeToV3(progress);
    progress.close();
    if (!stepsDone)
        return false;
    const std::optional<int> version = DbVersion();
    if (!version) {
        ReportUnreadableDbVersion();
        return false;
    }
    return *version == CurrentDbVersion;
}

// A Cancel leaves nothing behind. When a statement had already failed, that
// failure is the news and is reported instead.
bool abandonCreation(Session& session, const QString& failureMessage)
{
    if (errorRollback(failureMessage))
        return false;
    session.rollback();
    Prompt::warning(tr_("Creating the database tables was canceled.&Nothing was written to the database."));
    return false;
}

// Everything in one transaction: a second copy creating the same tables at the
// same moment fails on the first name the other one took, and rolls back too.
bool createSchema(ProgressWindow& progress, const std::string& userName)
{
    Session& session = Session::defaultSession();
    const QString failureMessage = tr_("Unable to create the database tables.");
    session.clearError();
    session.begin();
    SessionStatementExecutor executor(session);
    const ScriptStopGate gate = progress.gateFunction();

    progress.setText(tr_("Creating database tables"));
    if (!RunScript(TablesScript, executor, gate))
        return abandonCreation(session, failureMessage);
    if (!session.wasError()) {
        progress.setText(tr_("Creating database indexes"));
        if (!RunScript(IndexesScript, executor, gate))
            return abandonCreation(session, failureMessage);
    }
    if (errorRollback(failureMessage))
        return false;

    const QString rowFailure = insertFirstRows(userName);
    if (!rowFailure.isEmpty()) {
        errorRollback(rowFailure);
        return false;
    }
    return commitOrReport(failureMessage);
}

} // namespace

std::optional<bool> TablesExist()
{
    SqlCursor cursor;
    Session& session = cursor.session();
    session.clearError();
    cursor.execute(SqlSelect(SqlSet::all()).from(LOGIN));
    if (!session.wasError())
        return true;
    // Taking any other failure for missing tables would try to create tables that
    // exist, and the user would hear of that instead of what really went wrong.
    if (session.lastSqlState() != UndefinedTable)
        return std::nullopt;
    session.clearError();
    return false;
}

bool RunScript(std::string_view script, StatementExecutor& executor, const ScriptStopGate& gate)
{
    return runScript(script, executor, gate);
}

std::optional<int> DbVersion()
{
    // Only a missing table, a missing row or a NULL mean "no version"; taking any
    // other failure for that would write a second version row into a working database.
    // A NULL row beside a version does not hide it: the row written after it would
    // never be read, and every opening would write another.
    const Value version = SelectSingleValue(SqlSelect(VERSION).from(DBVERSION).where(isNotNull(VERSION)));
    const Session& session = Session::defaultSession();
    if (session.wasError() && session.lastSqlState() != UndefinedTable)
        return std::nullopt;
    return version.isNull() ? -1 : version.toInt();
}

void ReportUnreadableDbVersion()
{
    reportReadFailure(tr_("Unable to read the version of the database.&&%s"));
}

bool CheckDatabaseVersion(const std::string& userName)
{
    const std::optional<int> read = DbVersion();
    if (!read) {
        ReportUnreadableDbVersion();
        return false;
    }
    const int version = *read;
    if (version == -1)
        return initialiseExistingTables(userName);
    if (version > CurrentDbVersion) {
        Prompt::warning(tr_("The database version is newer, than the version of the software.&"
                            "Upgrade the software to a newer version."));
        return false;
    }
    if (version == CurrentDbVersion)
        return true;
    if (version < 1) {
        Prompt::warning(
            fillFormat(tr_("The database reports the version %d, which no version of the software "
                           "has written.&The database cannot be opened."),
                { QString::number(version) }));
        return false;
    }
    return upgradeFromOlderVersion();
}

bool PrepareSchema(ProgressWindow& progress, const std::string& userName)
{
    const std::optional<bool> tablesExist = TablesExist();
    if (!tablesExist) {
        reportReadFailure(tr_("Unable to read the tables of the database.&&%s"));
        return false;
    }
    if (!*tablesExist)
        return createSchema(progress, userName);
    return CheckDatabaseVersion(userName);
}
