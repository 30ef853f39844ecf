#include "framework/ui/list/ListCellDelegate.h"

#include "framework/ui/list/ListModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace mv {

namespace {

QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// A cell the style would draw as nothing but its background and one line of text.
// The focus frame is drawn over the text (Fusion tints the cell), so the cell with
// the focus is left to the style.
bool isPlainLine(const QStyleOptionViewItem& cell)
{
    constexpr auto extras = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
        | QStyleOptionViewItem::WrapText;
    return !(cell.features & extras) && !(cell.state & (QStyle::State_Editing | QStyle::State_HasFocus))
        && cell.direction == Qt::LeftToRight && !cell.text.contains(QChar::LineSeparator)
        && !cell.text.contains(u'\n');
}

// The pen the style writes a cell's text with.
QColor textColor(const QStyleOptionViewItem& cell)
{
    QPalette::ColorGroup group = (cell.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    return cell.palette.color(
        group, (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text);
}

// A cell's text is laid out whole wherever it is measured or drawn, each time the
// style draws a text of several lines: notes of a megabyte made every repaint of
// their list take a second. Only the start of such a text can show in a cell.
QString shownPart(const QString& text)
{
    if (text.size() <= ListCellDelegate::MostCharactersShown)
        return text;
    qsizetype end = ListCellDelegate::MostCharactersShown;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + QChar(0x2026);
}

} // namespace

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
    else if (!paintPlainLine(painter, option, index))
        QStyledItemDelegate::paint(painter, option, index);
    painter->restore();
}

void ListCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownPart(option->text);
}

void ListCellDelegate::paintByHook(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    styleOf(option)->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const ListColumn& column = m_model.column(index.column());
    column.painter(*painter, option.rect, m_model.value(index.row(), column.index), background);
}

bool ListCellDelegate::paintPlainLine(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (!isPlainLine(cell))
        return false;
    // The style's own text rectangle, line and elision, so the text lands on the same pixels.
    QStyle* style = styleOf(option);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const QRect textRect = cell.rect.adjusted(margin, 0, -margin, 0);
    const ListCellTexts::Text* text = m_texts.find(cell, textRect.width());
    if (!text)
        return false;
    // Placed by the whole text's height, as the style places it, even where it is cut short.
    const QRect placed
        = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment, text->wholeSize, textRect);

    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    painter->setPen(textColor(cell));
    text->shown.draw(painter, QPointF(textRect.x(), placed.top()));
    return true;
}

} // namespace mv
