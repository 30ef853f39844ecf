#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

class QStyleOptionViewItem;

namespace mv {

// The texts of a list's cells laid out as the style draws them, kept for the cells
// that show the same text again (a state, a login, a date, the points) and for the
// next paints: laying a text out (shaping it) is most of a cell's paint.
class ListCellTexts {
public:
    struct Text {
        QTextLayout shown; // one line: the text, or its start and an ellipsis where it is cut short
        QSize wholeSize; // the whole text's, by which the style places the line in the cell
    };

    // The cell's text laid out in a width; null where it does not fit and the cell
    // cuts texts otherwise than at their end.
    const Text* find(const QStyleOptionViewItem& cell, int width);

private:
    struct Key {
        QString text;
        QFont font;
        int width;
        int alignment;
        int elideMode;
        bool operator==(const Key& other) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept;
    };

    std::unordered_map<Key, std::unique_ptr<Text>, KeyHash> m_texts;
};

} // namespace mv
