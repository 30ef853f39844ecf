#pragma once

#include "framework/core/Translation.h"
#include "framework/sql/Session.h"

#include <QString>

#include <functional>

namespace mv {

// Where a failed transaction is reported: the message of the operation, the
// database's error text and the failing statement. The interface installs its
// database-error window here; this layer itself never shows anything.
using DatabaseErrorReporter
    = std::function<void(const QString& message, const QString& errorText, const QString& statement)>;
void setDatabaseErrorReporter(DatabaseErrorReporter reporter);

// When a statement has failed since the session's error was last cleared: reports
// it with the message, clears the error, rolls back and returns false. Otherwise
// commits; a failing commit (the server's ROLLBACK answer included) is reported,
// cleared and rolled back the same way and gives false.
bool commitOrReport(Session& session, const QString& message);
inline bool commitOrReport(const QString& message = tr_("SQL error!"))
{
    return commitOrReport(Session::defaultSession(), message);
}
// The same, with the message made only once the failure is known, so that it can
// name the server's reason: a check the server defers to the commit fails there.
bool commitOrReport(Session& session, const std::function<QString()>& messageOfFailure);

// When a statement has failed since the error was last cleared: reports it with
// the message, clears the error, rolls back and returns true ("it did roll back").
// Otherwise does nothing and returns false.
bool errorRollback(Session& session, const QString& message);
inline bool errorRollback(const QString& message = tr_("The operation has failed.\nOperation was canceled"))
{
    return errorRollback(Session::defaultSession(), message);
}

} // namespace mv
