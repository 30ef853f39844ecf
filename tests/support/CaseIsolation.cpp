/*
 * Implements a gtest listener that records process-wide state when each case starts and compares
 * it when the case ends. current() gathers the sorted environment, working folder, default locale,
 * application font, default session, top-level windows and the active pointer of each test seam.
 * restore() compares these with the start record, puts back what it can and describes each
 * difference; OnTestEnd turns any description into a failure. The default session is always reset
 * but never reported.
 */
#include "support/CaseIsolation.h"

#include "framework/report/ReportWindow.h"
#include "framework/sql/Session.h"
#include "framework/ui/DatabaseErrorWindow.h"
#include "framework/ui/ProgressWindow.h"
#include "framework/ui/PromptSeam.h"
#include "framework/ui/SaveAsDialog.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <cstdlib>

// The POSIX environment array, ended by a null entry, read directly by environmentNow.
extern char** environ;

namespace {

std::vector<std::string> environmentNow()
{
    std::vector<std::string> all;
    for (char** entry = environ; *entry; ++entry)
        all.emplace_back(*entry);
    // Sorted so that two records compare with == and can be searched with binary_search.
    std::sort(all.begin(), all.end());
    return all;
}

std::string nameOf(const std::string& entry)
{
    // An entry without '=' gives npos, so the whole entry is taken as the name.
    return entry.substr(0, entry.find('='));
}

// Puts the environment back as it was: what the case set or changed goes, what it
// removed or changed comes back.
void restoreEnvironment(const std::vector<std::string>& before, const std::vector<std::string>& now)
{
    // An entry that is new or has a changed value is unset first, and the second loop sets changed
    // values back. For example, with {A=1} before and {A=2, B=3} now, A and B are unset and then
    // A=1 is set again.
    for (const std::string& entry : now)
        if (!std::binary_search(before.begin(), before.end(), entry))
            unsetenv(nameOf(entry).c_str());
    for (const std::string& entry : before)
        if (!std::binary_search(now.begin(), now.end(), entry))
            setenv(nameOf(entry).c_str(), entry.substr(entry.find('=') + 1).c_str(), 1);
}

std::string describe(const QWidget& window)
{
    std::string text = window.metaObject()->className();
    if (!window.windowTitle().isEmpty())
        text += " \"" + window.windowTitle().toStdString() + "\"";
    if (window.isVisible())
        text += ", shown";
    return text;
}

} // namespace

CaseIsolation::CaseIsolation()
    : m_noSession(&mv::Session::defaultSession())
{
}

CaseIsolation::State CaseIsolation::current() const
{
    // Windows handed to deleteLater would be gone at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    State state;
    state.environment = environmentNow();
    state.workingFolder = QDir::currentPath();
    state.locale = QLocale();
    state.font = QApplication::font();
    mv::Session* session = &mv::Session::defaultSession();
    // Compared with the fallback captured at construction, so "no default set" is recorded as null
    // and the later setDefault restores exactly that.
    state.session = session == m_noSession ? nullptr : session;
    // Pointers of top-level widgets, compared later to find windows made during the case.
    state.windows = QApplication::topLevelWidgets();
    state.seams = { mv::PromptSeam::active(), mv::ProgressWindow::TestSeam::active(),
        mv::DatabaseErrorWindow::TestSeam::active(), mv::SaveAsDialog::TestSeam::active(),
        mv::ReportWindow::TestSeam::active() };
    return state;
}

void CaseIsolation::OnTestStart(const ::testing::TestInfo&)
{
    m_before = current();
}

void CaseIsolation::OnTestEnd(const ::testing::TestInfo&)
{
    const std::string left = restore(current());
    if (!left.empty())
        ADD_FAILURE() << "The case left the test program changed for the cases after it:" << left;
}

// Each difference adds a line to the report and, except for seams, puts the start value back;
// windows are handled last.
std::string CaseIsolation::restore(const State& now) const
{
    std::string left;
    if (now.environment != m_before.environment) {
        left += "\n  the environment";
        restoreEnvironment(m_before.environment, now.environment);
    }
    if (now.workingFolder != m_before.workingFolder) {
        left += "\n  the working folder (" + now.workingFolder.toStdString() + ")";
        QDir::setCurrent(m_before.workingFolder);
    }
    if (now.locale != m_before.locale) {
        left += "\n  the default locale (" + now.locale.name().toStdString() + ")";
        QLocale::setDefault(m_before.locale);
    }
    if (now.font != m_before.font) {
        left += "\n  the application font (" + now.font.toString().toStdString() + ")";
        QApplication::setFont(m_before.font);
    }
    // A seam can only be taken back by its owner.
    for (std::size_t kind = 0; kind < now.seams.size(); ++kind)
        if (now.seams[kind] && now.seams[kind] != m_before.seams[kind])
            left += "\n  a test seam still answering";
    // Done unconditionally and without a report, since fixtures set a session for every case.
    mv::Session::setDefault(m_before.session);
    return left + closeNewWindows(m_before.windows, now.windows);
}

// A window still alive may belong to something that outlives the case, so it is hidden
// (ending any modal run) rather than deleted.
std::string CaseIsolation::closeNewWindows(const QList<QWidget*>& before, const QList<QWidget*>& now)
{
    std::string left;
    for (QWidget* window : now) {
        // A window already open before the case is left alone.
        if (before.contains(window))
            continue;
        left += "\n  a window: " + describe(*window);
        window->hide();
    }
    return left;
}
