#include "framework/ui/list/ListNumberText.h"

#include "framework/core/Value.h"

#include <QLocale>

#include <charconv>

namespace mv {

QString listNumberText(double value)
{
    if (isNullDouble(value))
        return {};
    // Not printf: it writes the C library's decimal mark, which in a Qt program follows
    // the desktop's language; a comma there would leave every trailing zero standing.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    QString text = QString::fromLatin1(buffer, written.ptr - buffer);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A value that rounds to zero from below (a sum a hair under zero) is zero, unsigned.
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    // Built anew rather than formatted by QLocale, which would add grouping.
    return text.replace(QStringLiteral("."), QLocale().decimalPoint());
}

} // namespace mv
