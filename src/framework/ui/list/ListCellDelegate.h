#pragma once

#include "framework/ui/list/ListCellTexts.h"

#include <QStyledItemDelegate>

namespace mv {

class ListModel;

// Draws the cells of a list. Cells are clipped to their rectangle (Qt leaves a
// delegate free to paint into its neighbours), and a painted column's cells are
// drawn by the column's hook on top of the usual background. A cell of one line
// of text is laid out here and drawn where the style would draw it: the style
// shapes a cell's whole text three times (to size it, to elide it and to draw it),
// which made most of a large list's first paint.
class ListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ListCellDelegate(const ListModel& model, QObject* parent);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // More than a cell can show of one line; a longer text is cut there.
    static constexpr qsizetype MostCharactersShown = 4096;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    void paintByHook(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // False, having drawn nothing, where the cell is more than one plain line.
    bool paintPlainLine(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    const ListModel& m_model;
    mutable ListCellTexts m_texts;
};

} // namespace mv
