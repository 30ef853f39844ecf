#include "framework/core/Qtf.h"

namespace mv {

namespace {
bool isQtfSpecial(QChar c)
{
    static const QString specials = QStringLiteral("`[]{}&@^#$%*_|~\\-+=/!:;<>\"");
    return specials.contains(c);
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
        if (c == u'\r')
            continue;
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
