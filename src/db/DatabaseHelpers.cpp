#include "db/DatabaseHelpers.h"

#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"

#include <libpq-fe.h>

#include <algorithm>
#include <string_view>

using namespace mv;

namespace {

Value firstValue(const std::string& statement)
{
    SqlCursor cursor;
    if (!cursor.execute(statement) || !cursor.fetch())
        return Value();
    return cursor.value(0);
}

// Inside a transaction that a statement has already failed, that failure is what the
// caller's check must report; cleared, only the "transaction is aborted" of the
// statements after it would be left to show.
void clearErrorUnlessTransactionFailed(Session& session)
{
    if (session.connection() && PQtransactionStatus(session.connection()) == PQTRANS_INERROR)
        return;
    session.clearError();
}

Value selectSingleValueText(const std::string& statement)
{
    clearErrorUnlessTransactionFailed(Session::defaultSession());
    return firstValue(statement);
}

// The sequence name is glued into the statement text, so it must stay an identifier;
// it comes from our own schema ids, and anything else is refused rather than sent.
bool isPlainIdentifier(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
            || c == '$';
    });
}

// Taken before the sum is read, and held until the caller's commit: another user's
// change to the parts, committed while this transaction waits for the row, is then
// counted. Read first and written after such a wait, the sum would leave out that
// change for good.
void lockRowToSumInto(SqlId table, SqlId keyColumn, const Value& id)
{
    SelectSingleValue(SqlSelect(keyColumn).from(table).where(keyColumn == id).forNoKeyUpdate());
}

// Writes a recomputed sum and reports a failure of either statement once.
bool storeSum(const SqlUpdate& update, const QString& messageFormat, const Value& id)
{
    SqlCursor().execute(update);
    return !errorRollback(fillFormat(messageFormat, { id.toQString() }));
}

} // namespace

void AddStoryTagStatements(SqlPipeline& statements, const Value& storyId, const std::string& tagIds)
{
    statements.add(SqlDelete(STORYTAG).where(STORYTAG_STORY_ID == storyId));
    std::size_t start = 0;
    while (start <= tagIds.size()) {
        std::size_t end = tagIds.find(',', start);
        if (end == std::string::npos)
            end = tagIds.size();
        const std::string part = tagIds.substr(start, end - start);
        if (!part.empty())
            statements.add(SqlInsert(STORYTAG)
                               .set(STORYTAG_TAG_ID, leadingInteger(part))
                               .set(STORYTAG_STORY_ID, storyId));
        start = end + 1;
    }
}

void SetStoryTags(const Value& storyId, const std::string& tagIds)
{
    // One round trip for the delete and the inserts: a clone of many stories
    // rewrites them once per story. They still take effect in their order.
    SqlPipeline statements;
    AddStoryTagStatements(statements, storyId, tagIds);
    statements.run();
}

Value SelectSingleValue(const SqlSelect& select)
{
    return selectSingleValueText(select.text());
}

Value DbCurrentDate()
{
    return selectSingleValueText("SELECT CURRENT_DATE");
}

std::string LastInsertIdSelect(SqlId table, SqlId column)
{
    if (!isPlainIdentifier(table.view()) || !isPlainIdentifier(column.view()))
        return {};
    const std::string sequence = std::string(table.view()) + "_" + std::string(column.view()) + "_seq";
    return "SELECT currval('" + sequence + "')";
}

Value LastInsertId(SqlId table, SqlId column)
{
    const std::string select = LastInsertIdSelect(table, column);
    return select.empty() ? Value() : firstValue(select);
}

bool RecalcStoryTaskHours(const Value& storyId)
{
    if (storyId.isNull())
        return true;
    lockRowToSumInto(STORY, STORY_ID, storyId);
    const Value sum = SelectSingleValue(
        SqlSelect(sumOf(TASK_HOURS_ESTIMATED)).from(TASK).where(TASK_STORY_ID == storyId));
    return storeSum(SqlUpdate(STORY).set(STORY_SUM_OF_TASK_HOURS_ESTIMATED, sum).where(STORY_ID == storyId),
        tr_("Error creating recalculating estimated task hours in database.&Story ID: %d."), storyId);
}

bool RecalcSprintVelocity(const Value& sprintId)
{
    if (sprintId.isNull())
        return true;
    lockRowToSumInto(SPRINT, SPRINT_ID, sprintId);
    const Value sum
        = SelectSingleValue(SqlSelect(sumOf(STORY_POINTS)).from(STORY).where(STORY_SPRINT_ID == sprintId));
    return storeSum(SqlUpdate(SPRINT)
                        .set(SPRINT_ESTIMATED_VELOCITY, sum)
                        .where(SPRINT_ID == sprintId && SPRINT_STATE == 0),
        tr_("Error creating recalculating estimated velocity in database.&Sprint ID: %d."), sprintId);
}
