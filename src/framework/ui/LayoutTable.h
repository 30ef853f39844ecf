#pragma once

#include "framework/ui/ControlRect.h"

#include <QSize>

#include <initializer_list>
#include <string_view>
#include <vector>

class QWidget;

namespace mv {

class AnchorLayout;

// The kinds of control a layout table names. Other stands for any widget of the
// program's own (a list, a panel) and is not checked.
enum class ControlKind : unsigned char {
    Label,
    LabelBox,
    Button,
    EditString,
    EditInt,
    EditIntSpin,
    EditDouble,
    DropList,
    Option,
    TabControl,
    Other
};

// One row of a layout table. Texts are UTF-8 and untranslated; they pass through the
// translation lookup when the layout is placed. A label names the field it labels as
// its buddy, so screen readers announce the field by the label's text. A tip is shown
// when the pointer rests on the control.
struct LayoutControl {
    const char* member;
    ControlKind kind;
    const char* text;
    ControlRect rect;
    const char* buddy = nullptr;
    const char* tip = nullptr;
};

// A window's layout as data: its declared (client) size and its controls in order.
// That order is the order of the window's members, of focus and of the acceptance check.
struct LayoutTable {
    const char* name;
    QSize size;
    std::vector<LayoutControl> controls;

    const LayoutControl* find(std::string_view member) const;
};

ControlKind controlKindOf(const QWidget& control);

// Puts the window's member controls, given in layout order, where the layout says:
// each becomes a child of the window (in that order), gets its member name as object
// name, its translated text and tip, its anchors and its label's buddy link and accessible
// name; the window takes the declared size. A count or kind that does not match the
// table is a programming fault and throws std::logic_error naming the layout and member.
AnchorLayout& placeLayout(
    QWidget& window, const LayoutTable& layout, std::initializer_list<QWidget*> controls);

// Resizes the window to its layout's declared size plus its menu and status bars.
void resizeToLayout(QWidget& window);

} // namespace mv
