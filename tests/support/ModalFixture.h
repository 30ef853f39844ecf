#pragma once

#include "support/UnscriptedModalGuard.h"

#include "framework/ui/DatabaseErrorWindow.h"
#include "framework/ui/PromptSeam.h"
#include "framework/ui/SaveAsDialog.h"

#include <gtest/gtest.h>

#include <string>

// A test whose message boxes and modal windows are all foreseen. Message boxes are
// answered from the answers the test queues in `prompts`, file dialogs from those it
// queues in `fileDialogs`, database-error windows are recorded in `errorReports`,
// and other modal windows are acted in by the test's scripts (ScriptedModalRuns).
// A question that finds no fitting answer, or a modal window no script claims,
// fails the test at once, naming it, and is cancelled so nothing hangs.
// The tear-down fails on answers the test queued but no box or dialog took, on file
// dialogs that found no answer, on warnings that found no answer and that the test
// did not check (by reading `prompts.shown()` or `shownTexts()` after they appeared),
// and on database errors it did not check (by reading `errorReports.reports()`).
class ModalFixture : public ::testing::Test {
protected:
    ModalFixture();
    void TearDown() override;

    mv::PromptSeam prompts;
    mv::SaveAsDialog::TestSeam fileDialogs;
    mv::DatabaseErrorWindow::TestSeam errorReports;

private:
    static std::string describe(const mv::PromptSeam::Shown& box);

    UnscriptedModalGuard m_guard;
};
