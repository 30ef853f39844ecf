#pragma once

// Draws a report's pages into images, to compare what two ways of building a
// report show. Header-only: the screens' tests use it too.

#include "framework/report/Report.h"

#include <QImage>
#include <QPainter>

namespace mv::test {

// Page `index` at `dotsPerInch` (the report's own unit is 600 dpi).
inline QImage reportPageImage(const Report& report, int index, int dotsPerInch = 150)
{
    const qreal scale = qreal(dotsPerInch) / Report::dotsPerInch;
    QImage image(qRound(report.pageSize().width() * scale), qRound(report.pageSize().height() * scale),
        QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    report.drawPage(index, painter);
    painter.end();
    return image;
}

// The pages of the two reports that differ, by index; a missing page differs.
inline QList<int> differingPages(const Report& shown, const Report& expected, int dotsPerInch = 150)
{
    QList<int> pages;
    for (int index = 0; index < std::max(shown.pageCount(), expected.pageCount()); ++index) {
        if (index >= shown.pageCount() || index >= expected.pageCount()
            || reportPageImage(shown, index, dotsPerInch) != reportPageImage(expected, index, dotsPerInch))
            pages.append(index);
    }
    return pages;
}

} // namespace mv::test
