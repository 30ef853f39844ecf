#include "framework/report/PdfOutput.h"

#include "framework/report/Report.h"

#include <QFile>
#include <QPdfWriter>
#include <QSaveFile>

namespace mv {

namespace {

bool paintPdf(const Report& report, QSaveFile& file)
{
    QPdfWriter writer(&file);
    // At the report's own resolution a dot is one device pixel: nothing is rounded twice.
    writer.setResolution(Report::dotsPerInch);
    if (!writer.setPageLayout(report.pageLayout()))
        return false;
    return report.render(writer);
}

} // namespace

bool writePdf(const Report& report, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!paintPdf(report, file)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // A replaced file would keep its old permissions; the document is always 0644.
    QFile::setPermissions(path,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

} // namespace mv
