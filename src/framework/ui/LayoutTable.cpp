/*
 * Checks a window's member controls against a layout table and places them. placeLayout pairs the
 * given widgets with the table rows by position and checks count and kind. It then names,
 * translates and anchors each widget, and in a second pass links labels to their buddies. Every
 * lookup walks the table and the widget list side by side, so both must be in the same order. Any
 * mismatch throws through layoutFault.
 */
#include "framework/ui/LayoutTable.h"

#include "framework/core/Translation.h"
#include "framework/ui/AnchorLayout.h"
#include "framework/ui/Button.h"
#include "framework/ui/DropList.h"
#include "framework/ui/EditDouble.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/EditIntSpin.h"
#include "framework/ui/EditString.h"
#include "framework/ui/Label.h"
#include "framework/ui/LabelBox.h"
#include "framework/ui/Option.h"
#include "framework/ui/TabControl.h"

#include <stdexcept>
#include <string>

namespace mv {

namespace {

// The message reads "layout.member: what"; member is empty for faults of the whole layout.
[[noreturn]] void layoutFault(const LayoutTable& layout, std::string_view member, const char* what)
{
    throw std::logic_error(std::string(layout.name) + "." + std::string(member) + ": " + what);
}

// A widget that is not a group box, label or button keeps whatever text it had, and no fault is
// raised.
void setControlText(QWidget& control, const QString& text)
{
    if (auto* box = qobject_cast<QGroupBox*>(&control))
        box->setTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(&control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(&control))
        button->setText(text);
}

// The label's text as a screen reader should say it: without access-key marks.
QString spokenText(const QString& labelText)
{
    // Each '&' is dropped and the character after it kept, so "Max &Speed" gives "Max Speed" and
    // "A && B" gives "A & B". A trailing '&' stays.
    QString spoken;
    spoken.reserve(labelText.size());
    for (qsizetype i = 0; i < labelText.size(); ++i) {
        if (labelText[i] == u'&' && i + 1 < labelText.size())
            ++i;
        spoken += labelText[i];
    }
    return spoken;
}

// Returns the widget at the same position as the row with that member name, or null when no row
// has it. It relies on placeLayout having checked that both lists are the same length.
QWidget* memberWidget(
    const LayoutTable& layout, std::initializer_list<QWidget*> controls, std::string_view member)
{
    auto control = controls.begin();
    for (const LayoutControl& row : layout.controls) {
        if (row.member == member)
            return *control;
        ++control;
    }
    return nullptr;
}

void linkBuddy(const LayoutTable& layout, const LayoutControl& row, QWidget& labelWidget,
    std::initializer_list<QWidget*> controls)
{
    auto* label = qobject_cast<QLabel*>(&labelWidget);
    QWidget* field = memberWidget(layout, controls, row.buddy);
    // Fails when the row holding the buddy is not a label, or when the buddy names no row of this
    // table.
    if (!label || !field)
        layoutFault(layout, row.member, "buddy must link a label to a member of the layout");
    label->setBuddy(field);
    // An accessible name already set on the field wins over the label's text.
    if (field->accessibleName().isEmpty())
        field->setAccessibleName(spokenText(label->text()));
}

} // namespace

const LayoutControl* LayoutTable::find(std::string_view member) const
{
    for (const LayoutControl& row : controls)
        if (row.member == member)
            return &row;
    return nullptr;
}

// The first cast that matches decides the kind; a widget of none of these classes is Other.
ControlKind controlKindOf(const QWidget& control)
{
    const QWidget* c = &control;
    if (dynamic_cast<const LabelBox*>(c))
        return ControlKind::LabelBox;
    if (dynamic_cast<const Label*>(c))
        return ControlKind::Label;
    if (dynamic_cast<const Button*>(c))
        return ControlKind::Button;
    if (dynamic_cast<const EditString*>(c))
        return ControlKind::EditString;
    if (dynamic_cast<const EditInt*>(c))
        return ControlKind::EditInt;
    if (dynamic_cast<const EditIntSpin*>(c))
        return ControlKind::EditIntSpin;
    if (dynamic_cast<const EditDouble*>(c))
        return ControlKind::EditDouble;
    if (dynamic_cast<const DropList*>(c))
        return ControlKind::DropList;
    if (dynamic_cast<const Option*>(c))
        return ControlKind::Option;
    if (dynamic_cast<const TabControl*>(c))
        return ControlKind::TabControl;
    return ControlKind::Other;
}

AnchorLayout& placeLayout(
    QWidget& window, const LayoutTable& layout, std::initializer_list<QWidget*> controls)
{
    // The count is checked first, so the parallel walks below never run past the end of either
    // list.
    if (controls.size() != layout.controls.size())
        layoutFault(layout, "", "the window's members do not match the layout's controls");
    // An AnchorLayout already on the window is reused rather than replaced; any other kind of
    // layout is a fault.
    auto* anchors = qobject_cast<AnchorLayout*>(window.layout());
    if (!anchors) {
        if (window.layout())
            layoutFault(layout, "", "the window already has another kind of layout");
        anchors = new AnchorLayout(&window);
    }
    auto control = controls.begin();
    for (const LayoutControl& row : layout.controls) {
        QWidget* widget = *control++;
        if (!widget)
            layoutFault(layout, row.member, "no widget given");
        // Rows of kind Other accept any widget; every other row must match controlKindOf exactly.
        if (row.kind != ControlKind::Other && controlKindOf(*widget) != row.kind)
            layoutFault(layout, row.member, "the widget is not of the kind the layout names");
        widget->setObjectName(QString::fromUtf8(row.member));
        // A null or empty text or tip leaves the widget's own untouched.
        if (row.text && *row.text)
            setControlText(*widget, tr_(row.text));
        if (row.tip && *row.tip)
            widget->setToolTip(tr_(row.tip));
        anchors->addControl(widget, row.rect);
    }
    // The label text that linkBuddy reads here is the translated one, set in the first pass.
    control = controls.begin();
    for (const LayoutControl& row : layout.controls) {
        QWidget* widget = *control++;
        if (row.buddy)
            linkBuddy(layout, row, *widget, controls);
    }
    // The declared size goes to the layout first, so the resize can use it through the size hint.
    anchors->setDeclaredSize(layout.size);
    resizeToLayout(window);
    return *anchors;
}

void resizeToLayout(QWidget& window)
{
    // A window without a layout keeps its size.
    if (QLayout* placement = window.layout())
        window.resize(placement->totalSizeHint());
}

} // namespace mv
