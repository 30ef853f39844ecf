#pragma once

#include "common/DataWindow.h"
#include "common/RecordEditor.h"
#include "framework/core/Value.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/RecordBinding.h"
#include "layouts/ImpedimentEditLayout.h"

namespace mv {
class SerialStream;
}

// The dialog in which an impediment of a product is added or edited. Every save
// stamps the dates with the database server's date, not the local clock, so that
// the dates of all users agree: the entered date of a new impediment, the last
// change whenever something changed, and the resolved date whenever "Resolved" was
// touched (emptied when it ends unticked).
class ImpedimentEdit : public WithImpedimentEditLayout<DataWindow> {
    Q_OBJECT
public:
    // The parent only makes the dialog stay above it; it is a window of its own.
    explicit ImpedimentEdit(QWidget* parent = nullptr);
    ~ImpedimentEdit() override;

    // Runs the dialog on a new impediment of the product with the importance; the
    // new IMPEDIMENT_ID, or Null when nothing was saved.
    mv::Value Add(const mv::Value& productId, double importance);
    // Runs the dialog on an existing impediment; true when OK saved it.
    bool Edit(const mv::Value& id);

    // Every control's own check, then the name check.
    bool accept() override;
    // The "ImpedimentEdit" settings block (both directions).
    void Serialize(mv::SerialStream& stream);

    // The controls bound to the IMPEDIMENT columns, in the column order of every
    // select and insert.
    mv::RecordBinding ctrls;

private:
    void SetupControls();
    void BindRecord();
    void FillLists();
    void SetAddDefaults(const mv::Value& productId, double importance);
    // The date stamps of the coming save; false (reported) when the server's date
    // cannot be read, so that no stamp is ever written empty.
    bool StampDates();

    mv::EditInt product_field;
    RecordEditor editor { *this, ctrls };
};
