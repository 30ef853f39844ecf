#pragma once

#include <QPageLayout>
#include <QString>

namespace mv {

class Report;

// Writes the report's pages as one PDF document on the report's sheet (see
// Report::pageLayout), whole or not at all (AtomicFile: a replaced file keeps its mode).
// False when the file cannot be written. A report without pages gives one blank page.
bool writePdf(const Report& report, const QString& path);
// The same on the sheet given, titled as given: what the user chose for a print to a file.
bool writePdfOnSheet(
    const Report& report, const QString& path, const QPageLayout& sheet, const QString& title);

} // namespace mv
