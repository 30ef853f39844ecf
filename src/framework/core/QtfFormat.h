#pragma once

#include <QList>
#include <QTextFormat>

#include <array>

namespace mv {

// The formats the rich-text codes set; their meanings are fixed in QtfCodeReader.

// What a bracket sets for the text inside it and for the paragraphs that end inside it.
struct QtfTextFormat {
    QTextCharFormat character;
    QTextBlockFormat paragraph;
};

// A table cell's format. Each cell starts from the format of the cell before it.
struct QtfCellFormat {
    enum Side { Left, Right, Top, Bottom };
    // Border widths in dots; -1 draws the table's own line at that side.
    std::array<int, 4> border { -1, -1, -1, -1 };
    // Distances between the border and the cell's text, in dots.
    std::array<int, 4> margin { 25, 25, 15, 15 };
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignTop;
    int minimumHeight = 0;
};

struct QtfTableFormat {
    QList<int> columnRatios;
    bool keepTogether = false;
    // The outer frame's and the inner grid lines' widths, in dots.
    int frameWidth = 10;
    int gridWidth = 4;
};

} // namespace mv
