#pragma once

#include <QValidator>

#include <optional>

namespace mv {

// Holds a one-line field to a number of characters counted as the database counts
// them, a character outside the basic plane (an emoji) being one, not two as in
// Qt's own length limit. What goes over is cut from what was just put in, before
// the cursor, a whole character at a time, as Qt's limit cuts a paste.
class CharacterLimit : public QValidator {
    Q_OBJECT
public:
    CharacterLimit(int limit, QObject* parent);

    int limit() const { return m_limit; }
    static qsizetype characterCount(const QString& text);

    State validate(QString& input, int& position) const override;
    // The next text is the program's own: cut, never refused, whatever the field held.
    void forgetAcceptedText() { m_accepted.reset(); }

private:
    int m_limit;
    // The text last let through. Input cut back to it is refused instead: Qt then takes
    // the edit back whole, where a text changed here is set anew, which drops the field's
    // undo history and reports an edit of the user's that changed nothing. Only a user's
    // edit is taken back; the program's text would stay over the limit.
    mutable std::optional<QString> m_accepted;
};

} // namespace mv
