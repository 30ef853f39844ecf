#include "framework/report/PdfOutput.h"

#include "framework/report/Report.h"
#include "framework/serial/AtomicFile.h"

#include <QBuffer>
#include <QPdfWriter>

namespace mv {

namespace {

bool paintPdf(const Report& report, QBuffer& document)
{
    QPdfWriter writer(&document);
    // At the report's own resolution a dot is one device pixel: nothing is rounded twice.
    writer.setResolution(Report::dotsPerInch);
    if (!writer.setPageLayout(report.pageLayout()))
        return false;
    return report.render(writer);
}

} // namespace

bool writePdf(const Report& report, const QString& path)
{
    QByteArray bytes;
    QBuffer document(&bytes);
    document.open(QIODevice::WriteOnly);
    return paintPdf(report, document) && AtomicFile::write(path, bytes);
}

} // namespace mv
