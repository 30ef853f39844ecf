#pragma once

#include "common/TagMap.h"
#include "framework/ui/list/ListColumn.h"

#include <QSize>

class QPainter;
class QRect;

// Draws a story's tags as chips: each tag's name in a box of exactly the text's
// size, in the tag's own paper and ink (the cell's where the tag has none), four
// pixels apart, centred vertically in the cell. The cell value is the tag-id text
// ("3,7") or a single integer id; ids not in the map are skipped without a gap.
// Null draws only the cell's paper; any other kind of value is shown as the text
// "[Invalid data]".
class TagDisplay {
public:
    TagMap& Map() { return m_map; }
    const TagMap& Map() const { return m_map; }

    void Paint(QPainter& painter, const QRect& cell, const mv::Value& value, const QColor& ink,
        const QColor& paper) const;
    // The chips' total width with their gaps and the tallest chip's height (at
    // least 8); for the other values the size of their text.
    QSize PreferredSize(const mv::Value& value) const;

    // What a screen reader says for a cell: the names of the found tags joined by
    // ", " (the same text the clipboard copy gives, without empty names).
    QString AccessibleName(const mv::Value& value) const;
    // The chips with their colour texts: "Urgent (paper 255,0,0; ink 255,255,255), Docs".
    QString AccessibleDescription(const mv::Value& value) const;

    // The display as a list column's cell painter, in the row's own colours
    // (selected, alternate). The painter refers to this display.
    mv::ListCellPainter CellPainter() const;

private:
    TagMap m_map;
};

// The one display of the story list's "Tags" column and the tag list's names;
// each of those lists refills its map on load.
TagDisplay& GetTagDisplay();

// LoadProductTags into the display's map.
bool LoadProductTags(TagDisplay& display, const mv::Value& productId);
