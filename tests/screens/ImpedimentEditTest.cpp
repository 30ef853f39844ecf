/*
 * Tests of the impediment editor dialog, driven through its real modal runs against the test
 * database. Each test builds an ImpedimentEdit and gives RunSteps one lambda per modal run to act
 * as the user inside the dialog. It then calls Add or Edit and checks the stored row through the
 * fixture's SQL helpers, along with the prompts shown. Parameterised suites cover logins, clicks
 * of "Resolved" and server date styles. The remaining tests cover a save that fails, after which
 * the dialog stays open for a further step or a cancel.
 */
#include "ImpedimentTestFixture.h"

#include "framework/serial/SettingsBlocks.h"

#include <cctype>

using namespace mv;
using namespace Qt::StringLiterals;
using namespace impedimenttest;

namespace {

// The whole prompt text expected when Edit is given an id whose row no longer exists; it is
// compared in full against prompts.shownTexts().
const QString GoneWarning = u"Unable to load data from database.&Maybe it is deleted by an other user."_s;

// What the user does with "Resolved" before pressing OK.
enum class Ticks { None, Once, Twice };

// Two clicks bring the checkbox back to where it started, yet the stamp cases expect that to count
// as a change: one update and an emptied resolved date.
void tick(ImpedimentEdit& edit, Ticks ticks)
{
    const int clicks = ticks == Ticks::Twice ? 2 : ticks == Ticks::Once ? 1 : 0;
    for (int i = 0; i < clicks; ++i)
        edit.m_resolved.click();
}

// A login and what the user does with "Resolved", with the row the Add must store. resolved is the
// expected column text, and resolvedDated says whether the resolved date is stamped.
struct AddCase {
    const char* name;
    const char* login;
    Ticks ticks;
    bool assignedToCreator;
    const char* resolved;
    bool resolvedDated;
};

// Makes gtest print a failing case as its name alone.
void PrintTo(const AddCase& c, std::ostream* out)
{
    *out << c.name;
}

class ImpedimentEditAdd : public ImpedimentTest, public ::testing::WithParamInterface<AddCase> { };

// Add(2, 35) opens the dialog for product 2 with importance 35, which the step reads back as
// shown. The shown values start as "not read" and true, so the checks fail if the step never ran.
TEST_P(ImpedimentEditAdd, ANewImpedimentStartsFromTheProductAndTheLoginAndIsStampedWithTheServerDate)
{
    const AddCase& c = GetParam();
    loginAs(c.login);
    ImpedimentEdit edit;
    QString idShown = u"not read"_s;
    Value importanceShown;
    QString creatorShown;
    Value assigneeShown;
    bool resolvedShown = true;
    RunSteps steps(edit, { [&] {
        idShown = edit.m_id.text();
        importanceShown = edit.m_importance.getData();
        creatorShown = edit.m_created_login_id.currentText();
        assigneeShown = edit.m_assigned_login_id.getData();
        resolvedShown = edit.m_resolved.isChecked();
        retype(edit.m_name, u"Build server down"_s);
        tick(edit, c.ticks);
        edit.ok.click();
    } });
    // A null id would mean nothing was saved.
    const Value id = edit.Add(2, 35);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(edit.windowTitle(), u"Add Impediment"_s);
    EXPECT_TRUE(idShown.isEmpty());
    EXPECT_EQ(edit.m_id.getData(), id);
    EXPECT_EQ(importanceShown, Value(35.0));
    // The creator combo shows the login's real name, so the expected text is read from LOGIN for
    // the case's username.
    EXPECT_EQ(creatorShown,
        QString::fromStdString(scalar(
            "select LOGIN_REALNAME from LOGIN where LOGIN_USERNAME = '" + std::string(c.login) + "'")));
    EXPECT_FALSE(resolvedShown);

    const int row = id.toInt();
    const std::string me = std::to_string(loginId(c.login));
    const std::string today = serverDate();
    // The cases expect the assignee preset to the creator for "ann" and left empty for "bob".
    EXPECT_EQ(assigneeShown.isNull(), !c.assignedToCreator);
    EXPECT_EQ(impediment(row, "IMPEDIMENT_PRODUCT_ID"), "2");
    EXPECT_EQ(impediment(row, "IMPEDIMENT_NAME"), "Build server down");
    EXPECT_EQ(impediment(row, "IMPEDIMENT_IMPORTANCE"), "35");
    EXPECT_EQ(impediment(row, "IMPEDIMENT_CREATED_LOGIN_ID"), me);
    EXPECT_EQ(impediment(row, "IMPEDIMENT_ASSIGNED_LOGIN_ID"), c.assignedToCreator ? me : "NULL");
    EXPECT_EQ(impediment(row, "IMPEDIMENT_RESOLVED"), c.resolved);
    EXPECT_EQ(impediment(row, "IMPEDIMENT_DATE_ENTERED"), today);
    EXPECT_EQ(impediment(row, "IMPEDIMENT_DATE_LAST_CHANGE"), today);
    EXPECT_EQ(impediment(row, "IMPEDIMENT_DATE_RESOLVED"), c.resolvedDated ? today : "NULL");
    EXPECT_EQ(impediment(row, "IMPEDIMENT_NOTES"), "NULL");
}

// The third argument names each instantiated test after its case's name field.
INSTANTIATE_TEST_SUITE_P(Logins, ImpedimentEditAdd,
    ::testing::Values(AddCase { "DeveloperUntouched", "ann", Ticks::None, true, "0", false },
        AddCase { "NonDeveloperResolving", "bob", Ticks::Once, false, "1", true },
        AddCase { "TickedAndUnticked", "ann", Ticks::Twice, true, "0", false }),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

// An impediment entered on 2020-01-01 and last changed on 2020-01-02, edited once.
struct StampCase {
    // Test name, also printed by PrintTo.
    const char* name;
    const char* resolvedBefore;
    // Pasted into the insert unquoted, so it carries its own quotes or is NULL.
    const char* dateResolvedBefore; // SQL literal
    bool changeNotes;
    Ticks ticks;
    // Expected number of updates of IMPEDIMENT counted during the edit.
    int updates;
    const char* resolvedAfter;
    const char* dateResolvedAfter; // "today" for the server's date
};

void PrintTo(const StampCase& c, std::ostream* out)
{
    *out << c.name;
}

class ImpedimentEditStamps : public ImpedimentTest, public ::testing::WithParamInterface<StampCase> { };

TEST_P(ImpedimentEditStamps, EachSaveStampsWhatChangedWithTheServerDate)
{
    const StampCase& c = GetParam();
    // Product 1, importance 10. For the first case the values become '1', '2020-01-01',
    // '2020-01-02', '2020-01-03'.
    const int id = addImpediment("Flaky tests", 10, 1,
        "IMPEDIMENT_RESOLVED, IMPEDIMENT_DATE_ENTERED, IMPEDIMENT_DATE_LAST_CHANGE, IMPEDIMENT_DATE_RESOLVED",
        std::string("'") + c.resolvedBefore + "', '2020-01-01', '2020-01-02', " + c.dateResolvedBefore);
    // Counting starts after the seeding insert, so only the editor's writes are counted.
    countUpdatesOf("IMPEDIMENT");
    ImpedimentEdit edit;
    RunSteps steps(edit, { [&] {
        if (c.changeNotes) {
            edit.m_notes.setFocus();
            QTest::keyClicks(&edit.m_notes, u"seen again"_s);
        }
        tick(edit, c.ticks);
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_EQ(updatesCounted(), c.updates);
    const std::string today = serverDate();
    EXPECT_EQ(impediment(id, "IMPEDIMENT_DATE_ENTERED"), "2020-01-01");
    // With no update the last-change date stays at the seeded 2020-01-02.
    EXPECT_EQ(impediment(id, "IMPEDIMENT_DATE_LAST_CHANGE"), c.updates ? today : "2020-01-02");
    EXPECT_EQ(impediment(id, "IMPEDIMENT_RESOLVED"), c.resolvedAfter);
    const std::string dateResolved = c.dateResolvedAfter;
    // For example, "ResolvingStampsBothDates" starts at "0" with NULL. One click stores "1" with
    // the server's date as the resolved date.
    EXPECT_EQ(impediment(id, "IMPEDIMENT_DATE_RESOLVED"), dateResolved == "today" ? today : dateResolved);
}

// Each case traces one kind of save. Only "OkWithoutAChangeWritesNothing" expects 0 updates, so it
// is the only one that keeps the old last-change date.
INSTANTIATE_TEST_SUITE_P(Changes, ImpedimentEditStamps,
    ::testing::Values(StampCase { "OkWithoutAChangeWritesNothing", "1", "'2020-01-03'", false, Ticks::None, 0,
                          "1", "2020-01-03" },
        StampCase {
            "NotesSetOnlyTheLastChange", "1", "'2020-01-03'", true, Ticks::None, 1, "1", "2020-01-03" },
        StampCase { "ResolvingStampsBothDates", "0", "NULL", false, Ticks::Once, 1, "1", "today" },
        StampCase {
            "UnresolvingEmptiesTheResolvedDate", "1", "'2020-01-03'", false, Ticks::Once, 1, "0", "NULL" },
        StampCase { "TickedAndUntickedIsAChangeThatEmptiesTheResolvedDate", "0", "'2020-01-03'", false,
            Ticks::Twice, 1, "0", "NULL" }),
    [](const ::testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

TEST_F(ImpedimentTest, EditShowsTheImpedimentAndOnlyNameAssigneeResolvedAndNotesTakeTheFocus)
{
    // Created by ann and assigned to bob, so the combos have two different names to show.
    const int id = addImpediment("Flaky tests", 20, 1,
        "IMPEDIMENT_CREATED_LOGIN_ID, IMPEDIMENT_ASSIGNED_LOGIN_ID, IMPEDIMENT_DATE_ENTERED",
        std::to_string(loginId("ann")) + ", " + std::to_string(loginId("bob")) + ", '2020-01-01'");
    ImpedimentEdit edit;
    QString idShown;
    QString creatorShown;
    QString assigneeShown;
    QString enteredShown;
    QStringList focusOrder;
    RunSteps steps(edit, { [&] {
        idShown = edit.m_id.text();
        creatorShown = edit.m_created_login_id.currentText();
        assigneeShown = edit.m_assigned_login_id.currentText();
        enteredShown = edit.m_date_entered.text();
        // The dialog must be the active window before Tab moves focus, or focusWidget() could be
        // null and the walk would record nothing.
        ASSERT_TRUE(storyedittest::waitUntilActive(edit));
        // Five Tab presses at most, stopping early if no widget has focus. The expected list has
        // five names, so the walk must pass exactly those widgets in that order.
        for (int i = 0; i < 5 && QApplication::focusWidget(); ++i) {
            focusOrder << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The entry whose key is a null Value is the empty one. Choosing it must store NULL as the
        // assignee.
        choose(edit.m_assigned_login_id, edit.m_assigned_login_id.findKey(Value()));
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_EQ(edit.windowTitle(), u"Edit Impediment: Flaky tests"_s);
    EXPECT_EQ(idShown, QString::number(id));
    EXPECT_EQ(creatorShown, u"Ann Dev"_s);
    EXPECT_EQ(assigneeShown, u"Bob Owner"_s);
    EXPECT_EQ(enteredShown, u"2020-01-01"_s);
    EXPECT_EQ(focusOrder,
        (QStringList { u"m_name"_s, u"m_assigned_login_id"_s, u"m_resolved"_s, u"m_notes"_s, u"ok"_s }));
    EXPECT_EQ(impediment(id, "IMPEDIMENT_ASSIGNED_LOGIN_ID"), "NULL") << "the empty entry unassigns";
    EXPECT_EQ(impediment(id, "IMPEDIMENT_CREATED_LOGIN_ID"), std::to_string(loginId("ann")));
    // These fields only show values; none of them may be typed into.
    for (QLineEdit* shownOnly : std::initializer_list<QLineEdit*> { &edit.m_id, &edit.m_importance,
             &edit.m_date_entered, &edit.m_date_last_change, &edit.m_date_resolved })
        EXPECT_TRUE(shownOnly->isReadOnly()) << shownOnly->objectName().toStdString();
    EXPECT_FALSE(edit.m_created_login_id.isEnabled());
}

TEST_F(ImpedimentTest, AnUnreadableServerDateStopsTheSaveWithNothingWritten)
{
    ImpedimentEdit edit;
    int rowsAfterFirstOk = -1;
    // The first OK is refused and the dialog stays open, so the second step runs in it and saves
    // again.
    RunSteps steps(edit,
        { [&] {
             retype(edit.m_name, u"No coffee"_s);
             // Dates in a form the program does not read: the session's date style was
             // changed after the program set it.
             session().run("SET DateStyle TO German");
             edit.ok.click();
         },
            [&] {
                // Counted before the second OK, so this shows the refused save wrote no row.
                rowsAfterFirstOk = impediments();
                session().run("SET DateStyle TO ISO");
                edit.ok.click();
            } });
    const Value id = edit.Add(1, 10);
    EXPECT_EQ(steps.runs(), 2) << "the dialog stays open after the refused save";
    EXPECT_EQ(rowsAfterFirstOk, 0);
    ASSERT_EQ(prompts.shownTexts().size(), 1);
    // The prompt text is compared literally, markup characters included.
    EXPECT_EQ(prompts.shownTexts().front(),
        u"Unable to save data.&&The database server`'s date cannot be read`."_s);
    ASSERT_FALSE(id.isNull());
    // The row comes from the second save, after the date style was set back, so both dates carry
    // the server's date.
    EXPECT_EQ(impediment(id.toInt(), "IMPEDIMENT_DATE_ENTERED"), serverDate());
    EXPECT_EQ(impediment(id.toInt(), "IMPEDIMENT_DATE_LAST_CHANGE"), serverDate());
}

TEST_F(ImpedimentTest, AnUnreadableServerDateLeavesAnEditedImpedimentAsItWas)
{
    const int id = addImpediment("No coffee", 10, 1, "IMPEDIMENT_DATE_LAST_CHANGE", "'2020-01-02'");
    ImpedimentEdit edit;
    // The refused save leaves the dialog open; the second step cancels it, so Edit returns false.
    RunSteps steps(edit,
        { [&] {
             session().run("SET DateStyle TO German");
             edit.m_resolved.click();
             edit.ok.click();
         },
            [&] { edit.cancel.click(); } });
    EXPECT_FALSE(edit.Edit(id));
    EXPECT_EQ(steps.runs(), 2);
    EXPECT_EQ(prompts.shownTexts().size(), 1);
    // The row was seeded without IMPEDIMENT_RESOLVED, so "NULL" shows the click was never written.
    EXPECT_EQ(impediment(id, "IMPEDIMENT_RESOLVED"), "NULL");
    EXPECT_EQ(impediment(id, "IMPEDIMENT_DATE_LAST_CHANGE"), "2020-01-02");
    EXPECT_EQ(impediment(id, "IMPEDIMENT_DATE_RESOLVED"), "NULL");
}

// The parameter is a PostgreSQL DateStyle value.
class ImpedimentDateStyles : public ImpedimentTest, public ::testing::WithParamInterface<const char*> { };

// Another site's database writes dates its own way unless the program's connection asks otherwise.
TEST_P(ImpedimentDateStyles, ResolvingShowsAndStampsTheDatesWhateverTheDatabasesDateStyle)
{
    const int id = addImpediment("Flaky tests", 10, 1, "IMPEDIMENT_DATE_ENTERED", "'2020-01-31'");
    // The database default applies only to sessions opened afterwards, so the program's session is
    // reopened to take it up.
    const std::string alter = "ALTER DATABASE " + database().name();
    exec(alter + " SET DateStyle = '" + GetParam() + "'");
    const bool opened = session().open(database().connectString());
    // Reset before the assert, so a failed open still leaves the database's default as it was for
    // later tests.
    exec(alter + " RESET DateStyle");
    ASSERT_TRUE(opened) << session().lastError();

    ImpedimentEdit edit;
    Value enteredShown;
    RunSteps steps(edit, { [&] {
        enteredShown = edit.m_date_entered.getData();
        edit.m_resolved.click();
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_TRUE(prompts.shownTexts().isEmpty()) << prompts.shownTexts().join(u'|').toStdString();
    // Day 31 cannot be read as a month, so a date read with day and month swapped would not give
    // this value.
    EXPECT_EQ(enteredShown, Value(Date(2020, 1, 31)));
    const std::string today = serverDate();
    EXPECT_EQ(impediment(id, "IMPEDIMENT_DATE_ENTERED"), "2020-01-31");
    EXPECT_EQ(impediment(id, "IMPEDIMENT_DATE_LAST_CHANGE"), today);
    EXPECT_EQ(impediment(id, "IMPEDIMENT_DATE_RESOLVED"), today);
}

// Covers the German style and the two styles with day-month order.
INSTANTIATE_TEST_SUITE_P(OtherSites, ImpedimentDateStyles,
    ::testing::Values("German", "SQL, DMY", "Postgres, DMY"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        // gtest names allow only letters, digits and underscores, so everything else is dropped.
        // For example, "SQL, DMY" becomes "SQLDMY".
        std::string name;
        for (const char* c = info.param; *c; ++c)
            if (std::isalpha(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

TEST_F(ImpedimentTest, AnImpedimentDeletedWhileOpenIsAFailedSaveThatWritesNothing)
{
    const int id = addImpediment("No coffee", 10);
    ImpedimentEdit edit;
    RunSteps steps(edit,
        { [&] {
             // The row is removed while the dialog shows it, so the save's write finds nothing to
             // change.
             exec("delete from IMPEDIMENT");
             retype(edit.m_name, u"Still no coffee"_s);
             edit.ok.click();
         },
            [&] { edit.cancel.click(); } });
    EXPECT_FALSE(edit.Edit(id));
    EXPECT_EQ(steps.runs(), 2) << "the dialog stays open after the failed save";
    ASSERT_EQ(prompts.shownTexts().size(), 1);
    EXPECT_TRUE(prompts.shownTexts().front().startsWith(u"Unable to save data."_s));
    // The table stays empty, so the failed save did not insert the row again.
    EXPECT_EQ(impediments(), 0);
}

TEST_F(ImpedimentTest, AnInsertWhoseIdCannotBeReadIsUndoneSoTheNextOkInsertsOnce)
{
    // The id column still draws from its sequence, which no longer has the name the
    // program reads the new id from.
    exec("alter sequence impediment_impediment_id_seq rename to impediment_numbers");
    // The first OK inserts the row but cannot read its id, so the insert must be undone. The
    // second step restores the sequence's name and saves again.
    ImpedimentEdit edit;
    int rowsAfterFirstOk = -1;
    RunSteps steps(edit,
        { [&] {
             retype(edit.m_name, u"No coffee"_s);
             edit.ok.click();
         },
            [&] {
                rowsAfterFirstOk = impediments();
                exec("alter sequence impediment_numbers rename to impediment_impediment_id_seq");
                edit.ok.click();
            } });
    const Value id = edit.Add(1, 10);
    // Taken before the second OK, this shows the first insert left no row.
    EXPECT_EQ(rowsAfterFirstOk, 0);
    EXPECT_EQ(prompts.shownTexts().size(), 1);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(impediments(), 1);
    // The returned id is that of the one stored row.
    EXPECT_EQ(std::to_string(id.toInt()), scalar("select IMPEDIMENT_ID from IMPEDIMENT"));
}

TEST_F(ImpedimentTest, EditOfAnImpedimentThatIsGoneWarnsWithoutOpening)
{
    const int id = addImpediment("No coffee", 10);
    exec("delete from IMPEDIMENT");
    ImpedimentEdit edit;
    // No steps: the dialog is expected never to open, and runs() confirms it.
    RunSteps steps(edit, {});
    EXPECT_FALSE(edit.Edit(id));
    EXPECT_EQ(steps.runs(), 0);
    EXPECT_EQ(prompts.shownTexts(), QStringList { GoneWarning });
}

// OK with the name left empty.
TEST_F(ImpedimentTest, AnEmptyNameIsRefusedAndTheDialogStays)
{
    ImpedimentEdit edit;
    bool stayedOpen = false;
    RunSteps steps(edit, { [&] {
        edit.ok.click();
        // Read straight after the refused OK, while the modal run should still be going.
        stayedOpen = edit.isRunning();
        edit.cancel.click();
    } });
    EXPECT_TRUE(edit.Add(1, 10).isNull());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(prompts.shownTexts(), QStringList { u"Name field must have a value."_s });
    EXPECT_EQ(impediments(), 0);
}

TEST_F(ImpedimentTest, TheImpedimentEditBlockKeepsTheWindowsPlacement)
{
    // Without registering the block, the size would not be kept between editors.
    RegisterEditorConfig(u"ImpedimentEdit"_s); // as the program does at start-up
    QSize grown;
    {
        ImpedimentEdit edit;
        RunSteps steps(edit, { [&] {
            edit.resize(edit.width() + 120, edit.height() + 60);
            // Processes pending events so the resize has taken effect before the size is read.
            QTest::qWait(0);
            grown = edit.size();
            edit.cancel.click();
        } });
        edit.Add(1, 10);
    }
    ImpedimentEdit next;
    QSize reopened;
    RunSteps steps(next, { [&] {
        reopened = next.size();
        next.cancel.click();
    } });
    next.Add(1, 10);
    EXPECT_EQ(reopened, grown);
}

} // namespace
