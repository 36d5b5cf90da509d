#include "MSModel.h"

#include "DesignMessageBoxes.h"
#include "Language.h"
#include "ProductDb.h"

namespace {

// Each call outside a run reads the table anew: the product browser may edit
// it. Within a run (asked per box of a drawing or a calculation) it is read
// once.
template <typename Match>
CString FirstMSModelRow(const wchar_t* szColumn, const CString& szNone, Match match) {
  try {
    CProductQuery query(L"select * From _MSModel");
    if (!query.IsOpen()) return szNone;
    CAdoRecordSet& rs = query.Rows();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
      if (match(rs)) return FieldText(rs, szColumn);
  } catch (const _com_error&) {
    _TRS_AfxMessageBox(TranslateString(L"\"Database error\""), 0);
  }
  return szNone;
}

CString MSModelColumn(const CString& szModel, const wchar_t* szColumn) {
  if (szModel.IsEmpty()) return CString();
  return FirstMSModelRow(szColumn, CString(),
                         [&](const CAdoRecordSet& rs) { return FieldText(rs, L"Model").CompareNoCase(szModel) == 0; });
}

}  // namespace

CString GetMSModel(const CString& szBaseModel) {
  if (szBaseModel.IsEmpty()) return szBaseModel;
  return FirstMSModelRow(L"Model", szBaseModel, [&](const CAdoRecordSet& rs) {
    CString szKey = FieldText(rs, L"MSModel");
    if (szKey.IsEmpty()) szKey = FieldText(rs, L"OstraModel");
    if (szKey.IsEmpty()) szKey = FieldText(rs, L"BaseModel");
    return szKey.CompareNoCase(szBaseModel) == 0 && !FieldText(rs, L"Model").IsEmpty();
  });
}

CString GetMSMinCurrent(CString szModel) { return MSModelColumn(szModel, L"Min_Current"); }
CString GetMSPower(CString szModel) { return MSModelColumn(szModel, L"power"); }

// The fixed base models of the boxes; the product database keys its rows by them.
CString GetMS01() { return GetMSModel(L"MSB-01"); }
CString GetMS02() { return GetMSModel(L"MSB-02"); }
CString GetMS04() { return GetMSModel(L"MSB-04"); }
CString GetMS06() { return GetMSModel(L"MSB-06"); }
CString GetMS02E() { return GetMSModel(L"MSB-02E"); }
CString GetMS04E() { return GetMSModel(L"MSB-04E"); }
CString GetMS02N1() { return GetMSModel(L"MSB-02N1"); }
CString GetMS04N1() { return GetMSModel(L"MSB-04N1"); }
CString GetMP4() { return GetMSModel(L"MP4-04"); }
CString GetM_MS06() { return GetMSModel(L"MMB-06"); }
CString GetM_MS08() { return GetMSModel(L"MMB-08"); }
CString GetM_MS10() { return GetMSModel(L"MMB-10"); }
CString GetM_MS16() { return GetMSModel(L"MMB-16"); }
CString GetV_MS06() { return GetMSModel(L"VMB-06"); }
CString GetV_MS08() { return GetMSModel(L"VMB-08"); }
CString GetV_MS10() { return GetMSModel(L"VMB-10"); }
CString GetV_MS16() { return GetMSModel(L"VMB-16"); }
