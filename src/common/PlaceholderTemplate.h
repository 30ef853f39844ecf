#pragma once

#include "framework/core/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Field name -> value for PlaceholderTemplate::Fill.
using PlaceholderValues = QHash<QString, mv::Value>;

// A text with fields written between exclamation marks ("!NAME!"), filled from a
// map of names to values. A field name is made of ASCII letters, digits, '_' and
// '.' (line breaks inside it are dropped); an exclamation mark that opens no such
// field stays in the text as written.
class PlaceholderTemplate {
public:
    PlaceholderTemplate() = default;

    void Parse(const QString& text);
    // Appends the filled template to `output`, which it never clears: literals[0],
    // the value of names[0], literals[1], ... and the tail. A name not in the map
    // adds nothing; a Null value adds an empty text. True when at least one value
    // put in was not Null.
    bool Fill(const PlaceholderValues& values, QString& output) const;

    QChar delimiter() const { return m_delimiter; }
    const QStringList& names() const { return m_names; }
    // literals()[i] is the text before names()[i].
    const QStringList& literals() const { return m_literals; }
    const QString& tail() const { return m_tail; }

private:
    static bool isNameCharacter(QChar c);

    QChar m_delimiter = u'!';
    QStringList m_names;
    QStringList m_literals;
    QString m_tail;
};
