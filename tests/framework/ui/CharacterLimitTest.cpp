#include "framework/ui/EditString.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace mv;

namespace {

const QString emoji = QStringLiteral("\U0001F600");

// What the field holds after the user puts text in at a place, with a limit of five.
struct InputCase {
    const char* name;
    QString before;
    int cursor;
    QString pasted;
    QString typed;
    QString after;
};

void PrintTo(const InputCase& c, std::ostream* out)
{
    *out << c.name;
}

class CharacterLimitInput : public ::testing::TestWithParam<InputCase> { };

TEST_P(CharacterLimitInput, CountsCharactersAsTheDatabaseAndCutsWhatWasPutIn)
{
    const InputCase& c = GetParam();
    QWidget window;
    auto* field = new EditString;
    (new QVBoxLayout(&window))->addWidget(field);
    window.show();
    field->setMaxCharacters(5);
    field->setData(Value(c.before));
    field->setCursorPosition(c.cursor);
    if (!c.pasted.isEmpty()) {
        QGuiApplication::clipboard()->setText(c.pasted);
        field->paste();
    }
    QTest::keyClicks(field, c.typed); // plain ASCII

    EXPECT_EQ(field->text(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Inputs, CharacterLimitInput,
    ::testing::Values(InputCase { "PasteThatFits", QString(), 0, QStringLiteral("abcde"), QString(),
                          QStringLiteral("abcde") },
        InputCase {
            "PasteCutToFit", QString(), 0, QStringLiteral("abcdefg"), QString(), QStringLiteral("abcde") },
        InputCase { "EmojiCountOneEach", QString(), 0, emoji.repeated(5), QString(), emoji.repeated(5) },
        InputCase { "CutKeepsAPairWhole", QStringLiteral("abc"), 3, emoji.repeated(3), QString(),
            QStringLiteral("abc") + emoji.repeated(2) },
        InputCase { "TypingUpToTheLimit", QStringLiteral("abc") + emoji, 5, QString(), QStringLiteral("e"),
            QStringLiteral("abc") + emoji + u'e' },
        InputCase { "TypingAtTheLimitIsRefused", QStringLiteral("abcde"), 5, QString(), QStringLiteral("f"),
            QStringLiteral("abcde") },
        InputCase { "InsertedInTheMiddleLosesItsOwnEnd", QStringLiteral("abcd"), 2, QStringLiteral("xyz"),
            QString(), QStringLiteral("abxcd") },
        InputCase { "ProgramTextAtTheLimitStaysWhole", QStringLiteral("a") + emoji.repeated(4), 0, QString(),
            QString(), QStringLiteral("a") + emoji.repeated(4) }),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// Input that the limit takes back whole leaves the field as it was: unmarked, so that a
// save does not write it, and with its undo history, as Qt's own length limit leaves it.
TEST(EditString, InputRefusedWholeAtTheLimitIsNoEdit)
{
    QWidget window;
    auto* field = new EditString;
    (new QVBoxLayout(&window))->addWidget(field);
    window.show();
    field->setMaxCharacters(5);
    field->setData(Value("ab"));
    field->setFocus();
    field->setCursorPosition(2);
    QTest::keyClicks(field, QStringLiteral("cde"));
    field->clearModify();

    QTest::keyClicks(field, QStringLiteral("f"));
    QGuiApplication::clipboard()->setText(emoji);
    field->paste();

    EXPECT_EQ(field->text(), QStringLiteral("abcde"));
    EXPECT_FALSE(field->isModified());
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
}

// The program's text is cut, not refused, even where the cut leaves what the field held.
TEST(EditString, ProgramTextOverTheLimitIsCutToWhatTheFieldHeld)
{
    EditString field;
    field.setMaxCharacters(5);
    field.setData(Value("abcde"));
    field.setData(Value("abcdefg"));
    EXPECT_EQ(field.text(), QStringLiteral("abcde"));
    EXPECT_TRUE(field.hasAcceptableInput());
}

// Qt's own limit cut a text read from the database at 32767 of its units.
TEST(EditString, KeepsATextLongerThanQtsDefaultLimit)
{
    EditString field;
    const QString text = QStringLiteral("http://") + QString(40000, u'x');
    field.setData(Value(text));
    EXPECT_EQ(field.getData().toQString(), text);
}

} // namespace
