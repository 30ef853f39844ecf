/*
 * Gives each story-list test a freshly seeded database and helpers that write stories and read
 * back what a StoryBrowse shows. SetUp lets the base fixture set up first and stops if it skipped
 * or failed. It then empties every table it seeds with identities restarted, so the seeded rows
 * take ids 1, 2, 3 in insert order, the ids the header's comment lists. insertStories turns
 * TestStory values into one batch of inserts, mapping their sentinel values to NULL. The static
 * helpers read the list's grid (m_array) directly, so tests check rows, headers, cells and
 * selection without drawing anything.
 */
#include "StoryBrowseTestFixture.h"

#include "support/ProgramSchema.h"

#include <sstream>

namespace {

// An empty text maps to NULL; any other text goes between single quotes as it stands.
std::string textOrNull(const std::string& text)
{
    return text.empty() ? "NULL" : "'" + text + "'";
}

// Negative means NULL, matching TestStory's -1 defaults. The stream's default formatting keeps six
// significant digits: 2.5 gives "2.5", 1000 gives "1000", 100/7 gives "14.2857".
std::string numberOrNull(double number)
{
    if (number < 0)
        return "NULL";
    std::ostringstream out;
    out << number;
    return out.str();
}

// Ids of 0 or below map to NULL, so TestStory's default 0 means no sprint, login or milestone.
std::string idOrNull(int id)
{
    return id > 0 ? std::to_string(id) : "NULL";
}

} // namespace

StoryBrowseDatabaseTest::StoryBrowseDatabaseTest()
    : DatabaseFixture(MakeProgramDatabase)
{
}

void StoryBrowseDatabaseTest::SetUp()
{
    DatabaseFixture::SetUp();
    // The seeding below needs the database the base fixture sets up, so it is skipped when that
    // did not happen.
    if (IsSkipped() || HasFatalFailure())
        return;
    // "restart identity" makes the seeded ids start at 1 again in every test. The header's ids
    // depend on it: product 1 "Alpha", tag 1 "Urgent", sprint 2 "Sprint Two". Raising
    // client_min_messages hides notices below warning level.
    exec("set client_min_messages = warning;"
         "truncate STORY, STORYTAG, TASK, TAG, SPRINT, MILESTONE, LOGIN, PRODUCT restart identity;"
         "insert into PRODUCT (PRODUCT_NAME) values ('Alpha'), ('Beta');"
         "insert into LOGIN (LOGIN_USERNAME, LOGIN_REALNAME) values ('ann', 'Ann Smith'), ('bob', 'Bob "
         "Jones');"
         "insert into TAG (TAG_PRODUCT_ID, TAG_NAME, TAG_PAPER_COLOR_STR, TAG_INK_COLOR_STR)"
         " values (1, 'Urgent', '255,0,0', '255,255,255'), (1, 'Docs', NULL, NULL), (2, 'Other', NULL, NULL);"
         "insert into MILESTONE (MILESTONE_PRODUCT_ID, MILESTONE_NAME) values (1, 'M1');"
         "insert into SPRINT (SPRINT_PRODUCT_ID, SPRINT_NAME, SPRINT_STATE)"
         " values (1, 'Sprint One', 0), (1, 'Sprint Two', 1)");
}

void StoryBrowseDatabaseTest::insertStories(const std::vector<TestStory>& stories)
{
    std::ostringstream sql;
    // Counts along with the STORY serial, which SetUp restarted, so the n-th story gets id n. A
    // code of 0 takes that count: the third story with no code gets code 3.
    int id = 0;
    for (const TestStory& story : stories) {
        ++id;
        sql << "insert into STORY (STORY_PRODUCT_ID, STORY_CODE, STORY_NAME, STORY_IMPORTANCE, STORY_POINTS,"
               " STORY_SPRINT_ID, STORY_TAG_IDS, STORY_STATE, STORY_ASSIGNED_LOGIN_ID, STORY_MILESTONE_ID,"
               " STORY_PLANNED, STORY_DATE_DONE) values ("
            << story.product << ", " << (story.code > 0 ? story.code : id) << ", " << textOrNull(story.name)
            << ", " << numberOrNull(story.importance) << ", " << numberOrNull(story.points) << ", "
            << idOrNull(story.sprint) << ", " << textOrNull(story.tags) << ", "
            << (story.state >= 0 ? std::to_string(story.state) : "NULL") << ", " << idOrNull(story.assigned)
            << ", " << idOrNull(story.milestone) << ", " << textOrNull(story.planned) << ", "
            << textOrNull(story.dateDone) << ");";
    }
    // An empty vector sends no statement at all.
    if (id > 0)
        exec(sql.str());
}

// One "id:importance" pair per story, ordered by id and joined by spaces, e.g. "1:35 2:NULL".
std::string StoryBrowseDatabaseTest::storedImportances()
{
    return scalar("select string_agg(STORY_ID || ':' || coalesce(STORY_IMPORTANCE::text, 'NULL'), ' '"
                  " order by STORY_ID) from STORY");
}

std::vector<int> StoryBrowseDatabaseTest::keys(const StoryBrowse& list)
{
    std::vector<int> result;
    for (int row = 0; row < list.m_array.rowCount(); ++row)
        result.push_back(list.m_array.key(row).toInt());
    return result;
}

QStringList StoryBrowseDatabaseTest::shownHeaders(const StoryBrowse& list)
{
    QStringList headers;
    // Walks displayOrder, so the result follows the on-screen column order rather than the
    // model's, and skips hidden columns.
    for (int column : list.m_array.displayOrder())
        if (list.m_array.isColumnVisible(column))
            headers << list.m_array.listModel().column(column).header;
    return headers;
}

QString StoryBrowseDatabaseTest::cellText(const StoryBrowse& list, int row, const QString& header)
{
    const mv::ListModel& model = list.m_array.listModel();
    // The first column whose header matches wins. An unknown header adds a non-fatal failure and
    // gives an empty text, so the test goes on.
    for (int column = 0; column < model.columnTotal(); ++column)
        if (model.column(column).header == header)
            return model.displayText(row, column);
    ADD_FAILURE() << "no column " << header.toStdString();
    return {};
}

void StoryBrowseDatabaseTest::select(StoryBrowse& list, const std::vector<int>& rows)
{
    // Clearing first makes the selection exactly the given rows.
    list.m_array.clearSelection();
    for (int row : rows)
        list.m_array.setRowSelected(row, true);
}
