// The selection operations of CAutoSelectIndoorUnit, its performance-table
// lookups and its fan-speed factors.
#include <cmath>
#include <functional>

#include "AutoSelectIndoorUnit.h"
#include "ControllerRules.h"
#include "DesignClimate.h"
#include "DesignMessageBoxes.h"
#include "Language.h"
#include "Numbers.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "ShfCorrection.h"
#include "Units.h"

namespace {

constexpr double kCoolingOutdoor = 35;  // °C, the outdoor dry bulb of the cooling ratings
// Larger than any real surplus, so the first model that passes the checks becomes the best so far.
constexpr double kBestStart = 1e11;
constexpr double kSurplusLimit = 5;  // a surplus above five times the requirement is refused

void ShowIndoorDatabaseError() { _TRS_AfxMessageBox(TranslateString(L"\"Database error\""), 0); }

// Opens the rows of one model at one value of a column ("DB" or "WB"), the
// model bound as an SQL text and the number written with the point.
bool OpenModelRow(CAdoRecordSet& rs, const CString& szTable, const CString& szModel, const wchar_t* szColumn,
                  const CString& szNumber) {
  CAdoConnection* pConnection = GetProductConnection();
  // A missing table is answered quietly here, before a query is sent; the lookups turn it into a
  // capacity of 0.
  if (pConnection == nullptr || szTable.IsEmpty() || !pConnection->HasTable(szTable)) return false;
  return OpenProductQuery(rs, L"select * From [" + szTable + L"] where [Model] = " + SqlQuoted(szModel) + L" and [" +
                                  szColumn + L"] = " + szNumber) != FALSE;
}

CString NumberG(double dbValue) { return ToStringNoComma(dbValue); }

CString NumberF1(double dbValue) { return port::PointFormat(L"%.1f", dbValue); }

// The table lookups take a result of 0 as a gap in the table and replace it by an estimate.
double Cell(const CAdoRecordSet& rs, const CString& szColumn) { return __tstof(FieldText(rs, szColumn.GetString())); }

double IndoorAltitudeFactor() {
  const SDesignClimate climate = GetDesignClimate();
  // A factor of 1 leaves the capacities as they are when there is no altitude data or no open
  // project.
  if (g_pLanguage == nullptr || !climate.bProject) return 1.0;
  return g_pLanguage->m_Altitude.GetIUFactor(climate.dbAltitude);
}

bool HasValue(const CArray<double, double>& ar, double dbValue) {
  // Exact comparison is enough, as equal temperature texts parse to equal numbers: "20TH" and
  // "20_TH" both give 20.
  for (INT_PTR i = 0; i < ar.GetSize(); i++)
    if (ar[i] == dbValue) return true;
  return false;
}

// The non-temperature columns that the column scans pass over. "WB" (the
// outdoor wet bulb of a row) is one of them: read as a capacity column it
// would put a temperature of 0 into the indoor grid.
bool IsKeyColumn(const CString& szName) {
  return szName == L"DBF" || szName == L"DB" || szName == L"Model" || szName == L"WB";
}

// What the scans of a table give: the indoor grid with its cooling points,
// the model list in row order and the outdoor grid.
struct TableScan {
  // A cooling scan adds to arGrid and arPoints together, so entry i of one belongs to entry i of
  // the other; a heating scan leaves arPoints empty. arOutdoor stays empty for AutoCool.
  CArray<double, double> arGrid;
  CArray<AIRPOINT, const AIRPOINT&> arPoints;
  CStringArray arModels;
  CArray<double, double> arOutdoor;
};

enum class Operation { AutoCool, ManualCool, AutoHeat, ManualHeat };

// Reads the table's columns and rows as the operation needs them. False when
// it does not open; a database error is shown.
bool ScanTable(const CString& szTable, Operation op, bool bFresh, TableScan& scan) {
  try {
    CWholeProductTable table(szTable);
    if (!table.IsOpen()) return false;
    CAdoRecordSet& rs = table.Rows();
    const bool bManual = op == Operation::ManualCool || op == Operation::ManualHeat;
    const bool bCooling = op == Operation::AutoCool || op == Operation::ManualCool;
    // Field 0 is passed over without a look at its name.
    for (long i = 1; i < rs.GetFieldsCount(); i++) {
      const CString szName = rs.GetFieldName(i);
      // "19_27_TH" gives the grid text "19" and the tail "27", read at fixed positions, so both
      // temperatures need two digits. Cooling keeps repeated grid values because their tails may
      // differ; heating keeps each value once.
      if (szName.Find(L"TH") >= 0) {
        const double dbValue = __tstof(szName.Left(2));
        if (bCooling) {
          scan.arGrid.Add(dbValue);
          AIRPOINT point;
          point.m_szGrid = szName.Left(2);
          point.m_szTail = szName.Mid(3, 2);
          scan.arPoints.Add(point);
        } else if (!HasValue(scan.arGrid, dbValue)) {
          scan.arGrid.Add(dbValue);
        }
        continue;
      }
      // Sensible columns are left out here because CoolColumn later builds their names from the
      // points of the total columns.
      if (IsKeyColumn(szName) || szName.Find(L"SH") >= 0) continue;
      // A fresh-air column, named by a temperature.
      CString szText = szName;
      // "14_5" becomes "14.5". In the manual operations an F is the minus sign, so "F5_0" becomes
      // "-5.0".
      szText.Replace(L'_', L'.');
      if (bManual) szText.Replace(L'F', L'-');
      const double dbValue = __tstof(szText);
      if (bCooling) {
        scan.arGrid.Add(dbValue);
        AIRPOINT point;
        point.m_szGrid = szText;
        point.m_szTail = szText;
        scan.arPoints.Add(point);
      } else if (!HasValue(scan.arGrid, bManual ? dbValue : __tstof(szName))) {
        scan.arGrid.Add(dbValue);
      }
    }
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      const CString szModel = FieldText(rs, L"Model");
      // A model has a row for each outdoor value but is listed once, at its first row. That order
      // settles ties, since a later model must have a strictly smaller surplus to win.
      if (!IsHaveAr(szModel, scan.arModels)) scan.arModels.Add(szModel);
      // Automatic cooling rates every model at 35 °C and needs no outdoor grid.
      if (op == Operation::AutoCool) continue;
      double dbOutdoor = 0;
      if (op == Operation::AutoHeat) {
        dbOutdoor = __tstof(FieldText(rs, bFresh ? L"DB" : L"WB"));
      } else {
        const CString szWB = FieldText(rs, L"WB");
        // The choice is made row by row: a row with an empty wet bulb contributes its dry bulb.
        dbOutdoor = __tstof(szWB.IsEmpty() ? FieldText(rs, L"DB") : szWB);
      }
      if (!HasValue(scan.arOutdoor, dbOutdoor)) scan.arOutdoor.Add(dbOutdoor);
    }
    return true;
  } catch (const _com_error&) {
    ShowIndoorDatabaseError();
    return false;
  }
}

// The last point, in column order, whose grid text reads within 0.1 of a
// bracket value; null when none does.
const AIRPOINT* PointAt(const TableScan& scan, double dbValue) {
  // The result points into scan.arPoints, so it is valid only while the scan lives and its points
  // are not changed.
  const AIRPOINT* pFound = nullptr;
  for (INT_PTR i = 0; i < scan.arPoints.GetSize(); i++)
    if (std::fabs(__tstof(scan.arPoints[i].m_szGrid) - dbValue) <= 0.1) pFound = &scan.arPoints[i];
  return pFound;
}

// The cooling column of a point: ordinary tables grid_tail_TH (or _SH),
// fresh-air tables the grid text with "_" for the decimal mark.
CString CoolColumn(const AIRPOINT& point, bool bFresh, const wchar_t* szQuantity) {
  // Grid "19", tail "27" and "_TH" give "19_27_TH". A fresh-air "14.5" gives "14_5" and ignores
  // the quantity, so total and sensible capacity read the same column there.
  if (!bFresh) return point.m_szGrid + L"_" + point.m_szTail + szQuantity;
  CString szName = point.m_szGrid;
  szName.Replace(L'.', L'_');
  szName.Replace(L',', L'_');
  return szName;
}

// The heating columns of an indoor value: "<t>TH" then "<t>_TH" for an
// ordinary table, the value with one decimal for a fresh-air table.
void HeatColumns(double dbValue, bool bFresh, CString& szFirst, CString& szSecond) {
  // 20 gives "20TH" and "20_TH"; the format rounds to whole degrees.
  if (!bFresh) {
    szFirst.Format(L"%0.fTH", dbValue);
    szSecond.Format(L"%0.f_TH", dbValue);
    return;
  }
  // -5 is written "-5.0" and becomes "F5_0". The second name is left empty, which tells the lookup
  // that there is no other spelling to try.
  szFirst = NumberF1(dbValue);
  szFirst.Replace(L'.', L'_');
  szFirst.Replace(L',', L'_');
  szFirst.Replace(L'-', L'F');
  szSecond.Empty();
}

// The capacity class of a column for the zero-cell estimate: total ("TH"),
// sensible ("SH"), a fresh-air column (named by a temperature), or none.
enum class CellKind { Total, Sensible, Fresh, None };

CellKind KindOf(const CString& szName) {
  if (szName.Find(L"SH") >= 0) return CellKind::Sensible;
  if (szName.Find(L"TH") >= 0) return CellKind::Total;
  // Empty names leave here, before the first character is read below.
  if (IsKeyColumn(szName) || szName == L"ID" || szName.IsEmpty()) return CellKind::None;
  const wchar_t c = szName[0];
  return (c >= L'0' && c <= L'9') || c == L'F' ? CellKind::Fresh : CellKind::None;
}

// Turns a column name into a number for the estimate. "19_27_TH" reads as 19.27, so the tail
// counts as decimals and orders columns of equal grid value; "F5_0" reads as -5.
double PositionOf(CString szName) {
  szName.Replace(L'_', L'.');
  szName.Replace(L'F', L'-');
  return __tstof(szName);
}

}  // namespace

// ---------------------------------------------------------------------------
// Tables

CString CAutoSelectIndoorUnit::SeriesTable() {
  // Without a catalogue the name is empty, so the table names shrink to "_C" and "_H", which
  // SelectCool and SelectHeat test for.
  if (g_pProductCatalogue == nullptr) return CString();
  return g_pProductCatalogue->GetIndexContent(m_szProductName, m_szContents, m_szRefrigerant, m_szSeries, CString())
      .m_szTableName;
}

CString CAutoSelectIndoorUnit::GetIndoorUnitTableName_C() { return SeriesTable() + L"_C"; }

CString CAutoSelectIndoorUnit::GetIndoorUnitTableName_H() { return SeriesTable() + L"_H"; }

// One TH column makes the table an ordinary one. A table that does not open, has no columns or
// raises an error also gives 0, so 1 means that the column names were really read.
int CAutoSelectIndoorUnit::IsFreshAirUnitTable(CString szTable) {
  try {
    CWholeProductTable table(szTable);
    if (!table.IsOpen() || table.Rows().GetFieldsCount() == 0) return 0;
    CAdoRecordSet& rs = table.Rows();
    for (long i = 0; i < rs.GetFieldsCount(); i++) {
      const CString szName = rs.GetFieldName(i);
      if (szName == L"Model" || szName == L"DBF" || szName == L"DB") continue;
      if (szName.Find(L"TH") >= 0) return 0;
    }
    return 1;
  } catch (const _com_error&) {
    ShowIndoorDatabaseError();
    return 0;
  }
}

// Fills a gap in the first row of the recordset from other columns of the same quantity. It looks
// to the right first and to the left only if nothing there is filled. With 0, 5 and 6 under 14_0,
// 16_0 and 18_0, the value for 14_0 is estimated from the points (16, 5) and (18, 6).
double CAutoSelectIndoorUnit::GetNextOrLastValueOfField(CAdoRecordSet& rs, CString szColumn) {
  const CellKind kind = KindOf(szColumn);
  const double dbPosition = PositionOf(szColumn);
  if (!rs.MoveFirst() || rs.IsEOF()) return 0;
  const double dbOwn = Cell(rs, szColumn);
  if (dbOwn != 0) return dbOwn;
  if (kind == CellKind::None) return 0;
  // The columns of the same quantity, in table order.
  CStringArray arNames;
  for (long i = 0; i < rs.GetFieldsCount(); i++) {
    const CString szName = rs.GetFieldName(i);
    if (KindOf(szName) == kind) arNames.Add(szName);
  }
  INT_PTR nOwn = -1;
  for (INT_PTR i = 0; i < arNames.GetSize(); i++)
    if (arNames[i] == szColumn) nOwn = i;
  // A column the table does not have offers no place to start the walk.
  if (nOwn < 0) return 0;
  const INT_PTR nLast = arNames.GetSize() - 1;

  // The two nearest non-zero cells on one side; step +1 forward, -1 backward.
  auto estimate = [&](int nStep, double& dbResult) {
    // The walk starts on the column itself, which is known to be 0 here, so it moves on at once.
    INT_PTR n1 = nOwn;
    while (n1 >= 0 && n1 <= nLast && Cell(rs, arNames[n1]) == 0) n1 += nStep;
    if (n1 < 0 || n1 > nLast) return false;
    const double y1 = Cell(rs, arNames[n1]);
    // The outermost column has no second point behind it, so its value is taken unchanged; the
    // same holds below when only zeros follow. Cells of 0, 0 and 7 give 7.
    if (n1 == (nStep > 0 ? nLast : 0)) {
      dbResult = y1;
      return true;
    }
    INT_PTR n2 = n1 + nStep;
    while (n2 >= 0 && n2 <= nLast && Cell(rs, arNames[n2]) == 0) n2 += nStep;
    if (n2 < 0 || n2 > nLast) {
      dbResult = y1;
      return true;
    }
    dbResult = ChaZhi(PositionOf(arNames[n1]), y1, PositionOf(arNames[n2]), Cell(rs, arNames[n2]), dbPosition);
    return true;
  };
  double dbResult = 0;
  // The backward estimate runs only when the forward one found no filled cell.
  if (estimate(+1, dbResult) || estimate(-1, dbResult)) return dbResult;
  return 0;
}

double CAutoSelectIndoorUnit::FindValueFromCoolTable(CString szTable, CString szModel, double dbOutdoor,
                                                     CString szColumn) {
  try {
    const bool bFresh = IsFreshAirUnitTable(szTable) != 0;
    CAdoRecordSet rs;
    // Ordinary tables are read at their 35 °C row whatever outdoor value is passed; only fresh-air
    // tables use it, written with one decimal.
    const CString szNumber = bFresh ? NumberF1(dbOutdoor) : CString(L"35");
    if (!OpenModelRow(rs, szTable, szModel, L"DB", szNumber)) return 0;
    if (!rs.MoveFirst() || rs.IsEOF()) return 0;
    const double dbValue = Cell(rs, szColumn);
    return dbValue != 0 ? dbValue : GetNextOrLastValueOfField(rs, szColumn);
  } catch (const _com_error&) {
    ShowIndoorDatabaseError();
    return 0;
  }
}

// Reads the two indoor columns in one outdoor row and interpolates between them. The overload
// below calls it once for each outdoor bracket.
double CAutoSelectIndoorUnit::FindValueFromCoolTable(CString szTable, CString szModel, double dbOutdoor,
                                                     CString szLowColumn, CString szHighColumn, double dbLowX,
                                                     double dbHighX) {
  try {
    const bool bFresh = IsFreshAirUnitTable(szTable) != 0;
    CAdoRecordSet rs;
    // The query asks for an exact outdoor value, so callers must pass one that stands in the
    // table, not the design temperature itself. No matching row gives 0.
    if (!OpenModelRow(rs, szTable, szModel, L"DB", NumberG(dbOutdoor))) return 0;
    if (!rs.MoveFirst() || rs.IsEOF()) return 0;
    double dbLow = Cell(rs, szLowColumn);
    // The gap is filled before interpolating; counted as a capacity of 0 it would falsify the
    // result between the two columns.
    if (dbLow == 0) dbLow = GetNextOrLastValueOfField(rs, szLowColumn);
    double dbHigh = Cell(rs, szHighColumn);
    if (dbHigh == 0) dbHigh = GetNextOrLastValueOfField(rs, szHighColumn);
    // A fresh-air unit takes in outdoor air, so its columns are entered with the outdoor wet bulb
    // of the design climate instead of the room's.
    const double x = bFresh ? DesignCelsius(&SDesignClimate::dbSummerWet) : __tstof(m_CoolPara.m_szWetBulb);
    return ChaZhi(dbLowX, dbLow, dbHighX, dbHigh, x);
  } catch (const _com_error&) {
    ShowIndoorDatabaseError();
    return 0;
  }
}

// Interpolates twice: along the indoor columns in each of the two outdoor rows, then between the
// two results along the outdoor temperature.
double CAutoSelectIndoorUnit::FindValueFromCoolTable(CString szTable, CString szModel, double dbOutdoorLow,
                                                     double dbOutdoorHigh, CString szLowColumn, CString szHighColumn,
                                                     double dbLowX, double dbHighX) {
  const double dbLow = FindValueFromCoolTable(szTable, szModel, dbOutdoorLow, szLowColumn, szHighColumn, dbLowX,
                                              dbHighX);
  const double dbHigh = FindValueFromCoolTable(szTable, szModel, dbOutdoorHigh, szLowColumn, szHighColumn, dbLowX,
                                               dbHighX);
  // When both brackets are 35 the table is read at its rating point; any other pair is
  // interpolated at the summer dry bulb of the design climate.
  const double x = dbOutdoorLow == kCoolingOutdoor && dbOutdoorHigh == kCoolingOutdoor
                       ? kCoolingOutdoor
                       : DesignCelsius(&SDesignClimate::dbSummerDry);
  return ChaZhi(dbOutdoorLow, dbLow, dbOutdoorHigh, dbHigh, x);
}

double CAutoSelectIndoorUnit::FindValueFromHeatTable(CString szTable, CString szModel, double dbOutdoor,
                                                     double dbLowX, double dbHighX) {
  try {
    const bool bFresh = IsFreshAirUnitTable(szTable) != 0;
    CString szLowFirst, szLowSecond, szHighFirst, szHighSecond;
    HeatColumns(dbLowX, bFresh, szLowFirst, szLowSecond);
    HeatColumns(dbHighX, bFresh, szHighFirst, szHighSecond);
    CAdoRecordSet rs;
    // Fresh-air rows are found by dry bulb, ordinary ones by wet bulb, as in the automatic heating
    // scan that supplies the values.
    if (!OpenModelRow(rs, szTable, szModel, bFresh ? L"DB" : L"WB", NumberG(dbOutdoor))) return 0;
    if (!rs.MoveFirst() || rs.IsEOF()) return 0;
    // Tries the first spelling, then the second, and estimates from other columns only when both
    // give 0.
    auto value = [&](const CString& szFirst, const CString& szSecond) {
      double dbValue = Cell(rs, szFirst);
      if (dbValue == 0 && !szSecond.IsEmpty()) dbValue = Cell(rs, szSecond);
      if (dbValue == 0) {
        // The estimate walks the column that the table has.
        const CString& szColumn = rs.GetFieldIndex(szFirst) < 0 && !szSecond.IsEmpty() ? szSecond : szFirst;
        dbValue = GetNextOrLastValueOfField(rs, szColumn);
      }
      return dbValue;
    };
    const double dbLow = value(szLowFirst, szLowSecond);
    const double dbHigh = value(szHighFirst, szHighSecond);
    const double x = bFresh ? DesignCelsius(&SDesignClimate::dbWinterWet) : __tstof(m_HeatPara.m_szDryBulb);
    return ChaZhi(dbLowX, dbLow, dbHighX, dbHigh, x);
  } catch (const _com_error&) {
    ShowIndoorDatabaseError();
    return 0;
  }
}

// The heating counterpart of the two-step cooling lookup: an indoor interpolation in each outdoor
// row, then one between the rows.
double CAutoSelectIndoorUnit::FindValueFromHeatTable(CString szTable, CString szModel, double dbOutdoorLow,
                                                     double dbOutdoorHigh, double dbLowX, double dbHighX) {
  const bool bFresh = IsFreshAirUnitTable(szTable) != 0;
  const double dbLow = FindValueFromHeatTable(szTable, szModel, dbOutdoorLow, dbLowX, dbHighX);
  const double dbHigh = FindValueFromHeatTable(szTable, szModel, dbOutdoorHigh, dbLowX, dbHighX);
  // The outdoor axis is the dry bulb for fresh-air tables and the wet bulb for ordinary ones,
  // matching the column the rows are found by.
  const double x = bFresh ? DesignCelsius(&SDesignClimate::dbWinterDry) : m_HeatPara.m_dbOutdoorWetBulb;
  return ChaZhi(dbOutdoorLow, dbLow, dbOutdoorHigh, dbHigh, x);
}

// Reads the rated capacity of m_szModel, so the model must be set first. If its row is not found
// the result is 0 and m_dbCapacityTH keeps its former value.
double CAutoSelectIndoorUnit::GetCapacityTHFromModel() {
  double dbValue = 0;
  if (ReadModelRow(SeriesTable(), m_szModel, L"\"Database error\"", [&](CAdoRecordSet& rs) {
        dbValue = __tstof(FieldText(rs, L"Capacity+Cooling+kW"));
      }) != ModelRow::Found)
    return 0;
  m_dbCapacityTH = dbValue;
  return dbValue;
}

// Follows the same rule for heating: m_dbCapacityHC changes only when the row of m_szModel is
// found.
double CAutoSelectIndoorUnit::GetCapacityHCFromModel() {
  double dbValue = 0;
  if (ReadModelRow(SeriesTable(), m_szModel, L"\"Database error\"", [&](CAdoRecordSet& rs) {
        dbValue = __tstof(FieldText(rs, L"Capacity+Heating+kW"));
      }) != ModelRow::Found)
    return 0;
  m_dbCapacityHC = dbValue;
  return dbValue;
}

// ---------------------------------------------------------------------------
// Selections

int CAutoSelectIndoorUnit::AutoSelectCool() { return SelectCool(false, CString()); }

int CAutoSelectIndoorUnit::ManualSelectCoolAndCal(CString szModel) { return SelectCool(true, szModel); }

int CAutoSelectIndoorUnit::AutoSelectHeat() { return SelectHeat(false, CString()); }

int CAutoSelectIndoorUnit::ManualSelectHeatAndCal(CString szModel) { return SelectHeat(true, szModel); }

// Both modes bracket the wet bulb between two columns of the table. Manual mode then rates the
// given model, automatic mode rates every model and keeps the one with the least surplus. The
// model and the capacities are stored only on the way to a return of 1; a return of 0 comes before
// any of them is set.
int CAutoSelectIndoorUnit::SelectCool(bool bManual, const CString& szModel) {
  const CString szTable = GetIndoorUnitTableName_C();
  // A bare suffix means that no series table was found.
  if (szTable == L"_C") return 0;
  const bool bFresh = IsFreshAirUnitTable(szTable) != 0;
  TableScan scan;
  if (!ScanTable(szTable, bManual ? Operation::ManualCool : Operation::AutoCool, bFresh, scan)) return 0;
  if (scan.arGrid.GetSize() == 0) return 0;

  const double dbTarget = bManual && bFresh ? DesignCelsius(&SDesignClimate::dbSummerWet)
                                            : __tstof(m_CoolPara.m_szWetBulb);
  double dbLo = 0, dbHi = 0;
  Bewteen(dbTarget, scan.arGrid, dbLo, dbHi);
  const AIRPOINT* pLow = PointAt(scan, dbLo);
  const AIRPOINT* pHigh = PointAt(scan, dbHi);
  // A bracket value without a column within 0.1 of it cannot be named as a field, so the selection
  // ends here.
  if (pLow == nullptr || pHigh == nullptr) return 0;
  const CString szLowTH = CoolColumn(*pLow, bFresh, L"_TH"), szHighTH = CoolColumn(*pHigh, bFresh, L"_TH");
  const CString szLowSH = CoolColumn(*pLow, bFresh, L"_SH"), szHighSH = CoolColumn(*pHigh, bFresh, L"_SH");
  // Manual mode interpolates between the bracket values, automatic mode between the temperatures
  // in the column names; the two differ by 0.1 at most.
  const double xLow = bManual ? dbLo : __tstof(pLow->m_szGrid);
  const double xHigh = bManual ? dbHi : __tstof(pHigh->m_szGrid);
  const double dbAltitude = IndoorAltitudeFactor();

  if (bManual) {
    if (!IsHaveAr(szModel, scan.arModels)) return 0;
    // Set before the next call, which reads the capacity of m_szModel.
    m_szModel = szModel;
    GetCapacityTHFromModel();
    const double dbOutdoor = bFresh ? DesignCelsius(&SDesignClimate::dbSummerDry) : kCoolingOutdoor;
    double dbOutLo = 0, dbOutHi = 0;
    Bewteen(dbOutdoor, scan.arOutdoor, dbOutLo, dbOutHi);
    // Stored with the altitude factor but without the fan-speed factor, which GetActualCapacityTH
    // applies when the value is read.
    m_dbActualCapacityTH =
        FindValueFromCoolTable(szTable, szModel, dbOutLo, dbOutHi, szLowTH, szHighTH, xLow, xHigh) * dbAltitude;
    m_dbActualCapacitySH =
        FindValueFromCoolTable(szTable, szModel, dbOutLo, dbOutHi, szLowSH, szHighSH, xLow, xHigh) * dbAltitude;
    return 1;
  }

  const double x = __tstof(m_CoolPara.m_szWetBulb);
  // Capacity of one model at the 35 °C row, interpolated between the two columns at the room's wet
  // bulb.
  auto atDesign = [&](const CString& szModelOfRow, const CString& szLow, const CString& szHigh) {
    return ChaZhi(xLow, FindValueFromCoolTable(szTable, szModelOfRow, kCoolingOutdoor, szLow), xHigh,
                  FindValueFromCoolTable(szTable, szModelOfRow, kCoolingOutdoor, szHigh), x);
  };
  // The safety is a percentage: 10 gives 1.1 and raises a requirement of 5 to 5.5.
  const double dbMargin = 1 + m_CoolPara.m_dbSafety * 0.01;
  const double dbRT = __tstof(m_CoolPara.m_szRequiredTotal) * dbMargin;
  const double dbRS = __tstof(m_CoolPara.m_szRequiredSensible) * dbMargin;
  const bool bTotal = m_CoolPara.m_bCheckTotal != 0, bSensible = m_CoolPara.m_bCheckSensible != 0;
  if (!bTotal && !bSensible) return 0;

  double dbBest = kBestStart;
  INT_PTR nChosen = -1;
  // The smallest surplus wins. With 5.5 required and models giving 5.2, 6.0 and 7.1, the first is
  // too small, the second is kept with 0.5 and the third with 1.6 does not replace it.
  for (INT_PTR i = 0; i < scan.arModels.GetSize(); i++) {
    const CString& szRowModel = scan.arModels[i];
    double dbAT = 0, dbAS = 0;
    if (bTotal) dbAT = atDesign(szRowModel, szLowTH, szHighTH) * dbAltitude * GetActualCapacityTHFactor(szRowModel);
    if (bSensible)
      dbAS = atDesign(szRowModel, szLowSH, szHighSH) * dbAltitude * GetActualCapacitySHFactor(szRowModel);
    // A surplus ratio over a requirement of 0 is never within the limit.
    const auto within = [](double dbSurplus, double dbRequired) {
      // With 2 required, a capacity of 12 still passes: the surplus is 10 and the ratio 5.
      return dbRequired != 0 && std::fabs(dbSurplus) / dbRequired <= kSurplusLimit;
    };
    if (bTotal && !bSensible) {
      if (dbRT > dbAT) continue;
      if (std::fabs(dbAT - dbRT) < dbBest && within(dbAT - dbRT, dbRT)) {
        dbBest = dbAT - dbRT;
        nChosen = i;
      }
    } else if (!bTotal && bSensible) {
      if (dbRS > dbAS) continue;
      if (std::fabs(dbAS - dbRS) < dbBest && within(dbAS - dbRS, dbRS)) {
        dbBest = dbAS - dbRS;
        nChosen = i;
      }
    } else {
      // With both checks on, the sensible capacity only has to suffice and stay within the limit;
      // the ranking is by the total surplus alone.
      if (dbRT > dbAT || dbRS > dbAS) continue;
      if (std::fabs(dbAT - dbRT) < dbBest && within(dbAT - dbRT, dbRT) && within(dbAS - dbRS, dbRS)) {
        dbBest = dbAT - dbRT;
        nChosen = i;
      }
    }
  }
  if (nChosen < 0) return 0;
  m_szModel = scan.arModels[nChosen];
  GetCapacityTHFromModel();
  // Computed again without the fan-speed factor used in the comparison; the getter multiplies by
  // it, and storing it here would count it twice.
  m_dbActualCapacityTH = atDesign(m_szModel, szLowTH, szHighTH) * dbAltitude;
  m_dbActualCapacitySH = atDesign(m_szModel, szLowSH, szHighSH) * dbAltitude;
  return 1;
}

// Works like SelectCool but brackets two axes, outdoor rows and indoor columns, in both modes.
// Here too, a return of 0 comes before the model or a capacity is stored.
int CAutoSelectIndoorUnit::SelectHeat(bool bManual, const CString& szModel) {
  const CString szTable = GetIndoorUnitTableName_H();
  if (szTable == L"_H") return 0;
  const bool bFresh = IsFreshAirUnitTable(szTable) != 0;
  TableScan scan;
  if (!ScanTable(szTable, bManual ? Operation::ManualHeat : Operation::AutoHeat, bFresh, scan)) return 0;
  // Both axes need at least one value, or there is nothing to bracket.
  if (scan.arGrid.GetSize() == 0 || scan.arOutdoor.GetSize() == 0) return 0;

  double dbOutLo = 0, dbOutHi = 0, dbLo = 0, dbHi = 0;
  if (bManual && bFresh) {
    // Fresh-air units in manual mode take both temperatures from the winter design climate: the
    // dry bulb selects the rows and the wet bulb the columns.
    Bewteen(DesignCelsius(&SDesignClimate::dbWinterDry), scan.arOutdoor, dbOutLo, dbOutHi);
    Bewteen(DesignCelsius(&SDesignClimate::dbWinterWet), scan.arGrid, dbLo, dbHi);
  } else {
    Bewteen(m_HeatPara.m_dbOutdoorWetBulb, scan.arOutdoor, dbOutLo, dbOutHi);
    Bewteen(__tstof(m_HeatPara.m_szDryBulb), scan.arGrid, dbLo, dbHi);
  }
  const double dbAltitude = IndoorAltitudeFactor();

  if (bManual) {
    if (!IsHaveAr(szModel, scan.arModels)) return 0;
    m_szModel = szModel;
    GetCapacityHCFromModel();
    m_dbActualCapacityHC = FindValueFromHeatTable(szTable, szModel, dbOutLo, dbOutHi, dbLo, dbHi) * dbAltitude;
    return 1;
  }

  const double dbRH = __tstof(m_HeatPara.m_szRequired) * (1 + m_HeatPara.m_dbSafety * 0.01);
  double dbBest = kBestStart;
  INT_PTR nChosen = -1;
  for (INT_PTR i = 0; i < scan.arModels.GetSize(); i++) {
    const CString& szRowModel = scan.arModels[i];
    // The fan-speed factor belongs to the comparison only; the stored capacity below leaves it
    // out.
    const double dbA = FindValueFromHeatTable(szTable, szRowModel, dbOutLo, dbOutHi, dbLo, dbHi) * dbAltitude *
                       GetActualCapacityHCFactor(szRowModel);
    if (dbRH > dbA) continue;
    // A requirement of 0 selects no model, as the ratio needs a divisor.
    if (std::fabs(dbA - dbRH) < dbBest && dbRH != 0 && std::fabs(dbA - dbRH) / dbRH <= kSurplusLimit) {
      dbBest = dbA - dbRH;
      nChosen = i;
    }
  }
  if (nChosen < 0) return 0;
  m_szModel = scan.arModels[nChosen];
  GetCapacityHCFromModel();
  m_dbActualCapacityHC = FindValueFromHeatTable(szTable, m_szModel, dbOutLo, dbOutHi, dbLo, dbHi) * dbAltitude;
  return 1;
}

// ---------------------------------------------------------------------------
// Fan-speed factors

double CAutoSelectIndoorUnit::FanSpeedFactor(const CString& szModel, int nRuleOffset, int nPlainOffset) {
  CStringArray arSpeeds;
  // A model with fan speeds of its own takes its factor from the list of variable length; any
  // other model uses the fixed array of six.
  const int nSpeeds = getFanSpeedMode(m_szProductName, szModel, arSpeeds);
  const int i = m_nFanSpeed;
  if (nSpeeds != 0) {
    CArray<double, double> arFactors;
    GetIDUSensiableCapcacityCorrectionFactor_New(arFactors);
    // For the sensible factor at speed 2 the index is 7 + 2 = 9 here and 3 + 2 = 5 in the fixed
    // array.
    const int k = nRuleOffset + i;
    // The speed is tested by itself as well as the index: -1 with an offset of 7 would give 6, a
    // valid index but the factor of something else. Out of range means 1.
    return i >= 0 && k >= 0 && k < arFactors.GetSize() ? arFactors[k] : 1.0;
  }
  double arFactors[6];
  if (!GetIDUSensiableCapcacityCorrectionFactor(arFactors)) return 1.0;
  // Speeds 0 to 2 with an offset of 0 or 3 stay within the six entries.
  return i >= 0 && i <= 2 ? arFactors[nPlainOffset + i] : 1.0;
}

double CAutoSelectIndoorUnit::GetActualCapacityTHFactor(CString szModel) { return FanSpeedFactor(szModel, 0, 0); }

double CAutoSelectIndoorUnit::GetActualCapacityHCFactor(CString szModel) { return FanSpeedFactor(szModel, 0, 0); }

double CAutoSelectIndoorUnit::GetActualCapacitySHFactor(CString szModel) {
  // The humidity arrives in percent and is passed as a fraction, 50 as 0.5. The correction applies
  // to the sensible capacity alone.
  const CShfCorrection shf(__tstof(m_CoolPara.m_szDryBulb), __tstof(m_CoolPara.m_szWetBulb),
                           __tstof(m_CoolPara.m_szRH) / 100);
  return FanSpeedFactor(szModel, 7, 3) * shf.GetFactor();
}

// The factor is applied at each call, so a change of m_nFanSpeed shows in the result without a new
// selection.
double CAutoSelectIndoorUnit::GetActualCapacityTH() { return m_dbActualCapacityTH * GetActualCapacityTHFactor(m_szModel); }

double CAutoSelectIndoorUnit::GetActualCapacitySH() { return m_dbActualCapacitySH * GetActualCapacitySHFactor(m_szModel); }

double CAutoSelectIndoorUnit::GetActualCapacityHC() { return m_dbActualCapacityHC * GetActualCapacityHCFactor(m_szModel); }
