#include "framework/ui/list/ListCellTexts.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace mv {

namespace {

// About every cell of a window filling a large screen (a kilobyte or two each);
// the texts of a long scroll are dropped together rather than one by one.
constexpr size_t MostTexts = 1024;

// The style's options for a cell's text that is not wrapped.
QTextOption textOptionOf(const QStyleOptionViewItem& cell)
{
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(cell.direction);
    textOption.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
    return textOption;
}

// Lays the text out as one line of the given width; the width its text takes.
qreal layOutLine(QTextLayout& layout, const QTextOption& textOption, int width)
{
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    return line.isValid() ? line.naturalTextWidth() : 0;
}

} // namespace

size_t ListCellTexts::KeyHash::operator()(const Key& key) const noexcept
{
    return qHashMulti(0, key.text, key.font, key.width, key.alignment, key.elideMode);
}

const ListCellTexts::Text* ListCellTexts::find(const QStyleOptionViewItem& cell, int width)
{
    Key key { cell.text, cell.font, width, int(cell.displayAlignment), int(cell.textElideMode) };
    if (const auto found = m_texts.find(key); found != m_texts.end())
        return found->second.get();

    const QTextOption textOption = textOptionOf(cell);
    auto text = std::make_unique<Text>();
    // Most texts fit: the whole text laid out once is then the line drawn.
    QTextLayout& whole = text->shown;
    whole.setText(cell.text);
    whole.setFont(cell.font);
    // Drawing would drop the shaped glyphs otherwise.
    whole.setCacheEnabled(true);
    const bool fits = layOutLine(whole, textOption, width) <= width;
    if (!fits && cell.textElideMode != Qt::ElideRight)
        return nullptr;
    text->wholeSize = whole.boundingRect().size().toSize();
    if (!fits) {
        text->shown.setText(QFontMetrics(cell.font).elidedText(cell.text, Qt::ElideRight, width));
        layOutLine(text->shown, textOption, width);
    }

    if (m_texts.size() >= MostTexts)
        m_texts.clear();
    return m_texts.emplace(std::move(key), std::move(text)).first->second.get();
}

} // namespace mv
