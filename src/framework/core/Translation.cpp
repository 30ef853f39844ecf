/*
 * Keeps two process-wide values, the translator and the application title, in function-local
 * statics created on first use. tr_ passes texts through the translator, and fillFormat
 * substitutes placeholders.
 */
#include "framework/core/Translation.h"

namespace mv {

namespace {
std::function<QString(const char*)>& translator()
{
    // Empty until setTranslator installs a lookup.
    static std::function<QString(const char*)> lookup;
    return lookup;
}
QString& title()
{
    static QString text;
    return text;
}
} // namespace

QString tr_(const char* text)
{
    if (translator())
        return translator()(text);
    // Without a translator, the text is decoded from UTF-8 unchanged.
    return QString::fromUtf8(text);
}

void setTranslator(std::function<QString(const char*)> lookup)
{
    translator() = std::move(lookup);
}

QString fillFormat(const QString& format, const QStringList& arguments)
{
    QString result;
    result.reserve(format.size() + 32);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A '%' at the end, or before any other character, is copied as it stands.
        if (c == u'%' && i + 1 < format.size()) {
            const QChar spec = format.at(i + 1);
            if (spec == u'%') {
                result += u'%';
                ++i;
                continue;
            }
            if (spec == u's' || spec == u'd' || spec == u'`') {
                // A placeholder beyond the arguments adds nothing; extra arguments are ignored.
                // "%s of %d%%" with "3" and "5" gives "3 of 5%".
                if (next < arguments.size())
                    result += arguments.at(next);
                ++next;
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

void setApplicationTitle(const QString& text)
{
    title() = text;
}
QString applicationTitle()
{
    return title();
}

} // namespace mv
