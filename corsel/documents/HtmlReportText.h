// Texts and cell helpers shared by the parts of the selection-result page.
#pragma once

#include "Units.h"
#include "afx.h"

namespace html_report {

// The translation of an English key (an unknown key is shown as it is).
CString Tr(const wchar_t* szKey);
// A converted pipe size with every diameter sign as "&Oslash;".
CString PipeSizeCell(const CString& szSize);
// "%.1f" of the length in the project's unit, a blank and the unit label.
CString LengthCell(double dbMetre);
CString CountCell(int nCount);

// The project's temperature unit as an HTML entity.
inline CString TemperatureUnitHtml() {
  return GetTempUnitText(0) == L" \u00B0C" ? CString(L"&#8451;") : CString(L"&#8457;");
}

}  // namespace html_report
