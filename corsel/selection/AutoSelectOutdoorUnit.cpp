#include "AutoSelectOutdoorUnit.h"

#include <cmath>
#include <vector>

#include "AirState.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "Numbers.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "ProductRules.h"
#include "Project.h"
#include "SystemPerformance.h"
#include "UnitSystem.h"
#include "Units.h"

namespace {

constexpr double kRatioLow = 0.5;
constexpr double kRatioHigh = 1.3001;
constexpr const wchar_t* kCoolColumn = L"Capacity+Cooling+kW";
constexpr const wchar_t* kHeatColumn = L"Capacity+Heating+kW";

// One row of the outdoor model table.
struct ModelRowData {
  CString szModel;
  double dbCapacityTH = 0;
  double dbCapacityHC = 0;
  double dbIndex = 0;  // the connection ratio's divisor
};

ModelRowData ReadRow(const CAdoRecordSet& rs) {
  ModelRowData row;
  row.szModel = FieldText(rs, L"Model+Model+Model");
  row.dbCapacityTH = __tstof(FieldText(rs, kCoolColumn));
  row.dbCapacityHC = __tstof(FieldText(rs, kHeatColumn));
  row.dbIndex = __tstof(FieldText(rs, L"ModelCapacity"));
  if (row.dbIndex <= 0) row.dbIndex = row.dbCapacityTH;
  return row;
}

// Reads every row of the table in the order of a capacity column. False, with
// nothing read, when the table does not open; a database error shows the
// translated "Database error".
bool ReadRows(const CString& szTable, const wchar_t* szOrderColumn, std::vector<ModelRowData>& rows) {
  rows.clear();
  try {
    CAdoConnection* pConnection = GetProductConnection();
    if (pConnection == nullptr || szTable.IsEmpty() || !pConnection->HasTable(szTable)) return false;
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From [" + szTable + L"] ORDER BY [" + szOrderColumn + L"]")) return false;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) rows.push_back(ReadRow(rs));
    return true;
  } catch (const _com_error&) {
    _TRS_AfxMessageBox(TranslateString(L"\"Database error\""), 0);
    rows.clear();
    return false;
  }
}

const ModelRowData* FindRow(const std::vector<ModelRowData>& rows, const CString& szModel) {
  for (const ModelRowData& row : rows)
    if (row.szModel == szModel) return &row;
  return nullptr;
}

// The connection ratio of a row: the system's rated indoor capacity over the
// row's capacity index. A row without a capacity index has no ratio, which
// counts as outside the window.
bool ConnectionRatio(CUnitSystem* pSystem, const ModelRowData& row, double& dbRatio) {
  dbRatio = 0;
  if (pSystem == nullptr || row.dbIndex <= 0) return false;
  dbRatio = pSystem->GetAllModelCapacityTH() / row.dbIndex;
  return true;
}

bool InWindow(bool bHasRatio, double dbRatio) { return bHasRatio && dbRatio >= kRatioLow && dbRatio <= kRatioHigh; }

// The fresh-air filter: a system with a fresh-air indoor unit takes no row
// whose connection ratio exceeds 1.
bool FreshAirRefuses(CUnitSystem* pSystem, const ModelRowData& row) {
  if (pSystem == nullptr || !pSystem->IsHaveAirUnit()) return false;
  double dbRatio = 0;
  return !ConnectionRatio(pSystem, row, dbRatio) || dbRatio > 1;
}

// The series' model table: the combination-table name of the index record.
CString ModelTable(const CAutoSelectOutdoorUnit& select) {
  if (g_pProductCatalogue == nullptr) return CString();
  return GetCombinationTableName(g_pProductCatalogue
                                     ->GetIndexContent(select.m_szProductName, select.m_szContents,
                                                       select.m_szRefrigerant, select.m_szSeries, select.m_szPrefix)
                                     .m_szTableName);
}

// The common pass of the selections over the rows in the order of the mode's
// capacity column: every row is evaluated at 100 %, and m_szModel keeps the
// row that beats the others. nDirection 1 keeps rows that reach the
// requirement, 0 rows that do not exceed it. In cooling the value to beat is
// the difference to the recomputed, unscaled indoor total (its absolute value
// when bAbsolute). False when the table does not open.
bool SelectionPass(CAutoSelectOutdoorUnit& select, int bMode, int nDirection, double dbRequired, bool bAbsolute,
                   std::vector<ModelRowData>& rows) {
  if (!ReadRows(ModelTable(select), bMode ? kCoolColumn : kHeatColumn, rows)) return false;
  CUnitSystem* pSystem = select.m_pUnitSystem;
  double dbBeat = 9999999999.0;
  for (const ModelRowData& row : rows) {
    select.m_dbCapacityTH = row.dbCapacityTH;
    select.m_dbCapacityHC = row.dbCapacityHC;
    select.GetActiveCapacity(row.szModel, 100);
    const double dbActual = bMode ? select.m_dbActualCapacityTH : select.m_dbActualCapacityHC;
    if (nDirection == 1 && dbRequired > dbActual) continue;
    if (nDirection == 0 && dbRequired < dbActual) continue;
    if (FreshAirRefuses(pSystem, row)) continue;
    if (dbActual - dbRequired >= dbBeat) continue;
    if (bMode) {
      pSystem->CalAllATH();
      const double dbDifference = dbActual - pSystem->GetAllATH();
      dbBeat = bAbsolute ? std::fabs(dbDifference) : dbDifference;
    } else {
      dbBeat = dbActual - dbRequired;
    }
    select.m_szModel = row.szModel;
  }
  return true;
}

// The row of the chosen model, its catalogue capacities copied into the
// object, and its connection ratio; null without a chosen row.
const ModelRowData* ChosenRow(CAutoSelectOutdoorUnit& select, const std::vector<ModelRowData>& rows, double& dbRatio,
                              bool& bInWindow) {
  const ModelRowData* pRow = select.m_szModel.IsEmpty() ? nullptr : FindRow(rows, select.m_szModel);
  if (pRow == nullptr) return nullptr;
  select.m_dbCapacityTH = pRow->dbCapacityTH;
  select.m_dbCapacityHC = pRow->dbCapacityHC;
  const bool bHasRatio = ConnectionRatio(select.m_pUnitSystem, *pRow, dbRatio);
  bInWindow = InWindow(bHasRatio, dbRatio);
  return pRow;
}

}  // namespace

CAutoSelectOutdoorUnit::CAutoSelectOutdoorUnit(CUnitSystem* pSystem, CString szContents, CString szProductName,
                                               CString szRefrigerant, CString szSeries, CString szPrefix)
    : m_pUnitSystem(pSystem) {
  SetOutdoorStyle(szContents, szProductName, szRefrigerant, szSeries, szPrefix);
}

void CAutoSelectOutdoorUnit::SetOutdoorStyle(CString szContents, CString szProductName, CString szRefrigerant,
                                             CString szSeries, CString szPrefix) {
  m_szContents = szContents;
  m_szProductName = szProductName;
  m_szRefrigerant = szRefrigerant;
  m_szSeries = szSeries;
  m_szPrefix = szPrefix;
}

void CAutoSelectOutdoorUnit::SetCoolPara(double dbOutdoorDryBulbF, double dbPercent) {
  m_dbCoolDBT = FahrenheitToCelsius(dbOutdoorDryBulbF);
  m_dbRatioFactor = dbPercent * 0.01;
}

void CAutoSelectOutdoorUnit::SetHeatPara(double dbOutdoorDryBulbF, double dbRelativeHumidity, double dbPercent) {
  m_dbHeatDBT = FahrenheitToCelsius(dbOutdoorDryBulbF);
  m_dbHeatRH = dbRelativeHumidity;
  CAirState air(g_pProject ? __tstof(g_pProject->GetPress()) : 101325);
  air.SetD_RH(m_dbHeatDBT, dbRelativeHumidity * 0.01);
  m_dbHeatWBT = CelsiusToFahrenheit(air.GetW());
  m_dbRatioFactor = dbPercent * 0.01;
}

int CAutoSelectOutdoorUnit::NewAutoSelect(int bMode) {
  if (NewAutoSelect(bMode, 1)) return 1;
  return NewAutoSelect(bMode, 0);
}

int CAutoSelectOutdoorUnit::NewAutoSelect(int bMode, int nDirection) {
  // A requested ratio of 0 % or less leaves the requirement without a value.
  if (m_dbRatioFactor <= 0 || m_pUnitSystem == nullptr) return 0;
  m_pUnitSystem->CalAllATH();
  m_pUnitSystem->CalAllAHC();
  const double dbRequired = (bMode ? m_pUnitSystem->GetAllATH() : m_pUnitSystem->GetAllAHC()) / m_dbRatioFactor;
  std::vector<ModelRowData> rows;
  if (!SelectionPass(*this, bMode, nDirection, dbRequired, true, rows)) return 0;
  double dbRatio = 0;
  bool bInWindow = false;
  if (ChosenRow(*this, rows, dbRatio, bInWindow) == nullptr || !bInWindow) return 0;
  GetActiveCapacity(m_szModel, dbRatio * 100);
  return 1;
}

double CAutoSelectOutdoorUnit::GetModelCapacity(CString szModel) {
  try {
    CAdoRecordSet rs;
    if (!OpenProductTable(rs, ModelTable(*this)) || !MoveToModelRow(rs, szModel)) return 0;
    CString szIndex = FieldText(rs, L"ModelCapacity");
    if (szIndex.IsEmpty()) szIndex = FieldText(rs, kCoolColumn);
    return __tstof(szIndex);
  } catch (const _com_error&) {
    return 0;
  }
}

int CAutoSelectOutdoorUnit::GetActiveCapacity(CString szModel, double dbPercent) {
  Store(GetOutdoorActualCapacities(m_pUnitSystem, m_szContents, m_szProductName, m_szRefrigerant, m_szSeries,
                                   m_szPrefix, szModel, dbPercent));
  return 1;
}

int CAutoSelectOutdoorUnit::GetActiveCapacity(CStringArray& arModules, double dbPercent) {
  Store(GetOutdoorActualCapacities(m_pUnitSystem, arModules, dbPercent));
  return 1;
}

void CAutoSelectOutdoorUnit::Store(const SOutdoorCapacities& capacities) {
  m_dbActualCapacityTH = capacities.dbTH;
  m_dbActualCapacitySH = capacities.dbSH;
  m_dbActualCapacityHC = capacities.dbHC;
}

// ---------------------------------------------------------------------------
// Older selection forms

int CAutoSelectOutdoorUnit::AutoSelect1(int bMode) {
  if (AutoSelect1_130(bMode)) return 1;
  return AutoSelect1_50(bMode);
}

int CAutoSelectOutdoorUnit::AutoSelect1_130(int bMode) { return AutoSelect1Pass(bMode, true); }

int CAutoSelectOutdoorUnit::AutoSelect1_50(int bMode) { return AutoSelect1Pass(bMode, false); }

int CAutoSelectOutdoorUnit::AutoSelect1Pass(int bMode, bool bAbove) {
  if (m_pUnitSystem == nullptr) return 0;
  m_pUnitSystem->CalAllATH();
  m_pUnitSystem->CalAllAHC();
  const double dbRequired =
      bMode ? m_pUnitSystem->GetAllATH() : m_pUnitSystem->GetAllAHC();
  std::vector<ModelRowData> rows;
  if (!SelectionPass(*this, bMode, bAbove ? 1 : 0, dbRequired, false, rows)) return 0;
  double dbRatio = 0;
  bool bInWindow = false;
  if (ChosenRow(*this, rows, dbRatio, bInWindow) == nullptr) return 0;
  if (!bInWindow) {
    CStringArray arCandidates;
    for (const ModelRowData& row : rows) arCandidates.Add(row.szModel);
    return ReSelectOutUnit(m_szModel, dbRatio,
                           bMode ? m_pUnitSystem->GetAllCapacityTH()
                                 : m_pUnitSystem->GetAllCapacityHC(),
                           arCandidates, bMode);
  }
  GetActiveCapacity(m_szModel, bAbove ? dbRatio * 100 : 100);
  return 1;
}

int CAutoSelectOutdoorUnit::ReSelectOutUnit(CString szModel, double dbRatio, double dbTotal,
                                            CStringArray& arCandidates, int bMode) {
  (void)dbTotal;  // kept for the host's calls; the ratio decides
  return ReSelect(szModel, dbRatio, arCandidates, bMode, 0);
}

int CAutoSelectOutdoorUnit::ReSelect(CString szModel, double dbRatio, CStringArray& arCandidates, int bMode,
                                     int nDepth) {
  (void)bMode;  // both modes step along the same candidates
  // Each step moves one candidate; more steps than candidates means the
  // ratios jump over the window back and forth, and no model fits.
  if (nDepth > arCandidates.GetSize()) return 0;
  CString szNext;
  bool bHaveNext = false;
  for (INT_PTR i = 0; i < arCandidates.GetSize(); i++) {
    if (arCandidates[i] != szModel) continue;
    if (dbRatio < kRatioLow && i >= 1) {
      szNext = arCandidates[i - 1];
      bHaveNext = true;
      break;
    }
    if (dbRatio > kRatioHigh && i + 1 < arCandidates.GetSize()) {
      szNext = arCandidates[i + 1];
      bHaveNext = true;
      break;
    }
    if (dbRatio >= kRatioLow && dbRatio <= kRatioHigh) break;
  }
  const bool bOutside = dbRatio < kRatioLow || dbRatio > kRatioHigh;
  if (bOutside && !bHaveNext) return 0;

  std::vector<ModelRowData> rows;
  if (!ReadRows(ModelTable(*this), kCoolColumn, rows)) return 0;
  if (FindRow(rows, szNext) == nullptr) return 1;
  m_szModel = szNext;
  double dbNextRatio = 0;
  bool bInWindow = false;
  ChosenRow(*this, rows, dbNextRatio, bInWindow);
  if (bInWindow) {
    GetActiveCapacity(m_szModel, 100);
    return 1;
  }
  return ReSelect(szNext, dbNextRatio, arCandidates, bMode, nDepth + 1);
}

int CAutoSelectOutdoorUnit::AutoSelect2(int bMode) {
  if (m_dbRatioFactor <= 0) return 0;
  std::vector<ModelRowData> rows;
  if (!ReadRows(ModelTable(*this), bMode ? kCoolColumn : kHeatColumn, rows)) return 0;
  m_szModel.Empty();
  double dbBeat = 100000000000.0;
  for (const ModelRowData& row : rows) {
    double dbRatio = 0;
    const bool bHasRatio = ConnectionRatio(m_pUnitSystem, row, dbRatio);
    if (!InWindow(bHasRatio, dbRatio)) continue;
    if (std::fabs(dbRatio - m_dbRatioFactor) < dbBeat) {
      dbBeat = std::fabs(dbRatio - m_dbRatioFactor);
      m_szModel = row.szModel;
    }
  }
  double dbRatio = 0;
  bool bInWindow = false;
  if (ChosenRow(*this, rows, dbRatio, bInWindow) == nullptr) return 0;
  GetActiveCapacity(m_szModel, m_dbRatioFactor * 100);
  return 1;
}
