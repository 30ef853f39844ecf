#pragma once

#include <QString>

class QFontMetricsF;

namespace mv {

// A run of characters within a text.
struct TextSpan {
    qsizetype from = 0;
    qsizetype length = 0;
};

// The title as it is drawn into `width`: whole when it fits. Otherwise only its
// shortenable part gives way, losing its end to an ellipsis, and the rest of the
// title stands as it is (a name gives way, the dates beside it never do). When
// even the rest is too wide, the title loses its beginning, so that its end stays
// readable.
QString fitTitle(const QString& title, TextSpan shortenable, const QFontMetricsF& metrics, double width);

} // namespace mv
