#pragma once

#include "backlog/StoryBrowse.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

// A story as a test writes it; empty texts and negative numbers are stored as NULL.
struct TestStory {
    std::string name {};
    double importance = -1;
    double points = -1;
    int sprint = 0; // 0: in no sprint
    int product = 1;
    int code = 0; // 0: the story's id
    std::string tags {};
    int state = -1;
    int assigned = 0;
    int milestone = 0;
    std::string planned {};
    std::string dateDone {};
};

// A database of the suite's own with the program's schema. Every test starts with
// product 1 ("Alpha") and 2 ("Beta"), the logins 1 "Ann Smith" and 2 "Bob Jones",
// the tags 1 "Urgent" (red) and 2 "Docs" of product 1 and 3 "Other" of product 2,
// the milestone 1 "M1" of product 1, the sprints 1 "Sprint One" (in planning) and
// 2 "Sprint Two" of product 1, and no stories; a fresh default session and the
// seams of message boxes, progress and database-error windows are in place.
class StoryBrowseDatabaseTest : public DatabaseFixture {
protected:
    StoryBrowseDatabaseTest();
    void SetUp() override;

    // Stories with ids 1, 2, ... in the given order.
    void insertStories(const std::vector<TestStory>& stories);
    // "id:importance" of every story, by id.
    std::string storedImportances();

    // The keys of the list's rows, top to bottom.
    static std::vector<int> keys(const StoryBrowse& list);
    // The headers of the shown columns, left to right.
    static QStringList shownHeaders(const StoryBrowse& list);
    // The text a cell of the row shows in the column with the header.
    static QString cellText(const StoryBrowse& list, int row, const QString& header);
    static void select(StoryBrowse& list, const std::vector<int>& rows);
};
