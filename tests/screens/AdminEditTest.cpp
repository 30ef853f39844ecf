/*
 * Runs the admin edit dialogs for tags and logins through their Add and Edit entry points with
 * scripted modal steps, then reads the stored columns back with SQL. The tests cover how tag
 * colours are written as "r,g,b" text and read back, and how login role flags are stored. They
 * also cover which server role names the Add dialog offers as user names, checks that keep the
 * dialog open, and the guards on the connected user's own login. The fixture's prompts records
 * every message box and supplies queued answers.
 */
#include "AdminTestFixture.h"

#include "admin/LoginBrowse.h"
#include "admin/LoginEdit.h"
#include "admin/TagEdit.h"

using namespace mv;
using namespace Qt::StringLiterals;
using namespace admintest;

namespace {

// Failure messages carry more text after this prefix, so they are compared with startsWith.
const QString SaveFailed = u"Unable to save data.&&"_s;

TEST_F(AdminTest, ATagsColoursAreKeptAsTextAndUnchangedOkStillWritesTheRow)
{
    // One script per editor at a time: a script also answers every later run.
    Value id;
    {
        // The braces destroy the dialog and its script before the next TagEdit script is
        // installed.
        TagEdit add;
        InModal<TagEdit> adding({ [&](TagEdit& edit) {
            EXPECT_EQ(edit.windowTitle(), u"Add Tag"_s);
            EXPECT_FALSE(edit.m_paper.color().isValid());
            retype(edit.m_name, u"Urgent"_s);
            edit.ok.click();
        } });
        // Add takes the product id and returns the new key, or null if nothing was saved.
        id = add.Add(Value(2));
    }
    ASSERT_FALSE(id.isNull());
    const int tag = id.toInt();
    EXPECT_EQ(column("TAG", tag, "TAG_PRODUCT_ID"), "2");
    EXPECT_EQ(column("TAG", tag, "TAG_PAPER_COLOR_STR"), "NULL") << "no colour is the empty text";
    EXPECT_EQ(column("TAG", tag, "TAG_INK_COLOR_STR"), "NULL");

    {
        TagEdit paint;
        InModal<TagEdit> painting({ [&](TagEdit& edit) {
            EXPECT_EQ(edit.windowTitle(), u"Edit Tag: Urgent"_s);
            // Colours are stored as "r,g,b" text, so QColor(1, 2, 3) becomes "1,2,3".
            edit.m_paper.setColor(QColor(255, 0, 0));
            edit.m_ink.setColor(QColor(1, 2, 3));
            edit.ok.click();
        } });
        EXPECT_TRUE(paint.Edit(id));
    }
    EXPECT_EQ(column("TAG", tag, "TAG_PAPER_COLOR_STR"), "255,0,0");
    EXPECT_EQ(column("TAG", tag, "TAG_INK_COLOR_STR"), "1,2,3");

    // From here updates on TAG are counted, including the test's own update on the next line.
    countUpdatesOf("TAG");
    // A colour text with two parts cannot be read as a colour, so the dialog shows ink as invalid.
    exec("update TAG set TAG_INK_COLOR_STR = '1,2' where TAG_ID = " + std::to_string(tag));
    TagEdit reopen;
    QColor shownPaper;
    QColor shownInk;
    InModal<TagEdit> reopening({ [&](TagEdit& edit) {
        shownPaper = edit.m_paper.color();
        shownInk = edit.m_ink.color();
        edit.ok.click();
    } });
    EXPECT_TRUE(reopen.Edit(id));
    EXPECT_EQ(shownPaper, QColor(255, 0, 0));
    EXPECT_FALSE(shownInk.isValid()) << "a colour text of two parts is no colour";
    // Ok without changes still writes the row back, which rewrites the unreadable ink and leaves
    // the product as it was.
    EXPECT_EQ(updatesCounted(), 2) << "the test's own update and the dialog's, though nothing was changed";
    EXPECT_EQ(column("TAG", tag, "TAG_INK_COLOR_STR"), "NULL");
    EXPECT_EQ(column("TAG", tag, "TAG_PRODUCT_ID"), "2");
}

TEST_F(AdminTest, ANewLoginStoresItsRolesAsOneOrZero)
{
    Value id;
    {
        LoginEdit add;
        InModal<LoginEdit> adding({ [&](LoginEdit& edit) {
            EXPECT_EQ(edit.windowTitle(), u"Add Login"_s);
            retype(edit.m_username, u"carol"_s);
            retype(edit.m_realname, u"Carol Master"_s);
            // Only the scrum master role is ticked, so the flags in the order product owner, scrum
            // master, developer, admin read "0100".
            edit.m_scrummaster.click();
            edit.ok.click();
        } });
        id = add.Add();
    }
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(scalar("select LOGIN_USERNAME || '/' || LOGIN_REALNAME || '/' || LOGIN_PRODUCTOWNER || "
                     "LOGIN_SCRUMMASTER "
                     "|| LOGIN_DEVELOPER || LOGIN_ADMIN from LOGIN where LOGIN_ID = "
                  + std::to_string(id.toInt())),
        "carol/Carol Master/0100");

    // A role column holding text other than "0" must still show as ticked.
    exec("update LOGIN set LOGIN_ADMIN = 'x' where LOGIN_ID = " + std::to_string(id.toInt()));
    LoginEdit edit;
    bool adminShown = false;
    int suggestions = -1;
    InModal<LoginEdit> editing({ [&](LoginEdit& shown) {
        adminShown = shown.m_admin.isChecked();
        suggestions = shown.m_username.choiceCount();
        shown.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_TRUE(adminShown) << "any text but empty and \"0\" shows checked";
    EXPECT_EQ(suggestions, 0) << "suggestions are offered when adding only";
}

TEST_F(AdminTest, TheServersLoginRolesAreSuggestedToARoleThatIsNoSuperuser)
{
    // The test runs only under a role that is not a superuser, and it expects the server's login
    // names to include that role.
    ASSERT_EQ(scalar("select rolsuper::text from pg_roles where rolname = current_user"), "false");
    const QString me = QString::fromStdString(scalar("select current_user"));
    EXPECT_TRUE(LoginEdit::ServerLoginNames().contains(me));

    LoginEdit add;
    QStringList offered;
    InModal<LoginEdit> adding({ [&](LoginEdit& edit) {
        for (int i = 0; i < edit.m_username.choiceCount(); ++i)
            offered << edit.m_username.choiceAt(i).toQString();
        // The connected role is chosen from the offered names and must be stored as the user name.
        edit.m_username.choose(static_cast<int>(offered.indexOf(me)));
        edit.ok.click();
    } });
    const Value id = add.Add();
    EXPECT_TRUE(offered.contains(me));
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(column("LOGIN", id.toInt(), "LOGIN_USERNAME"), me.toStdString());
}

TEST_F(AdminTest, AnEmptyOrTakenUserNameKeepsTheDialogOpen)
{
    LoginEdit add;
    bool openAfterEmpty = false;
    bool openAfterTaken = false;
    InModal<LoginEdit> adding({
        [&](LoginEdit& edit) {
            // Ok with an empty user name shows a message and keeps the dialog running, with focus
            // on the user name field.
            edit.ok.click();
            openAfterEmpty = edit.isRunning() && edit.focusWidget() == &edit.m_username;
            retype(edit.m_username, u"bob"_s);
            // bob already exists, so the insert fails with the save failure message and the dialog
            // runs again through the second step.
            edit.ok.click();
        },
        [&](LoginEdit& edit) {
            // The failed insert runs the dialog again with the input kept.
            openAfterTaken = edit.m_username.text() == u"bob"_s;
            edit.cancel.click();
        },
    });
    // The second step cancels, so Add returns null and bob stays a single row.
    EXPECT_TRUE(add.Add().isNull());
    EXPECT_TRUE(openAfterEmpty);
    EXPECT_TRUE(openAfterTaken);
    ASSERT_EQ(prompts.shownTexts().size(), 2);
    EXPECT_EQ(prompts.shownTexts()[0], u"Username field must have a value."_s);
    EXPECT_TRUE(prompts.shownTexts()[1].startsWith(SaveFailed));
    EXPECT_EQ(count("select * from LOGIN where LOGIN_USERNAME = 'bob'"), 1);
}

TEST_F(AdminTest, TheConnectedUsersOwnLoginCanNeitherBeDeletedNorRenamed)
{
    const int ann = loginId("ann");
    const int bob = loginId("bob");
    LoginBrowse list;
    InModal<LoginBrowse> browsing({ [&](LoginBrowse& shown) {
        // ann is the connected user's login here, as the refusal text shows.
        shown.m_array.setCursorRow(shown.m_array.findRow(Value(ann)));
        shown.Delete();
        EXPECT_EQ(shown.m_array.rowCount(), 2);
        shown.cancel.click();
    } });
    list.Run();
    EXPECT_EQ(count("select * from LOGIN where LOGIN_USERNAME = 'ann'"), 1);
    // The refusal comes before the delete question, so only one prompt appears and both rows stay.
    ASSERT_EQ(prompts.shownTexts().size(), 1) << "refused before the question";
    EXPECT_TRUE(prompts.shownTexts()[0].startsWith(u"This is your own login: it cannot be deleted."_s));

    // The recorded prompts are cleared so the rename part counts only its own messages.
    prompts.clear();
    bool stayedOpen = false;
    {
        LoginEdit own;
        InModal<LoginEdit> renamingOwn({ [&](LoginEdit& edit) {
            // Renaming one's own login is refused and the dialog stays open. Restoring the name
            // and changing only the real name is then saved.
            retype(edit.m_username, u"anna"_s);
            edit.ok.click();
            stayedOpen = edit.isRunning();
            retype(edit.m_realname, u"Ann Developer"_s);
            retype(edit.m_username, u"ann"_s);
            edit.ok.click();
        } });
        EXPECT_TRUE(own.Edit(Value(ann))) << "the real name may change";
    }
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(column("LOGIN", ann, "LOGIN_USERNAME"), "ann");
    EXPECT_EQ(column("LOGIN", ann, "LOGIN_REALNAME"), "Ann Developer");
    ASSERT_EQ(prompts.shownTexts().size(), 1);
    EXPECT_TRUE(
        prompts.shownTexts()[0].startsWith(u"This is your own login: its user name cannot be changed."_s));

    LoginEdit other;
    // Renaming a login that is not the connected user's is allowed.
    InModal<LoginEdit> renamingOther({ [&](LoginEdit& edit) {
        retype(edit.m_username, u"robert"_s);
        edit.ok.click();
    } });
    EXPECT_TRUE(other.Edit(Value(bob)));
    EXPECT_EQ(column("LOGIN", bob, "LOGIN_USERNAME"), "robert");
}

} // namespace
