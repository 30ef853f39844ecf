#include "framework/ui/ElidingLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace mv {

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent)
    : Label(text, parent)
{
    // Eliding counts letters; a text taken for markup would be shortened tag by tag.
    setTextFormat(Qt::PlainText);
}

QRect ElidingLabel::textRect() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QString ElidingLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
}

bool ElidingLabel::event(QEvent* event)
{
    // The tip is decided when it is asked for, so it always follows the present text and width.
    if (event->type() == QEvent::ToolTip && isElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return Label::event(event);
}

void ElidingLabel::paintEvent(QPaintEvent* event)
{
    if (!isElided()) {
        Label::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), this->alignment());
    style()->drawItemText(&painter, textRect(), static_cast<int>(alignment), palette(), isEnabled(),
        shownText(), foregroundRole());
}

} // namespace mv
