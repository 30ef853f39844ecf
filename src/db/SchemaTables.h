/*
 * Describes every table as an X-macro. Each MV_TABLE_ macro applies its COL argument once per
 * column, and MV_SCHEMA applies TABLE once per table. SchemaIds.h turns each name into a
 * namespace-scope SqlId whose text is the name itself. SchemaRecords.h turns each table into an S_
 * record with fields typed by kind: Int64 as std::int64_t, Int as std::int32_t, String as
 * std::string, Date as mv::Date. Because every id is a global constant named after its column, no
 * name may appear twice across all tables or match a table name. A new database gets one LOGIN
 * row: both names are the user's name, and the four role columns are each the String "1".
 */
#pragma once

// The tables of the database, each column with the kind of its record field,
// in the column order of the table script. Everything that names a table or
// column (ids, records, tests) is generated from this one description.
// COL(name, kind) with kind one of Int64, Int, Double, String, Date.

#define MV_TABLE_LOGIN(COL)                                                                                  \
    COL(LOGIN_ID, Int64)                                                                                     \
    COL(LOGIN_USERNAME, String)                                                                              \
    COL(LOGIN_REALNAME, String)                                                                              \
    COL(LOGIN_PRODUCTOWNER, String)                                                                          \
    COL(LOGIN_SCRUMMASTER, String)                                                                           \
    COL(LOGIN_DEVELOPER, String)                                                                             \
    COL(LOGIN_ADMIN, String)

// The first column of every table except STORYTAG is its Int64 id. References to another table's
// id, such as MILESTONE_PRODUCT_ID, are Int, so their record fields are std::int32_t.
#define MV_TABLE_MILESTONE(COL)                                                                              \
    COL(MILESTONE_ID, Int64)                                                                                 \
    COL(MILESTONE_PRODUCT_ID, Int)                                                                           \
    COL(MILESTONE_NAME, String)                                                                              \
    COL(MILESTONE_DESCRIPTION, String)

// A new database gets one product, with PRODUCT_NAME set to the translated default product name.
// No other column is given a value.
#define MV_TABLE_PRODUCT(COL)                                                                                \
    COL(PRODUCT_ID, Int64)                                                                                   \
    COL(PRODUCT_NAME, String)                                                                                \
    COL(PRODUCT_DESCRIPTION, String)                                                                         \
    COL(PRODUCT_CODE_PREFIX, String)

// The Double columns start as mv::NullDouble in a record, and the Date columns as a default-built
// mv::Date. Renaming a column here renames its id, its record field and the name it is visited
// under, all at once.
#define MV_TABLE_SPRINT(COL)                                                                                 \
    COL(SPRINT_ID, Int64)                                                                                    \
    COL(SPRINT_PRODUCT_ID, Int)                                                                              \
    COL(SPRINT_NAME, String)                                                                                 \
    COL(SPRINT_GOAL, String)                                                                                 \
    COL(SPRINT_WIKI_PAGE_URL, String)                                                                        \
    COL(SPRINT_STATE, Int)                                                                                   \
    COL(SPRINT_DATE_START, Date)                                                                             \
    COL(SPRINT_DATE_DEMO, Date)                                                                              \
    COL(SPRINT_MAN_DAYS_AVAILABLE, Double)                                                                   \
    COL(SPRINT_ESTIMATED_VELOCITY, Double)                                                                   \
    COL(SPRINT_ACTUAL_VELOCITY, Double)                                                                      \
    COL(SPRINT_FOCUS_FACTOR, Double)                                                                         \
    COL(SPRINT_NOTES, String)

// The two colors are plain String columns, so a record reads them as text.
#define MV_TABLE_TAG(COL)                                                                                    \
    COL(TAG_ID, Int64)                                                                                       \
    COL(TAG_PRODUCT_ID, Int)                                                                                 \
    COL(TAG_NAME, String)                                                                                    \
    COL(TAG_PAPER_COLOR_STR, String)                                                                         \
    COL(TAG_INK_COLOR_STR, String)

// This table has no id column, and both of its columns are Int. The upgrade to version 3 fills it:
// it reads STORY_ID and STORY_TAG_IDS of every story and hands each pair to SetStoryTags. It stops
// at the first failed statement.
#define MV_TABLE_STORYTAG(COL)                                                                               \
    COL(STORYTAG_TAG_ID, Int)                                                                                \
    COL(STORYTAG_STORY_ID, Int)

// STORY_TAG_IDS holds a story's tags as one String, and it is what the upgrade to version 3
// rebuilds STORYTAG rows from. Changing its name or kind changes what that step reads.
#define MV_TABLE_STORY(COL)                                                                                  \
    COL(STORY_ID, Int64)                                                                                     \
    COL(STORY_TAG_IDS, String)                                                                               \
    COL(STORY_PRODUCT_ID, Int)                                                                               \
    COL(STORY_CODE, Int)                                                                                     \
    COL(STORY_NAME, String)                                                                                  \
    COL(STORY_IMPORTANCE, Double)                                                                            \
    COL(STORY_POINTS, Double)                                                                                \
    COL(STORY_SUM_OF_TASK_HOURS_ESTIMATED, Double)                                                           \
    COL(STORY_HOW_TO_DEMO, String)                                                                           \
    COL(STORY_NOTES, String)                                                                                 \
    COL(STORY_MILESTONE_ID, Int)                                                                             \
    COL(STORY_CREATED_LOGIN_ID, Int)                                                                         \
    COL(STORY_ASSIGNED_LOGIN_ID, Int)                                                                        \
    COL(STORY_SPRINT_ID, Int)                                                                                \
    COL(STORY_PLANNED, String)                                                                               \
    COL(STORY_STATE, Int)                                                                                    \
    COL(STORY_DATE_DONE, Date)

// TASK_IMPORTANCE is one of the two columns the step to version 2 adds to older databases. Moving
// it would shift the field and visit order of S_TASK and the order of AllSchemaIds. TASK_STORY_ID
// is Int64, unlike the other references, so its field is std::int64_t. TaskRecordList holds copies
// of S_TASK records built from these columns.
#define MV_TABLE_TASK(COL)                                                                                   \
    COL(TASK_ID, Int64)                                                                                      \
    COL(TASK_IMPORTANCE, Double)                                                                             \
    COL(TASK_NAME, String)                                                                                   \
    COL(TASK_NOTES, String)                                                                                  \
    COL(TASK_HOURS_ESTIMATED, Double)                                                                        \
    COL(TASK_SPRINT_ID, Int)                                                                                 \
    COL(TASK_STORY_ID, Int64)                                                                                \
    COL(TASK_CREATED_LOGIN_ID, Int)                                                                          \
    COL(TASK_ASSIGNED_LOGIN_ID, Int)                                                                         \
    COL(TASK_STATE, Int)                                                                                     \
    COL(TASK_DATE_CLOSED, Date)

// IMPEDIMENT_IMPORTANCE is the second column the step to version 2 adds. IMPEDIMENT_RESOLVED is a
// String, kept beside the Date in IMPEDIMENT_DATE_RESOLVED.
#define MV_TABLE_IMPEDIMENT(COL)                                                                             \
    COL(IMPEDIMENT_ID, Int64)                                                                                \
    COL(IMPEDIMENT_PRODUCT_ID, Int)                                                                          \
    COL(IMPEDIMENT_NAME, String)                                                                             \
    COL(IMPEDIMENT_IMPORTANCE, Double)                                                                       \
    COL(IMPEDIMENT_NOTES, String)                                                                            \
    COL(IMPEDIMENT_DATE_ENTERED, Date)                                                                       \
    COL(IMPEDIMENT_DATE_LAST_CHANGE, Date)                                                                   \
    COL(IMPEDIMENT_DATE_RESOLVED, Date)                                                                      \
    COL(IMPEDIMENT_RESOLVED, String)                                                                         \
    COL(IMPEDIMENT_CREATED_LOGIN_ID, Int)                                                                    \
    COL(IMPEDIMENT_ASSIGNED_LOGIN_ID, Int)

// VERSION is the one column without its table's prefix, so its id is the plain name VERSION.
// DbVersion reads the first non-NULL VERSION and gives -1 when there is none; CheckDatabaseVersion
// then inserts the first rows. Each upgrade step writes its new version into every row of this
// table before running its script. The table order of MV_SCHEMA below sets the order of
// AllSchemaIds and of the record declarations.
#define MV_TABLE_DBVERSION(COL) COL(VERSION, Int)

// TABLE(name, columns-macro) for every table, in the order of the table script.
#define MV_SCHEMA(TABLE)                                                                                     \
    TABLE(LOGIN, MV_TABLE_LOGIN)                                                                             \
    TABLE(MILESTONE, MV_TABLE_MILESTONE)                                                                     \
    TABLE(PRODUCT, MV_TABLE_PRODUCT)                                                                         \
    TABLE(SPRINT, MV_TABLE_SPRINT)                                                                           \
    TABLE(TAG, MV_TABLE_TAG)                                                                                 \
    TABLE(STORYTAG, MV_TABLE_STORYTAG)                                                                       \
    TABLE(STORY, MV_TABLE_STORY)                                                                             \
    TABLE(TASK, MV_TABLE_TASK)                                                                               \
    TABLE(IMPEDIMENT, MV_TABLE_IMPEDIMENT)                                                                   \
    TABLE(DBVERSION, MV_TABLE_DBVERSION)
