/*
 * Picks the message for a failed load or save from the default session's last error: the session's
 * text on a lost connection, a fixed line plus that text on a cancelled wait, otherwise the
 * caller's message.
 */
#include "common/ConnectionFailure.h"

#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/sql/Session.h"

using namespace mv;

bool ConnectionFailed()
{
    const Session& session = Session::defaultSession();
    return session.wasError() && session.error().isConnectionFailure();
}

QString SessionErrorText()
{
    // Escaped so error text is not read as markup; '&' starts a new paragraph.
    return qtfEscape(QString::fromStdString(Session::defaultSession().lastError())).replace(u'\n', u'&');
}

QString FailureMessage(const QString& usual)
{
    if (ConnectionFailed())
        return SessionErrorText();
    const Session& session = Session::defaultSession();
    if (session.wasError() && session.error().isCancelled())
        return tr_("Waiting for the database was cancelled.") + u'&' + SessionErrorText();
    return usual;
}
