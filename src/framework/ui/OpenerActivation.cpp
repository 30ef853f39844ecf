/*
 * Takes the current window at construction and activates it again at destruction, but only if it
 * still exists and is visible.
 */
#include "framework/ui/OpenerActivation.h"

#include <QApplication>

namespace mv {

OpenerActivation::OpenerActivation()
    : m_opener(currentWindow())
{
}

QWidget* OpenerActivation::currentWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return QApplication::activeModalWidget();
}

OpenerActivation::~OpenerActivation()
{
    if (m_opener && m_opener->isVisible())
        m_opener->activateWindow();
}

} // namespace mv
