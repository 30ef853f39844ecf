#pragma once

#include "framework/core/Qtf.h"
#include "framework/ui/DatabaseErrorWindow.h"
#include "framework/ui/PromptSeam.h"

#include <QStringList>

#include <string>

// What message boxes and database-error windows told the user since the seams were
// last cleared, as plain text, one report a line; clears the seams. For tests that
// link the interface library.
inline std::string TakeShownReports(mv::PromptSeam& prompts, mv::DatabaseErrorWindow::TestSeam& errorReports)
{
    QStringList texts;
    for (const QString& text : prompts.shownTexts())
        texts << mv::qtfToPlainText(text);
    for (const mv::DatabaseErrorWindow::TestSeam::Report& report : errorReports.reports())
        texts << mv::qtfToPlainText(report.message) + u' ' + report.errorText;
    prompts.clear();
    errorReports.clear();
    return texts.join(u'\n').toStdString();
}
