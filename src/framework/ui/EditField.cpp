#include "framework/ui/EditField.h"

#include "framework/ui/CharacterLimit.h"

#include <QPalette>

#include <limits>

namespace mv {

EditField::EditField(QWidget* parent)
    : QLineEdit(parent)
{
    // Qt cuts a text at 32767 of its units; a longer one read from the database came
    // back cut when it was saved again.
    QLineEdit::setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this, [this] { userChanged(); });
}

void EditField::setMaxCharacters(int count)
{
    delete m_limit;
    m_limit = new CharacterLimit(count, this);
    setValidator(m_limit);
}

int EditField::maxCharacters() const
{
    return m_limit && validator() == m_limit ? m_limit->limit() : 0;
}

void EditField::setDisplayOnly()
{
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    QPalette shown = palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        shown.setBrush(group, QPalette::Base, shown.brush(group, QPalette::Window));
    setPalette(shown);
}

void EditField::setTextByProgram(const QString& text)
{
    if (m_limit)
        m_limit->forgetAcceptedText();
    setText(text);
    setModify();
}

} // namespace mv
