#pragma once

#include <QLabel>

namespace mv {

// A text beside or above a field. Linked to its field as the buddy, it names the
// field for screen readers and gives its access key ("&Name") to the field.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);
};

} // namespace mv
