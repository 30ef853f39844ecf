#pragma once

#include "framework/ui/Label.h"

namespace mv {

// A one-line text that may get less room than it needs (a window narrower than its
// layout): it then ends in an ellipsis instead of being cut off mid-letter, and its
// whole text shows as the tool tip. While it fits it is a plain label.
class ElidingLabel : public Label {
    Q_OBJECT
public:
    explicit ElidingLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // The text as the label shows it in its present width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect() const;
};

} // namespace mv
