/*
 * Checks holdsWordLongerThan and withBreaksInLongWords over a table of texts. Words up to
 * longestWordWrappedAtBoundaries stay whole. Longer runs get a zero-width space after every 16
 * code units, without splitting a surrogate pair or a letter from its combining accent. brokenRun
 * builds the expected text for runs of equal pieces.
 */
#include "framework/core/LongWords.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace mv;

namespace {

// Zero-width space, the mark the breaks insert.
const QChar breakMark(0x200B);
const int longest = longestWordWrappedAtBoundaries;

struct LongWordCase {
    const char* name;
    QString text;
    bool holdsLongWord;
    QString broken;
};

void PrintTo(const LongWordCase& c, std::ostream* out)
{
    *out << c.name;
}

class LongWords : public ::testing::TestWithParam<LongWordCase> { };

TEST_P(LongWords, OnlyWordsOverTheLimitGetBreaks)
{
    const LongWordCase& c = GetParam();
    EXPECT_EQ(holdsWordLongerThan(c.text), c.holdsLongWord);
    EXPECT_EQ(withBreaksInLongWords(c.text), c.broken);
}

// `count` pieces joined by break marks.
QString brokenRun(const QString& piece, int count)
{
    QStringList pieces;
    for (int i = 0; i < count; ++i)
        pieces << piece;
    return pieces.join(breakMark);
}

// Sixteen code units, the expected spacing of breaks; 126 or 130 pieces make words over the limit.
const QString pieceOfX(16, u'x');
const QString emoji = QStringLiteral("\U0001F600");
// An e followed by a combining acute accent: two code units for one letter.
const QString accented = QStringLiteral("e\u0301");

INSTANTIATE_TEST_SUITE_P(Texts, LongWords,
    ::testing::Values(LongWordCase { "Empty", QString(), false, QString() },
        LongWordCase {
            "OrdinaryWords", QStringLiteral("a note of words"), false, QStringLiteral("a note of words") },
        LongWordCase { "WordAtTheLimit", QString(longest, u'x'), false, QString(longest, u'x') },
        LongWordCase { "WordOverTheLimit", pieceOfX.repeated(126), true, brokenRun(pieceOfX, 126) },
        LongWordCase { "ShortWordsBesideALongOneStayWhole",
            QStringLiteral("short\n") + pieceOfX.repeated(130) + QStringLiteral("\tend"), true,
            QStringLiteral("short\n") + brokenRun(pieceOfX, 130) + QStringLiteral("\tend") },
        // A piece and a pair: the break waits until the pair is whole.
        LongWordCase { "SurrogatePairsStayWhole", (QString(15, u'x') + emoji).repeated(118), true,
            (QString(15, u'x') + emoji + breakMark).repeated(117) + QString(15, u'x') + emoji },
        LongWordCase { "AccentsStayWithTheirLetters", (QString(15, u'x') + accented).repeated(118), true,
            (QString(15, u'x') + accented + breakMark).repeated(117) + QString(15, u'x') + accented }),
    [](const ::testing::TestParamInfo<LongWordCase>& info) { return std::string(info.param.name); });

} // namespace
