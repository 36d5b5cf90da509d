// The report engine's outputs.
#pragma once

#include <string>

#include "ReportModel.h"

namespace gridpack {

// Each writes the report with all its appended parts; true when the file was
// written, else false with the last error saying why where the write told it
// (a full disk, a folder that may not be written to or is missing). A file
// already at the path is replaced only by a complete new one.
bool WritePdf(const Report& report, const std::wstring& path);
bool WriteDocx(const Report& report, const std::wstring& path);
bool WriteXlsx(const Report& report, const std::wstring& path);
// Prints on the platform's printer; true when the document was printed.
bool PrintReport(const Report& report);

}  // namespace gridpack
