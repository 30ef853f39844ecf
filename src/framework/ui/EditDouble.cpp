/*
 * Holds a decimal number as text: setData formats the program's number and remembers both;
 * number() hands that exact number back while the text is untouched. getData and refusalReason
 * read through it and the range, which binds only an editable field.
 */
#include "framework/ui/EditDouble.h"

#include "framework/core/Translation.h"
#include "framework/ui/NumberText.h"

namespace mv {

EditDouble::EditDouble(QWidget* parent)
    : EditField(parent)
{
}

void EditDouble::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

std::optional<double> EditDouble::number() const
{
    // An empty remembered text stands for Null, so this holds only for a program-set number;
    // 1.23456 shown as "1.23" still gives 1.23456.
    if (!m_shownText.isEmpty() && text() == m_shownText)
        return m_shownNumber;
    return readDouble(text());
}

Value EditDouble::getData() const
{
    const auto number = this->number();
    // A typed number outside the range reads as Null, while a read-only field returns any number
    // it was given.
    if (!number || (!isReadOnly() && (*number < m_minimum || *number > m_maximum)))
        return Value(NullDouble);
    return Value(*number);
}

void EditDouble::setData(const Value& value)
{
    const double number = value.toDouble();
    m_shownNumber = number;
    if (isNullDouble(number))
        m_shownText.clear();
    else
        m_shownText = m_shownFormat ? m_shownFormat(number) : doubleText(number);
    setTextByProgram(m_shownText);
}

bool EditDouble::acceptCheck()
{
    return refusalReason().isEmpty();
}

QString EditDouble::refusalReason() const
{
    if (isReadOnly())
        return {};
    if (text().trimmed().isEmpty())
        return m_notNull ? tr_("Empty field not allowed.") : QString();
    const auto number = this->number();
    if (!number)
        return tr_("Invalid number.");
    if (*number < m_minimum || *number > m_maximum)
        return tr_("Number must be between %1 and %2.").arg(doubleText(m_minimum), doubleText(m_maximum));
    return {};
}

} // namespace mv
