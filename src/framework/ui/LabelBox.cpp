#include "framework/ui/LabelBox.h"

namespace mv {

LabelBox::LabelBox(QWidget* parent)
    : LabelBox(QString(), parent)
{
}

LabelBox::LabelBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Later siblings lie on top of the frame; it must not take their mouse clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace mv
