#include "OutdoorPerformance.h"

#include <cmath>
#include <cwchar>
#include <functional>
#include <vector>

#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "Numbers.h"
#include "OutUnit.h"
#include "ProductDb.h"
#include "Units.h"

namespace {

constexpr const wchar_t* kDatabaseError = L"\"Database error\"";
constexpr double kLowestHeatingIndoor = 16.0;  // °C

// What a table open came to: the table's rows, a table the database does not
// have (silent), or an open that failed with the connection's error text.
enum class Opened { Yes, Missing, Failed };

Opened OpenTable(CAdoRecordSet& rs, const CString& szTable, CString& szError) {
  CAdoConnection* pConnection = GetProductConnection();
  if (pConnection == nullptr || szTable.IsEmpty() || !pConnection->HasTable(szTable)) return Opened::Missing;
  rs.SetAdoConnection(pConnection);
  if (rs.Open(L"select * From [" + szTable + L"]", adCmdText, adOpenStatic, adLockOptimistic)) return Opened::Yes;
  szError = pConnection->GetLastError();
  return Opened::Failed;
}

bool IsWaterSource(COutUnit* pOutUnit) { return pOutUnit != nullptr && pOutUnit->IsWaterSeries() != 0; }

void AddDistinct(CArray<double, double>& ar, double dbValue) {
  for (INT_PTR i = 0; i < ar.GetSize(); i++)
    if (ar[i] == dbValue) return;
  ar.Add(dbValue);
}

bool IsValueColumn(const CString& szName) {
  return szName.Find(L"TC") >= 0 || szName.Find(L"SC") >= 0 || szName.Find(L"PI") >= 0;
}

// The axes of one performance table, collected in one pass over its rows.
struct Axes {
  CArray<double, double> arPre;
  CArray<double, double> arTemp;  // outdoor dry bulb or water inlet temperature
  CArray<double, double> arFlow;  // water-source series only
  CArray<double, double> arIndoor;
};

void IndoorAxis(const CStringArray& arNames, Axes& axes) {
  for (INT_PTR i = 1; i < arNames.GetSize(); i++)
    if (IsValueColumn(arNames[i])) AddDistinct(axes.arIndoor, __tstof(arNames[i].Left(2)));
}

// The axes from the run's copy of the table: the same values in the same row
// order as a read of its rows.
Opened ReadCachedAxes(CProductTableRun::Table& table, bool bWater, Axes& axes, CString& szError) {
  if (!table.bExists) return Opened::Missing;
  if (!table.bOpened) {
    szError = table.szError;
    return Opened::Failed;
  }
  const std::vector<double>& pre = table.Values(L"pre");
  const std::vector<double>& temp = table.Values(bWater ? L"Water_Inlet_Temperature" : L"DB");
  const std::vector<double>* pFlow = bWater ? &table.Values(L"Water_Flow") : nullptr;
  for (size_t i = 0; i < pre.size(); i++) {
    AddDistinct(axes.arPre, pre[i]);
    AddDistinct(axes.arTemp, temp[i]);
    if (pFlow) AddDistinct(axes.arFlow, (*pFlow)[i]);
  }
  IndoorAxis(table.Names(), axes);
  return Opened::Yes;
}

Opened ReadAxes(const CString& szTable, bool bWater, Axes& axes, CString& szError) {
  // The run's copy, unless a reader walks it (its cursor is that reader's).
  CProductTableRun::Table* pTable = CProductTableRun::Find(szTable);
  if (pTable && !pTable->bInUse) return ReadCachedAxes(*pTable, bWater, axes, szError);
  CAdoRecordSet rs;
  const Opened opened = OpenTable(rs, szTable, szError);
  if (opened != Opened::Yes) return opened;
  const wchar_t* szTempColumn = bWater ? L"Water_Inlet_Temperature" : L"DB";
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    AddDistinct(axes.arPre, __tstof(FieldText(rs, L"pre")));
    AddDistinct(axes.arTemp, __tstof(FieldText(rs, szTempColumn)));
    if (bWater) AddDistinct(axes.arFlow, __tstof(FieldText(rs, L"Water_Flow")));
  }
  for (long i = 1; i < rs.GetFieldsCount(); i++) {
    const CString szName = rs.GetFieldName(i);
    if (IsValueColumn(szName)) AddDistinct(axes.arIndoor, __tstof(szName.Left(2)));
  }
  return Opened::Yes;
}

// Element-wise interpolation of two value lists between x1 and x2; false when
// their lengths differ.
bool Interpolate(double x1, const CArray<double, double>& ar1, double x2, const CArray<double, double>& ar2, double x,
                 CArray<double, double>& arResult) {
  arResult.RemoveAll();
  if (ar1.GetSize() != ar2.GetSize()) return false;
  for (INT_PTR i = 0; i < ar1.GetSize(); i++) arResult.Add(ChaZhi(x1, ar1[i], x2, ar2[i], x));
  return true;
}

// The value of the list that belongs to an indoor temperature of the list the
// values were read in (within 0.001); 0 when there is none.
double ValueAt(const CArray<double, double>& arIndoor, const CArray<double, double>& arValues, double dbIndoor) {
  for (INT_PTR i = 0; i < arIndoor.GetSize() && i < arValues.GetSize(); i++)
    if (std::fabs(arIndoor[i] - dbIndoor) <= 0.001) return arValues[i];
  return 0;
}

// The result along the indoor axis of a value list read in the order of
// arIndoor; 0 for an empty list.
double AlongIndoor(const CArray<double, double>& arIndoor, const CArray<double, double>& arValues, double dbIndoor) {
  if (arValues.GetSize() == 0 || arIndoor.GetSize() == 0) return 0;
  CArray<double, double> arSorted;
  arSorted.Copy(arIndoor);
  double lo = 0, hi = 0;
  Bewteen(dbIndoor, arSorted, lo, hi);
  return ChaZhi(lo, ValueAt(arIndoor, arValues, lo), hi, ValueAt(arIndoor, arValues, hi), dbIndoor);
}

CString Quantity(int bPowerInput) { return bPowerInput ? L"PI" : L"TC"; }

// How a lookup reports the faults the tables can have.
struct Reporting {
  bool bShowOpenError;  // an open that failed shows the connection's text
  bool bCheckInner;     // the two temperature corners of a ratio must agree
  std::function<void(const CString&)> badTable;   // lengths that disagree
  std::function<void(const CString&)> noColumns;  // an opened table without value columns
};

// The air-source value list at one ratio: the two temperature corners,
// interpolated over the outdoor temperature. False when they disagree.
bool AirListAtRatio(COutUnit* pOutUnit, const CString& szTable, double dbPre, double tLo, double tHi, double dbTemp,
                    CArray<double, double>& arIndoor, const CString& szQuantity, CArray<double, double>& arResult) {
  CArray<double, double> arLo, arHi;
  LookArrayFromDataBase(pOutUnit, dbPre, tLo, szTable, arIndoor, arLo, szQuantity);
  LookArrayFromDataBase(pOutUnit, dbPre, tHi, szTable, arIndoor, arHi, szQuantity);
  return Interpolate(tLo, arLo, tHi, arHi, dbTemp, arResult);
}

// The water-source value list at one ratio: flow, then inlet temperature.
bool WaterListAtRatio(COutUnit* pOutUnit, const CString& szTable, double dbPre, double tLo, double tHi,
                      double dbTemp, double fLo, double fHi, double dbFlow, CArray<double, double>& arIndoor,
                      const CString& szQuantity, CArray<double, double>& arResult) {
  CArray<double, double> arAtT[2];
  const double arT[2] = {tLo, tHi};
  for (int k = 0; k < 2; k++) {
    CArray<double, double> arLo, arHi;
    LookArrayFromDataBase(pOutUnit, dbPre, arT[k], fLo, szTable, arIndoor, arLo, szQuantity);
    LookArrayFromDataBase(pOutUnit, dbPre, arT[k], fHi, szTable, arIndoor, arHi, szQuantity);
    if (!Interpolate(fLo, arLo, fHi, arHi, dbFlow, arAtT[k])) return false;
  }
  return Interpolate(tLo, arAtT[0], tHi, arAtT[1], dbTemp, arResult);
}

// The common lookup of the three quantities: the axes, the corners of the
// ratio and outdoor brackets, then the indoor temperature.
double LookUp(COutUnit* pOutUnit, double dbPercent, double dbTemp, double dbIndoor, const CString& szTable,
              double dbFlow, const CString& szQuantity, const Reporting& report) {
  const bool bWater = IsWaterSource(pOutUnit);
  Axes axes;
  CString szError;
  const Opened opened = ReadAxes(szTable, bWater, axes, szError);
  if (opened == Opened::Failed && report.bShowOpenError) _TRS_AfxMessageBox(szError, 0);
  if (opened != Opened::Yes) return 0;
  if (axes.arIndoor.GetSize() == 0) {
    if (report.noColumns) report.noColumns(szTable);
    return 0;
  }
  if (axes.arPre.GetSize() == 0) return 0;

  double preLo = 0, preHi = 0, tLo = 0, tHi = 0, fLo = 0, fHi = 0;
  Bewteen(dbPercent, axes.arPre, preLo, preHi);
  Bewteen(dbTemp, axes.arTemp, tLo, tHi);
  if (bWater) Bewteen(dbFlow, axes.arFlow, fLo, fHi);

  CArray<double, double> arAtPre[2];
  const double arPre[2] = {preLo, preHi};
  for (int k = 0; k < 2; k++) {
    const bool bAgree =
        bWater ? WaterListAtRatio(pOutUnit, szTable, arPre[k], tLo, tHi, dbTemp, fLo, fHi, dbFlow, axes.arIndoor,
                                  szQuantity, arAtPre[k])
               : AirListAtRatio(pOutUnit, szTable, arPre[k], tLo, tHi, dbTemp, axes.arIndoor, szQuantity, arAtPre[k]);
    if (!bAgree) {
      if (report.bCheckInner && !bWater) report.badTable(szTable);
      return 0;
    }
  }
  CArray<double, double> arValues;
  if (!Interpolate(preLo, arAtPre[0], preHi, arAtPre[1], dbPercent, arValues)) {
    if (!bWater) report.badTable(szTable);
    return 0;
  }
  return AlongIndoor(axes.arIndoor, arValues, dbIndoor);
}

void ShowPleaseCheckTable(const CString& szTable) {
  CString szText;
  szText.Format(L"%s %s", TranslateString(L"\"Please check table\"").GetString(), szTable.GetString());
  _3MessageBox(szText);
}

void ShowCheckDataTable(const CString& szTable) {
  CString szText;
  szText.Format(L"pls check %s table of data.mdb.", szTable.GetString());
  _TRS_AfxMessageBox(szText, 0);
}

void ShowPerformanceDatabaseError() { _TRS_AfxMessageBox(TranslateString(kDatabaseError), 0); }

// The corner query: the condition on the ratio and the temperature (and the
// flow) within 0.1 of the given values, numbers written with the point.
// One condition of a corner: the column's value strictly between two bounds,
// each the number as the query writes it.
struct Window {
  const wchar_t* szColumn;
  double dbValue;
  CString Low() const { return ToStringNoComma(dbValue - 0.1); }
  CString High() const { return ToStringNoComma(dbValue + 0.1); }
};

CString Condition(const std::vector<Window>& arWindows) {
  CString szCondition;
  for (const Window& w : arWindows)
    szCondition += (szCondition.IsEmpty() ? L" where [" : L" and [") + CString(w.szColumn) + L"] > " + w.Low() +
                   L" and [" + CString(w.szColumn) + L"] < " + w.High();
  return szCondition;
}

// The corner from the run's copy of the table: its rows in table order whose
// numbers lie inside every window, as the query selects them (a null or text
// cell never does).
void LookCachedCorner(CProductTableRun::Table& table, const std::vector<Window>& arWindows,
                      CArray<double, double>& arIndoorTemps, CArray<double, double>& arValues,
                      const CString& szQuantity) {
  std::vector<const std::vector<double>*> arColumns;
  std::vector<double> arLow, arHigh;
  for (const Window& w : arWindows) {
    arColumns.push_back(&table.Numbers(w.szColumn));
    arLow.push_back(_wtof(w.Low()));
    arHigh.push_back(_wtof(w.High()));
  }
  // FindValueColumn only reads the names.
  CStringArray& arNames = const_cast<CStringArray&>(table.Names());
  std::vector<const std::vector<double>*> arValueColumns;
  for (INT_PTR i = 0; i < arIndoorTemps.GetSize(); i++) {
    const CString szColumn = FindValueColumn(arIndoorTemps[i], arNames, szQuantity);
    arValueColumns.push_back(szColumn.IsEmpty() ? nullptr : &table.Values(szColumn));
  }
  const size_t nRows = arColumns.empty() ? 0 : arColumns[0]->size();
  for (size_t r = 0; r < nRows; r++) {
    bool bInside = true;
    for (size_t k = 0; k < arColumns.size() && bInside; k++) {
      const double v = (*arColumns[k])[r];
      bInside = v > arLow[k] && v < arHigh[k];  // false for NaN
    }
    if (!bInside) continue;
    for (const std::vector<double>* pValues : arValueColumns) arValues.Add(pValues ? (*pValues)[r] : 0.0);
  }
}

void LookCorner(const CString& szTable, const std::vector<Window>& arWindows,
                CArray<double, double>& arIndoorTemps, CArray<double, double>& arValues, const CString& szQuantity) {
  CProductTableRun::Table* pTable = CProductTableRun::Find(szTable);
  if (pTable && !pTable->bInUse) {
    if (!pTable->bExists) return;
    if (pTable->bOpened) return LookCachedCorner(*pTable, arWindows, arIndoorTemps, arValues, szQuantity);
  }
  CAdoConnection* pConnection = GetProductConnection();
  if (pConnection == nullptr || !pConnection->HasTable(szTable)) return;
  const CString szSQL = L"select * From [" + szTable + L"]" + Condition(arWindows);
  try {
    CAdoRecordSet rs;
    rs.SetAdoConnection(pConnection);
    if (!rs.Open(szSQL, adCmdText, adOpenStatic, adLockOptimistic)) {
      _TRS_AfxMessageBox(pConnection->GetLastError() + L"\n" + szSQL, 0);
      return;
    }
    CStringArray arNames;
    for (long i = 0; i < rs.GetFieldsCount(); i++) arNames.Add(rs.GetFieldName(i));
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
      for (INT_PTR i = 0; i < arIndoorTemps.GetSize(); i++) {
        const CString szColumn = FindValueColumn(arIndoorTemps[i], arNames, szQuantity);
        arValues.Add(szColumn.IsEmpty() ? 0.0 : __tstof(FieldText(rs, szColumn.GetString())));
      }
  } catch (const _com_error&) {
    ShowPerformanceDatabaseError();
  }
}


}  // namespace

CString GetOutUnitTableName(CString szModel, const wchar_t* szSuffix) {
  for (const wchar_t c : {L'/', L'-', L'.', L'(', L')'}) szModel.Replace(c, L'_');
  szModel.Remove(L' ');
  return szModel + szSuffix;
}

CString FindValueColumn(double dbIndoorTemp, CStringArray& arColumnNames, CString szQuantity) {
  CString szStart = port::PointFormat(L"%g", dbIndoorTemp);
  for (INT_PTR i = 0; i < arColumnNames.GetSize(); i++) {
    const CString& szName = arColumnNames[i];
    if (szName.Left(szStart.GetLength()) == szStart && szName.Find(szQuantity) >= 0) return szName;
  }
  return CString();
}

void LookArrayFromDataBase(COutUnit* pOutUnit, double dbPre, double dbTemperature, CString szTable,
                           CArray<double, double>& arIndoorTemps, CArray<double, double>& arValues,
                           CString szQuantity) {
  const wchar_t* szColumn = IsWaterSource(pOutUnit) ? L"Water_Inlet_Temperature" : L"DB";
  LookCorner(szTable, {{L"pre", dbPre}, {szColumn, dbTemperature}}, arIndoorTemps, arValues, szQuantity);
}

void LookArrayFromDataBase(COutUnit* pOutUnit, double dbPre, double dbInletTemperature, double dbWaterFlow,
                           CString szTable, CArray<double, double>& arIndoorTemps, CArray<double, double>& arValues,
                           CString szQuantity) {
  (void)pOutUnit;
  LookCorner(szTable,
             {{L"pre", dbPre}, {L"Water_Inlet_Temperature", dbInletTemperature}, {L"Water_Flow", dbWaterFlow}},
             arIndoorTemps, arValues, szQuantity);
}

double GetOutUnitCoolLoad(COutUnit* pOutUnit, double dbPercent, double dbOutdoorTemp, double dbIndoorTemp,
                          CString szModel, double& dbWaterFlow, int bPowerInput) {
  try {
    const Reporting report{true, false, ShowPleaseCheckTable, nullptr};
    return LookUp(pOutUnit, dbPercent, dbOutdoorTemp, dbIndoorTemp, GetOutUnitTableName(szModel, L"_C"), dbWaterFlow,
                  Quantity(bPowerInput), report);
  } catch (const _com_error&) {
    ShowPerformanceDatabaseError();
    return 0;
  }
}

double GetOutUnitSHCoolLoad(COutUnit* pOutUnit, double dbPercent, double dbOutdoorTemp, double dbIndoorTemp,
                            CString szModel) {
  try {
    // The sensible columns are read like the total ones, air-source series
    // only, and then not used: the callers take 0 as "derive it yourself".
    if (!IsWaterSource(pOutUnit)) {
      const Reporting report{false, false, ShowPleaseCheckTable, nullptr};
      LookUp(pOutUnit, dbPercent, dbOutdoorTemp, dbIndoorTemp, GetOutUnitTableName(szModel, L"_C"), 0, L"SC", report);
    }
  } catch (const _com_error&) {
    ShowPerformanceDatabaseError();
  }
  return 0;
}

double GetOutUnitHeatLoad(COutUnit* pOutUnit, double dbPercent, double dbOutdoorTemp, double dbIndoorTemp,
                          CString szModel, double& dbWaterFlow, int bPowerInput) {
  try {
    if (dbIndoorTemp < kLowestHeatingIndoor) dbIndoorTemp = kLowestHeatingIndoor;
    const Reporting report{false, true, ShowCheckDataTable, ShowCheckDataTable};
    return LookUp(pOutUnit, dbPercent, dbOutdoorTemp, dbIndoorTemp, GetOutUnitTableName(szModel, L"_H"), dbWaterFlow,
                  Quantity(bPowerInput), report);
  } catch (const _com_error&) {
    ShowPerformanceDatabaseError();
    return 0;
  }
}

int IsSummerDBTOrWaterInletTempExceedTempRange(COutUnit* pOutUnit, double dbSummerDryF, double dbCoolInletWaterF,
                                                CString szModel, CString& szMessage) {
  if (pOutUnit == nullptr) return 0;
  try {
    COutUnit& record = *pOutUnit;
    const bool bWater = record.IsWaterSeries() != 0;
    const double dbDesign = FahrenheitToCelsius(bWater ? dbCoolInletWaterF : dbSummerDryF);
    if (record.m_szModel != szModel) record.m_szModel = szModel;
    CStringArray arModules;
    const CString szModules = record.GetCombinationModules();
    if (!szModules.IsEmpty()) SplitCString(arModules, szModules, L"+");
    const CString szTable = GetOutUnitTableName(arModules.GetSize() > 1 ? arModules[0] : szModel, L"_C");

    Axes axes;
    CString szError;
    const Opened opened = ReadAxes(szTable, bWater, axes, szError);
    if (opened == Opened::Failed) _TRS_AfxMessageBox(szError, 0);
    if (opened != Opened::Yes || axes.arTemp.GetSize() == 0) return 0;
    double lo = 0, hi = 0;
    Bewteen(dbDesign, axes.arTemp, lo, hi);
    const double dbMin = axes.arTemp[0];
    const double dbMax = axes.arTemp[axes.arTemp.GetSize() - 1];
    if (dbDesign <= dbMax && dbDesign >= dbMin) return 0;

    const bool bAbove = dbDesign > dbMax;
    const wchar_t* szKey = bWater ? L"\"Water inlet temperature:\""
                                  : (bAbove ? L"\"Summer outdoor DBT:\"" : L"\"The summer outdoor DBT:\"");
    szMessage.Format(L"%s%s%s\n", TranslateString(szKey).GetString(), ConvertTempFromCelsius(dbDesign).GetString(),
                     GetTempUnitText(0).GetString());
    const wchar_t* szSentence = bWater ? L"The water inlet temperature exceed the temperature range "
                                       : L"The summer outdoor DBT exceed the temperature range ";
    szMessage += g_pLanguage ? g_pLanguage->_GETString(szSentence, CString()) : CString(szSentence);
    if (bAbove)
      szMessage += bWater ? GetTempRangeString(7, dbMax) : GetTempRangeString(-5, dbMax);
    else
      szMessage += bWater ? GetTempRangeString(dbMin, 45) : GetTempRangeString(dbMin, 55);
    return 1;
  } catch (const _com_error&) {
    ShowPerformanceDatabaseError();
    return 0;
  }
}
