/*
 * Looks up mode-selection-box data by reading the product table row by row and comparing in code,
 * ignoring case. Each call opens its own query, so nothing is cached between calls.
 */
#include "MSModel.h"

#include "DesignMessageBoxes.h"
#include "Language.h"
#include "ProductDb.h"

// A later key column counts only while the earlier ones are empty: a row with both MSModel and
// BaseModel filled is not found by its BaseModel. A failed query or a database error also gives
// back the base model, the latter after a message box.
CString GetMSModel(const CString& szBaseModel) {
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From _MSModel")) return szBaseModel;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szKey = FieldText(rs, L"MSModel");
      if (szKey.IsEmpty()) szKey = FieldText(rs, L"OstraModel");
      if (szKey.IsEmpty()) szKey = FieldText(rs, L"BaseModel");
      if (szKey.CompareNoCase(szBaseModel) == 0) return FieldText(rs, L"Model");
    }
  } catch (const _com_error&) {
    _TRS_AfxMessageBox(TranslateString(L"\"Database error\""), 0);
  }
  return szBaseModel;
}

// The fixed base models of the boxes; the product database keys its rows by them.
CString GetMS02() { return GetMSModel(L"MSB-02"); }
CString GetMS04() { return GetMSModel(L"MSB-04"); }
CString GetMS06() { return GetMSModel(L"MSB-06"); }
CString GetMS01() { return GetMSModel(CString()); }
CString GetMS02E() { return GetMS01(); }
CString GetMS04E() { return GetMS01(); }
CString GetMP4() { return GetMSModel(L"MP4-04"); }

namespace {

// Matches the resolved "Model", not a base model, so callers pass what GetMSModel returned.
CString MSModelColumn(const CString& szModel, const wchar_t* szColumn) {
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From _MSModel")) return CString();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
      if (FieldText(rs, L"Model").CompareNoCase(szModel) == 0) return FieldText(rs, szColumn);
  } catch (const _com_error&) {
    _TRS_AfxMessageBox(TranslateString(L"\"Database error\""), 0);
  }
  return CString();
}

}  // namespace

CString GetMSMinCurrent(CString szModel) { return MSModelColumn(szModel, L"Min_Current"); }
CString GetMSPower(CString szModel) { return MSModelColumn(szModel, L"power"); }
