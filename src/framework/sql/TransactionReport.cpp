/*
 * Keeps one process-wide reporter for failed transactions and implements the commit-or-rollback
 * helpers. Every failure path reads the session's error text and failing statement, clears the
 * error, rolls back, and then hands all three to the installed reporter, or to qWarning when none
 * is installed.
 */
#include "framework/sql/TransactionReport.h"

#include <QtGlobal>

namespace mv {

namespace {

// A function-local static, so it is built on first use and stays empty until a reporter is set.
DatabaseErrorReporter& reporter()
{
    static DatabaseErrorReporter installed;
    return installed;
}

// Rolled back before the report: the report waits for the user, and the failed
// transaction's locks would keep other users waiting as long.
void rollBackAndReport(Session& session, const QString& message)
{
    // Both are read first, because clearError() comes next.
    const QString errorText = QString::fromStdString(session.lastError());
    const QString statement = QString::fromStdString(session.lastErrorStatement());
    session.clearError();
    session.rollback();
    if (reporter())
        reporter()(message, errorText, statement);
    else
        qWarning(
            "Database error: %s\n%s\n%s", qPrintable(message), qPrintable(errorText), qPrintable(statement));
}

} // namespace

void setDatabaseErrorReporter(DatabaseErrorReporter installed)
{
    reporter() = std::move(installed);
}

bool commitOrReport(Session& session, const QString& message)
{
    return commitOrReport(session, [&message] { return message; });
}

bool commitOrReport(Session& session, const std::function<QString()>& messageOfFailure)
{
    // A recorded error skips the commit entirely, and a failing commit takes the same reporting
    // path.
    if (!session.wasError() && session.commit())
        return true;
    rollBackAndReport(session, messageOfFailure());
    return false;
}

bool errorRollback(Session& session, const QString& message)
{
    if (!session.wasError())
        return false;
    rollBackAndReport(session, message);
    return true;
}

} // namespace mv
