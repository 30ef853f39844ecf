#include "framework/ui/Label.h"

namespace mv {

Label::Label(QWidget* parent)
    : Label(QString(), parent)
{
}

Label::Label(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    // Layout rectangles are drawn for one line; a long text must not push the row apart.
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace mv
