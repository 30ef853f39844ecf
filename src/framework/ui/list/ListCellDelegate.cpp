#include "framework/ui/list/ListCellDelegate.h"

#include "framework/ui/list/ListModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace mv {

ListCellDelegate::ListCellDelegate(const ListModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

void ListCellDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setClipRect(option.rect);
    const ListColumn& column = m_model.column(index.column());
    if (column.display == ListDisplayKind::Painted && column.painter)
        paintByHook(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
    painter->restore();
}

void ListCellDelegate::paintByHook(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const ListColumn& column = m_model.column(index.column());
    column.painter(*painter, option.rect, m_model.value(index.row(), column.index), background);
}

} // namespace mv
