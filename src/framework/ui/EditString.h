#pragma once

#include "framework/ui/EditField.h"

namespace mv {

// A one-line text field; its value is its text, Null when empty.
class EditString : public EditField {
    Q_OBJECT
public:
    explicit EditString(QWidget* parent = nullptr);

    Value getData() const override;
    void setData(const Value& value) override;

    // Shows the typed characters masked; screen readers read the field as empty.
    void setPassword(bool password = true);
    bool isPassword() const { return echoMode() == QLineEdit::Password; }
};

} // namespace mv
