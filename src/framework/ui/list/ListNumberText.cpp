#include "framework/ui/list/ListNumberText.h"

#include "framework/core/Value.h"

#include <QLocale>

#include <cstdio>

namespace mv {

QString listNumberText(double value)
{
    if (isNullDouble(value))
        return {};
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    QString text = QString::fromLatin1(buffer);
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
