#include "framework/ui/DocEdit.h"

#include <QKeyEvent>

namespace mv {

DocEdit::DocEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingByProgram)
            userChanged();
    });
}

Value DocEdit::getData() const
{
    return Value(toPlainText());
}

void DocEdit::setData(const Value& value)
{
    m_settingByProgram = true;
    setPlainText(value.toQString());
    m_settingByProgram = false;
    setModify();
}

void DocEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // the window's accept key
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace mv
