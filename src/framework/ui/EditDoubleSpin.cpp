#include "framework/ui/EditDoubleSpin.h"

#include "framework/core/Translation.h"
#include "framework/ui/NumberText.h"

#include <QLineEdit>

#include <algorithm>

namespace mv {

EditDoubleSpin::EditDoubleSpin(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    // The spin box must not put a value of its own into the text when it loses the focus.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { userChanged(); });
}

mv::Value EditDoubleSpin::getData() const
{
    const auto number = mv::readDouble(text());
    if (!number || !inRange(*number))
        return mv::Value(mv::NullDouble);
    return mv::Value(*number);
}

void EditDoubleSpin::setData(const mv::Value& value)
{
    const double number = value.toDouble();
    setText(mv::isNullDouble(number) ? QString() : mv::doubleText(number));
}

void EditDoubleSpin::setText(const QString& text)
{
    lineEdit()->setText(text);
    setModify();
}

bool EditDoubleSpin::acceptCheck()
{
    return refusalReason().isEmpty();
}

QString EditDoubleSpin::refusalReason() const
{
    if (text().trimmed().isEmpty())
        return {};
    const auto number = mv::readDouble(text());
    if (!number)
        return mv::tr_("Invalid number.");
    if (!inRange(*number))
        return mv::tr_("Number must be between %1 and %2.")
            .arg(mv::doubleText(m_minimum), mv::doubleText(m_maximum));
    return {};
}

void EditDoubleSpin::stepBy(int steps)
{
    // An empty or unreadable field starts from the minimum, as an empty estimate is none.
    const auto current = mv::readDouble(text());
    const double next = current ? *current + steps * m_step : m_minimum;
    lineEdit()->setText(mv::doubleText(std::clamp(next, m_minimum, m_maximum)));
    userChanged();
}

QAbstractSpinBox::StepEnabled EditDoubleSpin::stepEnabled() const
{
    const auto current = mv::readDouble(text());
    StepEnabled enabled = StepUpEnabled | StepDownEnabled;
    if (current && *current <= m_minimum)
        enabled &= ~StepDownEnabled;
    if (current && *current >= m_maximum)
        enabled &= ~StepUpEnabled;
    return enabled;
}

QValidator::State EditDoubleSpin::validate(QString& input, int&) const
{
    const bool typeable = std::all_of(input.cbegin(), input.cend(), [](QChar c) {
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.' || c == u',' || c == u'e' || c == u'E'
            || c.isSpace();
    });
    // Acceptable even when it is no number yet: the acceptance check judges it, not the typing.
    return typeable ? QValidator::Acceptable : QValidator::Invalid;
}

void EditDoubleSpin::fixup(QString&) const
{
    // The text stays as typed; correcting it behind the user's back would hide the fault.
}

} // namespace mv
