#pragma once

#include <QString>

namespace mv {

class Report;

// Writes the report's pages as one PDF document on the report's sheet (see
// Report::pageLayout). The file is created or replaced with permissions 0644 and
// only once the whole document is written, so a failure leaves an old file whole.
// False when the file cannot be written. A report without pages gives one blank page.
bool writePdf(const Report& report, const QString& path);

} // namespace mv
