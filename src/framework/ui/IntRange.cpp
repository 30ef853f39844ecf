/*
 * Reads an integer field's text against the range and gives the reason for refusing it. refusal
 * tests its causes in order (empty, unreadable, out of range), so each text gets exactly one
 * reason.
 */
#include "framework/ui/IntRange.h"

#include "framework/core/Translation.h"
#include "framework/ui/NumberText.h"

namespace mv {

Value IntRange::read(const QString& text) const
{
    const auto number = readInteger(text);
    if (!number || *number < m_minimum || *number > m_maximum)
        return Value(NullInt);
    return Value(static_cast<int>(*number));
}

QString IntRange::show(const Value& value)
{
    const int number = value.toInt();
    return number == NullInt ? QString() : QString::number(number);
}

QString IntRange::refusal(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return m_notNull ? tr_("Empty field not allowed.") : QString();
    if (!readInteger(text))
        return tr_("Invalid number.");
    // The text has already read as a number, so a Null here can only mean out of range: with range
    // 1..10, "12" gets the bounds message.
    if (read(text).isNull())
        return tr_("Number must be between %1 and %2.").arg(m_minimum).arg(m_maximum);
    return {};
}

} // namespace mv
