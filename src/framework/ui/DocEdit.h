#pragma once

#include "framework/ui/ValueControl.h"

#include <QPlainTextEdit>

namespace mv {

// Multi-line plain text; its value is the text, Null when empty. Enter (with Shift
// too) starts a new line here (the field keeps the key, so an edit dialog's Enter-as-Tab does not
// apply), while Tab and Shift+Tab move the focus like in every other field and
// Ctrl+Enter is left to the window. A value the program puts in marks it, as in
// the one-line text fields, and comes back unchanged while the user leaves the text
// as it is shown.
class DocEdit : public QPlainTextEdit, public ValueControl {
    Q_OBJECT
public:
    explicit DocEdit(QWidget* parent = nullptr);

    Value getData() const override;
    void setData(const Value& value) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void fitWrapToText(const QString& text);
    // The text as the field holds it, its lines ended by line feeds.
    QString shownText() const;

    bool m_settingByProgram = false;
    Value m_programValue;
    QString m_programText; // m_programValue as the field shows it
};

} // namespace mv
