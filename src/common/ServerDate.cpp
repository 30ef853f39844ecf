/*
 * Reads the server's date for editors that stamp a Done date, and warns when it cannot be read.
 * StampMissingDoneDate clears the session's error before the read, so the warning carries only the
 * error of that read.
 */
#include "common/ServerDate.h"

#include "db/DatabaseHelpers.h"
#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/sql/Session.h"
#include "framework/ui/Prompt.h"
#include "framework/ui/ValueControl.h"

using namespace mv;

namespace {

// The work-item state whose choice stamps the date.
constexpr int StateDone = 2;

} // namespace

void WarnServerDateUnreadable()
{
    QString detail = tr_("The database server's date cannot be read.");
    const std::string& error = Session::defaultSession().lastError();
    if (!error.empty())
        detail += u'\n' + QString::fromStdString(error);
    Prompt::warning(fillFormat(tr_("Unable to save data.&&%s"), { qtfEscape(detail) }));
}

bool StampMissingDoneDate(const ValueControl& state, ValueControl& dateDone)
{
    // Stamps only when the state is Done, the date is still Null and the date control was
    // modified; every other case passes the gate untouched.
    if (state.getData() != Value(StateDone) || !dateDone.getData().isNull() || !dateDone.isModified())
        return true;
    Session::defaultSession().clearError();
    const Value today = DbCurrentDate();
    if (today.isNull()) {
        WarnServerDateUnreadable();
        return false;
    }
    dateDone.setData(today);
    return true;
}
