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

Value EditIntSpin::getData() const
{
    return m_range.read(text());
}

void EditIntSpin::setData(const Value& value)
{
    setText(IntRange::show(value));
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
    return m_range.refusal(text());
}

int EditIntSpin::startValue() const
{
    return std::clamp(0, m_range.minimum(), m_range.maximum());
}

void EditIntSpin::stepBy(int steps)
{
    const auto current = readInteger(text());
    const std::int64_t next = current ? *current + steps : startValue();
    lineEdit()->setText(
        QString::number(std::clamp<std::int64_t>(next, m_range.minimum(), m_range.maximum())));
    userChanged();
}

QAbstractSpinBox::StepEnabled EditIntSpin::stepEnabled() const
{
    const auto current = readInteger(text());
    if (!current)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (*current < m_range.maximum())
        enabled |= StepUpEnabled;
    if (*current > m_range.minimum())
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
