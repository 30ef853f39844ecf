#include "app/MainWindow.h"

#include "common/CurrentLogin.h"
#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/ui/DatabaseErrorWindow.h"
#include "framework/ui/ProgressWindow.h"
#include "framework/ui/PromptSeam.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <QTimer>
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Answers the connection dialog of a main window with the given fields.
void answerConnectDialog(MainWindow& window, const std::string& database, const std::string& password)
{
    DBConnect& dialog = window.db_connect;
    dialog.m_host.setData(QString::fromStdString(TestDatabase::host()));
    dialog.m_port.setData(mv::Value(std::stoi(TestDatabase::port())));
    dialog.m_dbname.setData(QString::fromStdString(database));
    dialog.m_user.setData(QString::fromStdString(TestDatabase::user()));
    dialog.m_password.setData(QString::fromStdString(password));
    QTimer::singleShot(0, &dialog, [&dialog] {
        (void)QTest::qWaitFor([&dialog] { return dialog.isRunning(); }, 2000);
        dialog.ok.click();
    });
}

class OpenDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        db = std::make_unique<TestDatabase>();
    }

    // One opening, as start-up does it, with every box and progress window caught.
    bool open(MainWindow& window, const std::string& password = TestDatabase::password())
    {
        answerConnectDialog(window, db->name(), password);
        return window.OpenDatabase();
    }

    std::unique_ptr<TestDatabase> db;
    mv::PromptSeam prompts;
    mv::ProgressWindow::TestSeam progress;
    mv::DatabaseErrorWindow::TestSeam databaseErrors;
};

} // namespace

TEST_F(OpenDatabaseTest, AnEmptyDatabaseIsSetUpAndItsOneProductSelected)
{
    MainWindow window;
    ASSERT_TRUE(open(window)) << prompts.shownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(db->scalar("SELECT VERSION FROM DBVERSION"), "3");
    EXPECT_EQ(window.user_name, TestDatabase::user());
    EXPECT_EQ(CurrentLogin().LOGIN_USERNAME, TestDatabase::user());
    EXPECT_TRUE(IsDeveloper(CurrentLogin()));
    ASSERT_EQ(window.m_product_id.entryCount(), 1);
    EXPECT_EQ(window.m_product_id.getData().toString(), db->scalar("SELECT PRODUCT_ID FROM PRODUCT"));
    EXPECT_EQ(window.m_product_id.labelAt(0).toString(), "Default Product");
    ASSERT_FALSE(progress.windows().isEmpty());
    EXPECT_EQ(progress.windows().front().texts.front(), u"Please wait. Connecting to database ..."_qs);
    EXPECT_EQ(progress.windows().front().title, u"Connecting to database ..."_qs);
    EXPECT_TRUE(progress.windows().front().closed);
}

TEST_F(OpenDatabaseTest, AWrongPasswordShowsTheServersMessage)
{
    MainWindow window;
    EXPECT_FALSE(open(window, "not the password"));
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
    db->exec("DELETE FROM LOGIN");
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
    db->exec("INSERT INTO PRODUCT (PRODUCT_NAME) VALUES ('Second')");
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
    QTimer::singleShot(0, &window.db_connect, [&window] {
        (void)QTest::qWaitFor([&window] { return window.db_connect.isRunning(); }, 2000);
        window.db_connect.cancel.click();
    });
    EXPECT_FALSE(window.OpenDatabase());
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(progress.windows().isEmpty());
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
    for (char c : TestDatabase::password())
        password += c == '\'' ? std::string("''") : std::string(1, c);
    db->exec("DO $$ BEGIN CREATE ROLE \"" + osUser
        + "\" LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$");
    db->exec("ALTER ROLE \"" + osUser + "\" LOGIN PASSWORD '" + password + "'");
    db->exec("GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA public TO \"" + osUser + "\"");
    db->exec("INSERT INTO LOGIN (LOGIN_USERNAME, LOGIN_REALNAME) VALUES ('" + osUser + "', 'Operator')");

    MainWindow window;
    answerConnectDialog(window, db->name(), TestDatabase::password());
    window.db_connect.m_user.setData(mv::Value());
    ASSERT_TRUE(window.OpenDatabase()) << prompts.shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(window.user_name, osUser);
    EXPECT_EQ(CurrentLogin().LOGIN_REALNAME, "Operator");
}
