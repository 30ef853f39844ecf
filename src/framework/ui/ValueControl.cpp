#include "framework/ui/ValueControl.h"

namespace mv {

void ValueControl::userChanged()
{
    m_modified = true;
    if (m_changeAction)
        m_changeAction();
}

} // namespace mv
