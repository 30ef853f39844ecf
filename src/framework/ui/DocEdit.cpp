#include "framework/ui/DocEdit.h"

#include <QKeyEvent>
#include <QMimeData>

namespace mv {

namespace {

bool holdsRunLongerThan(const QString& text, int limit)
{
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > limit)
            return true;
    }
    return false;
}

} // namespace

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
    const QString text = value.toQString();
    fitWrapToText(text);
    setPlainText(text);
    m_settingByProgram = false;
    setModify();
}

void DocEdit::insertFromMimeData(const QMimeData* source)
{
    // The inserted text is laid out as it goes in: too late to look at it afterwards.
    if (source && source->hasText() && holdsRunLongerThan(source->text(), longestWordWrappedAtBoundaries))
        setWordWrapMode(QTextOption::WrapAnywhere);
    QPlainTextEdit::insertFromMimeData(source);
    fitWrapToText(toPlainText());
}

// Qt breaks a word too long for a line only after trying each of its characters as
// the end of a line, which takes time growing with the square of the word's length:
// a note of a megabyte without a blank, pasted or written by another program, held
// the dialog for minutes. Text with such a word wraps anywhere, which costs no more
// than the text is long; other text keeps its words whole.
void DocEdit::fitWrapToText(const QString& text)
{
    const QTextOption::WrapMode wanted = holdsRunLongerThan(text, longestWordWrappedAtBoundaries)
        ? QTextOption::WrapAnywhere
        : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != wanted)
        setWordWrapMode(wanted);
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
