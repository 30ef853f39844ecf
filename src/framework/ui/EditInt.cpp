#include "framework/ui/EditInt.h"

namespace mv {

EditInt::EditInt(QWidget* parent)
    : EditField(parent)
{
}

Value EditInt::getData() const
{
    return m_range.read(text());
}

void EditInt::setData(const Value& value)
{
    setTextByProgram(IntRange::show(value));
}

bool EditInt::acceptCheck()
{
    return refusalReason().isEmpty();
}

QString EditInt::refusalReason() const
{
    // The range binds what a user types; a read-only field shows what it was given.
    return isReadOnly() ? QString() : m_range.refusal(text());
}

} // namespace mv
