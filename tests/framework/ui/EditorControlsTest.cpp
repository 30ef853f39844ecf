/*
 * Tests the editor controls and RecordBinding, which ties controls to table columns and builds SQL
 * from them. The controls covered are the date field with its drop-down calendar, the multi-line
 * DocEdit, the double field with a choice list, the drop-choice wrapper, the painted value button
 * and display-only fields. As with the basic controls, a parameterized table runs each kind
 * through program sets that mark without running actions, while QTest keys, clicks, pastes and
 * synthetic drag events stand for the user's edits. Further tables fix EditDate's ISO reading and
 * DocEdit's line-end and wrap-mode rules. BoundThing binds three controls, so the whole select,
 * insert and update texts can be compared.
 */
#include "framework/core/LongWords.h"
#include "framework/sql/SqlId.h"
#include "framework/ui/DocEdit.h"
#include "framework/ui/EditDate.h"
#include "framework/ui/EditDoubleChoices.h"
#include "framework/ui/EditString.h"
#include "framework/ui/RecordBinding.h"
#include "framework/ui/ValueButton.h"
#include "framework/ui/WithDropChoice.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace mv;

namespace {

// The controls live in a shown window, as the user meets them.
class EditorHost {
public:
    // The layout gets the window as its parent and installs itself, so add() finds it through
    // layout().
    EditorHost() { new QVBoxLayout(&m_window); }
    // Adds a control to the shown window and returns it; the window owns it, and controls stack in
    // call order, which also sets the Tab order the focus tests rely on.
    template <typename Control> Control& add()
    {
        auto* control = new Control;
        m_window.layout()->addWidget(control);
        m_window.show();
        return *control;
    }
    // Exposed so tests can activate the window and read its palette.
    QWidget& window() { return m_window; }

private:
    QWidget m_window;
};

// One row: a factory placing the control in an EditorHost, two different values, and whether
// setting the held value again marks.
struct EditorMarkCase {
    const char* name;
    std::function<ValueControl&(EditorHost&)> create;
    Value value;
    Value otherValue;
    bool sameValueMarks; // text, number and date fields mark on every set; value buttons only on a change
};

void PrintTo(const EditorMarkCase& c, std::ostream* out)
{
    *out << c.name;
}

// The dates include a leap day, DocEdit holds a line feed, and the ValueButton values are plain
// texts such as "1,3".
const EditorMarkCase editorMarkCases[] = {
    { "EditDate", [](EditorHost& h) -> ValueControl& { return h.add<EditDate>(); }, Value(Date(2024, 2, 29)),
        Value(Date(1999, 12, 31)), true },
    { "DocEdit", [](EditorHost& h) -> ValueControl& { return h.add<DocEdit>(); }, Value("two\nlines"),
        Value("other"), true },
    { "EditDoubleChoices", [](EditorHost& h) -> ValueControl& { return h.add<EditDoubleChoices>(); },
        Value(0.5), Value(13.0), true },
    { "WithDropChoiceEditString",
        [](EditorHost& h) -> ValueControl& { return h.add<WithDropChoice<EditString>>(); }, Value("ann"),
        Value("bob"), true },
    { "ValueButton", [](EditorHost& h) -> ValueControl& { return h.add<ValueButton>(); }, Value("1,3"),
        Value("2"), false },
};

class EditorControlMarks : public ::testing::TestWithParam<EditorMarkCase> { };

// Beyond the basic mark cycle, setting a null Value must mark, read back as null and pass
// acceptCheck for every kind, and no program set may run the action.
TEST_P(EditorControlMarks, ProgramSetMarksAsTheKindRequiresAndRunsNoAction)
{
    const EditorMarkCase& c = GetParam();
    EditorHost host;
    ValueControl& control = c.create(host);
    int actions = 0;
    control.setChangeAction([&] { ++actions; });

    control.setData(c.value);
    EXPECT_TRUE(control.isModified());
    EXPECT_EQ(control.getData(), c.value);

    control.clearModify();
    control.setData(c.value);
    EXPECT_EQ(control.isModified(), c.sameValueMarks);

    control.clearModify();
    control.setData(c.otherValue);
    EXPECT_TRUE(control.isModified());
    EXPECT_EQ(control.getData(), c.otherValue);

    control.clearModify();
    control.setData(Value());
    EXPECT_TRUE(control.isModified());
    EXPECT_TRUE(control.getData().isNull());
    EXPECT_TRUE(control.acceptCheck());
    EXPECT_EQ(actions, 0);
}

INSTANTIATE_TEST_SUITE_P(EachEditorControl, EditorControlMarks, ::testing::ValuesIn(editorMarkCases),
    [](const auto& info) { return std::string(info.param.name); });

// A typed text, the Date it should read as, and whether the field accepts it.
struct DateTextCase {
    const char* name;
    const char* text;
    Date value;
    bool accepted;
};

void PrintTo(const DateTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class EditDateText : public ::testing::TestWithParam<DateTextCase> { };

// Typed text is read as an ISO yyyy-mm-dd date, with blanks around it allowed. Anything else, such
// as an impossible date, another order or trailing text, reads as a null Date and is refused with
// a reason. Typing marks the field, so only the Empty row stays unmarked.
TEST_P(EditDateText, ReadsIsoTextAndRefusesTheRest)
{
    EditorHost host;
    auto& field = host.add<EditDate>();
    QTest::keyClicks(&field, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(field.getData(), Value(GetParam().value));
    EXPECT_EQ(field.acceptCheck(), GetParam().accepted);
    EXPECT_EQ(field.refusalReason().isEmpty(), GetParam().accepted);
    EXPECT_EQ(field.isModified(), !field.text().isEmpty()) << "typing is the user's change";
}

// 2023 is no leap year, so NoLeapDay is refused, while 2024-02-29 is accepted.
INSTANTIATE_TEST_SUITE_P(Texts, EditDateText,
    ::testing::Values(DateTextCase { "LeapDay", "2024-02-29", Date(2024, 2, 29), true },
        DateTextCase { "Empty", "", Date(), true },
        DateTextCase { "Blanks", " 2023-07-01 ", Date(2023, 7, 1), true },
        DateTextCase { "NoLeapDay", "2023-02-29", Date(), false },
        DateTextCase { "Month13", "2024-13-01", Date(), false },
        DateTextCase { "NotIso", "1.2.2024", Date(), false },
        DateTextCase { "Word", "tomorrow", Date(), false },
        DateTextCase { "TwoDates", "2024-03-01 to 2024-03-14", Date(), false },
        DateTextCase { "TextAfterTheDate", "2024-03-01x", Date(), false }),
    [](const auto& info) { return std::string(info.param.name); });

// Dates are shown zero-padded: 5 March 2024 becomes "2024-03-05". A null Date shows as empty text.
TEST(EditDate, ShowsDatesAsIsoText)
{
    EditorHost host;
    auto& field = host.add<EditDate>();
    field.setData(Value(Date(2024, 3, 5)));
    EXPECT_EQ(field.text(), QStringLiteral("2024-03-05"));
    field.setData(Value(Date()));
    EXPECT_TRUE(field.text().isEmpty());
}

// Alt+Down opens the calendar on the field's date. Return in the day grid closes the calendar and
// writes the picked day, which counts as a user change: marked, with one action.
TEST(EditDate, ADayPickedInTheCalendarIsTheUsersChange)
{
    EditorHost host;
    auto& field = host.add<EditDate>();
    field.setData(Value(Date(2024, 3, 5)));
    field.clearModify();
    int actions = 0;
    field.setChangeAction([&] { ++actions; });

    field.setFocus();
    QTest::keyClick(&field, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(field.isCalendarShown());
    EXPECT_EQ(field.calendar().selectedDate(), QDate(2024, 3, 5)) << "opens on the field's date";

    field.calendar().setSelectedDate(QDate(2024, 3, 18));
    // The calendar's day grid is a QTableView child; Return must go to it to pick the selected
    // day.
    auto* days = field.calendar().findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(field.isCalendarShown());
    EXPECT_EQ(field.getData(), Value(Date(2024, 3, 18)));
    EXPECT_TRUE(field.isModified());
    EXPECT_EQ(actions, 1);
}

// The calendar is created once and reused: dropping it again reopens on the day picked before, and
// the field still has exactly one QCalendarWidget.
TEST(EditDate, TheCalendarDropsAgainOnTheDayPickedBefore)
{
    EditorHost host;
    auto& field = host.add<EditDate>();
    field.dropCalendar();
    field.calendar().setSelectedDate(QDate(2024, 3, 18));
    QTest::keyClick(field.calendar().findChild<QTableView*>(), Qt::Key_Return);
    ASSERT_FALSE(field.isCalendarShown());

    field.dropCalendar();
    EXPECT_TRUE(field.isCalendarShown());
    EXPECT_EQ(field.calendar().selectedDate(), QDate(2024, 3, 18));
    EXPECT_EQ(field.findChildren<QCalendarWidget*>().size(), 1);
}

TEST(EditDate, AnEmptyFieldOpensTheCalendarOnToday)
{
    EditorHost host;
    auto& field = host.add<EditDate>();
    field.dropCalendar();
    EXPECT_EQ(field.calendar().selectedDate(), QDate::currentDate());
}

// Read-only blocks both Alt+Down and dropCalendar(), and hides the field's single action until the
// field is editable again.
TEST(EditDate, AReadOnlyFieldOpensNoCalendar)
{
    EditorHost host;
    auto& field = host.add<EditDate>();
    field.setReadOnly(true);
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(field.isCalendarShown());
    field.dropCalendar();
    EXPECT_FALSE(field.isCalendarShown());
    ASSERT_EQ(field.actions().size(), 1);
    EXPECT_FALSE(field.actions().front()->isVisible()) << "no calendar button";
    field.setReadOnly(false);
    EXPECT_TRUE(field.actions().front()->isVisible());
}

// Return inserts a line feed, while Tab and Shift+Tab move the focus instead of typing a tab. The
// window is made active first so that focusWidget reports the moves.
TEST(DocEdit, EnterBreaksTheLineAndTabMovesTheFocus)
{
    EditorHost host;
    auto& before = host.add<EditString>();
    auto& text = host.add<DocEdit>();
    auto& after = host.add<EditString>();
    QApplication::setActiveWindow(&host.window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window()));
    int actions = 0;
    text.setChangeAction([&] { ++actions; });

    text.setFocus();
    QTest::keyClicks(&text, QStringLiteral("a"));
    QTest::keyClick(&text, Qt::Key_Return);
    QTest::keyClicks(&text, QStringLiteral("b"));
    EXPECT_EQ(text.getData(), Value("a\nb"));
    EXPECT_TRUE(text.isModified());
    // At least one action; the exact count per keystroke is not fixed here.
    EXPECT_GT(actions, 0);

    QTest::keyClick(&text, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &after);
    after.setFocus();
    // Shift+Tab arrives as Key_Backtab with the Shift modifier.
    QTest::keyClick(&after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &text);
    QTest::keyClick(&text, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &before);
    EXPECT_EQ(text.getData(), Value("a\nb")) << "no tab typed";
}

// Ctrl+Enter is left unaccepted, so it passes on toward the window, and the field stays null.
TEST(DocEdit, LeavesCtrlEnterToTheWindow)
{
    EditorHost host;
    auto& text = host.add<DocEdit>();
    QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&text, &ctrlEnter);
    EXPECT_FALSE(ctrlEnter.isAccepted());
    EXPECT_TRUE(text.getData().isNull());
}

// A text read in comes back as it was while the user leaves it; once the user edits
// it, its lines end with line feeds, and its other characters stay as they were.
struct KeptTextCase {
    // A text set by program, and what getData gives after an X is typed at its end.
    const char* name;
    QString text;
    QString afterTyping;
};

void PrintTo(const KeptTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class DocEditKeptText : public ::testing::TestWithParam<KeptTextCase> { };

// The read value comes back unchanged until the user types. After that, "a\r\nb\rc" becomes
// "a\nb\ncX", while tabs, non-breaking spaces and U+2028 stay as they were.
TEST_P(DocEditKeptText, ComesBackAsReadUntilTheUserEditsIt)
{
    const KeptTextCase& c = GetParam();
    EditorHost host;
    auto& text = host.add<DocEdit>();
    text.setData(Value(c.text));
    EXPECT_EQ(text.getData(), Value(c.text));
    text.setFocus();
    // Moves to the end so the X is appended after the existing text.
    text.moveCursor(QTextCursor::End);
    QTest::keyClicks(&text, QStringLiteral("X"));
    EXPECT_EQ(text.getData(), Value(c.afterTyping));
}

INSTANTIATE_TEST_SUITE_P(Texts, DocEditKeptText,
    ::testing::Values(KeptTextCase { "LineFeeds", QStringLiteral("a\nb"), QStringLiteral("a\nbX") },
        KeptTextCase { "CarriageReturns", QStringLiteral("a\r\nb\rc"), QStringLiteral("a\nb\ncX") },
        KeptTextCase { "NonBreakingSpace", QStringLiteral("a\u00a0b"), QStringLiteral("a\u00a0bX") },
        KeptTextCase { "LineSeparator", QStringLiteral("a\u2028b"), QStringLiteral("a\u2028bX") },
        KeptTextCase { "Tabs", QStringLiteral("a\tb\t"), QStringLiteral("a\tb\tX") }),
    [](const ::testing::TestParamInfo<KeptTextCase>& info) { return std::string(info.param.name); });

// A word too long for Qt to break at its boundaries in reasonable time makes the
// field wrap anywhere; text of ordinary words keeps them whole.
struct LongWordCase {
    // A text, whether it is pasted or set, and the wrap mode the field must end in.
    const char* name;
    QString text;
    bool pasted;
    QTextOption::WrapMode wrap;
};

void PrintTo(const LongWordCase& c, std::ostream* out)
{
    *out << c.name;
}

class DocEditLongWords : public ::testing::TestWithParam<LongWordCase> { };

// The text is set, or pasted after "before ", into a 300x200 field. Once events run, the wrap mode
// must match the row and the whole text must have arrived; endsWith allows for the pasted prefix.
TEST_P(DocEditLongWords, WrapAnywhereOnlyWhenAWordIsTooLong)
{
    const LongWordCase& c = GetParam();
    EditorHost host;
    auto& text = host.add<DocEdit>();
    text.resize(300, 200);
    if (c.pasted) {
        QGuiApplication::clipboard()->setText(c.text);
        text.setData(Value("before "));
        text.moveCursor(QTextCursor::End);
        text.paste();
    } else {
        text.setData(Value(c.text));
    }
    QApplication::processEvents(); // lays out what is shown
    EXPECT_EQ(text.wordWrapMode(), c.wrap);
    EXPECT_TRUE(text.toPlainText().endsWith(c.text));
}

// The rows test a word of exactly this length and one a character longer.
const int longest = mv::longestWordWrappedAtBoundaries;
// The phrase is 25 characters long, so 4000 repeats give 100000 characters of short words.
const QString ordinaryWords = QStringLiteral("a note of ordinary words ").repeated(4000);

// LinesOfWordsAtTheLimit puts 50 words at the limit on separate lines; since no single word
// exceeds the limit, word wrapping stays.
INSTANTIATE_TEST_SUITE_P(Texts, DocEditLongWords,
    ::testing::Values(
        LongWordCase { "OrdinaryWords", ordinaryWords, false, QTextOption::WrapAtWordBoundaryOrAnywhere },
        LongWordCase {
            "WordAtTheLimit", QString(longest, u'x'), false, QTextOption::WrapAtWordBoundaryOrAnywhere },
        LongWordCase { "WordOverTheLimit", QString(longest + 1, u'x'), false, QTextOption::WrapAnywhere },
        LongWordCase { "LinesOfWordsAtTheLimit", (QString(longest, u'x') + u'\n').repeated(50), false,
            QTextOption::WrapAtWordBoundaryOrAnywhere },
        LongWordCase { "MegabyteWithoutABlank", QString(1000000, u'x'), false, QTextOption::WrapAnywhere },
        LongWordCase {
            "PastedMegabyteWithoutABlank", QString(1000000, u'x'), true, QTextOption::WrapAnywhere },
        LongWordCase {
            "PastedOrdinaryWords", ordinaryWords, true, QTextOption::WrapAtWordBoundaryOrAnywhere }),
    [](const ::testing::TestParamInfo<LongWordCase>& info) { return std::string(info.param.name); });

// Line breaks the user puts in end lines, as Enter does, whether typed with Shift+Enter
// or pasted or dropped as line separators (which Qt would keep inside the paragraph and
// the field would give back as such).
struct LineBreakCase {
    // A way of putting a line break, then "b", then another line break into the field.
    const char* name;
    std::function<void(DocEdit&)> putIn;
};

void PrintTo(const LineBreakCase& c, std::ostream* out)
{
    *out << c.name;
}

class DocEditLineBreaks : public ::testing::TestWithParam<LineBreakCase> { };

// After "a", the row's input and "c", the text must be "a\nb\nc" in three real blocks, whichever
// way the breaks were put in.
TEST_P(DocEditLineBreaks, EndLinesAsEnterDoes)
{
    EditorHost host;
    auto& text = host.add<DocEdit>();
    text.setFocus();
    QTest::keyClicks(&text, QStringLiteral("a"));
    GetParam().putIn(text);
    QTest::keyClicks(&text, QStringLiteral("c"));
    EXPECT_EQ(text.getData(), Value("a\nb\nc"));
    EXPECT_EQ(text.blockCount(), 3);
}

// "b" between two U+2028 line separators, giving the same result as the Shift+Enter row.
const QString separatedLines = QStringLiteral("\u2028b\u2028");

// Sends enter, move and drop events to the viewport at the cursor's centre, in the order a real
// drag delivers them. sendEvent delivers each event synchronously, so the mime data can be deleted
// here once the drop is handled.
void dropText(DocEdit& text, const QString& dropped)
{
    auto* data = new QMimeData;
    data->setText(dropped);
    const QPoint at = text.cursorRect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(text.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(text.viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(text.viewport(), &drop);
    delete data;
}

INSTANTIATE_TEST_SUITE_P(Inputs, DocEditLineBreaks,
    ::testing::Values(LineBreakCase { "ShiftEnter",
                          [](DocEdit& text) {
                              // Covers both Return keys: Shift+Return after "a", and Shift with
                              // the keypad Enter after "b".
                              QTest::keyClick(&text, Qt::Key_Return, Qt::ShiftModifier);
                              QTest::keyClicks(&text, QStringLiteral("b"));
                              QTest::keyClick(&text, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
                          } },
        LineBreakCase { "Pasted",
            [](DocEdit& text) {
                QGuiApplication::clipboard()->setText(separatedLines);
                text.paste();
            } },
        LineBreakCase { "Dropped", [](DocEdit& text) { dropText(text, separatedLines); } }),
    [](const ::testing::TestParamInfo<LineBreakCase>& info) { return std::string(info.param.name); });

// After a text with an over-limit word, setting ordinary text restores word-boundary wrapping, so
// the mode is judged anew on each set.
TEST(DocEdit, ShorterTextTakesItsWordsWholeAgain)
{
    EditorHost host;
    auto& text = host.add<DocEdit>();
    text.setData(Value(QString(mv::longestWordWrappedAtBoundaries + 1, u'x')));
    text.setData(Value("short words"));
    EXPECT_EQ(text.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// grab() forces a paint, and the painter gets the face rectangle and the current value each time.
// The action stands for the user's choice: a click runs it, and only a push that changes the value
// marks the button.
TEST(ValueButton, PaintsItsValueAndMarksOnlyWhenThePushChangesIt)
{
    EditorHost host;
    auto& button = host.add<ValueButton>();
    std::vector<std::string> painted;
    button.setPainter([&](QPainter&, const QRect& face, const Value& value) {
        EXPECT_FALSE(face.isEmpty());
        painted.push_back(value.toString());
    });
    Value picked("1,3");
    // Captures picked by reference, so changing picked before the second click changes what that
    // push sets.
    button.setAction([&] { button.setData(picked); });

    button.setData(Value("1,3"));
    button.clearModify();
    button.grab();
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.back(), "1,3");

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(button.isModified()) << "the same choice confirmed";

    picked = Value("2");
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(button.isModified());
    button.grab();
    EXPECT_EQ(painted.back(), "2");
}

// Choices are shown as short number texts, and the null choice as an empty entry. Picking row 7
// sets 13. Picking the last choice empties the field. Typed numbers need not be among the choices:
// 150 is accepted, while 100001 is refused by the 0..100000 range.
TEST(EditDoubleChoices, OffersItsChoicesAndTakesAnyTypedNumberInRange)
{
    EditorHost host;
    auto& points = host.add<EditDoubleChoices>();
    points.setRange(0, 100000);
    for (double choice : { 0.0, 0.5, 1.0, 2.0, 3.0, 5.0, 8.0, 13.0, 20.0, 40.0, 100.0 })
        points.addChoice(Value(choice));
    points.addChoice(Value());
    int actions = 0;
    points.setChangeAction([&] { ++actions; });

    QStringList shown;
    for (int i = 0; i < points.choiceList().count(); ++i)
        shown << points.choiceList().item(i)->text();
    // The null choice shows as empty text, hence the trailing space after "100".
    EXPECT_EQ(shown.join(u' '), QStringLiteral("0 0.5 1 2 3 5 8 13 20 40 100 "));

    points.setFocus();
    QTest::keyClick(&points, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(points.isDropShown());
    // Row 7 of 0, 0.5, 1, 2, 3, 5, 8, 13 is 13.
    points.choiceList().setCurrentRow(7);
    QTest::keyClick(&points.choiceList(), Qt::Key_Return);
    EXPECT_FALSE(points.isDropShown());
    EXPECT_EQ(points.getData(), Value(13.0));
    EXPECT_TRUE(points.isModified());
    EXPECT_EQ(actions, 1);

    points.choose(points.choiceCount() - 1);
    EXPECT_TRUE(points.getData().isNull());
    EXPECT_TRUE(points.text().isEmpty());

    QTest::keyClicks(&points, QStringLiteral("150"));
    EXPECT_EQ(points.getData(), Value(150.0));
    EXPECT_TRUE(points.acceptCheck());
    // Empties the field so the next digits do not add to "150".
    points.clear();
    QTest::keyClicks(&points, QStringLiteral("100001"));
    EXPECT_FALSE(points.acceptCheck());
}

constexpr SqlId THING { "THING" };
constexpr SqlId THING_ID { "THING_ID" };
constexpr SqlId THING_NAME { "THING_NAME" };
constexpr SqlId THING_DAY { "THING_DAY" };
constexpr SqlId THING_NOTES { "THING_NOTES" };

// Members are built in declaration order, so host exists before the controls are added to it. The
// constructor binds name, day and notes in that order, which becomes the column order of the
// generated SQL.
struct BoundThing {
    EditorHost host;
    EditString& name = host.add<EditString>();
    EditDate& day = host.add<EditDate>();
    DocEdit& notes = host.add<DocEdit>();
    RecordBinding binding { THING, THING_ID };
    BoundThing() { binding(name, THING_NAME)(day, THING_DAY)(notes, THING_NOTES); }
};

// The colour inside a field, away from its frame and its text.
QColor insideColour(QWidget& field)
{
    // The pixel 6 from the right edge at mid-height lies inside the frame and past a short text
    // such as "figure".
    const QImage image = field.grab().toImage();
    return image.pixelColor(image.width() - 6, image.height() / 2);
}

// A display-only field keeps no focus from a click, Tab skips it, and its inside takes the
// window's background colour, unlike an editable field.
TEST(EditField, ADisplayOnlyFieldIsPassedByClickAndTabAndLooksUnlikeOneToTypeIn)
{
    EditorHost host;
    auto& typed = host.add<EditString>();
    auto& shown = host.add<EditString>();
    auto& after = host.add<EditString>();
    shown.setDisplayOnly();
    shown.setData(Value("figure"));
    host.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window()));
    typed.setFocus();

    QTest::mouseClick(&shown, Qt::LeftButton);
    // Types into whichever widget has the focus; the 7 landing in typed proves the click did not
    // take the focus.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    EXPECT_EQ(shown.text(), QStringLiteral("figure"));
    EXPECT_EQ(typed.text(), QStringLiteral("7")) << "the click leaves the focus where it was";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &after) << "Tab passes it by";

    EXPECT_EQ(insideColour(shown), host.window().palette().color(QPalette::Window));
    EXPECT_NE(insideColour(shown), insideColour(typed));
}

// select lists every bound column in binding order. insert writes the apostrophe escaped inside an
// E'' literal, the date as ISO text, and the untouched DocEdit as NULL.
TEST(RecordBinding, SelectsAndInsertsEveryBoundColumnInBindingOrder)
{
    BoundThing thing;
    thing.name.setData(Value("it's"));
    thing.day.setData(Value(Date(2024, 1, 2)));
    EXPECT_EQ(thing.binding.select(Value(7)).text(),
        "select THING_NAME, THING_DAY, THING_NOTES from THING where THING_ID = 7");
    EXPECT_EQ(thing.binding.insert().text(),
        "insert into THING(THING_NAME, THING_DAY, THING_NOTES) values (E'it\\'s', '2024-01-02', NULL)");
}

// setNull marks the binding, and clearModify clears both the binding and each bound control. After
// typing only into notes, update sets THING_NOTES alone, while updateAll sets every column,
// writing NULL for the empty ones.
TEST(RecordBinding, UpdatesOnlyTheMarkedColumns)
{
    BoundThing thing;
    thing.binding.setNull();
    EXPECT_TRUE(thing.binding.isModified());
    thing.binding.clearModify();
    EXPECT_FALSE(thing.binding.isModified());
    for (int i = 0; i < thing.binding.count(); ++i)
        EXPECT_FALSE(thing.binding.control(i).isModified());

    QTest::keyClicks(&thing.notes, QStringLiteral("n"));
    EXPECT_TRUE(thing.binding.isModified());
    EXPECT_EQ(
        thing.binding.update(Value(7)).text(), "update THING set THING_NOTES = E'n' where THING_ID = 7");
    EXPECT_EQ(thing.binding.updateAll(Value(7)).text(),
        "update THING set THING_NAME = NULL, THING_DAY = NULL, THING_NOTES = E'n' where THING_ID = 7");
}

} // namespace
