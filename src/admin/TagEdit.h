#pragma once

#include "common/DataWindow.h"
#include "common/RecordEditor.h"
#include "framework/core/Value.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/EditString.h"
#include "framework/ui/RecordBinding.h"
#include "layouts/TagEditLayout.h"

// The dialog in which a tag of a product is added or edited: its name and the
// ink and paper colours its chips are drawn in. The colours are kept in the TAG
// row as text ("255,0,0"); the colour buttons stand in for those texts, so every
// save writes all of the tag's columns.
class TagEdit : public WithTagEditLayout<DataWindow> {
    Q_OBJECT
public:
    // The parent only makes the dialog stay above it; it is a window of its own.
    explicit TagEdit(QWidget* parent = nullptr);
    ~TagEdit() override;

    // Runs the dialog on a new tag of the product; the new TAG_ID, or Null when
    // nothing was saved.
    mv::Value Add(const mv::Value& productId);
    // Runs the dialog on an existing tag; true when OK saved it.
    bool Edit(const mv::Value& id);

    // Every control's own check, then the name check.
    bool accept() override;

    // The colour texts from the colour buttons, the empty text for no colour.
    void ColorsToStrings();

    // The controls bound to the TAG columns, in the column order of every select
    // and insert.
    mv::RecordBinding ctrls;

private:
    void StringsToColors();

    // Bound, never shown: the tag's product and its colours as text.
    mv::EditInt product_field;
    mv::EditString ink_text;
    mv::EditString paper_text;
    RecordEditor editor { *this, ctrls };
};
