#pragma once

#include "framework/ui/ValueControl.h"

#include <QLineEdit>

namespace mv {

class CharacterLimit;

// A one-line field: the common part of the text and number fields. Each value the
// program puts in marks it, whether or not the text changed; each edit of the user
// marks it and runs the change action.
class EditField : public QLineEdit, public ValueControl {
    Q_OBJECT
public:
    explicit EditField(QWidget* parent = nullptr);

    // Our own modify mark, not QLineEdit's (which a program-set text clears).
    using ValueControl::isModified;

    // At most this many characters, counted as the database counts them.
    void setMaxCharacters(int count);
    // The limit set, or 0 when there is none.
    int maxCharacters() const;

    // Shown, never typed: read-only, never takes the focus (by click or Tab), and drawn
    // on the window's colour. A field that looked editable but let a click go by left
    // the user typing into the field focused before.
    void setDisplayOnly();

protected:
    void setTextByProgram(const QString& text);

private:
    CharacterLimit* m_limit = nullptr; // owned as a child
};

} // namespace mv
