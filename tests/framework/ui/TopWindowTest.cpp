#include "framework/ui/TopWindow.h"
#include "framework/ui/Acceptor.h"
#include "framework/ui/AnchorLayout.h"
#include "framework/ui/Button.h"
#include "framework/ui/DocEdit.h"
#include "framework/ui/DropList.h"
#include "framework/ui/EditDate.h"
#include "framework/ui/EditIntSpin.h"
#include "framework/ui/EditString.h"
#include "framework/ui/LayoutTable.h"
#include "framework/ui/TabControl.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace mv;

namespace {

// Ends a run the test forgot to end, so a failing test fails instead of hanging.
constexpr int NotEnded = -1;

// Runs the window modally; the driver acts inside the run, like a user would.
int runDriven(TopWindow& window, const std::function<void()>& driver)
{
    QObject scope;
    QTimer::singleShot(0, &scope, driver);
    QTimer::singleShot(0, &scope, [&window] { window.breakLoop(NotEnded); });
    return window.run();
}

const LayoutTable& dialogLayout()
{
    static const LayoutTable layout { "TestDialogLayout", { 300, 120 },
        {
            { "m_name", ControlKind::EditString, "", { stretched(8, 8), fromTop(8, 19) } },
            { "m_port", ControlKind::EditIntSpin, "", { fromLeft(8, 84), fromTop(32, 19) } },
            { "m_other", ControlKind::EditString, "", { stretched(8, 8), fromTop(56, 19) } },
            { "ok", ControlKind::Button, "&Ok", { fromRight(80, 72), fromBottom(4, 24) } },
            { "cancel", ControlKind::Button, "Cancel", { fromRight(4, 72), fromBottom(4, 24) } },
        } };
    return layout;
}

struct Dialog : TopWindow {
    EditString m_name;
    EditIntSpin m_port;
    EditString m_other;
    Button ok;
    Button cancel;
    int rejects = 0;

    explicit Dialog(bool withCancel = true, const LayoutTable& layout = dialogLayout())
    {
        placeLayout(*this, layout, { &m_name, &m_port, &m_other, &ok, &cancel });
        m_port.setRange(0, 65535);
        m_port.setData(Value(5432));
        if (withCancel) {
            setOkCancel(&ok, &cancel);
        } else {
            makeAcceptButton(&ok);
            setDefaultButton(&ok);
            cancel.hide();
        }
    }
    void reject() override { ++rejects; }
};

TEST(TopWindow, OkButtonEndsWithOkAfterTheCheck)
{
    Dialog dialog;
    EXPECT_EQ(runDriven(dialog, [&] { QTest::mouseClick(&dialog.ok, Qt::LeftButton); }), TopWindow::IdOk);
    EXPECT_TRUE(dialog.isVisible()) << "the caller closes the window";
    dialog.closeWindow();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TopWindow, CancelAndEscReject)
{
    Dialog dialog;
    EXPECT_EQ(
        runDriven(dialog, [&] { QTest::mouseClick(&dialog.cancel, Qt::LeftButton); }), TopWindow::IdCancel);
    EXPECT_EQ(dialog.rejects, 1);
    EXPECT_EQ(
        runDriven(dialog, [&] { QTest::keyClick(&dialog.m_name, Qt::Key_Escape); }), TopWindow::IdCancel);
    EXPECT_EQ(dialog.rejects, 2);
}

TEST(TopWindow, EscWithoutCancelButtonDoesNothing)
{
    Dialog dialog(false);
    EXPECT_EQ(runDriven(dialog, [&] { QTest::keyClick(&dialog.m_name, Qt::Key_Escape); }), NotEnded);
}

TEST(TopWindow, FocusGivenBeforeTheRunIsWhereTheRunStarts)
{
    Dialog dialog;
    dialog.m_other.setFocus();
    QWidget* focused = nullptr;
    runDriven(dialog, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }));
        focused = QApplication::focusWidget();
        dialog.breakLoop(TopWindow::IdOk);
    });
    EXPECT_EQ(focused, &dialog.m_other);
}

// A dialog of its own (no parent) that closes gives the keyboard back to the window it
// was opened from, on the control that had it, so the user carries on typing there.
TEST(TopWindow, ClosingGivesTheKeyboardBackToTheWindowItWasOpenedFrom)
{
    Dialog opener;
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    opener.m_other.setFocus();

    Dialog dialog;
    runDriven(dialog, [&dialog] { dialog.breakLoop(TopWindow::IdOk); });
    dialog.closeWindow();

    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &opener; }));
    EXPECT_EQ(QApplication::focusWidget(), &opener.m_other);
}

TEST(TopWindow, RunsAgainWithTheInputKept)
{
    Dialog dialog;
    runDriven(dialog, [&] {
        QTest::keyClicks(&dialog.m_name, QStringLiteral("db"));
        QTest::mouseClick(&dialog.ok, Qt::LeftButton);
    });
    EXPECT_EQ(runDriven(dialog, [&] { QTest::mouseClick(&dialog.ok, Qt::LeftButton); }), TopWindow::IdOk);
    EXPECT_EQ(dialog.m_name.text(), QStringLiteral("db"));
}

TEST(TopWindow, CloseButtonWithCancelButtonRejects)
{
    Dialog dialog;
    dialog.m_port.setData(Value("x")); // would refuse, but a rejection checks nothing
    EXPECT_EQ(runDriven(dialog, [&] { dialog.close(); }), TopWindow::IdCancel);
    EXPECT_EQ(dialog.rejects, 1);
}

TEST(TopWindow, CloseButtonWithoutCancelButtonAcceptsWithOk)
{
    Dialog dialog(false);
    EXPECT_EQ(runDriven(dialog, [&] { dialog.close(); }), TopWindow::IdOk);
    EXPECT_EQ(dialog.rejects, 0);
}

TEST(TopWindow, CloseButtonWithoutCancelButtonStaysOpenWhenTheCheckRefuses)
{
    Dialog dialog(false);
    dialog.m_port.setData(Value(NullInt));
    const int code = runDriven(dialog, [&] {
        dialog.m_port.setText(QStringLiteral("70000"));
        dialog.close();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.isRunning());
    });
    EXPECT_EQ(code, NotEnded);
}

TEST(TopWindow, RefusalKeepsTheWindowOpenAndFocusesTheRefusingControl)
{
    Dialog dialog;
    const int code = runDriven(dialog, [&] {
        dialog.m_other.setFocus();
        dialog.m_port.setText(QStringLiteral("-"));
        QTest::mouseClick(&dialog.ok, Qt::LeftButton);
        EXPECT_TRUE(dialog.isRunning());
        QWidget* focused = dialog.focusWidget();
        EXPECT_TRUE(focused == &dialog.m_port || dialog.m_port.isAncestorOf(focused));

        dialog.m_port.setText(QStringLiteral("5433"));
        QTest::mouseClick(&dialog.ok, Qt::LeftButton);
    });
    EXPECT_EQ(code, TopWindow::IdOk);
    EXPECT_EQ(dialog.m_port.getData(), Value(5433));
}

TEST(TopWindow, RefusalReporterHearsWhy)
{
    Dialog dialog;
    QString heard;
    QWidget* culprit = nullptr;
    setRefusalReporter([&](QWidget& control, const QString& reason) {
        culprit = &control;
        heard = reason;
    });
    dialog.m_port.setData(Value("70000"));
    EXPECT_FALSE(dialog.accept());
    setRefusalReporter({});
    EXPECT_EQ(culprit, &dialog.m_port);
    EXPECT_EQ(heard, QStringLiteral("Number must be between 0 and 65535."));

    setRefusalReporter([&](QWidget&, const QString& reason) { heard = reason; });
    dialog.m_port.setText(QStringLiteral("54x"));
    EXPECT_FALSE(dialog.accept());
    setRefusalReporter({});
    EXPECT_EQ(heard, QStringLiteral("Invalid number."));
}

// A check may add children to the window it is asked from: the question it asks
// is a message box owned by that window. The walk must ask every control once and
// never trip over the changed child list (it read freed memory and crashed on Exit).
TEST(TopWindow, ACheckThatAddsChildrenToTheWindowLeavesTheWalkWhole)
{
    struct CountingCheck : QWidget, Acceptor {
        using QWidget::QWidget;
        int asked = 0;
        std::function<void()> onCheck;
        bool acceptCheck() override
        {
            ++asked;
            if (onCheck)
                onCheck();
            return true;
        }
    };
    QWidget window;
    auto* first = new CountingCheck(&window);
    auto* second = new CountingCheck(&window);
    auto* third = new CountingCheck(&window);
    first->onCheck = [&window] {
        for (int i = 0; i < 512; ++i)
            new QWidget(&window);
    };
    second->onCheck = [third] { delete third; };

    EXPECT_TRUE(acceptWidgetTree(window));
    EXPECT_EQ(first->asked, 1);
    EXPECT_EQ(second->asked, 1);
}

TEST(TopWindow, OpensCentredOverItsOwnerUnlessItHasAPlace)
{
    QWidget owner;
    owner.setGeometry(300, 200, 600, 400);
    owner.show();
    Dialog dialog;
    dialog.setParent(&owner, dialog.windowFlags() | Qt::Window);
    QPoint firstPlace;
    runDriven(dialog, [&] { firstPlace = dialog.frameGeometry().center(); });
    EXPECT_LE((firstPlace - owner.frameGeometry().center()).manhattanLength(), 4); // rounding of odd sizes

    dialog.move(10, 20); // the user's or the settings' place is kept
    runDriven(dialog, [&] { firstPlace = dialog.pos(); });
    EXPECT_EQ(firstPlace, QPoint(10, 20));
}

TEST(TopWindow, EnterInALineEditPressesTheDefaultButtonOnlyThroughTheWindow)
{
    Dialog dialog;
    EXPECT_EQ(runDriven(dialog, [&] { QTest::keyClick(&dialog.m_name, Qt::Key_Return); }), TopWindow::IdOk);
}

TEST(TopWindow, EnterOnAFocusedButtonPressesThatButton)
{
    Dialog dialog;
    EXPECT_EQ(
        runDriven(dialog, [&] { QTest::keyClick(&dialog.cancel, Qt::Key_Return); }), TopWindow::IdCancel);
}

// What an edit dialog makes of the key hook: Enter moves on, Ctrl+Enter accepts.
struct EnterAsTabDialog : Dialog {
    bool handleKey(QKeyEvent& key) override
    {
        if (isPlainEnter(key))
            return moveFocus(true);
        if (isCtrlEnter(key)) {
            acceptBreak(IdOk);
            return true;
        }
        return false;
    }
};

TEST(TopWindow, KeyHookCanTurnEnterIntoTab)
{
    EnterAsTabDialog dialog;
    const int code = runDriven(dialog, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }));
        dialog.m_name.setFocus();
        QTest::keyClick(&dialog.m_name, Qt::Key_Return);
        EXPECT_TRUE(dialog.isRunning()) << "Enter must not press OK";
        QWidget* focused = dialog.focusWidget();
        EXPECT_TRUE(focused == &dialog.m_port || dialog.m_port.isAncestorOf(focused));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_EQ(code, TopWindow::IdOk);
}

TEST(TopWindow, ArrowKeysAControlLeavesMoveTheFocus)
{
    Dialog dialog;
    runDriven(dialog, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }));
        const auto focusAfter = [&](QWidget& at, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            at.setFocus();
            QTest::keyClick(&at, key, modifiers);
            return dialog.focusWidget();
        };
        // A one-line field keeps left and right for its text cursor.
        EXPECT_EQ(focusAfter(dialog.m_name, Qt::Key_Down), &dialog.m_port);
        EXPECT_EQ(focusAfter(dialog.m_name, Qt::Key_Right), &dialog.m_name);
        EXPECT_EQ(focusAfter(dialog.m_other, Qt::Key_Up), &dialog.m_port);
        EXPECT_EQ(focusAfter(dialog.m_other, Qt::Key_Down), &dialog.ok);
        EXPECT_EQ(focusAfter(dialog.ok, Qt::Key_Right), &dialog.cancel);
        EXPECT_EQ(focusAfter(dialog.cancel, Qt::Key_Left), &dialog.ok);
        // The spin field steps its number on up and down, at the end of its range too.
        dialog.m_port.setRange(0, 10);
        dialog.m_port.setData(Value(10));
        EXPECT_EQ(focusAfter(dialog.m_port, Qt::Key_Up), &dialog.m_port);
        // With a modifier an arrow is no focus key.
        EXPECT_EQ(focusAfter(dialog.m_other, Qt::Key_Down, Qt::ShiftModifier), &dialog.m_other);
        EXPECT_TRUE(dialog.isRunning());
    });
}

// The arrow keys a control uses itself stay in it, also where they can move nothing
// (the first entry, the end of the text, the last tab): only what it leaves moves the focus.
struct ArrowControlCase {
    const char* name;
    std::function<QWidget*(QWidget& window)> make; // the control, focused from here on
    std::vector<Qt::Key> kept;
};

void PrintTo(const ArrowControlCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArrowKeysInAControl : public ::testing::TestWithParam<ArrowControlCase> { };

TEST_P(ArrowKeysInAControl, StayWhereTheControlUsesThem)
{
    for (const Qt::Key key : GetParam().kept) {
        TopWindow window;
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new EditString(&window));
        QWidget* control = GetParam().make(window);
        column->addWidget(control);
        column->addWidget(new EditString(&window));
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }));
        control->setFocus();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused, key);
        EXPECT_EQ(QApplication::focusWidget(), focused) << "key " << std::hex << key;
    }
}

const std::vector<Qt::Key> AllArrows { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right };

INSTANTIATE_TEST_SUITE_P(Controls, ArrowKeysInAControl,
    ::testing::Values(ArrowControlCase { "MultiLineText",
                          [](QWidget& window) {
                              auto* text = new DocEdit(&window);
                              text->setPlainText(QStringLiteral("one\ntwo"));
                              return text;
                          },
                          AllArrows },
        ArrowControlCase { "DropListAtItsFirstEntry",
            [](QWidget& window) {
                auto* list = new DropList(&window);
                list->add(Value(1), Value(QStringLiteral("one")));
                list->add(Value(2), Value(QStringLiteral("two")));
                list->setData(Value(1));
                return list;
            },
            { Qt::Key_Up, Qt::Key_Down } },
        ArrowControlCase { "DateField", [](QWidget& window) { return new EditDate(&window); },
            { Qt::Key_Left, Qt::Key_Right } },
        ArrowControlCase { "SpinField", [](QWidget& window) { return new EditIntSpin(&window); }, AllArrows },
        ArrowControlCase { "TabBarOnItsLastTab",
            [](QWidget& window) -> QWidget* {
                auto* tabs = new TabControl(&window);
                tabs->addTab(new QWidget, QStringLiteral("one"));
                tabs->addTab(new QWidget, QStringLiteral("two"));
                tabs->setCurrentIndex(1);
                tabs->tabBar()->setFocusPolicy(Qt::StrongFocus);
                return tabs->tabBar();
            },
            { Qt::Key_Left, Qt::Key_Right } }),
    [](const ::testing::TestParamInfo<ArrowControlCase>& info) { return std::string(info.param.name); });

TEST(TopWindow, FlagsFollowSizeableAndBoxes)
{
    TopWindow window;
    window.setSizeable(true);
    window.setMinimizeBox();
    window.setMaximizeBox();
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    window.setSizeable(false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST(TopWindow, NotSizeableKeepsTheDeclaredSize)
{
    Dialog dialog;
    dialog.setSizeable(false);
    runDriven(dialog, [&] { dialog.resize(600, 600); });
    dialog.layout()->activate();
    EXPECT_EQ(dialog.size(), QSize(300, 120));
}

// The dialog's controls in a form drawn larger than any screen the tests run on.
const LayoutTable& largeLayout()
{
    static const LayoutTable layout = [] {
        LayoutTable large = dialogLayout();
        large.name = "TestLargeLayout";
        large.size = { 2400, 1800 };
        return large;
    }();
    return layout;
}

struct ScreenFitCase {
    const char* name;
    std::function<void(Dialog&)> prepare;
};

void PrintTo(const ScreenFitCase& c, std::ostream* out)
{
    *out << c.name;
}

const ScreenFitCase screenFitCases[] = {
    { "FirstSizeFromTheLayout", [](Dialog& dialog) { dialog.setSizeable(true); } },
    { "FixedSizeFromTheLayout", [](Dialog& dialog) { dialog.setSizeable(false); } },
    { "RestoredLargerThanTheScreenAndPartlyOff",
        [](Dialog& dialog) {
            dialog.setSizeable(true);
            dialog.setGeometry(-300, 200, 3000, 2500);
        } },
    { "LargerMinimumSize",
        [](Dialog& dialog) {
            dialog.setSizeable(true);
            dialog.setMinimumSize(2400, 1800);
        } },
};

class TopWindowScreenFit : public ::testing::TestWithParam<ScreenFitCase> { };

TEST_P(TopWindowScreenFit, OpensWholeOnTheScreenAndScrollsToWhatLiesOutOfView)
{
    Dialog dialog(true, largeLayout());
    GetParam().prepare(dialog);
    QRect frame;
    QRect okSeen;
    runDriven(dialog, [&] {
        frame = dialog.frameGeometry();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.ok.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ok.hasFocus(); }));
        okSeen = dialog.ok.geometry();
    });
    const QRect available = dialog.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(frame))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_TRUE(qobject_cast<AnchorLayout*>(dialog.layout())->isScrolling());
    EXPECT_EQ(okSeen.size(), QSize(72, 24)) << "the controls keep their size";
    EXPECT_TRUE(dialog.rect().contains(okSeen)) << "OK can be reached";
}

INSTANTIATE_TEST_SUITE_P(Cases, TopWindowScreenFit, ::testing::ValuesIn(screenFitCases),
    [](const ::testing::TestParamInfo<ScreenFitCase>& info) { return std::string(info.param.name); });

TEST(TopWindow, StatusBarShowsTheHelpLineOfTheHighlightedMenuItem)
{
    TopWindow window;
    auto* layout = new AnchorLayout(&window);
    layout->setDeclaredSize({ 300, 200 });
    auto* menuBar = new QMenuBar;
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    QAction* exit = file->addAction(QStringLiteral("Exit"));
    exit->setStatusTip(QStringLiteral("Finish editing and close this window"));
    window.attachMenuBar(menuBar);
    window.attachStatusBar(new QStatusBar);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    menuBar->setActiveAction(file->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    file->setActiveAction(exit);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Finish editing and close this window"));
    file->close();
}

// The menu bar's items have no access keys, so F10 is the keyboard's way into it: it
// opens the first menu, from which the arrow keys reach the others.
TEST(TopWindow, F10OpensTheFirstMenuOfTheMenuBar)
{
    TopWindow window;
    auto* layout = new AnchorLayout(&window);
    layout->setDeclaredSize({ 300, 200 });
    auto* field = new EditString(&window);
    auto* menuBar = new QMenuBar;
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    QAction* exit = file->addAction(QStringLiteral("Exit"));
    QMenu* help = menuBar->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("About"));
    window.attachMenuBar(menuBar);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    QTest::keyClick(field, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    EXPECT_EQ(menuBar->activeAction(), file->menuAction());
    EXPECT_EQ(file->activeAction(), exit) << "Enter runs the first item";
    QTest::keyClick(file, Qt::Key_Right);
    EXPECT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }));

    // Esc closes the menu and leaves its title highlighted in the bar, as menus do
    // everywhere; a second Esc gives the keyboard back to the control that had it.
    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !help->isVisible(); }));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    if (QApplication::focusWidget() == menuBar)
        QTest::keyClick(menuBar, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }))
        << "Esc gives the keyboard back to the control that had it";
}

// On a desktop of two screens side by side (the ui tests run once more on one; on a
// single screen these cases skip): a dialog with a place of its own stays on the
// screen that place is on, and one whose place is on no screen comes onto its owner's.
struct PlaceCase {
    const char* name;
    QPoint place;
    QPoint expected;
};

void PrintTo(const PlaceCase& placeCase, std::ostream* out)
{
    *out << placeCase.name;
}

class TopWindowOnTwoScreens : public ::testing::TestWithParam<PlaceCase> { };

TEST_P(TopWindowOnTwoScreens, APlaceIsKeptOnItsOwnScreen)
{
    if (QGuiApplication::screens().size() < 2)
        GTEST_SKIP() << "needs a desktop of two screens";
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    Dialog dialog;
    dialog.setParent(&owner, dialog.windowFlags() | Qt::Window);
    dialog.move(GetParam().place);
    QPoint place;
    runDriven(dialog, [&] { place = dialog.pos(); });
    if (GetParam().expected.x() >= 0)
        EXPECT_EQ(place, GetParam().expected);
    else
        EXPECT_EQ(QGuiApplication::screenAt(dialog.geometry().center()), owner.screen());
}

INSTANTIATE_TEST_SUITE_P(Places, TopWindowOnTwoScreens,
    ::testing::Values(PlaceCase { "OnTheOtherScreen", { 1300, 200 }, { 1300, 200 } },
        PlaceCase { "OnTheOwnersScreen", { 300, 250 }, { 300, 250 } },
        PlaceCase { "OnNoScreen", { 5000, 200 }, { -1, -1 } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
