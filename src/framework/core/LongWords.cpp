#include "framework/core/LongWords.h"

namespace mv {

namespace {

// Short pieces let the lines of the word still fill their width to within a piece.
constexpr int charactersBetweenBreaks = 16;
constexpr char16_t zeroWidthSpace = 0x200B;

// A break here would part a surrogate pair or a letter from its accent.
bool continuesCharacter(QChar c)
{
    return c.isLowSurrogate() || c.isMark();
}

void appendWithBreaks(QString& out, QStringView word)
{
    int sinceBreak = 0;
    for (const QChar c : word) {
        if (sinceBreak >= charactersBetweenBreaks && !continuesCharacter(c)) {
            out += QChar(zeroWidthSpace);
            sinceBreak = 0;
        }
        out += c;
        ++sinceBreak;
    }
}

} // namespace

bool holdsWordLongerThan(const QString& text, int limit)
{
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > limit)
            return true;
    }
    return false;
}

QString withBreaksInLongWords(const QString& text)
{
    if (!holdsWordLongerThan(text))
        return text;
    QString broken;
    broken.reserve(text.size() + text.size() / charactersBetweenBreaks + 1);
    qsizetype wordStart = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !text.at(at).isSpace())
            continue;
        const QStringView word = QStringView(text).sliced(wordStart, at - wordStart);
        if (word.size() > longestWordWrappedAtBoundaries)
            appendWithBreaks(broken, word);
        else
            broken += word;
        if (at < text.size())
            broken += text.at(at);
        wordStart = at + 1;
    }
    return broken;
}

} // namespace mv
