/*
 * Both paths run the optional change action; only userChanged also sets the modify mark.
 */
#include "framework/ui/ValueControl.h"

namespace mv {

void ValueControl::userChanged()
{
    m_modified = true;
    runChangeAction();
}

void ValueControl::runChangeAction() const
{
    if (m_changeAction)
        m_changeAction();
}

} // namespace mv
