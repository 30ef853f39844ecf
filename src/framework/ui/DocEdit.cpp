#include "framework/ui/DocEdit.h"

#include "framework/core/LongWords.h"

#include <QKeyEvent>
#include <QMimeData>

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
    // The field keeps lines, not their ends: a text read with carriage returns
    // would otherwise go back without them, though the user changed nothing.
    const QString shown = shownText();
    if (shown == m_programText && !m_programValue.isNull())
        return m_programValue;
    return Value(shown);
}

QString DocEdit::shownText() const
{
    // Unlike toPlainText, which also turns non-breaking spaces into plain ones.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void DocEdit::setData(const Value& value)
{
    m_settingByProgram = true;
    const QString text = value.toQString();
    fitWrapToText(text);
    setPlainText(text);
    m_programValue = value;
    m_programText = shownText();
    m_settingByProgram = false;
    setModify();
}

void DocEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Line separators (Shift+Enter in other programs) would stay inside the paragraph
    // and be given back as such; what the user pastes or drops is lines, as typed.
    QMimeData lines;
    lines.setText(source->text().replace(QChar::LineSeparator, u'\n'));
    // The inserted text is laid out as it goes in: too late to look at it afterwards.
    if (holdsWordLongerThan(lines.text()))
        setWordWrapMode(QTextOption::WrapAnywhere);
    QPlainTextEdit::insertFromMimeData(&lines);
    fitWrapToText(toPlainText());
}

// Text with a word too long to be laid out in time at word boundaries wraps anywhere,
// which costs no more than the text is long; other text keeps its words whole.
void DocEdit::fitWrapToText(const QString& text)
{
    const QTextOption::WrapMode wanted
        = holdsWordLongerThan(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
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
    if (enter && (event->modifiers() & Qt::ShiftModifier)) {
        // Qt would put a line separator inside the paragraph, which the field keeps and
        // gives back; the user meant the end of a line, as with a plain Enter.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
            event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace mv
