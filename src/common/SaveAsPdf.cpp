/*
 * Shows a save dialog with a PDF filter, an all-files filter and "pdf" as the default extension,
 * then writes the report. An empty path from the dialog counts as cancelled, and a failed write
 * only shows a warning.
 */
#include "common/SaveAsPdf.h"

#include "framework/core/Translation.h"
#include "framework/report/PdfOutput.h"
#include "framework/report/Report.h"
#include "framework/ui/Prompt.h"
#include "framework/ui/SaveAsDialog.h"

void SaveAsPdf(const mv::Report& report)
{
    mv::SaveAsDialog dialog;
    dialog.addType(mv::tr_("PDF files"), QStringLiteral("*.pdf"));
    dialog.addType(mv::tr_("All files"), QStringLiteral("*.*"));
    dialog.setDefaultExtension(QStringLiteral("pdf"));
    const QString path = dialog.execute();
    if (path.isEmpty())
        return;
    if (!mv::writePdf(report, path))
        mv::Prompt::warning(mv::tr_("Error saving file!"));
}
