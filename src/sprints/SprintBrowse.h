#pragma once

#include "framework/core/Value.h"
#include "framework/serial/ListHeaderState.h"

#include <QWidget>

namespace mv {
class SerialStream;
}

// The "Sprints" tab: the product's sprints. Its list arrives with the sprint screens;
// until then the panel only keeps the product it was loaded for.
class SprintBrowse : public QWidget {
    Q_OBJECT
public:
    explicit SprintBrowse(QWidget* parent = nullptr);

    bool LoadData(const mv::Value& productId);
    const mv::Value& LoadedProduct() const { return product_id; }

    // The list's layout and sort in the settings (both directions).
    void Serialize(mv::SerialStream& stream);

private:
    mv::ListHeaderState list_settings;
    mv::Value product_id;
};
