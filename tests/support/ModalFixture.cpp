/*
 * Checks that every message box, file dialog and database error raised by the code under test was
 * foreseen by the test. The constructor fails unanswered questions the moment they appear through
 * the prompt seam. TearDown then fails whatever the test left unchecked, along with answers still
 * queued.
 */
#include "support/ModalFixture.h"

#include "framework/ui/Prompt.h"

namespace {

const char* kindName(mv::PromptKind kind)
{
    switch (kind) {
    case mv::PromptKind::Warning:
        return "warning";
    case mv::PromptKind::Information:
        return "information";
    case mv::PromptKind::OkCancel:
        return "OK/Cancel question";
    case mv::PromptKind::YesNoCancel:
        return "Yes/No/Cancel question";
    }
    // Reached only for a value outside the listed kinds; the same holds for the "?" fallback in
    // answerName.
    return "box";
}

const char* answerName(mv::PromptAnswer answer)
{
    switch (answer) {
    case mv::PromptAnswer::Ok:
        return "OK";
    case mv::PromptAnswer::Cancel:
        return "Cancel";
    case mv::PromptAnswer::Yes:
        return "Yes";
    case mv::PromptAnswer::No:
        return "No";
    }
    return "?";
}

} // namespace

ModalFixture::ModalFixture()
{
    prompts.setUnexpectedBoxHandler([](const mv::PromptSeam::Shown& box) {
        // Only questions fail at once. Warnings and information boxes shown without an answer are
        // left to TearDown, which fails only those the test did not look at.
        if (box.kind == mv::PromptKind::OkCancel || box.kind == mv::PromptKind::YesNoCancel)
            ADD_FAILURE() << "a " << describe(box) << " the test did not answer";
    });
}

std::string ModalFixture::describe(const mv::PromptSeam::Shown& box)
{
    return std::string(kindName(box.kind)) + " (answered " + answerName(box.answer)
        + "): " + mv::Prompt::displayText(box.text).toStdString();
}

void ModalFixture::TearDown()
{
    for (const mv::PromptSeam::Shown& box : prompts.unexpectedNotLookedAt())
        ADD_FAILURE() << "a " << describe(box) << " the test neither answered nor checked";
    for (const mv::DatabaseErrorWindow::TestSeam::Report& report : errorReports.notLookedAt())
        ADD_FAILURE() << "a database error the test did not check: "
                      << mv::Prompt::displayText(report.message).toStdString() << " "
                      << report.errorText.toStdString();
    // Leftover answers mean the code showed fewer boxes than the test expected.
    if (prompts.pendingAnswers() > 0)
        ADD_FAILURE() << prompts.pendingAnswers() << " message-box answer(s) queued that no box took";
    // A dialog asked with expected false is one that found no queued answer and was cancelled.
    for (const mv::SaveAsDialog::TestSeam::Asked& dialog : fileDialogs.asked())
        if (!dialog.expected)
            ADD_FAILURE() << "a file dialog \"" << dialog.title.toStdString()
                          << "\" the test did not answer was cancelled";
    if (fileDialogs.pendingAnswers() > 0)
        ADD_FAILURE() << fileDialogs.pendingAnswers() << " file-dialog answer(s) queued that no dialog took";
}
