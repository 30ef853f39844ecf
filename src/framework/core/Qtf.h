#pragma once

#include <QString>

namespace mv {

// Message texts are written in a small rich-text form: "&" starts a new
// paragraph ("&&" leaves an empty line) and a back-quote makes the next
// character literal.

// Makes any text literal inside such a message (a server's error text, a name).
QString qtfEscape(const QString& text);

// The message as plain text, one line per paragraph.
QString qtfToPlainText(const QString& qtf);

} // namespace mv
