/*
 * Maps the check state to the text "1" or "0". Only a user click reports userChanged, and setData
 * marks the control modified only when the state actually flips.
 */
#include "framework/ui/Option.h"

namespace mv {

Option::Option(QWidget* parent)
    : Option(QString(), parent)
{
}

Option::Option(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
    // clicked, unlike toggled, comes from the user only.
    connect(this, &QAbstractButton::clicked, this, [this] { userChanged(); });
}

Value Option::getData() const
{
    return Value(isChecked() ? "1" : "0");
}

void Option::setData(const Value& value)
{
    const bool checked = value.toBool();
    if (checked == isChecked())
        return;
    setChecked(checked);
    setModify();
}

} // namespace mv
