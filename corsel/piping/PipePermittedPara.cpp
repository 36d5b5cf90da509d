/*
 * Turns the packed text cells of a permitted-limits row into numbers and answers limit queries
 * from them. Construction runs Load, which walks the table, picks the matching rows and hands each
 * list cell to a parser; the getters afterwards only read the members. Interval limits live in
 * pairs of parallel arrays that ParseBreakpoints fills together, so limit i belongs to the
 * interval between breakpoints i and i+1. When the query does not open or no row matches, the
 * in-class defaults stay in force.
 */
#include "PipePermittedPara.h"

#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "Numbers.h"
#include "ProductDb.h"
#include "ProductRules.h"

namespace {

// The numbers of a ","-separated list; empty pieces are dropped.
void ParseNumberList(const CString& szList, CArray<double, double>& arNumbers) {
  CStringArray arPieces;
  SplitCString(arPieces, szList, L",");
  for (INT_PTR i = 0; i < arPieces.GetSize(); i++) arNumbers.Add(__tstof(arPieces[i]));
}

void AppendAll(CArray<double, double>& arTarget, const CArray<double, double>& arSource) {
  for (INT_PTR i = 0; i < arSource.GetSize(); i++) arTarget.Add(arSource[i]);
}

// A Yes/No cell: non-zero when the value is a non-zero number.
int VariantFlag(const CAdoRecordSet& rs, const wchar_t* szField) {
  // A COM true is -1, not 1, so the value is tested against zero and turned into a plain 0 or 1. A
  // failed read, a null cell or another variant type counts as No.
  _variant_t value;
  if (!rs.GetValue(szField, value)) return 0;
  switch (value.vt) {
    case VT_I4: return value.lVal != 0 ? 1 : 0;
    case VT_R8: return value.dblVal != 0 ? 1 : 0;
    case VT_BOOL: return value.boolVal != 0 ? 1 : 0;
    case VT_BSTR: return __tstof(CString(value.bstrVal)) != 0 ? 1 : 0;
    default: return 0;
  }
}

}  // namespace

CPipePermittedPara::CPipePermittedPara(const CString& szPermittedRule) : m_szPermittedRule(szPermittedRule) {
  Load();
}

void CPipePermittedPara::Load() {
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From _PERMITTED")) return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      // The comparison is case-sensitive. If several rows match, the single numbers come from the
      // last one, while the interval arrays grow with each row and the earliest matching interval
      // wins.
      if (FieldText(rs, L"PipeCalRule") != m_szPermittedRule) continue;
      ParseBreakpoints(FieldText(rs, L"Pipe_Total_Length"), m_TotalLengthHPAr, m_TotalLengthLimitAr);
      ParseFarthest(FieldText(rs, L"Farthest_pipe_legth_actual"), m_dbFarthestActualLength,
                    m_FarthestActualCapacityAr, m_FarthestActualLimitAr);
      ParseFarthest(FieldText(rs, L"Farthest_pipe_legth_Equivalent"), m_dbFarthestEquivalentLength,
                    m_FarthestEquivalentCapacityAr, m_FarthestEquivalentLimitAr);
      // These cells are assigned unconditionally, so a matching row replaces the defaults of 1000.
      m_dbEquivalentLengthFromFirstBranch = __tstof(FieldText(rs, L"Equivalent_length_from_first_branch"));
      m_dbDropDown = __tstof(FieldText(rs, L"Drop_Down"));
      m_dbDropUp = __tstof(FieldText(rs, L"Drop_Up"));
      m_dbDropInIn = __tstof(FieldText(rs, L"Drop_IN_In"));
      m_bPipeDNCheck = ParsePipeDNCheck(FieldText(rs, L"PIPE_DN_CHECK")) ? 1 : 0;
      m_dbIdu2NearBranchMaxLength = __tstof(FieldText(rs, L"idu_2_nerar_branch_max_length"));
      m_bDoubleCalPipeLengthBetweenMP2 = VariantFlag(rs, L"IsDoubleCalPipeLengthBetweenMP2");
    }
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"\"Database search Error\""));
  }
}

BOOL CPipePermittedPara::ParseBreakpoints(const CString& szCell, CArray<double, double>& arBreakpoints,
                                          CArray<double, double>& arLimits) {
  CStringArray arParts;
  SplitCString(arParts, szCell, L"+");
  if (arParts.GetSize() != 2) return FALSE;
  // Both lists go into local arrays first, so a count mismatch is found before the members change.
  // "0,10,20+100,150,200" gives three breakpoints and three limits.
  CArray<double, double> arX, arY;
  ParseNumberList(arParts[0], arX);
  ParseNumberList(arParts[1], arY);
  if (arX.GetSize() != arY.GetSize()) return FALSE;
  AppendAll(arBreakpoints, arX);
  AppendAll(arLimits, arY);
  return TRUE;
}

BOOL CPipePermittedPara::ParseFarthest(const CString& szCell, double& dbFixed, CArray<double, double>& arBreakpoints,
                                       CArray<double, double>& arLimits) {
  if (szCell.Find(L'+') < 0) {
    dbFixed = __tstof(szCell);
    return TRUE;
  }
  return ParseBreakpoints(szCell, arBreakpoints, arLimits);
}

BOOL CPipePermittedPara::ParsePipeDNCheck(const CString& szCell) {
  if (szCell.IsEmpty()) return FALSE;
  CStringArray arParts;
  SplitCString(arParts, szCell, L"+");
  if (arParts.GetSize() != 4) return FALSE;
  // The outer numbers are stored before the pairs are checked. If a pair then fails, the FALSE
  // result makes Load set m_bPipeDNCheck to 0, which tells users to ignore them.
  m_dbPipeDNCheckA = __tstof(arParts[0]);
  m_dbPipeDNCheckD = __tstof(arParts[3]);
  CStringArray arPair;
  SplitCString(arPair, arParts[1], L",");
  if (arPair.GetSize() != 2) return FALSE;
  m_dbPipeDNCheckB1 = __tstof(arPair[0]);
  m_dbPipeDNCheckB2 = __tstof(arPair[1]);
  SplitCString(arPair, arParts[2], L",");
  if (arPair.GetSize() != 2) return FALSE;
  m_dbPipeDNCheckC1 = __tstof(arPair[0]);
  m_dbPipeDNCheckC2 = __tstof(arPair[1]);
  return TRUE;
}

double CPipePermittedPara::IntervalLimit(double dbValue, const CArray<double, double>& arBreakpoints,
                                         const CArray<double, double>& arLimits, double dbNone) {
  // With breakpoints 0,10,20 and limits 100,150,200, a value of 10 gives 100 and 10.5 gives 150; 0
  // and 25 lie in no interval and give dbNone.
  for (INT_PTR i = 0; i + 1 < arBreakpoints.GetSize() && i < arLimits.GetSize(); i++)
    if (arBreakpoints[i] < dbValue && dbValue <= arBreakpoints[i + 1]) return arLimits[i];
  return dbNone;
}

double CPipePermittedPara::GetTotalLengthLimit(const CString& szCapacity) const {
  return IntervalLimit(GetHorsePower(szCapacity), m_TotalLengthHPAr, m_TotalLengthLimitAr, 1000.0);
}

double CPipePermittedPara::GetFarthestActualLimit(const CString& szCapacity) const {
  // The limit array, not the fixed number, decides which form applies. The capacity is compared as
  // it stands, whereas the total-length limit converts it to horsepower first.
  if (m_FarthestActualLimitAr.IsEmpty()) return m_dbFarthestActualLength;
  return IntervalLimit(__tstof(szCapacity), m_FarthestActualCapacityAr, m_FarthestActualLimitAr, 0.0);
}

double CPipePermittedPara::GetFarthestEquivalentLimit(const CString& szCapacity) const {
  if (m_FarthestEquivalentLimitAr.IsEmpty()) return m_dbFarthestEquivalentLength;
  return IntervalLimit(__tstof(szCapacity), m_FarthestEquivalentCapacityAr, m_FarthestEquivalentLimitAr, 0.0);
}
