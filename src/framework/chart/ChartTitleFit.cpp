/*
 * Fits a title into a width. An overlong title first has only its shortenable span elided at the
 * right, with the text before and after the span kept whole. If that still does not fit, the span
 * becomes a single ellipsis and the whole title is elided from the left.
 */
#include "framework/chart/ChartTitleFit.h"

#include <QFontMetricsF>

#include <algorithm>

namespace mv {

QString fitTitle(const QString& title, TextSpan shortenable, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(title) <= width)
        return title;
    // Clamped so that a span that is negative or runs past the end stays inside the title.
    const qsizetype from = std::clamp<qsizetype>(shortenable.from, 0, title.size());
    const qsizetype length = std::clamp<qsizetype>(shortenable.length, 0, title.size() - from);
    const QString head = title.left(from);
    const QString tail = title.mid(from + length);
    const double room = width - metrics.horizontalAdvance(head + tail);
    const QString shortened = metrics.elidedText(title.mid(from, length), Qt::ElideRight, room);
    // An empty result means not even an ellipsis of the span fits the remaining room.
    if (!shortened.isEmpty()) {
        const QString fitted = head + shortened + tail;
        if (metrics.horizontalAdvance(fitted) <= width)
            return fitted;
    }
    return metrics.elidedText(head + QChar(0x2026) + tail, Qt::ElideLeft, width);
}

} // namespace mv
