/*
 * Drives the story dialog through its Add and Edit entry points against a live database, checking
 * what the dialog shows and what it writes. Each test seeds rows through the fixture, builds a
 * StoryEdit and gives RunSteps the actions to perform while the dialog is open. It then calls Add
 * or Edit, whose result tells whether the user accepted. Values seen inside the dialog are copied
 * into locals captured by reference and asserted after the call returns. Stored columns are read
 * back as text through story(), with NULL compared as the string "NULL", and warnings are read
 * through prompts.
 */
#include "StoryEditTestFixture.h"

#include "framework/serial/FramedBlock.h"
#include "framework/serial/SettingsBlocks.h"
#include "framework/serial/WindowPlacement.h"
#include "framework/sql/Sql.h"

#include <QScreen>

#include <libpq-fe.h>

#include <algorithm>
#include <vector>

using namespace mv;
using namespace storyedittest;

namespace {

// Expected text of the warning shown when OK is pressed while the name is empty; compared with
// prompts.shownTexts().
const QString NameWarning = QStringLiteral("Name field must have a value.");
// Expected text of the warning Edit shows when the story's row cannot be read, as in the test
// where the row is deleted.
const QString LoadWarning
    = QStringLiteral("Unable to load data from database.&Maybe it is deleted by an other user.");

// One login the add test runs under, and whether a story that login creates is expected to be
// assigned to it as well.
struct AddDefaultsCase {
    const char* login;
    // True when STORY_ASSIGNED_LOGIN_ID must equal the creator's id; false when it must stay NULL.
    bool assignedToCreator;
};

// Lets googletest print a failing case as its login followed by whether a developer was expected,
// rather than as raw bytes.
void PrintTo(const AddDefaultsCase& c, std::ostream* out)
{
    *out << c.login << (c.assignedToCreator ? ", developer" : ", no developer");
}

// Fixture that gives the add test the current AddDefaultsCase through GetParam().
class StoryEditAddDefaults : public StoryEditTest, public ::testing::WithParamInterface<AddDefaultsCase> { };

TEST_P(StoryEditAddDefaults, ANewStoryStartsWithTheCreatorImportanceStateAndSprint)
{
    // Logs in first, because the created and assigned login ids checked below come from whoever is
    // logged in.
    loginAs(GetParam().login);
    // The new row must carry this sprint's id, which is given to the dialog through SetSprintId
    // before Add.
    const int sprint = addSprint(1);
    StoryEdit edit;
    edit.SetSprintId(sprint);
    QString title;
    QWidget* focused = nullptr;
    std::vector<int> marked;
    // Inside the open dialog this step records the title, the focus and which controls already
    // count as modified, before anything is typed. It then types a name and accepts.
    RunSteps steps(edit, { [&] {
        ASSERT_TRUE(waitUntilActive(edit));
        title = edit.title();
        focused = QApplication::focusWidget();
        for (int i = 0; i < edit.ctrls.count(); ++i)
            if (edit.ctrls.control(i).isModified())
                marked.push_back(i);
        QTest::keyClicks(&edit.m_name, QStringLiteral("Login page"));
        edit.ok.click();
    } });
    // Add takes the product id and the importance. A non-null result is the new row's id, while a
    // null result means the dialog was not accepted.
    const Value id = edit.Add(2, 35.5);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(title, QStringLiteral("Add Story"));
    EXPECT_EQ(focused, &edit.m_name);
    EXPECT_TRUE(marked.empty()) << "the defaults count as the starting point";
    const int row = id.toInt();
    // Product and importance come from Add's arguments, the sprint from SetSprintId and the name
    // from typing. State, planned and the task hour sum start at zero.
    EXPECT_EQ(story(row, "STORY_PRODUCT_ID"), "2");
    EXPECT_EQ(story(row, "STORY_NAME"), "Login page");
    EXPECT_EQ(story(row, "STORY_IMPORTANCE"), "35.5");
    EXPECT_EQ(story(row, "STORY_SUM_OF_TASK_HOURS_ESTIMATED"), "0");
    EXPECT_EQ(story(row, "STORY_SPRINT_ID"), std::to_string(sprint));
    EXPECT_EQ(story(row, "STORY_STATE"), "0");
    EXPECT_EQ(story(row, "STORY_PLANNED"), "0");
    EXPECT_EQ(story(row, "STORY_CREATED_LOGIN_ID"), std::to_string(loginId(GetParam().login)));
    EXPECT_EQ(story(row, "STORY_ASSIGNED_LOGIN_ID"),
        GetParam().assignedToCreator ? std::to_string(loginId(GetParam().login)) : "NULL");
    // Every field the user left alone is stored as NULL, not as an empty value.
    for (const char* empty : { "STORY_TAG_IDS", "STORY_MILESTONE_ID", "STORY_POINTS", "STORY_DATE_DONE",
             "STORY_NOTES", "STORY_HOW_TO_DEMO" })
        EXPECT_EQ(story(row, empty), "NULL") << empty;
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// The first case expects to be its own story's developer and the second does not; each test name
// comes from that flag, not from the login.
INSTANTIATE_TEST_SUITE_P(Logins, StoryEditAddDefaults,
    ::testing::Values(AddDefaultsCase { "ann", true }, AddDefaultsCase { "bob", false }),
    [](const auto& info) { return std::string(info.param.assignedToCreator ? "Developer" : "NoDeveloper"); });

TEST_F(StoryEditTest, EnterMovesOnCtrlEnterAcceptsAndTheNotesKeepTheirEnter)
{
    StoryEdit edit;
    QWidget* afterName = nullptr;
    QWidget* afterPoints = nullptr;
    QString notes;
    QWidget* afterNotesEnter = nullptr;
    bool openAfterEmptyName = false;
    QWidget* afterEmptyName = nullptr;
    RunSteps steps(edit, { [&] {
        ASSERT_TRUE(waitUntilActive(edit));
        // A plain Return in the name moves focus to the next field instead of accepting.
        QTest::keyClick(&edit.m_name, Qt::Key_Return);
        afterName = QApplication::focusWidget();
        edit.m_points.setFocus();
        // Keypad Enter acts like Return here, and it passes over the task hours field, which takes
        // no focus.
        QTest::keyClick(&edit.m_points, Qt::Key_Enter);
        afterPoints = QApplication::focusWidget();
        edit.m_notes.setFocus();
        QTest::keyClicks(&edit.m_notes, QStringLiteral("one"));
        // In the notes Return inserts a line break, so the notes read "one\ntwo" and keep the
        // focus.
        QTest::keyClick(&edit.m_notes, Qt::Key_Return);
        QTest::keyClicks(&edit.m_notes, QStringLiteral("two"));
        notes = edit.m_notes.toPlainText();
        afterNotesEnter = QApplication::focusWidget();
        // Ctrl+Return accepts from any field. Because the name is still empty, the name warning is
        // shown, the dialog keeps running and focus returns to the name.
        QTest::keyClick(&edit.m_notes, Qt::Key_Return, Qt::ControlModifier);
        openAfterEmptyName = edit.isRunning();
        afterEmptyName = QApplication::focusWidget();
        QTest::keyClicks(&edit.m_name, QStringLiteral("Search"));
        // With a name now typed, the same Ctrl+Return accepts and the row is written.
        QTest::keyClick(&edit.m_name, Qt::Key_Return, Qt::ControlModifier);
    } });
    const Value id = edit.Add(1, 10);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(afterName, &edit.m_milestone_id);
    EXPECT_EQ(afterPoints, &edit.m_importance) << "the task hours take no focus";
    EXPECT_EQ(notes, QStringLiteral("one\ntwo"));
    EXPECT_EQ(afterNotesEnter, &edit.m_notes);
    EXPECT_TRUE(openAfterEmptyName);
    EXPECT_EQ(afterEmptyName, &edit.m_name);
    EXPECT_EQ(prompts.shownTexts(), QStringList { NameWarning });
    EXPECT_EQ(steps.runs(), 1);
    EXPECT_EQ(story(id.toInt(), "STORY_NAME"), "Search");
    EXPECT_EQ(story(id.toInt(), "STORY_NOTES"), "one\ntwo");
}

TEST_F(StoryEditTest, EditShowsTheStoryThroughItsListsAndOkWithoutChangeWritesNothing)
{
    // This sprint's velocity reads 99 here and must still read 99 after OK.
    const int sprint = addSprint(0, 99);
    // Two milestones of product 1 are inserted out of name order, plus one of product 2. The list
    // must show only product 1's, sorted by name.
    exec("insert into MILESTONE (MILESTONE_PRODUCT_ID, MILESTONE_NAME) values (1, 'Beta'), (1, 'Alpha'), "
         "(2, 'Elsewhere')");
    exec("insert into TAG (TAG_PRODUCT_ID, TAG_NAME) values (1, 'ui')");
    // Story with code 4 and name Export, milestone 1, 5 points, separate assigned and creator
    // logins, the sprint, state 1 and the tag list '1'.
    const int id = addStory("STORY_PRODUCT_ID, STORY_CODE, STORY_NAME, STORY_MILESTONE_ID, STORY_POINTS, "
                            "STORY_ASSIGNED_LOGIN_ID, STORY_CREATED_LOGIN_ID, STORY_SPRINT_ID, STORY_STATE, "
                            "STORY_TAG_IDS",
        "1, 4, 'Export', 1, 5, " + std::to_string(loginId("bob")) + ", " + std::to_string(loginId("ann"))
            + ", " + std::to_string(sprint) + ", 1, '1'");
    // From here on, each update of STORY or SPRINT and each delete from STORYTAG is counted, so a
    // count of zero after OK proves none of them ran.
    countUpdatesOf("STORY");
    exec("create trigger COUNT_SPRINT_UPDATES after update on SPRINT for each statement execute function "
         "LOG_UPDATE(); create trigger COUNT_TAG_DELETES after delete on STORYTAG for each statement execute "
         "function LOG_UPDATE()");
    StoryEdit edit;
    QString title;
    QWidget* focused = nullptr;
    QStringList shown;
    QStringList milestones;
    int choices = 0;
    RunSteps steps(edit, { [&] {
        ASSERT_TRUE(waitUntilActive(edit));
        title = edit.title();
        focused = QApplication::focusWidget();
        // Ids are shown through their labels in the lists, while the code is shown as plain text.
        shown = { edit.m_milestone_id.currentText(), edit.m_assigned_login_id.currentText(),
            edit.m_created_login_id.currentText(), edit.m_state.currentText(), edit.m_code.text() };
        for (int i = 0; i < edit.m_milestone_id.entryCount(); ++i)
            milestones << edit.m_milestone_id.labelAt(i).toQString();
        choices = edit.m_points.choiceCount();
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_EQ(title, QStringLiteral("Edit Story: Export"));
    // Edit opens with focus on the points field, whereas Add opens on the name.
    EXPECT_EQ(focused, &edit.m_points);
    EXPECT_EQ(shown,
        (QStringList { QStringLiteral("Beta"), QStringLiteral("Bob Owner"), QStringLiteral("Ann Dev"),
            QStringLiteral("In Progress"), QStringLiteral("4") }));
    // Product 2's milestone is left out, product 1's milestones are sorted by name, and an empty
    // entry for no milestone comes last.
    EXPECT_EQ(milestones, (QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta"), QString() }));
    EXPECT_EQ(choices, 12);
    EXPECT_EQ(updatesCounted(), 0) << "no update, no tag rewrite, no velocity";
    EXPECT_EQ(velocity(sprint), "99");
    // Accepting the dialog closes it.
    EXPECT_FALSE(edit.isVisible());
}

TEST_F(StoryEditTest, EditOfAStoryThatIsGoneWarnsWithoutOpening)
{
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME", "1, 'Gone'");
    // The id is kept but its row is gone, so the read inside Edit finds nothing.
    exec("delete from STORY");
    StoryEdit edit;
    RunSteps steps(edit, {});
    // Edit returns false without showing the dialog: no step ran and only the load warning
    // appeared.
    EXPECT_FALSE(edit.Edit(id));
    EXPECT_EQ(steps.runs(), 0);
    EXPECT_EQ(prompts.shownTexts(), QStringList { LoadWarning });
}

// The name's limit counts characters as the database does: a name of 150 emoji is
// shown whole, and the user's change to its end keeps the rest.
TEST_F(StoryEditTest, ANameOfCharactersOutsideTheBasicPlaneIsEditedWhole)
{
    // 150 copies of one character outside the Basic Multilingual Plane. Each copy takes two UTF-16
    // units in a QString, so a limit counted in units would show only 75 of them.
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME", "1, repeat(E'\\U0001F600', 150)");
    StoryEdit edit;
    RunSteps steps(edit, { [&] {
        edit.m_name.setFocus();
        // Moves the cursor to the end of the text without selecting anything.
        edit.m_name.end(false);
        // Backspace removes one whole character, both of its units, which leaves 149.
        QTest::keyClick(&edit.m_name, Qt::Key_Backspace);
        // Types '!' by sending a key press that carries the character as its text.
        QKeyEvent exclamation(QEvent::KeyPress, Qt::Key_Exclam, Qt::NoModifier, QStringLiteral("!"));
        QApplication::sendEvent(&edit.m_name, &exclamation);
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    // Expected result: the 149 remaining characters followed by '!'.
    EXPECT_EQ(
        story(id, "STORY_NAME"), QString(QStringLiteral("\U0001F600").repeated(149) + u'!').toStdString());
}

// After a task change the story is read again, and the next OK writes none of what was
// read: texts another program wrote with carriage returns and non-breaking spaces, and
// values outside the lists' choices, stay as they were.
TEST_F(StoryEditTest, ValuesReadAgainAfterATaskChangeAreWrittenBackAsRead)
{
    // Notes with CR LF and bare CR line ends, and a demo text with a no-break space and a line
    // separator. State 7 and milestone 999 lie outside the lists' choices, and the points are NaN.
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_NOTES, STORY_HOW_TO_DEMO, STORY_STATE, "
                            "STORY_MILESTONE_ID, STORY_POINTS",
        "1, 'n', E'line\\r\\nnext\\rlast', E'a\\u00a0b\\u2028c', 7, 999, 'NaN'");
    // The whole row serialised as JSON, to be compared as one string after OK.
    const std::string before = scalar("select row_to_json(s)::text from STORY s");
    StoryEdit edit;
    RunSteps steps(edit, { [&] {
        // A task change makes the story be read again; OK then follows without any edit.
        edit.task_list.after_change();
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    // Any change on write to line ends, spaces or values outside the lists would alter this text.
    EXPECT_EQ(scalar("select row_to_json(s)::text from STORY s"), before);
}

// Another user may change the story while its dialog is open after a task change: the
// values the dialog read again must not undo that at OK, while what the user typed
// afterwards is saved.
struct ChangeMeanwhileCase {
    const char* name;
    bool userRenames;
};

// Prints only the case name, which also names each test in the instantiation.
void PrintTo(const ChangeMeanwhileCase& c, std::ostream* out)
{
    *out << c.name;
}

class StoryEditAfterTaskChange : public StoryEditTest,
                                 public ::testing::WithParamInterface<ChangeMeanwhileCase> { };

TEST_P(StoryEditAfterTaskChange, OkKeepsWhatAnotherUserChangedMeanwhile)
{
    // The story starts in the first sprint. The two sprints begin with velocities 5 and 0.
    const int first = addSprint(0, 5);
    const int second = addSprint(0, 0);
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_SPRINT_ID, STORY_POINTS, STORY_IMPORTANCE, "
                            "STORY_SUM_OF_TASK_HOURS_ESTIMATED",
        "1, 'Mine', " + std::to_string(first) + ", 5, 10, 2");
    StoryEdit edit;
    RunSteps steps(edit, { [&] {
        edit.task_list.after_change();
        // After the reread, another session moves the story to the second sprint, changes its
        // importance and task hours, and swaps the two velocities to match.
        exec("update STORY set STORY_SPRINT_ID = " + std::to_string(second)
            + ", STORY_IMPORTANCE = 40, STORY_SUM_OF_TASK_HOURS_ESTIMATED = 9");
        exec("update SPRINT set SPRINT_ESTIMATED_VELOCITY = 5 where SPRINT_ID = " + std::to_string(second));
        exec("update SPRINT set SPRINT_ESTIMATED_VELOCITY = 0 where SPRINT_ID = " + std::to_string(first));
        // Only in the rename case does the user change a field after the reread.
        if (GetParam().userRenames) {
            edit.m_name.selectAll();
            QTest::keyClicks(&edit.m_name, QStringLiteral("Renamed"));
        }
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    // In both cases the other session's sprint, importance and hours survive OK, and neither
    // velocity is moved back.
    EXPECT_EQ(story(id, "STORY_SPRINT_ID"), std::to_string(second));
    EXPECT_EQ(story(id, "STORY_IMPORTANCE"), "40");
    EXPECT_EQ(story(id, "STORY_SUM_OF_TASK_HOURS_ESTIMATED"), "9");
    // The name is the only value that depends on the case.
    EXPECT_EQ(story(id, "STORY_NAME"), GetParam().userRenames ? "Renamed" : "Mine");
    EXPECT_EQ(velocity(first), "0");
    EXPECT_EQ(velocity(second), "5");
}

const ChangeMeanwhileCase changesMeanwhile[] = {
    { "UserChangesNothing", false },
    { "UserRenames", true },
};

INSTANTIATE_TEST_SUITE_P(Cases, StoryEditAfterTaskChange, ::testing::ValuesIn(changesMeanwhile),
    [](const ::testing::TestParamInfo<ChangeMeanwhileCase>& info) { return std::string(info.param.name); });

TEST_F(StoryEditTest, PointsOutsideTheirRangeAreRefusedOnOk)
{
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_POINTS", "1, 'Big', 3");
    StoryEdit edit;
    bool refused = false;
    RunSteps steps(edit, { [&] {
        // A points value outside the allowed range.
        edit.m_points.setText(QStringLiteral("100001"));
        edit.ok.click();
        // OK with the out-of-range value leaves the dialog running instead of saving.
        refused = edit.isRunning();
        edit.m_points.choose(edit.m_points.choiceCount() - 1); // the empty choice
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_TRUE(refused);
    // Choosing the empty entry stores NULL.
    EXPECT_EQ(story(id, "STORY_POINTS"), "NULL");
}

TEST_F(StoryEditTest, ChoosingDoneStampsTheServerDateAndAnotherStateEmptiesIt)
{
    const int sprint = addSprint(1);
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_SPRINT_ID, STORY_STATE",
        "1, 'Ship', " + std::to_string(sprint) + ", 1");
    StoryEdit edit;
    QString afterDone;
    QString afterInProgress;
    RunSteps steps(edit, { [&] {
        // Picks list index 2, Done by this test's name; index 1 shows In Progress, as the edit
        // test checks.
        choose(edit.m_state, 2);
        afterDone = edit.m_date_done.text();
        choose(edit.m_state, 1);
        afterInProgress = edit.m_date_done.text();
        choose(edit.m_state, 2);
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    // The done date comes from the database server, not from the local clock.
    EXPECT_EQ(afterDone.toStdString(), serverDate());
    // Leaving Done clears the date field.
    EXPECT_TRUE(afterInProgress.isEmpty());
    EXPECT_EQ(story(id, "STORY_STATE"), "2");
    EXPECT_EQ(story(id, "STORY_DATE_DONE"), serverDate());
}

TEST_F(StoryEditTest, DoneChosenWhileTheConnectionIsLostIsSavedWithTheServerDate)
{
    const int sprint = addSprint(1);
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_SPRINT_ID, STORY_STATE",
        "1, 'Ship', " + std::to_string(sprint) + ", 1");
    StoryEdit edit;
    QString shownAtThePick;
    RunSteps steps(edit, { [&] {
        // The server restarts while the dialog is open: the date cannot be read at the pick.
        exec("select pg_terminate_backend(" + std::to_string(PQbackendPID(session().connection()))
            + ", 10000)");
        choose(edit.m_state, 2);
        shownAtThePick = edit.m_date_done.text();
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    // The date field stays empty at the pick, yet OK still stores the server date.
    EXPECT_TRUE(shownAtThePick.isEmpty()) << "the pick met the lost connection";
    EXPECT_EQ(story(id, "STORY_STATE"), "2");
    EXPECT_EQ(story(id, "STORY_DATE_DONE"), serverDate()) << "a done story on no day never burns down";
}

TEST_F(StoryEditTest, DoneWhoseDateCannotBeReadAtTheSaveEitherIsRefusedWithNothingWritten)
{
    const int sprint = addSprint(1);
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_SPRINT_ID, STORY_STATE",
        "1, 'Ship', " + std::to_string(sprint) + ", 1");
    StoryEdit edit;
    std::string stateAfterFirstOk;
    RunSteps steps(edit,
        { [&] {
             // Dates in a form the program does not read: the session's date style was
             // changed after the program set it.
             session().run("SET DateStyle TO German");
             choose(edit.m_state, 2);
             // This OK is refused with a warning and writes nothing; the dialog stays open, so the
             // second step runs.
             edit.ok.click();
         },
            [&] {
                // The state is still 1 after the refused OK.
                stateAfterFirstOk = story(id, "STORY_STATE");
                // Going back to ISO lets the second OK read the date and save.
                session().run("SET DateStyle TO ISO");
                edit.ok.click();
            } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_EQ(steps.runs(), 2) << "the dialog stays open after the refused save";
    EXPECT_EQ(stateAfterFirstOk, "1");
    // Exactly one warning appears, and it comes from the refused save.
    ASSERT_EQ(prompts.shownTexts().size(), 1);
    EXPECT_EQ(prompts.shownTexts().front(),
        QStringLiteral("Unable to save data.&&The database server`'s date cannot be read`."));
    EXPECT_EQ(story(id, "STORY_STATE"), "2");
    EXPECT_EQ(story(id, "STORY_DATE_DONE"), serverDate());
}

TEST_F(StoryEditTest, OutsideSprintsTheSprintFieldsAreHiddenAndTheirValuesKept)
{
    // A done story with a stored date and the planned flag set.
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_STATE, STORY_DATE_DONE, STORY_PLANNED",
        "1, 'Old', 2, '2020-01-02', '1'");
    StoryEdit edit;
    // Called before Edit; it hides the state, the done date and the planned flag together with
    // their labels.
    edit.HideSprintFields(true);
    std::vector<bool> hidden;
    RunSteps steps(edit, { [&] {
        // isHidden reports widgets that were explicitly hidden, whether or not the window itself
        // is visible.
        for (QWidget* field : std::initializer_list<QWidget*> { &edit.m_label_state, &edit.m_state,
                 &edit.m_label_date_done, &edit.m_date_done, &edit.m_planned })
            hidden.push_back(field->isHidden());
        // Typed at the cursor, which ends up after the stored name, so "Old" becomes "Older".
        QTest::keyClicks(&edit.m_name, QStringLiteral("er"));
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_EQ(hidden, std::vector<bool>(5, true));
    EXPECT_EQ(story(id, "STORY_NAME"), "Older");
    // The hidden fields keep their stored values through the write.
    EXPECT_EQ(story(id, "STORY_STATE"), "2");
    EXPECT_EQ(story(id, "STORY_DATE_DONE"), "2020-01-02");
    EXPECT_EQ(story(id, "STORY_PLANNED"), "1");
}

TEST_F(StoryEditTest, TheTagsButtonDrawsTheStorysTagChips)
{
    // A tag with red paper and white ink; the story's tag list holds tag 1.
    exec("insert into TAG (TAG_PRODUCT_ID, TAG_NAME, TAG_PAPER_COLOR_STR, TAG_INK_COLOR_STR) values "
         "(1, 'urgent', '255,0,0', '255,255,255')");
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_TAG_IDS", "1, 'Tagged', '1'");
    StoryEdit edit;
    bool drawsRed = false;
    RunSteps steps(edit, { [&] {
        // Renders the tags button into an image and scans it for an exactly red pixel, stopping at
        // the first one found.
        const QImage face = edit.m_tag_ids.grab().toImage();
        for (int y = 0; y < face.height() && !drawsRed; ++y)
            for (int x = 0; x < face.width() && !drawsRed; ++x)
                drawsRed = face.pixelColor(x, y) == QColor(255, 0, 0);
        // Closes with Cancel, so Edit returns false.
        edit.cancel.click();
    } });
    EXPECT_FALSE(edit.Edit(id));
    EXPECT_TRUE(drawsRed);
}

// The widgets Tab visits, in order, from the window's first one.
std::vector<QWidget*> tabStops(QWidget& window)
{
    std::vector<QWidget*> stops;
    // Walks the focus chain until it ends or comes back to the window. It keeps the widgets that
    // accept Tab focus, are enabled and would be visible with the window.
    for (QWidget* widget = window.nextInFocusChain(); widget && widget != &window;
         widget = widget->nextInFocusChain())
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&window) && widget->isEnabled())
            stops.push_back(widget);
    return stops;
}

TEST_F(StoryEditTest, TheTaskListComesInTheTabOrderWhereItIsShownBeforeTheButtons)
{
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME", "1, 'Tabbed'");
    StoryEdit edit;
    std::vector<QWidget*> stops;
    QWidget* afterTexts = nullptr;
    QWidget* afterTaskList = nullptr;
    RunSteps steps(edit, { [&] {
        // Collected while the dialog is shown.
        stops = tabStops(edit);
        // Keys are sent only if the window became active; otherwise only the chain's order is
        // checked.
        if (waitUntilActive(edit)) {
            edit.m_how_to_demo.setFocus();
            QTest::keyClick(&edit.m_how_to_demo, Qt::Key_Tab);
            afterTexts = QApplication::focusWidget();
            edit.task_list.m_button_delete.setFocus();
            QTest::keyClick(&edit.task_list.m_button_delete, Qt::Key_Tab);
            afterTaskList = QApplication::focusWidget();
        }
        edit.cancel.click();
    } });
    EXPECT_FALSE(edit.Edit(id));
    const auto at = [&](const QWidget* widget) { return std::find(stops.begin(), stops.end(), widget); };
    ASSERT_NE(at(&edit.m_how_to_demo), stops.end());
    ASSERT_NE(at(&edit.ok), stops.end());
    // The stops strictly after How to Demo and before OK.
    const std::vector<QWidget*> between(at(&edit.m_how_to_demo) + 1, at(&edit.ok));
    EXPECT_EQ(between,
        (std::vector<QWidget*> { &edit.task_list.m_array, &edit.task_list.m_button_insert,
            &edit.task_list.m_button_edit, &edit.task_list.m_button_delete }))
        << "the task list, in its own layout order, between the texts and OK";
    // OK, Cancel and Help end the chain, in that order.
    EXPECT_EQ(std::vector<QWidget*>(at(&edit.ok), stops.end()),
        (std::vector<QWidget*> { &edit.ok, &edit.cancel, &edit.m_help }));
    EXPECT_EQ(afterTexts, &edit.task_list.m_array) << "Tab from How to Demo";
    EXPECT_EQ(afterTaskList, &edit.ok) << "Tab from the task list's last button";
}

TEST_F(StoryEditTest, TheWindowGrowsAroundItsFixedPartsAndKeepsItsPlacement)
{
    RegisterEditorConfig(QStringLiteral("StoryEdit")); // as the program does at start-up
    StoryEdit edit;
    QRect nameBefore;
    QRect nameAfter;
    QRect notesAfter;
    QRect okAfter;
    QRect tasksBefore;
    QRect tasksAfter;
    QSize minimum;
    QRect stored;
    RunSteps steps(edit, { [&] {
        // Sizes taken before the resize, so the growth can be measured against them.
        minimum = edit.minimumSize();
        nameBefore = edit.m_name.geometry();
        tasksBefore = edit.task_list.geometry();
        // From the layout's size, which the offscreen screen is too small to open it at.
        edit.resize(860 + 100, 560 + 50);
        // Lets the layout apply the new size before the geometries are read.
        QTest::qWait(0);
        nameAfter = edit.m_name.geometry();
        notesAfter = edit.m_notes.geometry();
        okAfter = edit.ok.geometry();
        tasksAfter = edit.task_list.geometry();
        // The window's geometry at Cancel, compared below with the stored placement.
        stored = edit.geometry();
        edit.cancel.click();
    } });
    // Add returns null on Cancel; the placement it stored is read back below.
    EXPECT_TRUE(edit.Add(1, 0).isNull());
    // Available screen area less the default frame margins; the minimum size never exceeds it.
    const QSize screenRoom
        = edit.screen()->availableGeometry().marginsRemoved(WindowPlacement::DefaultFrameMargins).size();
    // On a screen with room for 860 by 560 the minimum is exactly that size; on a smaller screen
    // it is cut down to the room available.
    EXPECT_EQ(minimum, QSize(860, 560).boundedTo(screenRoom))
        << "the layout's size where the screen has room";
    // Of the 100 extra pixels of width, the name takes them all, the notes keep 432 and OK stays
    // 156 pixels from the right edge.
    EXPECT_EQ(nameAfter.width(), nameBefore.width() + 100);
    EXPECT_EQ(notesAfter.width(), 432);
    EXPECT_EQ(okAfter.right(), edit.width() - 1 - 156);

    EXPECT_EQ(tasksAfter.size(), tasksBefore.size() + QSize(100, 50)) << "the task box takes the growth";

    // The settings block holds its version, the window's placement as it was left
    // and then the task list's layout.
    int version = 0;
    WindowPlacement placement;
    // The lambda reads the block's fields in the order they were written.
    EXPECT_TRUE(FramedBlock::load(
        SettingsBlocks::global().block(QStringLiteral("StoryEdit")), [&](SerialStream& stream) {
            // Reads the stored version, which must be 1.
            version = stream.version(1);
            placement.serialize(stream);
            // The task layout is read into a spare TaskBrowse; its contents are not checked.
            TaskBrowse taskLayout;
            taskLayout.Serialize(stream);
        }));
    EXPECT_EQ(version, 1);
    // The saved size is the one the window had when Cancel was clicked.
    EXPECT_EQ(placement.current.size(), stored.size());
}

} // namespace
