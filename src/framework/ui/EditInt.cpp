#include "framework/ui/EditInt.h"

#include "framework/core/Translation.h"
#include "framework/ui/NumberText.h"

namespace mv {

EditInt::EditInt(QWidget* parent)
    : EditField(parent)
{
}

void EditInt::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

Value EditInt::getData() const
{
    const auto number = readInteger(text());
    if (!number || *number < m_minimum || *number > m_maximum)
        return Value(NullInt);
    return Value(static_cast<int>(*number));
}

void EditInt::setData(const Value& value)
{
    const int number = value.toInt();
    setTextByProgram(number == NullInt ? QString() : QString::number(number));
}

bool EditInt::acceptCheck()
{
    return refusalReason().isEmpty();
}

QString EditInt::refusalReason() const
{
    if (text().trimmed().isEmpty())
        return m_notNull ? tr_("Empty field not allowed.") : QString();
    const auto number = readInteger(text());
    if (!number || *number < m_minimum || *number > m_maximum)
        return tr_("Number must be between %1 and %2.").arg(m_minimum).arg(m_maximum);
    return {};
}

} // namespace mv
