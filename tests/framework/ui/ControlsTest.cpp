/*
 * Checks how the value controls mark themselves modified, run their change action, and read and
 * write values, with each control placed in a shown window. A parameterized suite runs every
 * control kind through the same setData and clearModify steps. A flag in each row says whether
 * setting the value the control already holds marks it again. Further tests send keystrokes and
 * clicks through QTest, showing that user edits mark the control and run the action while program
 * sets run no action. The port-field and step tables hold the spin and plain integer fields to the
 * same texts and arrow keys, and the remaining tests cover null handling, ranges, read-only mode
 * and the drop list's keys and labels.
 */
#include "framework/ui/DropList.h"
#include "framework/ui/EditDouble.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/EditIntSpin.h"
#include "framework/ui/EditString.h"
#include "framework/ui/NumberText.h"
#include "framework/ui/Option.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mv;

namespace {

// Controls are tested inside a shown window, as the user meets them.
class Host {
public:
    // The layout gets the window as its parent, so it installs itself and add() can reach it
    // through layout(); the window owns it from then on.
    Host() { new QVBoxLayout(&m_window); }
    // Creates a control of the given type, hands it to the window's layout and shows the window,
    // so QTest key events reach a visible widget. Controls stack vertically in call order, and
    // each returned reference lives as long as the Host.
    template <typename Control> Control& add()
    {
        auto* control = new Control;
        m_window.layout()->addWidget(control);
        m_window.show();
        return *control;
    }

private:
    // A plain member, so destroying the Host at the end of a test destroys every control added to
    // it.
    QWidget m_window;
};

// One row of the program-set table: a factory that adds the control to a Host, two different
// values the control can hold, and whether setting the held value again still marks.
struct MarkCase {
    const char* name;
    // Takes the Host so that the control it builds lives in that shown window, which owns it.
    std::function<ValueControl&(Host&)> create;
    Value value;
    Value otherValue;
    bool sameValueMarks; // one-line fields mark on every set; lists and check boxes only on a change
};

// gtest calls this to print a parameter in failure messages; printing only the name keeps the
// std::function member out of the output.
void PrintTo(const MarkCase& c, std::ostream* out)
{
    *out << c.name;
}

// The value and otherValue of each row must differ and must be values the control can hold. The
// DropList factory adds keys 1 and 2 to match its row, and Option takes the texts "1" and "0".
const MarkCase markCases[] = {
    { "EditString", [](Host& h) -> ValueControl& { return h.add<EditString>(); }, Value("abc"), Value("xyz"),
        true },
    { "EditInt", [](Host& h) -> ValueControl& { return h.add<EditInt>(); }, Value(42), Value(7), true },
    { "EditIntSpin", [](Host& h) -> ValueControl& { return h.add<EditIntSpin>(); }, Value(5432), Value(1),
        true },
    { "EditDouble", [](Host& h) -> ValueControl& { return h.add<EditDouble>(); }, Value(2.5), Value(-1.25),
        true },
    { "DropList",
        [](Host& h) -> ValueControl& {
            // Keys 1 and 2 here are exactly the row's value and otherValue; a key not in the list
            // reads back as null, as the DropList test below shows.
            auto& list = h.add<DropList>();
            list.add(Value(1), Value("one"));
            list.add(Value(2), Value("two"));
            return list;
        },
        Value(1), Value(2), false },
    { "Option", [](Host& h) -> ValueControl& { return h.add<Option>(); }, Value("1"), Value("0"), false },
};

class ProgramSetMarks : public ::testing::TestWithParam<MarkCase> { };

// Clearing before each set isolates which set caused the mark. A fresh control starts unmarked,
// the first set marks and reads back, and a repeated set marks only when sameValueMarks is true. A
// different value always marks.
TEST_P(ProgramSetMarks, SetDataMarksAsTheKindRequires)
{
    const MarkCase& c = GetParam();
    Host host;
    ValueControl& control = c.create(host);
    // Building the control and placing it in the window must not count as a change.
    EXPECT_FALSE(control.isModified());

    control.setData(c.value);
    EXPECT_TRUE(control.isModified());
    EXPECT_EQ(control.getData(), c.value);

    control.clearModify();
    // Same value again: EditString marks again for "abc", while DropList stays unmarked for key 1.
    control.setData(c.value);
    EXPECT_EQ(control.isModified(), c.sameValueMarks);

    control.clearModify();
    control.setData(c.otherValue);
    EXPECT_TRUE(control.isModified());
    EXPECT_EQ(control.getData(), c.otherValue);

    control.clearModify();
    EXPECT_FALSE(control.isModified());
}

// Program sets still mark the control, as the test above shows, but the change action must count
// zero after two different values.
TEST_P(ProgramSetMarks, ProgramSetDoesNotRunTheChangeAction)
{
    const MarkCase& c = GetParam();
    Host host;
    ValueControl& control = c.create(host);
    int actions = 0;
    control.setChangeAction([&] { ++actions; });
    control.setData(c.value);
    control.setData(c.otherValue);
    EXPECT_EQ(actions, 0);
}

// The name generator turns each row's name into the test name, e.g.
// EachControlKind/ProgramSetMarks.SetDataMarksAsTheKindRequires/DropList, so names must be unique
// and made of identifier characters.
INSTANTIATE_TEST_SUITE_P(EachControlKind, ProgramSetMarks, ::testing::ValuesIn(markCases),
    [](const auto& info) { return std::string(info.param.name); });

// Typing "12" sends two keystrokes, each a text change, so every field marks and runs its action
// twice. The final reads show each field parsing the same text into its own value type.
TEST(UserEditMarks, TypingInTextAndNumberFieldsMarksAndRunsTheAction)
{
    Host host;
    auto& text = host.add<EditString>();
    auto& number = host.add<EditInt>();
    auto& decimal = host.add<EditDouble>();
    // All three controls are QLineEdits, so one list holds them; the dynamic_cast reaches the
    // ValueControl side of the same object and throws std::bad_cast if that cast fails.
    for (QLineEdit* field : std::initializer_list<QLineEdit*> { &text, &number, &decimal }) {
        auto& control = dynamic_cast<ValueControl&>(*field);
        // A fresh counter per iteration, so each field's count starts at zero.
        int actions = 0;
        control.setChangeAction([&] { ++actions; });
        QTest::keyClicks(field, QStringLiteral("12"));
        EXPECT_TRUE(control.isModified());
        EXPECT_EQ(actions, 2);
    }
    // The same text "12" reads as a string, an int and a double, depending on the control that
    // holds it.
    EXPECT_EQ(text.getData(), Value("12"));
    EXPECT_EQ(number.getData(), Value(12));
    EXPECT_EQ(decimal.getData(), Value(12.0));
}

// Arrow keys move the selection. A move marks and runs the action once, a move with no further
// entry changes nothing, and activating the entry already shown runs the action without marking.
TEST(UserEditMarks, ChoosingInADropListMarksOnlyAChange)
{
    Host host;
    auto& list = host.add<DropList>();
    list.add(Value(1), Value("one"));
    list.add(Value(2), Value("two"));
    // Program set, then clear, so the keyed change below is the only mark; a program set runs no
    // action, so the count starts at 0.
    list.setData(Value(1));
    list.clearModify();
    int actions = 0;
    list.setChangeAction([&] { ++actions; });

    // From key 1 at index 0, Down selects index 1, whose key is 2.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.getData(), Value(2));
    EXPECT_TRUE(list.isModified());
    EXPECT_EQ(actions, 1);

    list.clearModify();
    QTest::keyClick(&list, Qt::Key_Down); // already the last entry: nothing changes
    EXPECT_EQ(list.getData(), Value(2));
    EXPECT_FALSE(list.isModified());

    // Picking the entry already shown from the open list, as the popup reports it: the
    // choice still runs the action (editors restamp on it) but changes nothing to save.
    Q_EMIT list.activated(list.currentIndex());
    // The count goes from 1 to 2 while the value stays key 2, so running the action and marking
    // are decided separately.
    EXPECT_EQ(list.getData(), Value(2));
    EXPECT_FALSE(list.isModified());
    EXPECT_EQ(actions, 2);
}

// Space toggles the check box from "0" to "1", and the stored value has the String kind rather
// than a number.
TEST(UserEditMarks, ClickingAnOptionMarksAndStoresOneOrZero)
{
    Host host;
    auto& option = host.add<Option>();
    // Start from "0" and clear, so the single Space press is the only change.
    option.setData(Value("0"));
    option.clearModify();
    QTest::keyClick(&option, Qt::Key_Space);
    EXPECT_TRUE(option.isModified());
    EXPECT_EQ(option.getData().text(), "1");
    EXPECT_EQ(option.getData().kind(), ValueKind::String);
}

// An empty field reads as null both when new and after a null Value is set. setPassword switches
// the QLineEdit echo mode, and isPassword reports it.
TEST(EditString, EmptyIsNullAndPasswordModeMasks)
{
    Host host;
    auto& field = host.add<EditString>();
    EXPECT_TRUE(field.getData().isNull());
    field.setData(Value());
    EXPECT_TRUE(field.getData().isNull());
    field.setPassword();
    EXPECT_EQ(field.echoMode(), QLineEdit::Password);
    EXPECT_TRUE(field.isPassword());
}

// One text typed into the port field, whether the field accepts it, and what getData then returns;
// every refused text reads as NullInt.
struct NumberTextCase {
    const char* name;
    const char* text;
    bool accepted;
    Value data;
};

void PrintTo(const NumberTextCase& c, std::ostream* out)
{
    *out << c.name;
}

// The port field: 0 to 65535, empty allowed.
const NumberTextCase portTexts[] = {
    { "Empty", "", true, Value(NullInt) },
    { "Default", "5432", true, Value(5432) },
    { "Blanks", " 80 ", true, Value(80) },
    { "Lowest", "0", true, Value(0) },
    { "Highest", "65535", true, Value(65535) },
    { "AboveTheRange", "65536", false, Value(NullInt) },
    { "BelowTheRange", "-1", false, Value(NullInt) },
    { "SignAlone", "-", false, Value(NullInt) },
    { "SignInside", "1-2", false, Value(NullInt) },
    { "BeyondInt64", "99999999999999999999", false, Value(NullInt) },
};

class PortField : public ::testing::TestWithParam<NumberTextCase> { };

// Types the same text into a spin field and a plain integer field with the same 0..65535 range and
// expects the same verdict and value from both. The spin field keeps every keystroke even when the
// text is refused: "1-2" stays "1-2" but reads as NullInt.
TEST_P(PortField, SpinAndPlainIntegerFieldsJudgeTheTextAlike)
{
    const NumberTextCase& c = GetParam();
    Host host;
    auto& spin = host.add<EditIntSpin>();
    auto& plain = host.add<EditInt>();
    spin.setRange(0, 65535);
    plain.setRange(0, 65535);
    // Empties the spin field so the keystrokes below start from no text.
    spin.setText(QString());
    // The spin field gets real keystrokes, since typing is where it could filter characters; the
    // plain field gets its text set directly.
    QTest::keyClicks(&spin, QString::fromUtf8(c.text));
    plain.setText(QString::fromUtf8(c.text));
    EXPECT_EQ(spin.text(), QString::fromUtf8(c.text)) << "the spin field keeps what was typed";
    EXPECT_EQ(spin.acceptCheck(), c.accepted);
    EXPECT_EQ(plain.acceptCheck(), c.accepted);
    EXPECT_EQ(spin.getData(), c.data);
    EXPECT_EQ(plain.getData(), c.data);
    // A refusal carries a reason and an acceptance carries none, so the reason's emptiness must
    // match the verdict in every row.
    EXPECT_EQ(spin.refusalReason().isEmpty(), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Texts, PortField, ::testing::ValuesIn(portTexts),
    [](const auto& info) { return std::string(info.param.name); });

// Letters are dropped as they are typed and digits are kept: "5a4" becomes "54". In the port table
// the minus sign of "1-2" is kept.
TEST(EditIntSpin, LettersCannotBeTyped)
{
    Host host;
    auto& spin = host.add<EditIntSpin>();
    QTest::keyClicks(&spin, QStringLiteral("5a4"));
    EXPECT_EQ(spin.text(), QStringLiteral("54"));
}

// An empty spin field passes acceptCheck until setNotNull, after which the same empty field is
// refused.
TEST(EditIntSpin, NotNullRefusesAnEmptyField)
{
    Host host;
    auto& spin = host.add<EditIntSpin>();
    EXPECT_TRUE(spin.acceptCheck());
    spin.setNotNull();
    EXPECT_FALSE(spin.acceptCheck());
}

// A starting text and range, the arrow key pressed, the text expected afterwards, and whether the
// press counts as a step that marks and runs the action once; steps defaults to true, and only
// UpAtTheEnd sets it false.
struct StepCase {
    const char* name;
    const char* start;
    int minimum;
    int maximum;
    Qt::Key key;
    const char* result;
    bool steps = true;
};

void PrintTo(const StepCase& c, std::ostream* out)
{
    *out << c.name;
}

// DownFromEmptyAboveTheRange, traced: empty counts as 0, which lies above -20..-10, so the field
// lands on the nearest end, -10. DownFromBeyondTheEnd: 70000 steps down to 65535, not 69999.
const StepCase stepCases[] = {
    { "Up", "5432", 0, 65535, Qt::Key_Up, "5433" }, { "Down", "5432", 0, 65535, Qt::Key_Down, "5431" },
    { "UpFromEmpty", "", 0, 65535, Qt::Key_Up, "0" }, // empty starts at 0
    { "DownFromEmpty", "", 0, 65535, Qt::Key_Down, "0" },
    { "UpFromEmptyBelowTheRange", "", 10, 20, Qt::Key_Up, "10" }, // 0 outside the range: the nearest end
    { "DownFromEmptyAboveTheRange", "", -20, -10, Qt::Key_Down, "-10" },
    { "UpAtTheEnd", "65535", 0, 65535, Qt::Key_Up, "65535",
        false }, // at the end of the range the arrow does nothing
    { "DownFromBeyondTheEnd", "70000", 0, 65535, Qt::Key_Down,
        "65535" }, // stepping brings a stray value back in range
    { "UpFromUnreadableText", "1-2", 0, 65535, Qt::Key_Up, "0" }, // unreadable text counts as empty
};

class SpinStep : public ::testing::TestWithParam<StepCase> { };

// Setting the text and then clearing isolates the key press. After every press, including the
// no-op one, the text must pass acceptCheck, so a step never leaves an out-of-range value.
TEST_P(SpinStep, ArrowKeysStepByOneWithinTheRange)
{
    const StepCase& c = GetParam();
    Host host;
    auto& spin = host.add<EditIntSpin>();
    spin.setRange(c.minimum, c.maximum);
    spin.setText(QString::fromUtf8(c.start));
    spin.clearModify();
    int actions = 0;
    spin.setChangeAction([&] { ++actions; });
    QTest::keyClick(&spin, c.key);
    EXPECT_EQ(spin.text(), QString::fromUtf8(c.result));
    EXPECT_EQ(spin.isModified(), c.steps);
    EXPECT_EQ(actions, c.steps ? 1 : 0);
    EXPECT_TRUE(spin.acceptCheck());
}

INSTANTIATE_TEST_SUITE_P(Steps, SpinStep, ::testing::ValuesIn(stepCases),
    [](const auto& info) { return std::string(info.param.name); });

// Typed but unreadable text ("1-2") is not rewritten when the focus moves away or the widget is
// hidden and shown again; only a program set of NullInt empties it.
TEST(EditIntSpin, TextSurvivesFocusLossAndShowing)
{
    Host host;
    auto& spin = host.add<EditIntSpin>();
    auto& next = host.add<EditString>();
    spin.setRange(0, 65535);
    spin.setData(Value(NullInt));
    spin.setFocus();
    QTest::keyClicks(&spin, QStringLiteral("1-2"));
    next.setFocus();
    spin.hide();
    spin.show();
    EXPECT_EQ(spin.text(), QStringLiteral("1-2"));
    spin.setData(Value(NullInt));
    EXPECT_EQ(spin.text(), QString());
}

// NullDouble shows as empty text and reads as null. With the range 0..100, "100.5" is refused, and
// the unreadable "x" is refused and reads as null.
TEST(EditDouble, ReadsRangeAndNull)
{
    Host host;
    auto& field = host.add<EditDouble>();
    field.setRange(0, 100);
    field.setData(Value(NullDouble));
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_TRUE(field.getData().isNull());
    field.setData(Value(12.5));
    EXPECT_EQ(field.getData(), Value(12.5));
    field.setText(QStringLiteral("100.5"));
    EXPECT_FALSE(field.acceptCheck());
    field.setText(QStringLiteral("x"));
    EXPECT_FALSE(field.acceptCheck());
    EXPECT_TRUE(field.getData().isNull());
}

// A double and the text doubleText must give for it.
struct DoubleTextCase {
    const char* name;
    double value;
    const char* text;
};

void PrintTo(const DoubleTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class DoubleText : public ::testing::TestWithParam<DoubleTextCase> { };

// The text must match exactly and readDouble must return the very same double, so the shortest
// form is one that still reads back; 1.0/3 needs 16 digits, "0.3333333333333333".
TEST_P(DoubleText, ShowsTheShortestDigitsThatReadBackAsTheValue)
{
    const DoubleTextCase& c = GetParam();
    const QString text = doubleText(c.value);
    EXPECT_EQ(text.toStdString(), c.text);
    EXPECT_EQ(readDouble(text), c.value) << "reads back as the same value";
}

// Very small and very large magnitudes switch to exponent form ("1e-05", "1e+308"), while 100000
// stays plain.
INSTANTIATE_TEST_SUITE_P(Values, DoubleText,
    ::testing::Values(DoubleTextCase { "Zero", 0, "0" }, DoubleTextCase { "Half", 0.5, "0.5" },
        DoubleTextCase { "HundredThousand", 100000, "100000" }, DoubleTextCase { "Negative", -2.25, "-2.25" },
        DoubleTextCase { "Third", 1.0 / 3, "0.3333333333333333" },
        DoubleTextCase { "Tiny", 0.00001, "1e-05" }, DoubleTextCase { "Huge", 1e308, "1e+308" }),
    [](const auto& info) { return std::string(info.param.name); });

// While read-only, the field returns whatever was set, even 1e308 outside 0..100, and never
// refuses. Made editable again, the same content reads as null and is refused.
TEST(EditDouble, AReadOnlyFieldGivesBackAnyNumberAndNeverRefuses)
{
    Host host;
    auto& field = host.add<EditDouble>();
    field.setRange(0, 100);
    field.setReadOnly(true);
    field.setData(Value(1e308));
    EXPECT_EQ(field.getData(), Value(1e308)) << "what the database holds, outside the range";
    EXPECT_TRUE(field.acceptCheck());
    EXPECT_TRUE(field.refusalReason().isEmpty());
    field.setReadOnly(false);
    EXPECT_TRUE(field.getData().isNull()) << "the range binds what a user types";
    EXPECT_FALSE(field.acceptCheck());
}

// Entries pair a key with a label. A filled list has no selection, setData selects by key, and an
// unknown key clears the selection. A converter rewrites the shown text of existing and later
// entries, while labelAt still returns the label as given.
TEST(DropList, KeysLabelsConverterAndNull)
{
    Host host;
    auto& list = host.add<DropList>();
    list.add(Value(10), Value("Default Product"));
    list.add(Value(20), Value("Second"));
    EXPECT_EQ(list.entryCount(), 2);
    EXPECT_EQ(list.index(), -1) << "a filled list starts without a value";
    EXPECT_TRUE(list.getData().isNull());

    // A Value built from std::int64_t 20 selects the entry added as Value(20), and getData then
    // equals Value(20).
    list.setData(Value(std::int64_t { 20 }));
    EXPECT_EQ(list.index(), 1);
    EXPECT_EQ(list.getData(), Value(20));
    EXPECT_EQ(list.currentText(), QStringLiteral("Second"));

    // E.g. the label "Default Product" is shown as "<Default Product>".
    list.setConverter([](const Value& label) { return QStringLiteral("<%1>").arg(label.toQString()); });
    EXPECT_EQ(list.itemText(0), QStringLiteral("<Default Product>"));
    list.add(Value(30), Value("Third"));
    EXPECT_EQ(list.itemText(2), QStringLiteral("<Third>"));
    EXPECT_EQ(list.index(), 1) << "adding keeps the selection";

    // 99 is no key in the list: the index becomes -1 and the data null.
    list.setData(Value(99));
    EXPECT_EQ(list.index(), -1);
    EXPECT_TRUE(list.getData().isNull());

    list.setIndex(0);
    EXPECT_EQ(list.getData(), Value(10));
    EXPECT_EQ(list.findKey(Value(30)), 2);
    EXPECT_EQ(list.keyAt(2), Value(30));
    EXPECT_EQ(list.labelAt(2), Value("Third"));

    // Clear first, so the mark checked below comes only from clearEntries.
    list.clearModify();
    list.clearEntries();
    EXPECT_EQ(list.entryCount(), 0);
    EXPECT_TRUE(list.getData().isNull());
    EXPECT_TRUE(list.isModified()) << "losing the value is a change";
}

} // namespace
