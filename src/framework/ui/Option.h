#pragma once

#include "framework/ui/ValueControl.h"

#include <QCheckBox>

namespace mv {

// A check box whose value is the text "1" when checked and "0" when not, as the
// flag columns store it. Setting a value marks it only when the state changes.
class Option : public QCheckBox, public ValueControl {
    Q_OBJECT
public:
    explicit Option(QWidget* parent = nullptr);
    explicit Option(const QString& text, QWidget* parent = nullptr);

    Value getData() const override;
    // "1", true or any non-zero number checks the box; "0", Null and the rest clear it.
    void setData(const Value& value) override;
};

} // namespace mv
