// Texts shared by the parts of the Word report.
#pragma once

#include "afx.h"

namespace word_report {

// The translation of a bare English key (an unknown key is shown as it is).
CString Tr(const wchar_t* szKey);
// "%d" of a count.
CString Count(int nCount);
// "%.1f" of a length in the project's unit, directly followed by the unit label.
CString Length(double dbMetre);
// A project date as year / month / day.
CString ProjectDate(const CTime& date);
// The number of module rows a unit's combination text adds: its parts when it
// splits at "+" into more than one, else 0.
int ModuleRows(const CString& szCombination);

}  // namespace word_report
