/*
 * Maps the field's value to its text both ways: setData goes in through setTextByProgram, and the
 * password switch only changes the echo mode.
 */
#include "framework/ui/EditString.h"

namespace mv {

EditString::EditString(QWidget* parent)
    : EditField(parent)
{
}

Value EditString::getData() const
{
    return Value(text());
}

void EditString::setData(const Value& value)
{
    setTextByProgram(value.toQString());
}

void EditString::setPassword(bool password)
{
    setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

} // namespace mv
