/*
 * Paints the report into a PDF held in memory and writes the file only when painting succeeded, so
 * a failed render never touches the file. writePdf is writePdfOnSheet on the report's own sheet,
 * with an empty title.
 */
#include "framework/report/PdfOutput.h"

#include "framework/report/Report.h"
#include "framework/serial/AtomicFile.h"

#include <QBuffer>
#include <QPdfWriter>

namespace mv {

namespace {

bool paintPdf(const Report& report, QBuffer& document, const QPageLayout& sheet, const QString& title)
{
    QPdfWriter writer(&document);
    writer.setTitle(title);
    // At the report's own resolution a dot is one device pixel: nothing is rounded twice.
    writer.setResolution(Report::dotsPerInch);
    // A sheet the writer refuses ends the write before anything is painted, and the caller gets
    // false.
    if (!writer.setPageLayout(sheet))
        return false;
    return report.render(writer);
}

} // namespace

bool writePdf(const Report& report, const QString& path)
{
    return writePdfOnSheet(report, path, report.pageLayout(), QString());
}

bool writePdfOnSheet(
    const Report& report, const QString& path, const QPageLayout& sheet, const QString& title)
{
    QByteArray bytes;
    QBuffer document(&bytes);
    document.open(QIODevice::WriteOnly);
    return paintPdf(report, document, sheet, title) && AtomicFile::write(path, bytes);
}

} // namespace mv
