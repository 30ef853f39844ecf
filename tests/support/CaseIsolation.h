#pragma once

#include <QFont>
#include <QList>
#include <QLocale>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mv {
class Session;
}

// A test program runs many cases one after another, so each must leave the process as it
// found it. After every case this checks that no window it made is still alive, that no
// test seam it made still answers (it would answer the next case's boxes and dialogs),
// and that the environment, the working folder, the default locale and the application
// font are as before; a case that changed one fails, and the change is undone where it can
// be, so that later cases do not fail for it. The default session goes back to the one before the case
// without a failure: fixtures set it for each case, and a session that dies with its fixture must not stay
// the default for the next.
class CaseIsolation : public ::testing::EmptyTestEventListener {
public:
    CaseIsolation();

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    struct State {
        std::vector<std::string> environment; // "NAME=value", sorted
        QString workingFolder;
        QLocale locale;
        QFont font;
        mv::Session* session = nullptr; // the set default, or null
        QList<QWidget*> windows;
        std::vector<const void*> seams; // the active seam of each kind
    };
    State current() const;
    std::string restore(const State& now) const;
    static std::string closeNewWindows(const QList<QWidget*>& before, const QList<QWidget*>& now);

    mv::Session* const m_noSession; // what Session::defaultSession() gives when none is set
    State m_before;
};
