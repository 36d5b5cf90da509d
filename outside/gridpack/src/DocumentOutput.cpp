// Word-processor and spreadsheet output.
#include "Output.h"

namespace gridpack {

bool WriteDocx(const Report&, const std::wstring&) { return false; }
bool WriteXlsx(const Report&, const std::wstring&) { return false; }

}  // namespace gridpack
