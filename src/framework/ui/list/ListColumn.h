#pragma once

// moc runs with the compiler's default language level, at which <compare> (pulled in by
// Value.h) does not parse; moc needs nothing from it.
#ifndef Q_MOC_RUN
#include "framework/core/Value.h"
#endif
#include "framework/sql/SqlId.h"

#include <QString>

#include <functional>

class QPainter;
class QRect;
class QStyleOptionViewItem;

namespace mv {

// How a cell is drawn. Number cells sit at the right edge so digits line up;
// a painted cell is drawn by the program's own hook (tag chips, for instance);
// a check cell is a tick box the user ticks and unticks in place, its value true
// or false (Null, as a row arrives, shows unticked).
enum class ListDisplayKind { Text, Number, Date, Painted, Check };

// Turns a stored value into the text a cell shows (an id into a name). The row
// keeps the stored value and saving never sees the converted text; sorting by the
// column orders by that text, as the user reads it.
using ListConverter = std::function<QString(const Value&)>;

// Draws a cell of a painted column. The background (selection, alternate rows)
// is already drawn and the painter is clipped to the cell.
using ListCellPainter
    = std::function<void(QPainter&, const QRect&, const Value&, const QStyleOptionViewItem&)>;

// One header column of a list: which index of the row it shows and how.
struct ListColumn {
    SqlId id;
    int index = 0;
    QString header;
    double ratio = 1;
    ListDisplayKind display = ListDisplayKind::Text;
    ListConverter converter;
    ListCellPainter painter;
    bool sortable = false;
};

} // namespace mv
