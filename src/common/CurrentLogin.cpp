/*
 * Keeps the connected user's LOGIN row in one function-local record and answers questions about
 * it: loading it by exact user name, matching an id against its LOGIN_ID, and reading its
 * developer flag.
 */
#include "common/CurrentLogin.h"

#include "common/ConnectionFailure.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"
#include "framework/ui/Prompt.h"

S_LOGIN& CurrentLogin()
{
    static S_LOGIN login;
    return login;
}

bool LoadCurrentUser(S_LOGIN& login, const std::string& userName)
{
    mv::SqlCursor cursor;
    cursor.session().clearError();
    const bool found
        = cursor.execute(
              mv::SqlSelect(mv::AsFields(login)).from(LOGIN).where(LOGIN_USERNAME == mv::SqlVal(userName)))
        && cursor.fetch(mv::AsFields(login));
    if (!found)
        mv::Prompt::warning(
            FailureMessage(mv::tr_("Additional data of the current user is missing from the database.")));
    return found;
}

bool IsCurrentLogin(const mv::Value& loginId)
{
    const std::int64_t current = CurrentLogin().LOGIN_ID;
    // A Null id never matches, and neither does any id while the current row has no LOGIN_ID
    // loaded.
    return !loginId.isNull() && current != mv::NullInt64 && loginId.toInt64() == current;
}

bool IsDeveloper(const S_LOGIN& login)
{
    return login.LOGIN_DEVELOPER == "1";
}
