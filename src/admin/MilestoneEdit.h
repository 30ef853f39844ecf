#pragma once

#include "common/DataWindow.h"
#include "common/RecordEditor.h"
#include "framework/core/Value.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/RecordBinding.h"
#include "layouts/MilestoneEditLayout.h"

// The dialog in which a milestone of a product is added or edited: its name and
// its description. The product is given when the milestone is added and never
// changed afterwards.
class MilestoneEdit : public WithMilestoneEditLayout<DataWindow> {
    Q_OBJECT
public:
    // The parent only makes the dialog stay above it; it is a window of its own.
    explicit MilestoneEdit(QWidget* parent = nullptr);
    ~MilestoneEdit() override;

    // Runs the dialog on a new milestone of the product; the new MILESTONE_ID, or
    // Null when nothing was saved.
    mv::Value Add(const mv::Value& productId);
    // Runs the dialog on an existing milestone; true when OK saved it.
    bool Edit(const mv::Value& id);

    // Every control's own check, then the name check.
    bool accept() override;

    // The controls bound to the MILESTONE columns, in the column order of every
    // select and insert.
    mv::RecordBinding ctrls;

private:
    // The milestone's product: bound, never shown.
    mv::EditInt product_field;
    RecordEditor editor { *this, ctrls };
};
