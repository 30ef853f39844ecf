#include "framework/ui/NumberText.h"

#include <QLocale>

#include <cmath>

namespace mv {

namespace {

QLocale ungroupedLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

std::optional<std::int64_t> readInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qlonglong local = ungroupedLocale().toLongLong(trimmed, &ok);
    if (ok)
        return local;
    const qlonglong plain = trimmed.toLongLong(&ok, 10);
    if (ok)
        return plain;
    return std::nullopt;
}

std::optional<double> readDouble(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = ungroupedLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString doubleText(double value)
{
    // Plain digits where a person would write them so (100000, not 1e+05); the
    // exponent only for numbers that would otherwise run to many zeros.
    const double size = std::fabs(value);
    const bool plain = size == 0 || (size >= 1e-4 && size < 1e16);
    return ungroupedLocale().toString(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

} // namespace mv
