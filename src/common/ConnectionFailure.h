#pragma once

#include <QString>

// A load or save that failed because the server went away is told as exactly that.
// The screens' usual guesses ("Maybe it is deleted by an other user.") would send the
// user looking for a cause that is not there.

// Whether the default session's failure is a lost or unreachable server.
bool ConnectionFailed();

// The default session's error text in message rich-text form, one paragraph per line.
QString SessionErrorText();

// The message for a failed load or save: the screen's usual one, or, when the
// connection failed, the session's own words for that (lost or unreachable, with
// what the server or libpq said), or, when the user gave up waiting for the
// database, that it was cancelled.
QString FailureMessage(const QString& usual);
