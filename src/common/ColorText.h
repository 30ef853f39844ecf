#pragma once

#include <QColor>
#include <QString>

// The colour texts of the TAG table: red, green and blue in decimal joined by
// commas, no blanks ("255,0,0"). The empty text stands for no colour, which is
// an invalid QColor here.

// The empty text for no colour.
QString ColorToString(const QColor& color);

// Exactly three parts after cutting at ',' and dropping empty parts, each read
// as a decimal integer and cut to its low 8 bits ("-1" is 255, "256" is 0);
// anything else is no colour.
QColor StringToColor(const QString& text);
