#pragma once

#include "framework/core/Value.h"
#include "framework/serial/ListHeaderState.h"
#include "framework/ui/Acceptor.h"

#include <QWidget>

namespace mv {
class SerialStream;
}

// The "Impediments" tab. Its list arrives with the impediment screens; until then
// the panel keeps the product it was loaded for and has nothing unsaved.
class ImpedimentBrowse : public QWidget, public mv::Acceptor {
    Q_OBJECT
public:
    explicit ImpedimentBrowse(QWidget* parent = nullptr);

    bool Load(const mv::Value& productId);
    // The leave check: false when the user chose to stay.
    bool Accept();
    bool acceptCheck() override { return Accept(); }

    const mv::Value& LoadedProduct() const { return product_id; }

    // The list's layout and sort in the settings (both directions).
    void Serialize(mv::SerialStream& stream);

private:
    mv::ListHeaderState list_settings;
    mv::Value product_id;
};
