/*
 * Supplies the fixture for the sprint dialog tests. Before each test it adds the index script,
 * empties the dialog's settings block and creates one product. Helpers insert products, sprints
 * and stories and read single values back, and keyboard helpers act on the dialog as a user does.
 * Each insert returns the largest id of its table, which is the newest row, since tests insert one
 * row at a time. TearDown clears the injected clock before the base class tears down.
 */
#pragma once

// A database with the program's tables and constraints, products, sprints and
// stories to put into it, and the user's ways of acting on a sprint dialog.

#include "common/RecordEditorTestSupport.h"
#include "sprints/SprintEdit.h"

#include "framework/core/Clock.h"
#include "framework/core/Date.h"
#include "framework/serial/SettingsBlocks.h"
#include "framework/ui/UrlLauncher.h"

#include <QTest>

#include <optional>
#include <string>

namespace sprinttest {

inline std::string sqlNumber(std::optional<double> number)
{
    // nullopt becomes SQL null. A number goes through std::to_string, so 12.5 is written as
    // 12.500000, which the database reads as the same value.
    return number ? std::to_string(*number) : std::string("null");
}

class SprintEditTest : public editortest::EditorDatabaseTest {
protected:
    void SetUp() override
    {
        EditorDatabaseTest::SetUp();
        // The base class may have skipped the test or failed to open the database; nothing below
        // may run then.
        if (IsSkipped() || HasFatalFailure())
            return;
        mv::SessionStatementExecutor executor(session());
        mv::runScript(IndexesScript, executor);
        ASSERT_FALSE(session().wasError()) << session().lastError();
        mv::RegisterEditorConfig(QStringLiteral("SprintEdit"));
        // An empty block, so no column layout stored by an earlier test carries over.
        mv::SettingsBlocks::global().setBlock(QStringLiteral("SprintEdit"), {});
        product = addProduct("Alpha");
    }

    void TearDown() override
    {
        mv::Clock::setTodayForTesting({});
        EditorDatabaseTest::TearDown();
    }

    int addProduct(const std::string& name)
    {
        exec("insert into PRODUCT (PRODUCT_NAME, PRODUCT_CODE_PREFIX) values ('" + name + "', 'P')");
        // The newest row's id, read back because the insert returns nothing.
        return std::stoi(scalar("select max(PRODUCT_ID) from PRODUCT"));
    }

    int addSprint(const std::string& name, int state = 0, std::optional<double> manDays = std::nullopt)
    {
        // The defaults are state 0 and a fixed wiki address, so an edit dialog loads non-default
        // text.
        exec("insert into SPRINT (SPRINT_PRODUCT_ID, SPRINT_NAME, SPRINT_STATE, SPRINT_MAN_DAYS_AVAILABLE,"
             " SPRINT_WIKI_PAGE_URL) values ("
            + std::to_string(product) + ", '" + name + "', " + std::to_string(state) + ", "
            + sqlNumber(manDays) + ", 'http://wiki.example.org')");
        return std::stoi(scalar("select max(SPRINT_ID) from SPRINT"));
    }

    // A story of the product in the sprint (0: none), with points and state.
    int addStory(int sprint, std::optional<double> points, int state = 0, const char* planned = "0")
    {
        // Sprint 0 is written as null, importance is always 10, and planned goes in as the text
        // '0' or '1'.
        exec("insert into STORY (STORY_PRODUCT_ID, STORY_NAME, STORY_SPRINT_ID, STORY_POINTS, STORY_STATE,"
             " STORY_PLANNED, STORY_IMPORTANCE) values ("
            + std::to_string(product) + ", 'story', " + (sprint ? std::to_string(sprint) : "null") + ", "
            + sqlNumber(points) + ", " + std::to_string(state) + ", '" + planned + "', 10)");
        return std::stoi(scalar("select max(STORY_ID) from STORY"));
    }

    std::string sprintColumn(int sprint, const std::string& column) const
    {
        return scalar("select " + column + " from SPRINT where SPRINT_ID = " + std::to_string(sprint));
    }
    bool sprintColumnIsNull(int sprint, const std::string& column) const
    {
        // The boolean is cast to text so it can be compared with "true".
        return scalar("select (" + column
                   + " is null)::text from SPRINT where SPRINT_ID = " + std::to_string(sprint))
            == "true";
    }
    int sprints() const { return count("select * from SPRINT"); }

    // Picks a state in the drop list with the keyboard, as the user does.
    static void chooseState(SprintEdit& edit, int state)
    {
        edit.m_state.setFocus();
        // At most four key presses: Down while the value is below the target, Up while it is
        // above. A null value counts as -1, so Down is pressed. From 0 to 2 that takes two Down
        // presses, and the guard ends the loop if no press reaches the target.
        for (int guard = 0; guard < 4 && edit.m_state.getData() != mv::Value(state); ++guard) {
            const int current = edit.m_state.getData().isNull() ? -1 : edit.m_state.getData().toInt();
            QTest::keyClick(&edit.m_state, current < state ? Qt::Key_Down : Qt::Key_Up);
        }
    }

    // Types at the cursor, appending to any text already there; replaceText selects all first.
    static void type(QWidget& field, const QString& text) { QTest::keyClicks(&field, text); }
    static void replaceText(mv::EditField& field, const QString& text)
    {
        field.selectAll();
        QTest::keyClicks(&field, text);
    }

    // Set in SetUp; every insert helper ties its rows to this product.
    int product = 0;
};

} // namespace sprinttest
