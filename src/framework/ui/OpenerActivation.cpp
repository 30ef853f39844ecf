#include "framework/ui/OpenerActivation.h"

#include <QApplication>

namespace mv {

OpenerActivation::OpenerActivation()
    : m_opener(QApplication::activeWindow())
{
}

OpenerActivation::~OpenerActivation()
{
    if (m_opener && m_opener->isVisible())
        m_opener->activateWindow();
}

} // namespace mv
