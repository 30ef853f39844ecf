/*
 * Tests MainWindow::OpenDatabase against a real database emptied before each test. A scripted
 * DBConnect run fills the connection fields and presses OK (or Cancel), and then the test reads
 * the outcome. It checks that the program sets up a schema at version 3, picks the only product
 * and shows its progress window. Other tests cover a wrong password, a user without a LOGIN row,
 * several products, cancelling, and an empty user field that falls back to libpq's default user.
 */
#include "app/MainWindow.h"

#include "common/CurrentLogin.h"
#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedModalRuns.h"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ConnectDialogRuns = ScriptedModalRuns<DBConnect>;

// The connection dialog of a main window, filled with the given fields; the user presses OK.
std::unique_ptr<ConnectDialogRuns> answerConnectDialog(
    MainWindow& window, const std::string& database, const std::string& password)
{
    // Fields are set before the run, so the dialog shows with these values when OpenDatabase opens
    // it.
    DBConnect& dialog = window.db_connect;
    dialog.m_host.setData(QString::fromStdString(TestDatabase::host()));
    dialog.m_port.setData(mv::Value(std::stoi(TestDatabase::port())));
    dialog.m_dbname.setData(QString::fromStdString(database));
    dialog.m_user.setData(QString::fromStdString(TestDatabase::user()));
    dialog.m_password.setData(QString::fromStdString(password));
    // The returned object answers the dialog only while it lives, so callers keep it until
    // OpenDatabase returns.
    return std::make_unique<ConnectDialogRuns>([&dialog] { return &dialog; },
        std::vector<std::function<void(DBConnect&)>> { [](DBConnect& shown) { shown.ok.click(); } });
}

// Each test starts with an empty database, which the program sets up when it opens it.
class OpenDatabaseTest : public DatabaseFixture {
protected:
    // Starts from an empty database, with the program's own session left for the test to open.
    OpenDatabaseTest()
        : DatabaseFixture(emptyDatabase, ProgramSession::LeftToTheTest)
    {
    }

    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // Leaves early when the base fixture skipped the test, for example without a test
        // database, or failed fatally.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Every role may use the schema, as in a database just made.
        exec("set client_min_messages to warning; drop schema public cascade; create schema public;"
             "grant usage on schema public to public");
    }

    // One opening, as start-up does it, with every box and progress window caught.
    bool open(MainWindow& window, const std::string& password = TestDatabase::password())
    {
        // Held in a local so the scripted answer stays alive for the whole opening.
        const auto connecting = answerConnectDialog(window, database().name(), password);
        return window.OpenDatabase();
    }
};

} // namespace

TEST_F(OpenDatabaseTest, AnEmptyDatabaseIsSetUpAndItsOneProductSelected)
{
    MainWindow window;
    ASSERT_TRUE(open(window)) << prompts.shownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(prompts.shown().isEmpty());
    // Opening an empty database leaves it at schema version 3.
    EXPECT_EQ(scalar("SELECT VERSION FROM DBVERSION"), "3");
    EXPECT_EQ(window.user_name, TestDatabase::user());
    EXPECT_EQ(CurrentLogin().LOGIN_USERNAME, TestDatabase::user());
    EXPECT_TRUE(IsDeveloper(CurrentLogin()));
    ASSERT_EQ(window.m_product_id.entryCount(), 1);
    // With a single product, it is selected at once; the set-up names it "Default Product".
    EXPECT_EQ(window.m_product_id.getData().toString(), scalar("SELECT PRODUCT_ID FROM PRODUCT"));
    EXPECT_EQ(window.m_product_id.labelAt(0).toString(), "Default Product");
    // The opening shows exactly this progress text and title, and the window is closed again once
    // the opening ends.
    ASSERT_FALSE(progressSeam.windows().isEmpty());
    EXPECT_EQ(progressSeam.windows().front().texts.front(), u"Please wait. Connecting to database ..."_qs);
    EXPECT_EQ(progressSeam.windows().front().title, u"Connecting to database ..."_qs);
    EXPECT_TRUE(progressSeam.windows().front().closed);
}

TEST_F(OpenDatabaseTest, AWrongPasswordShowsTheServersMessage)
{
    MainWindow window;
    EXPECT_FALSE(open(window, "not the password"));
    // Exactly one warning, with the fixed prefix followed by the server's own message.
    ASSERT_EQ(prompts.shown().size(), 1);
    const QString text = prompts.shown().front().text;
    EXPECT_TRUE(text.startsWith(u"Error opening database: "_qs)) << text.toStdString();
    EXPECT_TRUE(mv::qtfToPlainText(text).contains(u"password authentication failed"_qs))
        << text.toStdString();
    EXPECT_EQ(prompts.shown().front().kind, mv::PromptKind::Warning);
    EXPECT_FALSE(window.session.isOpen());
}

TEST_F(OpenDatabaseTest, AUserWithoutLoginRowIsTurnedAway)
{
    {
        MainWindow first;
        ASSERT_TRUE(open(first));
    }
    // The schema and role stay, but without a LOGIN row the user is turned away with the message
    // below.
    exec("DELETE FROM LOGIN");
    prompts.clear();
    MainWindow window;
    EXPECT_FALSE(open(window));
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().front().text,
        u"Additional data of the current user is missing from the database."_qs);
}

TEST_F(OpenDatabaseTest, WithTwoProductsNoneIsSelectedAndNoTabsAppear)
{
    {
        MainWindow first;
        ASSERT_TRUE(open(first));
    }
    // A second product makes the selection ambiguous, so no product is picked; ProductChanged with
    // the null value then adds no tabs.
    exec("INSERT INTO PRODUCT (PRODUCT_NAME) VALUES ('Second')");
    MainWindow window;
    ASSERT_TRUE(open(window));
    EXPECT_EQ(window.m_product_id.entryCount(), 2);
    EXPECT_TRUE(window.m_product_id.getData().isNull());
    window.ProductChanged();
    EXPECT_EQ(window.m_tab.pageCount(), 0);
}

TEST_F(OpenDatabaseTest, CancelInTheDialogEndsQuietly)
{
    MainWindow window;
    ConnectDialogRuns cancelling(
        [&window] { return &window.db_connect; }, { [](DBConnect& dialog) { dialog.cancel.click(); } });
    EXPECT_FALSE(window.OpenDatabase());
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(progressSeam.windows().isEmpty());
}

TEST_F(OpenDatabaseTest, AnEmptyUserFieldLooksUpTheUserLibpqConnectedAs)
{
    {
        MainWindow first;
        ASSERT_TRUE(open(first));
    }
    // An empty user field means libpq's default user, the operating-system user:
    // give that user a role and a LOGIN row of its own.
    const std::string osUser = getpwuid(getuid())->pw_name;
    std::string password;
    // Single quotes are doubled for the SQL literal below; for example, ab'c is written as
    // 'ab''c'.
    for (char c : TestDatabase::password())
        password += c == '\'' ? std::string("''") : std::string(1, c);
    // Ignoring duplicate_object lets the role already exist from an earlier run.
    exec("DO $$ BEGIN CREATE ROLE \"" + osUser
        + "\" LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$");
    exec("ALTER ROLE \"" + osUser + "\" LOGIN PASSWORD '" + password + "'");
    exec("GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA public TO \"" + osUser + "\"");
    exec("INSERT INTO LOGIN (LOGIN_USERNAME, LOGIN_REALNAME) VALUES ('" + osUser + "', 'Operator')");

    MainWindow window;
    const auto connecting = answerConnectDialog(window, database().name(), TestDatabase::password());
    // The user field is cleared after the others are filled, so libpq connects as the
    // operating-system user.
    window.db_connect.m_user.setData(mv::Value());
    ASSERT_TRUE(window.OpenDatabase()) << prompts.shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(window.user_name, osUser);
    EXPECT_EQ(CurrentLogin().LOGIN_REALNAME, "Operator");
}
