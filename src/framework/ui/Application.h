#pragma once

#include <QString>

namespace mv {

// Program-wide settings made once at start-up, after the QApplication exists.
class Application {
public:
    // UTF-8 for every 8-bit text: Qt already reads and writes 8-bit text as
    // UTF-8, so this brings the C library (libpq's messages, file names) in line.
    static void setDefaultCharsetUtf8();
    // The system's language as the environment gives it (LC_ALL, LC_MESSAGES,
    // LANG), used for number formatting and translations from now on.
    static void setLanguageFromSystem();
    // Both of the above, in that order.
    static void setUpLocale();
    // Keeps memory the program freed for its next use instead of handing it back
    // to the system at once (see the definition for why).
    static void keepFreedMemory();
    // The language chosen, as "en-US".
    static QString language();

    // Waits the given time while serving events, so windows that were just
    // closed disappear and repaint what was under them.
    static void waitServingEvents(int milliseconds);
};

} // namespace mv
