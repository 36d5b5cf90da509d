/*
 * Loads the adapter tables and finds the adapters that fit a pipe to a joint of another size. One
 * list answers with a single model by branch, diameter range and style; the other builds a chain
 * of adapters from their outside and inside ends. Each list must be loaded before it is searched,
 * while the joint's size limits are queried during the search. A database error shows a message
 * and keeps the rows read so far.
 */
#include "ZjtTables.h"

#include <cmath>

#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "Metric.h"
#include "Numbers.h"
#include "ProductDb.h"

namespace {

// Pipes carry British size texts ("Ø3/4") and the adapter tables millimetres
// ("19.05"): sizes are compared by their values, as one size when they differ
// by at most 0.1 mm.
constexpr double kSizeTolerance = 0.1;

// The small extra absorbs rounding in the subtraction, so 19.15 and 19.05, exactly 0.1 apart,
// still count as one size.
bool IsSameSize(double dbA, double dbB) { return std::fabs(dbA - dbB) <= kSizeTolerance + 1e-9; }

int ZjtStyleCode(const CString& szStyle) {
  if (szStyle == L"L_D") return 0;
  if (szStyle == L"L_U") return 1;
  if (szStyle == L"G_D") return 2;
  if (szStyle == L"G_U") return 3;
  // ReadZjtQueryTable leaves out rows with this code, so a style unknown here never reaches the
  // search.
  return -1;
}

void ShowPipeTableError() { _3MessageBox(TranslateString(L"\"Database error\"")); }

}  // namespace

// Rows are added to those already in the list; nothing is cleared first.
void CZjtQueryArray::ReadZjtQueryTable() {
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From ZJT")) return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CZjtQuery row;
      row.m_szBranchModel = FieldText(rs, L"BranchModel");
      row.m_szZJTModel = FieldText(rs, L"ZJTModel");
      row.m_dbMin = __tstof(FieldText(rs, L"Min"));
      row.m_dbMax = __tstof(FieldText(rs, L"Max"));
      row.m_nStyle = ZjtStyleCode(FieldText(rs, L"Style"));
      if (row.m_nStyle >= 0) Add(row);
    }
  } catch (const _com_error&) {
    ShowPipeTableError();
  }
}

CString CZjtQueryArray::FindZjtModel(const CString& szBranchModel, double dbDiameter, int nStyle) const {
  // Both limits are exclusive: a row from 10 to 20 takes 15 but neither 10 nor 20. Where ranges
  // overlap, the first row in table order wins.
  for (const CZjtQuery& row : *this)
    if (row.IsValid() && row.m_szBranchModel == szBranchModel && row.m_nStyle == nStyle && row.m_dbMin < dbDiameter &&
        dbDiameter < row.m_dbMax)
      return row.m_szZJTModel;
  return CString();
}

CInterface::CInterface(CString szText) {
  // Upper case lets "od19.05" pass as "OD19.05", which gives kind 1 and diameter "19.05". A text
  // with neither prefix leaves the diameter unset.
  szText.MakeUpper();
  if (szText.Left(2) == L"OD") {
    m_nKind = 1;
    m_szDiameter = szText.Mid(2);
  } else if (szText.Left(2) == L"ID") {
    m_szDiameter = szText.Mid(2);
  }
}

CNewZJT::~CNewZJT() {
  // The adapter owns its ends, so the pointers handed out by GetInsideInterfaces are valid only as
  // long as it lives.
  for (CInterface* pInterface : m_InterfaceAr) delete pInterface;
  m_InterfaceAr.RemoveAll();
}

CString CNewZJT::GetOutsideDiameter() const {
  // The outside end must be the first piece of the table's text; otherwise the adapter has no
  // outside size.
  if (m_InterfaceAr.IsEmpty() || m_InterfaceAr[0]->m_nKind != 1) return CString();
  return m_InterfaceAr[0]->m_szDiameter;
}

int CNewZJT::GetInsideInterfaces(CArray<CInterface*, CInterface*>& arInterfaces) const {
  // Starts after the outside end. The result counts the whole array, so the caller passes an empty
  // one.
  for (INT_PTR i = 1; i < m_InterfaceAr.GetSize(); i++)
    if (m_InterfaceAr[i]->m_nKind == 0) arInterfaces.Add(m_InterfaceAr[i]);
  return static_cast<int>(arInterfaces.GetSize());
}

CNewZJTArray::~CNewZJTArray() {
  for (CNewZJT* pZjt : *this) delete pZjt;
  RemoveAll();
}

void CNewZJTArray::ReadNewZjtTable() {
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From tb_zjt")) return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      auto* pZjt = new CNewZJT();
      pZjt->m_szModel = FieldText(rs, L"model");
      CStringArray arPieces;
      // "OD19.05+ID15.88+ID12.7" becomes one outside end followed by two inside ends, in that
      // order.
      SplitCString(arPieces, FieldText(rs, L"diameter"), L"+");
      for (INT_PTR i = 0; i < arPieces.GetSize(); i++) pZjt->m_InterfaceAr.Add(new CInterface(arPieces[i]));
      Add(pZjt);
    }
  } catch (const _com_error&) {
    ShowPipeTableError();
  }
}

CString CNewZJTArray::GetNewZjtModels(const CString& szPipeSize, const CString& szJointModel, int nType,
                                      int nInterfaceType, int nPipeType) const {
  CArray<CZjtCalItemDiameter, const CZjtCalItemDiameter&> arItems;
  if (!ReadZjtCalItems(szJointModel, nType, nInterfaceType, nPipeType, arItems)) return CString();
  // Only interface type 0 with exactly one row of limits is worked out; anything else gives an
  // empty text.
  if (nInterfaceType != 0 || arItems.GetSize() != 1) return CString();
  // The joint's limit size on the pipe's side; none when the pipe fits.
  const double dbPipe = GetDNValue(szPipeSize);
  CString szLimit;
  // With limits of 12.7 and 19.05, a 22.2 mm pipe is too large and starts from 19.05, a 9.52 mm
  // pipe starts from 12.7, and a 15.88 mm pipe fits and needs no adapter.
  if (dbPipe - GetDNValue(arItems[0].m_szMaxDiameter) > kSizeTolerance)
    szLimit = arItems[0].m_szMaxDiameter;
  else if (GetDNValue(arItems[0].m_szMinDiameter) - dbPipe > kSizeTolerance)
    szLimit = arItems[0].m_szMinDiameter;
  else
    return CString();
  CStringArray arModels;
  // The search starts at the joint and works towards the pipe; the first step has no parent model.
  SearchChain(dbPipe, szLimit, CString(), arModels);
  CString szModels;
  for (INT_PTR i = 0; i < arModels.GetSize(); i++) szModels += (i > 0 ? L"+" : L"") + arModels[i];
  return szModels;
}

// Every adapter whose outside end fits the size is taken; an adapter with an
// inside end of the pipe's size ends its own branch of the search, the others
// lead on from each of their inside ends. No model is taken twice, so the
// search ends.
void CNewZJTArray::SearchChain(double dbPipe, const CString& szSize, const CString& szParentModel,
                               CStringArray& arModels) const {
  const double dbSize = GetDNValue(szSize);
  for (CNewZJT* pZjt : *this) {
    // The list of models is shared by all branches, so an adapter taken on one is passed over on
    // the others.
    if (pZjt->m_szModel == szParentModel || IsHaveString(pZjt->m_szModel, arModels)) continue;
    if (!IsSameSize(GetDNValue(pZjt->GetOutsideDiameter()), dbSize)) continue;
    arModels.Add(pZjt->m_szModel);
    CArray<CInterface*, CInterface*> arInside;
    if (pZjt->GetInsideInterfaces(arInside) == 0) continue;
    bool bReachesPipe = false;
    for (CInterface* pInterface : arInside)
      if (IsSameSize(GetDNValue(pInterface->m_szDiameter), dbPipe)) bReachesPipe = true;
    if (bReachesPipe) continue;
    // Each inside end becomes the size that the next adapter's outside end must fit.
    for (CInterface* pInterface : arInside) SearchChain(dbPipe, pInterface->m_szDiameter, pZjt->m_szModel, arModels);
  }
}

int ReadZjtCalItems(const CString& szModel, int nType, int nInterfaceType, int nPipeType,
                    CArray<CZjtCalItemDiameter, const CZjtCalItemDiameter&>& arItems) {
  CString szSQL;
  szSQL.Format(L"select * From tb_zjt_cal_items where [model] = %s and [type] = %d and [iterface_type] = %d and "
               L"[pipe_type] = %d",
               SqlQuoted(szModel).GetString(), nType, nInterfaceType, nPipeType);
  // Remembered so that items the caller already had do not count as a find: the result is 1 only
  // when this call added rows.
  const INT_PTR nBefore = arItems.GetSize();
  try {
    // Asked per joint: within a run each distinct query is read once.
    CProductQuery query(szSQL);
    if (!query.IsOpen()) return 0;
    CAdoRecordSet& rs = query.Rows();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CZjtCalItemDiameter item;
      item.m_szMinDiameter = FieldText(rs, L"min_diameter");
      item.m_szMaxDiameter = FieldText(rs, L"max_diameter");
      arItems.Add(item);
    }
  } catch (const _com_error&) {
    ShowPipeTableError();
  }
  return arItems.GetSize() > nBefore ? 1 : 0;
}
