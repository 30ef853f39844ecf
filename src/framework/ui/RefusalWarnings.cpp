#include "framework/ui/RefusalWarnings.h"

#include "framework/core/Qtf.h"
#include "framework/ui/Acceptor.h"
#include "framework/ui/Prompt.h"

#include <QWidget>

namespace mv {

void installRefusalWarnings()
{
    setRefusalReporter([](QWidget& control, const QString& reason) {
        Prompt::warning(qtfEscape(reason));
        // The box took the focus while it was open; the user goes on in the field.
        control.setFocus(Qt::OtherFocusReason);
    });
}

} // namespace mv
