#pragma once

#include <QString>
#include <QStringList>

namespace mv {

// Hands a web address to the desktop's browser. Only http and https addresses go:
// whatever else a user typed into an address field (a local file, a script
// address, a command) is never opened. The address travels as one argument of
// the desktop's opener, never through a shell, so no character in it is
// interpreted on the way.
class UrlLauncher {
public:
    enum class Outcome { Launched, NotWebAddress, Failed };

    // Starts, after surrounding blanks, with "http://" or "https://" (any case) and
    // holds no control characters. "http://" alone is a web address.
    static bool isWebAddress(const QString& address);
    // Opens a web address (without its surrounding blanks) in the browser.
    static Outcome open(const QString& address);

    // For tests: while one lives, nothing is started; each address that would have
    // been handed to the browser is recorded instead. Seams nest.
    class TestSeam {
    public:
        TestSeam();
        ~TestSeam();
        TestSeam(const TestSeam&) = delete;
        TestSeam& operator=(const TestSeam&) = delete;

        const QStringList& launched() const { return m_launched; }
        // Makes the following launches fail as a missing browser would.
        void setLaunchSucceeds(bool succeeds) { m_succeeds = succeeds; }

    private:
        friend class UrlLauncher;
        QStringList m_launched;
        bool m_succeeds = true;
        TestSeam* m_outer = nullptr;
    };

private:
    static bool startBrowser(const QString& address);
};

} // namespace mv
