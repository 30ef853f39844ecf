/*
 * Draws tag chips in list cells and gives their size and screen-reader texts. Every method reads
 * the cell value the same way through IdsOf and looks each id up in the display's TagMap, skipping
 * ids the map lacks. CellPainter turns the row's style state into ink and paper and hands them to
 * Paint. GetTagDisplay keeps one shared instance, whose map the lists refill through
 * LoadProductTags.
 */
#include "common/TagDisplay.h"

#include "common/ColorText.h"
#include "common/TagIdList.h"
#include "framework/core/Translation.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <optional>
#include <vector>

namespace {

constexpr int ChipGap = 4;
constexpr int MinimumHeight = 8;

// Tags covers both the id text and a single integer id; Null is told apart only because
// PreferredSize gives it zero width.
enum class CellKind { Tags, Null, Invalid };

struct CellIds {
    CellKind kind = CellKind::Null;
    std::vector<int> ids;
};

// Text is split into ids, an Int becomes a one-id list, Null gives no ids, and any other kind is
// Invalid with no ids, so callers' loops simply do nothing for it.
CellIds IdsOf(const mv::Value& value)
{
    if (value.isText())
        return { CellKind::Tags, TagIdList(value.text()) };
    if (value.isNull())
        return { CellKind::Null, {} };
    if (value.kind() == mv::ValueKind::Int)
        return { CellKind::Tags, { value.toInt() } };
    return { CellKind::Invalid, {} };
}

QString InvalidText()
{
    return mv::tr_("[Invalid data]");
}

// Tags are always drawn in the standard GUI font, whatever font the cell uses.
QFont TagFont()
{
    return QGuiApplication::font();
}

void PaintText(QPainter& painter, const QRect& cell, const QString& text, const QColor& ink)
{
    painter.setPen(ink);
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace

void TagDisplay::Paint(QPainter& painter, const QRect& cell, const mv::Value& value, const QColor& ink,
    const QColor& paper) const
{
    // The save and restore pair leaves the caller's pen, font and brush as they were, since this
    // code changes all three.
    painter.save();
    // The whole cell is filled first, so a Null value, or ids none of which are found, still shows
    // the row's paper.
    painter.fillRect(cell, paper);
    painter.setFont(TagFont());
    const CellIds cellIds = IdsOf(value);
    // The loop below then runs over an empty id list, so nothing is drawn over the invalid text.
    if (cellIds.kind == CellKind::Invalid)
        PaintText(painter, cell, InvalidText(), ink);
    // Metrics are taken for the painter's device, so the chip widths match what drawText produces
    // on that device.
    const QFontMetrics metrics(TagFont(), painter.device());
    int x = cell.left();
    for (const int id : cellIds.ids) {
        const TagText* tag = m_map.Find(id);
        if (!tag)
            continue;
        const int width = metrics.horizontalAdvance(tag->name);
        const int height = metrics.height();
        // Integer division truncates towards zero: a row lower than the text
        // starts the chip above the cell's top by half the difference.
        const int top = cell.top() + (cell.height() - height) / 2;
        // A box exactly as wide as the name and as high as the font's line height; the tag's own
        // paper is used only when it is valid.
        painter.fillRect(QRect(x, top, width, height), tag->paper.isValid() ? tag->paper : paper);
        painter.setPen(tag->ink.isValid() ? tag->ink : ink);
        // drawText at a point places the baseline, so the ascent is added to the box's top to put
        // the text inside the box.
        painter.drawText(QPoint(x, top + metrics.ascent()), tag->name);
        x += width + ChipGap;
    }
    painter.restore();
}

QSize TagDisplay::PreferredSize(const mv::Value& value) const
{
    // Unlike Paint, no device is given, so these widths come from the font's default metrics.
    const QFontMetrics metrics(TagFont());
    const CellIds cellIds = IdsOf(value);
    if (cellIds.kind == CellKind::Null)
        return { 0, metrics.height() };
    if (cellIds.kind == CellKind::Invalid)
        return { metrics.horizontalAdvance(InvalidText()), metrics.height() };
    int width = 0;
    // With no tag found the height stays at 8, while Null and Invalid report the font's full line
    // height instead.
    int height = MinimumHeight;
    int found = 0;
    for (const int id : cellIds.ids) {
        const TagText* tag = m_map.Find(id);
        if (!tag)
            continue;
        // The gap is counted only before the second and later found chips: names 30 and 40 wide
        // give 30 + 40 + 4 = 74.
        width += metrics.horizontalAdvance(tag->name) + (found++ > 0 ? ChipGap : 0);
        height = std::max(height, metrics.height());
    }
    return { width, height };
}

QString TagDisplay::AccessibleName(const mv::Value& value) const
{
    // Null yields no ids and so the empty text; only the Invalid kind has words of its own.
    const CellIds cellIds = IdsOf(value);
    if (cellIds.kind == CellKind::Invalid)
        return InvalidText();
    QStringList names;
    for (const int id : cellIds.ids)
        if (const TagText* tag = m_map.Find(id))
            names << tag->name;
    return names.join(QStringLiteral(", "));
}

QString TagDisplay::AccessibleDescription(const mv::Value& value) const
{
    // Each chip lists only the colours the tag has, so a tag with neither shows its bare name.
    const CellIds cellIds = IdsOf(value);
    if (cellIds.kind == CellKind::Invalid)
        return InvalidText();
    QStringList chips;
    for (const int id : cellIds.ids) {
        const TagText* tag = m_map.Find(id);
        if (!tag)
            continue;
        QStringList colors;
        if (tag->paper.isValid())
            colors << mv::tr_("paper") + u' ' + ColorToString(tag->paper);
        if (tag->ink.isValid())
            colors << mv::tr_("ink") + u' ' + ColorToString(tag->ink);
        chips << (colors.isEmpty()
                ? tag->name
                : tag->name + QStringLiteral(" (") + colors.join(QStringLiteral("; ")) + u')');
    }
    return chips.join(QStringLiteral(", "));
}

namespace {

// Disabled wins over the window's activity, so a disabled cell in an active window still uses the
// Disabled colours.
QPalette::ColorGroup GroupOf(const QStyleOptionViewItem& option)
{
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
}

// Order of choice: the selection highlight, then an explicit background brush, then the alternate
// row colour, then the base colour.
QColor CellPaper(const QStyleOptionViewItem& option)
{
    const QPalette::ColorGroup group = GroupOf(option);
    if (option.state & QStyle::State_Selected)
        return option.palette.color(group, QPalette::Highlight);
    if (option.backgroundBrush.style() != Qt::NoBrush)
        return option.backgroundBrush.color();
    if (option.features & QStyleOptionViewItem::Alternate)
        return option.palette.color(group, QPalette::AlternateBase);
    return option.palette.color(group, QPalette::Base);
}

QColor CellInk(const QStyleOptionViewItem& option)
{
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // Selected rows take the highlighted-text colour, so tags without their own ink stay readable
    // on the highlight.
    return option.palette.color(GroupOf(option), selected ? QPalette::HighlightedText : QPalette::Text);
}

} // namespace

mv::ListCellPainter TagDisplay::CellPainter() const
{
    return [this](QPainter& painter, const QRect& cell, const mv::Value& value,
               const QStyleOptionViewItem& option) {
        Paint(painter, cell, value, CellInk(option), CellPaper(option));
    };
}

TagDisplay& GetTagDisplay()
{
    // Created on first call and kept until program exit, so every list shares this one map.
    static TagDisplay display;
    return display;
}

bool LoadProductTags(TagDisplay& display, const mv::Value& productId)
{
    return LoadProductTags(display.Map(), productId);
}
