#pragma once

#include <QGroupBox>

namespace mv {

// A titled frame drawn around a group of fields. The fields stay children of the
// window, not of the frame: the frame only draws, so the window's control order,
// focus order and acceptance order are those of the layout.
class LabelBox : public QGroupBox {
    Q_OBJECT
public:
    explicit LabelBox(QWidget* parent = nullptr);
    explicit LabelBox(const QString& title, QWidget* parent = nullptr);
};

} // namespace mv
