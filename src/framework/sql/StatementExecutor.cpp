/*
 * Runs each statement through a fresh SqlCursor and always returns true.
 */
#include "framework/sql/StatementExecutor.h"

#include "framework/sql/SqlCursor.h"

namespace mv {

bool SessionStatementExecutor::execute(const std::string& statement)
{
    SqlCursor(m_session).execute(statement);
    return true;
}

} // namespace mv
