#include "framework/ui/EditField.h"

namespace mv {

EditField::EditField(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { userChanged(); });
}

void EditField::setTextByProgram(const QString& text)
{
    setText(text);
    setModify();
}

} // namespace mv
