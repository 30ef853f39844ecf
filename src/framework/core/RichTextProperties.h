#pragma once

#include <QTextFormat>

namespace mv {

// What the rich-text form asks of a document that Qt's own text layout does not
// do. The parser leaves these on the formats; the report's page layout measures
// the document and carries them out (see PageFlow).
enum RichTextProperty {
    // bool, on a top-level table's or paragraph's format: never split it over two pages.
    KeepTogetherProperty = QTextFormat::UserProperty + 1,
    // bool, on a top-level paragraph's format: start it on the page of what follows it.
    KeepWithNextProperty,
    // int, on a table cell's format: the cell's least height, borders and margins
    // included, in the document's length unit.
    MinimumHeightProperty,
};

} // namespace mv
