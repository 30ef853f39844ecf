#include "framework/ui/Button.h"

namespace mv {

Button::Button(QWidget* parent)
    : Button(QString(), parent)
{
}

Button::Button(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setAutoDefault(true);
}

void Button::setAction(std::function<void()> action)
{
    disconnect(m_action);
    if (action)
        m_action = connect(this, &QPushButton::clicked, this, [run = std::move(action)] { run(); });
}

} // namespace mv
