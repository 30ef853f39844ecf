/*
 * Drives the product edit dialog from the keyboard against a test database. The tests check how
 * Return, keypad Enter and Ctrl+Enter move focus, accept the dialog, warn on an empty name and
 * break lines in the description. RunSteps runs each test's steps while Add() shows the dialog.
 * Afterwards the test checks the id Add returned, the values the steps recorded, the PRODUCT rows
 * and the prompts shown.
 */
#include "RecordEditorTestSupport.h"

#include <QApplication>
#include <QTest>

using namespace mv;
using namespace editortest;

namespace {

class DataWindowTest : public EditorDatabaseTest {
protected:
    int products() const { return count("select * from PRODUCT"); }
    // Keys sent before the dialog is active could miss their widget. qWaitFor processes events
    // until the window is active and returns false if its default five seconds pass first.
    bool waitUntilActive(QWidget& window)
    {
        return QTest::qWaitFor([&] { return window.isActiveWindow(); });
    }
};

// While EnterAsTab is left on, Return and keypad Enter each move to the next field and the dialog
// keeps running. The focus and the running state are recorded inside the steps because cancel ends
// the dialog.
TEST_F(DataWindowTest, EnterMovesToTheNextControlAndSavesNothing)
{
    TestEdit edit;
    QWidget* focusAfterName = nullptr;
    QWidget* focusAfterCode = nullptr;
    bool stillRunning = false;
    RunSteps steps(edit, { [&] {
        ASSERT_TRUE(waitUntilActive(edit));
        QTest::keyClicks(&edit.m_name, QStringLiteral("Alpha"));
        QTest::keyClick(&edit.m_name, Qt::Key_Return);
        focusAfterName = QApplication::focusWidget();
        QTest::keyClick(&edit.m_code, Qt::Key_Enter); // the keypad's Enter too
        focusAfterCode = QApplication::focusWidget();
        stillRunning = edit.isRunning();
        edit.cancel.click();
    } });
    EXPECT_TRUE(edit.Add().isNull());
    EXPECT_EQ(focusAfterName, &edit.m_code);
    EXPECT_EQ(focusAfterCode, &edit.m_description);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(products(), 0);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(DataWindowTest, EnterPressesOkWhenEnterAsTabIsOff)
{
    // With this off, Return in a single-line field accepts the dialog, as the stored name shows.
    EnterAsTab = false;
    TestEdit edit;
    RunSteps steps(edit, { [&] {
        QTest::keyClicks(&edit.m_name, QStringLiteral("Alpha"));
        QTest::keyClick(&edit.m_name, Qt::Key_Return);
    } });
    EXPECT_FALSE(edit.Add().isNull());
    EXPECT_EQ(scalar("select PRODUCT_NAME from PRODUCT"), "Alpha");
}

// Ctrl+Enter tries to accept, but the empty name is refused with a single warning. Focus goes to
// the name field, nothing is stored, and the dialog stays open until cancel.
TEST_F(DataWindowTest, CtrlEnterWithAnEmptyNameWarnsAndKeepsTheDialogOpen)
{
    TestEdit edit;
    bool stillRunning = false;
    QWidget* focused = nullptr;
    RunSteps steps(edit, { [&] {
        ASSERT_TRUE(waitUntilActive(edit));
        QTest::keyClicks(&edit.m_code, QStringLiteral("AB"));
        QTest::keyClick(&edit.m_code, Qt::Key_Return, Qt::ControlModifier);
        stillRunning = edit.isRunning();
        focused = QApplication::focusWidget();
        edit.cancel.click();
    } });
    EXPECT_TRUE(edit.Add().isNull());
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(focused, &edit.m_name);
    EXPECT_EQ(prompts.shownTexts(), QStringList { QStringLiteral("Name field must have a value.") });
    EXPECT_EQ(prompts.shown().at(0).kind, PromptKind::Warning);
    EXPECT_EQ(products(), 0);
}

TEST_F(DataWindowTest, CtrlEnterWithANameSavesAndCloses)
{
    TestEdit edit;
    RunSteps steps(edit, { [&] {
        QTest::keyClicks(&edit.m_name, QStringLiteral("Alpha"));
        QTest::keyClick(&edit.m_name, Qt::Key_Return, Qt::ControlModifier);
    } });
    const Value id = edit.Add();
    ASSERT_FALSE(id.isNull());
    // The single step ran once before Ctrl+Enter closed the dialog and Add returned the new id.
    EXPECT_EQ(steps.runs(), 1);
    EXPECT_FALSE(edit.isVisible());
    EXPECT_EQ(scalar("select PRODUCT_NAME from PRODUCT where PRODUCT_ID = " + id.toString()), "Alpha");
}

// Ctrl+Enter accepts even when the Cancel button has the focus.
TEST_F(DataWindowTest, CtrlEnterOnAFocusedCancelButtonStillAccepts)
{
    TestEdit edit;
    RunSteps steps(edit, { [&] {
        QTest::keyClicks(&edit.m_name, QStringLiteral("Alpha"));
        edit.cancel.setFocus();
        QTest::keyClick(&edit.cancel, Qt::Key_Return, Qt::ControlModifier);
    } });
    EXPECT_FALSE(edit.Add().isNull());
    EXPECT_EQ(scalar("select PRODUCT_NAME from PRODUCT"), "Alpha");
}

// In the multi-line description, Return breaks the line and keeps the focus there, while
// Ctrl+Enter accepts. The stored text holds the break as \n.
TEST_F(DataWindowTest, EnterInsideMultiLineTextBreaksTheLineAndCtrlEnterThereAccepts)
{
    TestEdit edit;
    bool stillRunning = false;
    QWidget* focused = nullptr;
    RunSteps steps(edit, { [&] {
        ASSERT_TRUE(waitUntilActive(edit));
        QTest::keyClicks(&edit.m_name, QStringLiteral("Alpha"));
        edit.m_description.setFocus();
        QTest::keyClicks(&edit.m_description, QStringLiteral("first"));
        QTest::keyClick(&edit.m_description, Qt::Key_Return);
        QTest::keyClicks(&edit.m_description, QStringLiteral("second"));
        focused = QApplication::focusWidget();
        stillRunning = edit.isRunning();
        QTest::keyClick(&edit.m_description, Qt::Key_Return, Qt::ControlModifier);
    } });
    EXPECT_FALSE(edit.Add().isNull());
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(focused, &edit.m_description);
    EXPECT_EQ(scalar("select PRODUCT_DESCRIPTION from PRODUCT"), "first\nsecond");
}

} // namespace
