#include "framework/core/Qtf.h"

namespace mv {

namespace {
// Every ASCII punctuation character may carry meaning in the rich-text form.
bool isQtfSpecial(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 33 && u <= 47) || (u >= 58 && u <= 64) || (u >= 91 && u <= 96) || (u >= 123 && u <= 126);
}
} // namespace

QString qtfEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == u'\n') {
            out += u'&';
            continue;
        }
        if (c.unicode() < 32)
            continue; // other control characters have no place in a message
        if (isQtfSpecial(c))
            out += u'`';
        out += c;
    }
    return out;
}

QString qtfToPlainText(const QString& qtf)
{
    QString out;
    out.reserve(qtf.size());
    for (qsizetype i = 0; i < qtf.size(); ++i) {
        const QChar c = qtf.at(i);
        if (c == u'`' && i + 1 < qtf.size()) {
            out += qtf.at(++i);
        } else if (c == u'&') {
            out += u'\n';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace mv
