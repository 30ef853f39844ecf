#include "framework/ui/EditIntSpin.h"

#include "framework/core/Translation.h"
#include "framework/ui/NumberText.h"

#include <QLineEdit>

#include <algorithm>

namespace mv {

EditIntSpin::EditIntSpin(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    // The spin box must not put a value of its own into the text when it loses the focus.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { userChanged(); });
}

void EditIntSpin::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

Value EditIntSpin::getData() const
{
    const auto number = readInteger(text());
    if (!number || *number < m_minimum || *number > m_maximum)
        return Value(NullInt);
    return Value(static_cast<int>(*number));
}

void EditIntSpin::setData(const Value& value)
{
    const int number = value.toInt();
    setText(number == NullInt ? QString() : QString::number(number));
}

void EditIntSpin::setText(const QString& text)
{
    lineEdit()->setText(text);
    setModify();
}

bool EditIntSpin::acceptCheck()
{
    return refusalReason().isEmpty();
}

QString EditIntSpin::refusalReason() const
{
    if (text().trimmed().isEmpty())
        return m_notNull ? tr_("Empty field not allowed.") : QString();
    const auto number = readInteger(text());
    if (!number || *number < m_minimum || *number > m_maximum)
        return tr_("Number must be between %1 and %2.").arg(m_minimum).arg(m_maximum);
    return {};
}

int EditIntSpin::startValue() const
{
    return std::clamp(0, m_minimum, m_maximum);
}

void EditIntSpin::stepBy(int steps)
{
    const auto current = readInteger(text());
    const std::int64_t next = current ? *current + steps : startValue();
    lineEdit()->setText(QString::number(std::clamp<std::int64_t>(next, m_minimum, m_maximum)));
    userChanged();
}

QAbstractSpinBox::StepEnabled EditIntSpin::stepEnabled() const
{
    const auto current = readInteger(text());
    if (!current)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (*current < m_maximum)
        enabled |= StepUpEnabled;
    if (*current > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State EditIntSpin::validate(QString& input, int&) const
{
    const bool typeable = std::all_of(input.cbegin(), input.cend(),
        [](QChar c) { return c.isDigit() || c == u'-' || c == u'+' || c.isSpace(); });
    // Acceptable even when it is no number yet: the acceptance check judges it, not the typing.
    return typeable ? QValidator::Acceptable : QValidator::Invalid;
}

void EditIntSpin::fixup(QString&) const
{
    // The text stays as typed; correcting it behind the user's back would hide the fault.
}

} // namespace mv
