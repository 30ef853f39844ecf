#pragma once

// A database with the program's tables and its unique constraints, two products,
// a developer and a non-developer login, and ways to put stories, sprints, tags
// and milestones in and read them back, for tests of the story editor.

#include "../common/RecordEditorTestSupport.h"

#include "backlog/StoryEdit.h"
#include "common/CurrentLogin.h"
#include "db/SchemaScripts.h"

#include <QApplication>
#include <QTest>

#include <string>

namespace storyedittest {

using editortest::RunSteps;

// The user picks the entry, as with the mouse or the keys.
inline void choose(mv::DropList& list, int index)
{
    list.setCurrentIndex(index);
    Q_EMIT list.activated(index);
}

// Types into a field as the user does, replacing what it held.
inline void retype(QWidget& field, const QString& text)
{
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}

inline bool waitUntilActive(QWidget& window)
{
    return QTest::qWaitFor([&] { return window.isActiveWindow(); });
}

class StoryEditTest : public editortest::EditorDatabaseTest {
protected:
    void SetUp() override
    {
        EditorDatabaseTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        exec(IndexesScript);
        exec("insert into PRODUCT (PRODUCT_NAME) values ('First'), ('Second')");
        exec("insert into LOGIN (LOGIN_USERNAME, LOGIN_REALNAME, LOGIN_DEVELOPER) values "
             "('ann', 'Ann Dev', '1'), ('bob', 'Bob Owner', '0')");
        loginAs("ann");
    }

    void TearDown() override
    {
        CurrentLogin().Clear();
        EditorDatabaseTest::TearDown();
    }

    void loginAs(const std::string& userName)
    {
        S_LOGIN& login = CurrentLogin();
        login.Clear();
        login.LOGIN_ID
            = std::stoll(scalar("select LOGIN_ID from LOGIN where LOGIN_USERNAME = '" + userName + "'"));
        login.LOGIN_USERNAME = userName;
        login.LOGIN_DEVELOPER
            = scalar("select LOGIN_DEVELOPER from LOGIN where LOGIN_USERNAME = '" + userName + "'");
    }
    int loginId(const std::string& userName) const
    {
        return std::stoi(scalar("select LOGIN_ID from LOGIN where LOGIN_USERNAME = '" + userName + "'"));
    }

    // Inserts a story by SQL; the columns not given stay NULL.
    int addStory(const std::string& columns, const std::string& values)
    {
        exec("insert into STORY (" + columns + ") values (" + values + ")");
        return std::stoi(scalar("select max(STORY_ID) from STORY"));
    }
    int addSprint(int state, double velocity = 99)
    {
        exec("insert into SPRINT (SPRINT_PRODUCT_ID, SPRINT_NAME, SPRINT_STATE, SPRINT_ESTIMATED_VELOCITY) "
             "values "
             "(1, 'S"
            + std::to_string(++m_sprints) + "', " + std::to_string(state) + ", " + std::to_string(velocity)
            + ")");
        return std::stoi(scalar("select max(SPRINT_ID) from SPRINT"));
    }
    std::string story(int id, const std::string& column) const
    {
        return scalar("select coalesce(" + column
            + "::text, 'NULL') from STORY where STORY_ID = " + std::to_string(id));
    }
    std::string storyTags(int id) const
    {
        return scalar("select coalesce(string_agg(STORYTAG_TAG_ID::text, ',' order by STORYTAG_TAG_ID), '') "
                      "from STORYTAG where STORYTAG_STORY_ID = "
            + std::to_string(id));
    }
    std::string velocity(int sprintId) const
    {
        return scalar(
            "select coalesce(SPRINT_ESTIMATED_VELOCITY::text, 'NULL') from SPRINT where SPRINT_ID = "
            + std::to_string(sprintId));
    }
    int stories() const { return count("select * from STORY"); }
    std::string serverDate() const { return scalar("select current_date::text"); }

private:
    int m_sprints = 0;
};

} // namespace storyedittest
