/*
 * Counts characters with a surrogate pair as one, and cuts text over the limit backwards from the
 * cursor, a whole character at a time.
 */
#include "framework/ui/CharacterLimit.h"

namespace mv {

namespace {

bool isPairAt(const QString& text, qsizetype at)
{
    // A lone surrogate is not a pair and counts as a character of its own.
    return at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate();
}

} // namespace

CharacterLimit::CharacterLimit(int limit, QObject* parent)
    : QValidator(parent)
    , m_limit(limit)
{
}

qsizetype CharacterLimit::characterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); at += isPairAt(text, at) ? 2 : 1)
        ++count;
    return count;
}

QValidator::State CharacterLimit::validate(QString& input, int& position) const
{
    qsizetype excess = characterCount(input) - m_limit;
    if (excess <= 0) {
        m_accepted = input;
        return Acceptable;
    }
    // The cut walks back from the cursor. For example, with limit 3, "abcde" and the cursor at 5,
    // the excess is 2 and the cut goes to 3, removing "de".
    qsizetype cut = position;
    for (; excess > 0 && cut > 0; --excess)
        cut -= cut >= 2 && isPairAt(input, cut - 2) ? 2 : 1;
    // The cursor sits too near the start for enough characters to be removed before it.
    if (excess > 0)
        return Invalid;
    QString kept = input;
    kept.remove(cut, position - cut);
    if (kept == m_accepted)
        return Invalid;
    input = kept;
    position = int(cut);
    m_accepted = input;
    return Acceptable;
}

} // namespace mv
