#pragma once

#include "common/MapConvert.h"
#include "common/WorkItemPanel.h"
#include "framework/core/Value.h"

// The impediments of one product: the main window's "Impediments" tab, most
// important first. A drop only marks the new order as pending; it is written by
// "Save Importances", by Yes in the leave check, or before an impediment is added
// or edited. The list has no change gate. Impediments are edited in ImpedimentEdit.
class ImpedimentBrowse : public WorkItemPanel {
    Q_OBJECT
public:
    explicit ImpedimentBrowse(QWidget* parent = nullptr);
    ~ImpedimentBrowse() override;

    // Shows the product's impediments and keeps the product for reloads and for
    // new impediments. False after a load error (reported; the list stays empty).
    bool Load(const mv::Value& productId);
    const mv::Value& LoadedProduct() const { return product_id; }

protected:
    void reloadConverters() override;
    bool editRecord(const mv::Value& key) override;
    mv::Value addRecord(double importance) override;

private:
    void SetupColumns();

    mv::Value product_id;
    MapConvert login_map;
    // "1" shows "Resolved"; "0" and anything else an empty cell.
    MapConvert resolved_map;
};
