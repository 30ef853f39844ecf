#pragma once

namespace mv {
class Report;
}

// Asks for a file name and saves the report there as a PDF document. A cancelled
// dialog does nothing; a file that cannot be written is reported as "Error saving file!".
void SaveAsPdf(const mv::Report& report);
