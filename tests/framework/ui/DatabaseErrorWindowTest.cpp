/*
 * Tests the database error dialog: the texts and widgets it shows, and the TestSeam that records
 * reports without opening any window. It also checks that a failed commit in the SQL layer reaches
 * the installed reporter, and that a real report blocks until Ok is clicked in the shown window.
 */
#include "framework/ui/DatabaseErrorWindow.h"

#include "framework/sql/Session.h"
#include "framework/sql/TransactionReport.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace mv;

namespace {

// The & becomes a line break in the shown message: "...version 3.&Operation was canceled" is shown
// as "...version 3.\nOperation was canceled".
const QString message
    = QStringLiteral("Error in upgrading database to version %1.&Operation was canceled").arg(3);
const QString errorText = QStringLiteral("ERROR:  relation \"storytag\" does not exist");
const QString statement
    = QStringLiteral("insert into STORYTAG(STORYTAG_TAG_ID, STORYTAG_STORY_ID) values (3, 17)");

// Besides the three texts, the statement box must be a read-only QPlainTextEdit in a fixed-pitch
// font, and the button box must hold exactly one button, Ok.
TEST(DatabaseErrorWindowTest, ShowsMessageErrorTextAndStatement)
{
    DatabaseErrorWindow window(message, errorText, statement);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Database error"));
    EXPECT_EQ(window.shownMessage(),
        QStringLiteral("Error in upgrading database to version 3.\nOperation was canceled"));
    EXPECT_EQ(window.shownErrorText(), errorText);
    EXPECT_EQ(window.shownStatement(), statement);

    auto* statementBox = window.findChild<QPlainTextEdit*>();
    ASSERT_NE(statementBox, nullptr);
    EXPECT_TRUE(statementBox->isReadOnly());
    EXPECT_TRUE(QFontInfo(statementBox->font()).fixedPitch());
    auto* buttons = window.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->buttons().size(), 1);
    EXPECT_NE(buttons->button(QDialogButtonBox::Ok), nullptr);
}

// The & and the backticks, which have meaning in markup, come back unchanged from shownErrorText.
TEST(DatabaseErrorWindowTest, ErrorTextIsShownAsGivenNotAsRichText)
{
    const QString literal = QStringLiteral("ERROR:  a & b, `x`");
    DatabaseErrorWindow window(QStringLiteral("SQL error!"), literal, QString());
    EXPECT_EQ(window.shownErrorText(), literal);
}

// While a TestSeam exists, both showDatabaseError and the static report add to its list in call
// order, and no DatabaseErrorWindow is visible.
TEST(DatabaseErrorWindowTest, SeamRecordsReportsAndOpensNoWindow)
{
    DatabaseErrorWindow::TestSeam seam;
    showDatabaseError(message, errorText, statement);
    DatabaseErrorWindow::report(QStringLiteral("SQL error!"), QString(), QString());

    ASSERT_EQ(seam.reports().size(), 2);
    EXPECT_EQ(seam.reports().at(0).message, message);
    EXPECT_EQ(seam.reports().at(0).errorText, errorText);
    EXPECT_EQ(seam.reports().at(0).statement, statement);
    EXPECT_EQ(seam.reports().at(1).message, QStringLiteral("SQL error!"));
    // Checks every top-level widget, so a window shown by either call would fail here.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<DatabaseErrorWindow*>(widget) && widget->isVisible());
}

// Needs a real test database. After installDatabaseErrorWindow, a failed statement inside a
// transaction makes commitOrReport return false and report the given message, the server's error
// text and the failing statement.
TEST(DatabaseErrorWindowTest, InstalledWindowReportsTheSqlLayersFailedCommit)
{
    REQUIRE_TEST_DATABASE();
    TestDatabase database;
    Session session;
    ASSERT_TRUE(session.open(database.connectString())) << session.lastError();
    installDatabaseErrorWindow();
    DatabaseErrorWindow::TestSeam seam;

    ASSERT_TRUE(session.begin());
    session.run("delete from NO_SUCH_TABLE where ID = 1");
    EXPECT_FALSE(commitOrReport(session, QStringLiteral("Error deleting selected records")));
    // Clears the installed reporter before the ASSERT below, which could otherwise return before
    // the reset.
    setDatabaseErrorReporter({});

    ASSERT_EQ(seam.reports().size(), 1);
    EXPECT_EQ(seam.reports().first().message, QStringLiteral("Error deleting selected records"));
    // The server's text names the table in lower case.
    EXPECT_TRUE(seam.reports().first().errorText.contains(QStringLiteral("no_such_table")));
    EXPECT_EQ(seam.reports().first().statement, QStringLiteral("delete from NO_SUCH_TABLE where ID = 1"));
}

// With no seam active, showDatabaseError shows the window and returns only once it closes. A 10 ms
// timer, run by the event loop inside that call, finds the visible window, records its statement
// and clicks Ok.
TEST(DatabaseErrorWindowTest, RealReportWaitsForOk)
{
    // A leftover seam would record the report instead of showing it, so the poll would find no
    // window to click.
    ASSERT_EQ(DatabaseErrorWindow::TestSeam::active(), nullptr);
    QObject context;
    QString shownStatement;
    auto* poll = new QTimer(&context);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, &context, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<DatabaseErrorWindow*>(widget);
            if (window && window->isVisible()) {
                // Stopped before the click, so the timer does not fire again while the window
                // closes.
                poll->stop();
                shownStatement = window->shownStatement();
                QTest::mouseClick(
                    window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                return;
            }
        }
    });
    poll->start();
    showDatabaseError(message, errorText, statement);
    EXPECT_EQ(shownStatement, statement);
}

} // namespace
