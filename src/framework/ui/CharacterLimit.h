#pragma once

#include <QValidator>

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

private:
    int m_limit;
};

} // namespace mv
