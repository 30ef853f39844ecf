#include "backlog/StoryBrowsePoints.h"

#include "framework/core/Translation.h"

#include <QLocale>

QString GroupedNumberText(double value)
{
    const QLocale locale;
    QString text = locale.toString(value, 'f', 6);
    const QString separator = locale.decimalPoint();
    const qsizetype point = text.lastIndexOf(separator);
    if (point < 0)
        return text;
    qsizetype end = text.size();
    while (end > point + separator.size() && text.at(end - 1) == locale.zeroDigit().front())
        --end;
    if (end == point + separator.size())
        end = point;
    text.truncate(end);
    // A value that rounds to zero from below (an importance of -0.0000001) is zero, unsigned.
    if (text == locale.negativeSign() + locale.zeroDigit())
        return locale.zeroDigit();
    return text;
}

QString SelectedPointsText(double pointsSum, int storyCount)
{
    if (!(pointsSum > 0))
        return {};
    // The format's own "%nl" is not one of fillFormat's placeholders, so it is filled
    // first; a grouped number never contains a placeholder of its own.
    QString format = mv::tr_("Selected: %nl points of %d stories");
    format.replace(QStringLiteral("%nl"), GroupedNumberText(pointsSum));
    return mv::fillFormat(format, { QString::number(storyCount) });
}
