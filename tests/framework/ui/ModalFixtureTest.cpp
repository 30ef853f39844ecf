// The checks every fixture with message boxes and modal windows relies on: what the
// test did not foresee fails it, at once where the code would otherwise wait for a
// user, and nothing is left waiting.

#include "support/ModalFixture.h"
#include "framework/ui/Prompt.h"
#include "framework/ui/SaveAsDialog.h"
#include "framework/ui/TopWindow.h"
#include "support/ScriptedModalRuns.h"

#include <QDialog>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Builds on ModalFixture, whose prompts, fileDialogs and errorReports members record what the code
// under test showed and what the fixture's TearDown still finds unanswered or unchecked.
class ModalFixtureTest : public ModalFixture {
protected:
    // Every failure message below names the window by this title.
    ModalFixtureTest() { window.setTitle(u"Unforeseen"_s); }

    // The window of the test, as the finder of a script finds it.
    std::function<mv::TopWindow*()> finder()
    {
        // Captures this, so the finder is valid only while the fixture lives; each script is given
        // it to find the window its runs belong to.
        return [this] { return &window; };
    }

    mv::TopWindow window;
};

TEST_F(ModalFixtureTest, AModalRunNoScriptClaimsFailsAtOnceNamingTheWindowAndIsCancelled)
{
    int code = 0;
    // EXPECT_NONFATAL_FAILURE passes only when the statement raises exactly one non-fatal failure
    // whose message contains the given text; the run itself still returns, as cancelled.
    EXPECT_NONFATAL_FAILURE(
        code = window.run(), "did not script opened and was cancelled: mv::TopWindow \"Unforeseen\"");
    EXPECT_EQ(code, mv::TopWindow::IdCancel);
    EXPECT_FALSE(window.isRunning());
}

TEST_F(ModalFixtureTest, ADialogOfQtsOwnNoScriptClaimsIsRejected)
{
    QDialog dialog;
    dialog.setWindowTitle(u"Pick a colour"_s);
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = dialog.exec(), "QDialog \"Pick a colour\"");
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(ModalFixtureTest, AScriptedRunIsTheScriptsAndEndsWithItsStep)
{
    ScriptedModalRuns<mv::TopWindow> script(
        finder(), { [](mv::TopWindow& shown) { shown.breakLoop(mv::TopWindow::IdOk); } });
    EXPECT_EQ(window.run(), mv::TopWindow::IdOk);
    EXPECT_EQ(script.runs(), 1);
}

TEST_F(ModalFixtureTest, ARunBeyondTheScriptFailsAtOnceUnlessTheUserIsSaidToCancelIt)
{
    {
        // An empty script allows no runs, so the first run fails; the inner braces end this script
        // before the next one is made.
        ScriptedModalRuns<mv::TopWindow> script(finder(), {});
        int code = 0;
        EXPECT_NONFATAL_FAILURE(
            code = window.run(), "a modal run the test did not script: mv::TopWindow \"Unforeseen\"");
        EXPECT_EQ(code, mv::TopWindow::IdCancel);
    }
    ScriptedModalRuns<mv::TopWindow> cancelling(finder(), {});
    // With further runs cancelled, an unscripted run returns IdCancel without a failure and still
    // counts in runs().
    cancelling.cancelFurtherRuns();
    EXPECT_EQ(window.run(), mv::TopWindow::IdCancel);
    EXPECT_EQ(cancelling.runs(), 1);
}

TEST_F(ModalFixtureTest, StepsNoRunCameForFailWhenTheScriptEnds)
{
    // The script reports the step no run took when it ends, so its whole lifetime sits inside the
    // failure check.
    EXPECT_NONFATAL_FAILURE({ ScriptedModalRuns<mv::TopWindow> script(finder(), { [](mv::TopWindow&) {} }); },
        "the test scripted 1 modal run(s) of mv::TopWindow, but 0 came");
}

TEST_F(ModalFixtureTest, AQuestionWithoutAnAnswerFailsAtOnceAndGetsCancel)
{
    bool confirmed = true;
    EXPECT_NONFATAL_FAILURE(confirmed = mv::Prompt::okCancel(u"Delete the story?"_s),
        "OK/Cancel question (answered Cancel): Delete the story? the test did not answer");
    EXPECT_FALSE(confirmed);
    // Drops the recorded box, so the fixture's own TearDown after the test has nothing left to
    // report.
    prompts.clear();
}

TEST_F(ModalFixtureTest, AWarningTheTestNeitherAnsweredNorCheckedFailsTheTearDown)
{
    mv::Prompt::warning(u"Unable to save data."_s);
    // Calls the fixture's TearDown by hand so its failure can be caught; gtest runs it again after
    // the test.
    EXPECT_NONFATAL_FAILURE(ModalFixture::TearDown(), "warning (answered OK): Unable to save data.");
    prompts.clear();
}

TEST_F(ModalFixtureTest, AWarningTheTestCheckedOrAnsweredPasses)
{
    mv::Prompt::warning(u"Checked."_s);
    // Reading shownTexts counts as checking the first warning, and queueing an answer before the
    // second counts as answering it.
    EXPECT_EQ(prompts.shownTexts(), QStringList { u"Checked."_s });
    prompts.queue(mv::PromptAnswer::Ok);
    mv::Prompt::warning(u"Answered."_s);
}

TEST_F(ModalFixtureTest, ADatabaseErrorTheTestDidNotCheckFailsTheTearDown)
{
    mv::showDatabaseError(u"Unable to save data."_s, u"deadlock detected"_s, u"update STORY"_s);
    EXPECT_NONFATAL_FAILURE(ModalFixture::TearDown(),
        "a database error the test did not check: Unable to save data. deadlock detected");
    // The failed TearDown leaves the report in place.
    EXPECT_EQ(errorReports.reports().size(), 1);
}

TEST_F(ModalFixtureTest, AnAnswerNoBoxTookFailsTheTearDown)
{
    prompts.queue({ mv::PromptAnswer::Yes, mv::PromptAnswer::Ok });
    EXPECT_NONFATAL_FAILURE(ModalFixture::TearDown(), "2 message-box answer(s) queued that no box took");
    prompts.clear();
}

TEST_F(ModalFixtureTest, AFileDialogAnswerNoDialogTookFailsTheTearDown)
{
    fileDialogs.queuePath(u"/tmp/burndown.pdf"_s);
    EXPECT_NONFATAL_FAILURE(ModalFixture::TearDown(), "1 file-dialog answer(s) queued that no dialog took");
    mv::SaveAsDialog dialog;
    // The path the failed TearDown reported is still queued; taking it here empties the queue
    // before the real TearDown.
    EXPECT_EQ(dialog.execute(), u"/tmp/burndown.pdf"_s);
}

} // namespace
