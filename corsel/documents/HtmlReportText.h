// Texts and cell helpers shared by the parts of the selection-result page.
#pragma once

#include "Units.h"
#include "afx.h"

namespace html_report {

// The translation of an English key (an unknown key is shown as it is).
CString Tr(const wchar_t* szKey);
// A converted pipe size (the cell table writes its diameter signs as "&Oslash;").
CString PipeSizeCell(const CString& szSize);
// "%.1f" of the length in the project's unit, a blank and the unit label.
CString LengthCell(double dbMetre);
CString CountCell(int nCount);

// The project's temperature unit as one character (℃ or ℉), which the cell
// table writes as its entity ("&#8451;", "&#8457;").
inline CString TemperatureUnitHtml() {
  return GetTempUnitText(0) == L" \u00B0C" ? CString(L"\u2103") : CString(L"\u2109");
}

}  // namespace html_report
