#pragma once

#include "common/DataWindow.h"
#include "common/RecordEditor.h"
#include "framework/core/Value.h"
#include "framework/ui/RecordBinding.h"
#include "layouts/ProductEditLayout.h"

// The dialog in which a product is added or edited: its name, the prefix shown
// before its story ids, and its description.
class ProductEdit : public WithProductEditLayout<DataWindow> {
    Q_OBJECT
public:
    // The parent only makes the dialog stay above it; it is a window of its own.
    explicit ProductEdit(QWidget* parent = nullptr);
    ~ProductEdit() override;

    // Runs the dialog on a new product; the new PRODUCT_ID, or Null when nothing was saved.
    mv::Value Add();
    // Runs the dialog on an existing product; true when OK saved it.
    bool Edit(const mv::Value& id);

    // Every control's own check, then the name check.
    bool accept() override;

    // The controls bound to the PRODUCT columns, in the column order of every
    // select and insert.
    mv::RecordBinding ctrls;

private:
    RecordEditor editor { *this, ctrls };
};
