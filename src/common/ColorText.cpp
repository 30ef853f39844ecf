#include "common/ColorText.h"

#include <QStringList>

#include <cstdint>

namespace {

// Blanks skipped, an optional sign, then digits up to the first non-digit; no
// digits read as 0. Only the low 8 bits are kept, and those do not depend on
// the digits that would overflow a wider integer.
int LowByteOfInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10U + static_cast<std::uint32_t>(text[i].unicode() - u'0');
    if (negative)
        value = 0U - value;
    return static_cast<int>(value & 0xFFU);
}

} // namespace

QString ColorToString(const QColor& color)
{
    if (!color.isValid())
        return {};
    return QStringLiteral("%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue());
}

QColor StringToColor(const QString& text)
{
    const QStringList parts = text.split(u',', Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return {};
    return QColor(LowByteOfInteger(parts[0]), LowByteOfInteger(parts[1]), LowByteOfInteger(parts[2]));
}
