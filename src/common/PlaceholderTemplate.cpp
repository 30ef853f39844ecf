#include "common/PlaceholderTemplate.h"

bool PlaceholderTemplate::isNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
        || u == u'.' || u == u'\r' || u == u'\n';
}

void PlaceholderTemplate::Parse(const QString& text)
{
    m_names.clear();
    m_literals.clear();
    m_tail.clear();
    qsizetype literalStart = 0;
    qsizetype opening = -1; // the delimiter of the field being read, -1 outside a field
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (opening < 0) {
            if (c == m_delimiter)
                opening = i;
            continue;
        }
        if (c == m_delimiter) {
            if (i == opening + 1) {
                // "!!": the first one is text, the second one may open a field.
                opening = i;
                continue;
            }
            QString name = text.mid(opening + 1, i - opening - 1);
            name.remove(u'\r');
            name.remove(u'\n');
            m_names.append(name);
            m_literals.append(text.mid(literalStart, opening - literalStart));
            literalStart = i + 1;
            opening = -1;
            continue;
        }
        if (!isNameCharacter(c))
            opening = -1; // no field after all: all of it stays in the pending literal
    }
    m_tail = text.mid(literalStart);
}

bool PlaceholderTemplate::Fill(const PlaceholderValues& values, QString& output) const
{
    bool anyValue = false;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        output += m_literals.at(i);
        const auto found = values.constFind(m_names.at(i));
        if (found == values.constEnd() || found->isNull())
            continue;
        output += found->toQString();
        anyValue = true;
    }
    output += m_tail;
    return anyValue;
}
