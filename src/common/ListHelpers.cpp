#include "common/ListHelpers.h"

#include "framework/ui/list/ListControl.h"
#include "framework/ui/list/ListNumberText.h"

#include <QClipboard>
#include <QGuiApplication>

#include <numeric>

namespace {

// A cell with a line break or a TAB is quoted the way spreadsheets read it, so
// that pasting never splits a cell over lines or shifts the columns after it.
QString quotedCell(QString text)
{
    if (!text.contains(u'\n') && !text.contains(u'\t'))
        return text;
    text.remove(u'\r');
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

// A double is written by its stored value (its converter would only dress it);
// anything else as the cell shows it.
QString cellText(const mv::ListModel& model, int row, int column)
{
    const mv::Value& stored = model.value(row, model.column(column).index);
    if (stored.kind() == mv::ValueKind::Double)
        return mv::listNumberText(stored.toDouble());
    return model.displayText(row, column);
}

std::vector<int> visibleColumns(const mv::ListControl& list)
{
    std::vector<int> visible;
    for (int column : list.displayOrder())
        if (list.isColumnVisible(column))
            visible.push_back(column);
    return visible;
}

// In the list's order. Asking Qt row by row whether a row is selected goes through
// every range of the selection each time: a selection of many pieces (picked one
// by one, or broken up by a sort) made the copy take quadratic time.
std::vector<int> copiedRows(const mv::ListControl& list, bool selectedOnly)
{
    if (selectedOnly)
        return list.selectedRows();
    std::vector<int> rows(static_cast<std::size_t>(list.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

double importanceOf(const mv::ListControl& list, int row, mv::SqlId importance, double nullReadsAs)
{
    const double value = list.get(row, importance).toDouble();
    return mv::isNullDouble(value) ? nullReadsAs : value;
}

} // namespace

void ShowColumn(mv::ListControl& list, int column, bool show)
{
    const int sortColumn = list.sortColumn();
    const bool descending = list.isSortDescending();
    list.setColumnVisible(column, show);
    if (sortColumn >= 0)
        list.sortBy(sortColumn, descending);
}

void EnlargeLineHeight(mv::ListControl& list)
{
    list.setLineHeight(list.lineHeight() * 13 / 10);
}

QString ArrayCtrlToText(const mv::ListControl& list, bool selectedOnly)
{
    const std::vector<int> columns = visibleColumns(list);
    const mv::ListModel& model = list.listModel();
    QStringList cells;
    for (int column : columns)
        cells.push_back(model.column(column).header);
    QString text = cells.join(u'\t') + u'\n';
    for (int row : copiedRows(list, selectedOnly)) {
        cells.clear();
        for (int column : columns)
            cells.push_back(quotedCell(cellText(model, row, column)));
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

void CopyToClipboard(const mv::ListControl& list, bool selectedOnly)
{
    QGuiApplication::clipboard()->setText(ArrayCtrlToText(list, selectedOnly));
}

double NewRowImportance(mv::ListControl& list, mv::SqlId importanceColumnId)
{
    if (!list.hasCursor())
        return 10;
    const mv::Value key = list.key(list.cursorRow());
    const int column = list.listModel().columnOf(importanceColumnId);
    if (column >= 0)
        list.sortBy(column, true);
    const int row = list.findRow(key);
    if (row < 0)
        return 10;
    list.setCursorRow(row, false);

    const double current = importanceOf(list, row, importanceColumnId, 0);
    if (row == list.rowCount() - 1)
        return current - 10;
    if (row == 0)
        return current + 10;
    const double next = importanceOf(list, row + 1, importanceColumnId, 10);
    return (next + current) * 0.5;
}
