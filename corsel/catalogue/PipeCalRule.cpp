/*
 * Loads one rule's rows of the pipe table into memory and answers size lookups from them by linear
 * search, so table order decides which of several fitting rows wins. SetSearchIndex has to run
 * first: it replaces the rows and model lists that the lookups share, and the lookups themselves
 * do not go back to the database. Capacities are compared in the unit of the rows, to which each
 * capacity lookup brings the caller's value.
 */
#include "PipeCalRule.h"

#include <algorithm>

#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "Metric.h"
#include "Numbers.h"
#include "ProductDb.h"

namespace {

void CopySizes(const CPipeDimension& row, CString& szLiquid, CString& szGas, CString& szGas1, CString& szBranchPart) {
  szLiquid = row.m_szLiquid;
  szGas = row.m_szGas;
  szGas1 = row.m_szGas1;
  szBranchPart = row.m_szBranchPart;
}

}  // namespace

int CPipeDimension::StyleCode(const CString& szStyle) {
  if (szStyle == L"OUT") return PIPE_STYLE_OUT;
  if (szStyle == L"MP2") return PIPE_STYLE_MP2;
  if (szStyle == L"MP2_MS" || szStyle == L"MP2_CS") return PIPE_STYLE_MP2_MS;
  if (szStyle == L"CS" || szStyle == L"MS") return PIPE_STYLE_MS;
  return PIPE_STYLE_UNIT;
}

// The upper bound belongs to the next row: with windows 5000 to 8000 and 8000 to 12000, a capacity
// of 8000 falls in the second. The extra test for the lower bound counts when both bounds are
// equal, so 5000 to 5000 still holds exactly 5000.
bool CPipeDimension::HoldsCapacity(double dbCapacity) const {
  const double dbMin = __tstof(m_szCapacityMin);
  return (dbMin <= dbCapacity && dbCapacity < __tstof(m_szCapacityMax)) || dbCapacity == dbMin;
}

// A lower bound alone does not make an open window: 30 and 0 hold no length, since only two zeros
// switch the test off.
bool CPipeDimension::HoldsLength(double dbLength) const {
  const double dbMin = __tstof(m_szLiquidPipeLengthMin);
  const double dbMax = __tstof(m_szLiquidPipeLengthMax);
  return (dbMin == 0 && dbMax == 0) || (dbMin <= dbLength && dbLength < dbMax);
}

CPipeCalRule& CPipeCalRule::operator=(const CPipeCalRule& other) {
  // The list is emptied before it is refilled, so without this test an object assigned to itself
  // would lose its models.
  if (this == &other) return *this;
  m_szRuleName = other.m_szRuleName;
  m_BranchModelAr.RemoveAll();
  m_BranchModelAr.Append(other.m_BranchModelAr);
  return *this;
}

CPipeCalRule::~CPipeCalRule() {
  m_DimensionAr.RemoveAll();
  m_MSModelAr.RemoveAll();
}

void CPipeCalRule::SetSearchIndex(const CString& szRuleName) {
  m_DimensionAr.RemoveAll();
  // The box dialogs offer the models of the series loaded now only.
  m_BranchModelAr.RemoveAll();
  m_MSModelAr.RemoveAll();
  m_szRuleName = szRuleName;
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From _PipeDimension")) return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      // The comparison is case-sensitive, so a rule name that differs only in case loads no row.
      if (FieldText(rs, L"PipeCalRule") != m_szRuleName) continue;
      CPipeDimension row;
      row.m_szCapacityMin = FieldText(rs, L"Capacity_MIN");
      row.m_szCapacityMax = FieldText(rs, L"Capacity_MAX");
      // The sizes are converted once here, and the lookups hand out the converted texts as they
      // are.
      row.m_szGas = GetBritishPipeSize(FieldText(rs, L"Gas"));
      row.m_szGas1 = GetBritishPipeSize(FieldText(rs, L"Gas1"));
      row.m_szLiquid = GetBritishPipeSize(FieldText(rs, L"Liquid"));
      row.m_szLiquidPipeLengthMin = FieldText(rs, L"LiquidPipeLength_Min");
      row.m_szLiquidPipeLengthMax = FieldText(rs, L"LiquidPipeLength_Max");
      row.m_szBranchPart = FieldText(rs, L"BranchPart");
      row.m_nStyle = CPipeDimension::StyleCode(FieldText(rs, L"STYLE"));
      m_DimensionAr.Add(row);
      if (!row.m_szBranchPart.IsEmpty()) {
        // Parts of the styles MP2_MS, OUT and UNIT enter neither list; GetBranchModelAr finds them
        // by scanning the rows.
        if (row.m_nStyle == PIPE_STYLE_MP2 && !IsHaveString(row.m_szBranchPart, m_BranchModelAr))
          m_BranchModelAr.Add(row.m_szBranchPart);
        if (row.m_nStyle == PIPE_STYLE_MS && !IsHaveString(row.m_szBranchPart, m_MSModelAr))
          m_MSModelAr.Add(row.m_szBranchPart);
      }
      // Each matching row overwrites the parameters of the one before, so blank cells in the last
      // row switch both rules off.
      ReadParameterCells(FieldText(rs, L"UNIT_PIPE_DN_AMPLIFY"), FieldText(rs, L"FIRST_BRANCH2UNIT_PATH"));
    }
  } catch (const _com_error&) {
    _TRS_AfxMessageBox(TranslateString(L"\"Database error\""), 0);
  }
}

// "YES+length" and "YES+length1+length2"; any other cell switches its rule off.
void CPipeCalRule::ReadParameterCells(const CString& szUnitPipeAmplify, const CString& szFirstBranchPath) {
  // "YES+30" gives flag 1 and length 30, while "YES" alone has one piece and gives flag 0 and
  // length 999. The piece count is tested first because it guards the access to the first piece.
  CStringArray arPieces;
  SplitCString(arPieces, szUnitPipeAmplify, L"+");
  const bool bAmplify = arPieces.GetSize() == 2 && arPieces[0].CompareNoCase(L"YES") == 0;
  m_bUnitPipeDNAmplify = bAmplify ? 1 : 0;
  m_dbUnitPipeDNAmplifyLength = bAmplify ? __tstof(arPieces[1]) : 999.0;

  SplitCString(arPieces, szFirstBranchPath, L"+");
  const bool bPath = arPieces.GetSize() == 3 && arPieces[0].CompareNoCase(L"YES") == 0;
  m_bFirstBranch2UnitPath = bPath ? 1 : 0;
  m_dbFirstBranch2UnitPathLength1 = bPath ? __tstof(arPieces[1]) : 999.0;
  m_dbFirstBranch2UnitPathLength2 = bPath ? __tstof(arPieces[2]) : 999.0;
}

int CPipeCalRule::GetPipeDiameter1(CString& szLiquid, CString& szGas, CString& szGas1, CString& szBranchPart,
                                   int nStyle, double dbCapacity) {
  // The outputs are cleared before the style test, so a refused style also leaves them empty.
  CopySizes(CPipeDimension(), szLiquid, szGas, szGas1, szBranchPart);
  if (nStyle != PIPE_STYLE_MS && nStyle != PIPE_STYLE_MP2_MS) return 0;
  const double dbWatts = dbCapacity * 1000;  // rows hold watts
  for (const CPipeDimension& row : m_DimensionAr) {
    if (row.m_nStyle != nStyle || !row.HoldsCapacity(dbWatts)) continue;
    CopySizes(row, szLiquid, szGas, szGas1, szBranchPart);
    return 1;
  }
  return 0;
}

// A capacity of 10 is compared as 10 for style 0 and as 10000 for the other styles.
int CPipeCalRule::GetPipeDiameter2(CString& szLiquid, CString& szGas, CString& szGas1, CString& szBranchPart,
                                   int nStyle, double dbCapacity, double dbLength) {
  // Outdoor rows hold the capacity in the caller's unit (horsepower), the
  // others watts.
  const double dbValue = nStyle == PIPE_STYLE_OUT ? dbCapacity : dbCapacity * 1000;
  // Style 0 takes only an exact 0 as "no length"; the other styles also take tiny and negative
  // values so.
  const bool bNoLength = nStyle == PIPE_STYLE_OUT ? dbLength == 0 : dbLength < 0.00001;
  for (const CPipeDimension& row : m_DimensionAr) {
    if (row.m_nStyle != nStyle || !row.HoldsCapacity(dbValue)) continue;
    if (bNoLength) {
      CopySizes(row, szLiquid, szGas, szGas1, szBranchPart);
      // Without a length the second gas size is withheld even when the row has one.
      szGas1.Empty();
      return 1;
    }
    // Rows may share a capacity window and differ in length, so a row that fails on length passes
    // the search on to the next one.
    if (!row.HoldsLength(dbLength)) continue;
    CopySizes(row, szLiquid, szGas, szGas1, szBranchPart);
    return 1;
  }
  return 0;
}

// Works for every style but needs loaded rows: a copied rule set has none until its own
// SetSearchIndex.
void CPipeCalRule::GetBranchModelAr(CStringArray& arModels, int nStyle) {
  arModels.RemoveAll();
  for (const CPipeDimension& row : m_DimensionAr)
    if (row.m_nStyle == nStyle && !row.m_szBranchPart.IsEmpty() && !IsHaveString(row.m_szBranchPart, arModels))
      arModels.Add(row.m_szBranchPart);
}

void CPipeCalRule::GetMSModelAr(CStringArray& arModels) {
  arModels.RemoveAll();
  arModels.Append(m_MSModelAr);
}

int CPipeCalRule::IsHave(CStringArray& arModels, CString szText) { return IsHaveString(szText, arModels); }

// Starts at 14000 W, so a rule without box rows gives 14, and one whose largest box ends at 28000
// W gives 28.
double CPipeCalRule::GetMSMaxLoad() {
  double dbMax = 14000;
  for (const CPipeDimension& row : m_DimensionAr)
    if (row.m_nStyle == PIPE_STYLE_MS) dbMax = std::max(dbMax, __tstof(row.m_szCapacityMax));
  return dbMax * 0.001;
}

// Here the box is already chosen, so capacity plays no part and the model text must match in case
// too.
int CPipeCalRule::GetNewThreePipeMSPipeDiameter1(CString& szLiquid, CString& szGas, CString& szGas1,
                                                 CString& szBranchPart, CString szModel) {
  CopySizes(CPipeDimension(), szLiquid, szGas, szGas1, szBranchPart);
  for (const CPipeDimension& row : m_DimensionAr) {
    if (row.m_nStyle != PIPE_STYLE_MS || row.m_szBranchPart != szModel) continue;
    CopySizes(row, szLiquid, szGas, szGas1, szBranchPart);
    return 1;
  }
  return 0;
}
