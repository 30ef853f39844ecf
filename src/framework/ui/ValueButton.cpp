/*
 * Shows a value on a push button's face and runs a stored action on each click. setData marks the
 * control modified only when the new value differs. Painting hands the clipped content rectangle
 * to the painter callback, or draws the value's text there.
 */
#include "framework/ui/ValueButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace mv {

ValueButton::ValueButton(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void ValueButton::setData(const Value& value)
{
    const bool changed = !(value == m_value);
    m_value = value;
    if (changed)
        setModify();
    setAccessibleDescription(m_value.toQString());
    update();
}

void ValueButton::setPainter(Painter painter)
{
    m_painter = std::move(painter);
    update();
}

void ValueButton::setAction(std::function<void()> action)
{
    m_action = std::move(action);
}

void ValueButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Caption and icon are cleared so the bevel draws empty and the value alone fills the face.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.setClipRect(face);
    if (m_painter)
        m_painter(painter, face, m_value);
    else
        painter.drawText(face, Qt::AlignLeft | Qt::AlignVCenter, m_value.toQString());
}

} // namespace mv
