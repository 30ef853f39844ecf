/*
 * Turns a failed check, or any message box recorded by the active prompt seam, into a BenchFailure
 * that stops the run.
 */
#include "BenchFailure.h"

#include "framework/ui/PromptSeam.h"

#include <QStringList>

void Require(bool condition, const std::string& what)
{
    if (!condition)
        throw BenchFailure(what);
}

void RequireNoMessageBox(const std::string& step)
{
    mv::PromptSeam* seam = mv::PromptSeam::active();
    // With no seam active nothing is checked, so boxes are caught only while a PromptSeam lives.
    if (!seam || seam->shown().isEmpty())
        return;
    const std::string texts = seam->shownTexts().join(QStringLiteral(" | ")).toStdString();
    // Clearing before the throw means the next check only sees boxes shown after this one.
    seam->clear();
    throw BenchFailure(step + ": a message box appeared: " + texts);
}
