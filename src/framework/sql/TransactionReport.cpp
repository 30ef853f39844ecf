#include "framework/sql/TransactionReport.h"

#include <QtGlobal>

namespace mv {

namespace {

DatabaseErrorReporter& reporter()
{
    static DatabaseErrorReporter installed;
    return installed;
}

void reportAndRollBack(Session& session, const QString& message)
{
    const QString errorText = QString::fromStdString(session.lastError());
    const QString statement = QString::fromStdString(session.lastErrorStatement());
    if (reporter())
        reporter()(message, errorText, statement);
    else
        qWarning(
            "Database error: %s\n%s\n%s", qPrintable(message), qPrintable(errorText), qPrintable(statement));
    session.clearError();
    session.rollback();
}

} // namespace

void setDatabaseErrorReporter(DatabaseErrorReporter installed)
{
    reporter() = std::move(installed);
}

bool commitOrReport(Session& session, const QString& message)
{
    if (errorRollback(session, message))
        return false;
    if (session.commit())
        return true;
    reportAndRollBack(session, message);
    return false;
}

bool errorRollback(Session& session, const QString& message)
{
    if (!session.wasError())
        return false;
    reportAndRollBack(session, message);
    return true;
}

} // namespace mv
