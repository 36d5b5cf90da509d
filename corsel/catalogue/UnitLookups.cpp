// The catalogue reads of the unit record: its model's data, pipe sizes,
// pictures and drawings from the series' tables, its actual capacities at
// the design conditions and its fan speeds.
#include "Unit.h"

#include "AirState.h"
#include "AutoSelectIndoorUnit.h"
#include "CatalogueRows.h"
#include "ControllerRules.h"
#include "DesignClimate.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "Metric.h"
#include "Numbers.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "ProductRules.h"
#include "ResourceDll.h"
#include "Units.h"

namespace {

// Names the column that QueryModelColumn compares with the model.
const wchar_t* const kModelColumn = L"Model+Model+Model";
// The inner quotation marks belong to the text: it is handed to TranslateString as it stands,
// marks included.
const wchar_t* const kUnitFindError = L"\"Database Find error!\"";
const wchar_t* const kUnitSearchError = L"\"Database search Error\"";

void ShowFindError() { _3MessageBox(TranslateString(kUnitFindError)); }

// Reads a column into the text; a column the table lacks leaves it as it was.
void Read(const CCatalogueRow& rs, CString& szTarget, const wchar_t* szColumn) { rs.GetValueString(szTarget, szColumn); }

// Reads the first column that gives a non-empty text; the text starts from its
// current value, as the first read leaves it when the column is missing.
void ReadFirstOf(const CCatalogueRow& rs, CString& szTarget, std::initializer_list<const wchar_t*> columns) {
  // A target that is already filled is not read at all, so a caller that wants a fresh value
  // empties it first. The order of the columns is their order of preference.
  for (const wchar_t* szColumn : columns) {
    if (!szTarget.IsEmpty()) return;
    Read(rs, szTarget, szColumn);
  }
}

// A text of values joined by "/" fills a per-speed array: one value fills all
// seven speeds, three the first three (the rest 0), seven all in order; any
// other count leaves the array as it was.
void FillSpeedArray(int (&arValues)[7], const CString& szText) {
  // "900/750/600" gives 900, 750, 600, 0, 0, 0, 0, while "900" gives 900 at all seven speeds. A
  // part that is not a number counts as 0.
  CStringArray arParts;
  SplitCString(arParts, szText, L"/");
  const INT_PTR n = arParts.GetSize();
  if (n == 1) {
    for (int& nValue : arValues) nValue = _wtoi(arParts[0]);
  } else if (n == 3) {
    for (int i = 0; i < 7; i++) arValues[i] = i < 3 ? _wtoi(arParts[i]) : 0;
  } else if (n == 7) {
    for (int i = 0; i < 7; i++) arValues[i] = _wtoi(arParts[i]);
  }
}

CString FormatG(double dbValue) {
  // Keeps up to six significant digits and drops trailing zeros: 80.60 becomes "80.6" and 7.0
  // becomes "7".
  return port::PointFormat(L"%g", dbValue);
}

}  // namespace
// Catalogue reads

namespace {

// The catalogue finds the series record from the unit itself. The name is empty when no catalogue
// is loaded or it has no record for the unit, and callers pass that empty name on to their lookup.
CString SeriesTable(const CUnit* pUnit) {
  const CIndexContent* pRecord = g_pProductCatalogue ? g_pProductCatalogue->FindIndexContent(pUnit) : nullptr;
  return pRecord != nullptr ? pRecord->m_szTableName : CString();
}

}  // namespace

// Returns 0 only for a failed lookup or a database error. A model without a row also gives 1, so
// the result does not prove that anything was filled; GetBmpFilePath and GetDwgFile test the field
// they need instead.
BOOL CUnit::ReadModelInfo() {
  try {
    // The model's row as the catalogue keeps it (a project's units read their
    // series table once).
    const CCatalogueRow rs = FindCatalogueRow(SeriesTable(this), m_szModel, kUnitFindError);
    if (rs.Result() == ModelRow::Failed) return 0;
    if (!rs) return 1;

    CString szAirFlow;
    Read(rs, szAirFlow, L"Performance+AirFlowVolume+m^3/h");
    FillSpeedArray(m_nAirFlow, szAirFlow);

    Read(rs, m_szModelCapacity, L"ModelCapacity");
    // A missing or zero model capacity is replaced by the cooling capacity: "0" is not above 0.1,
    // so a cooling text of "7.1" takes its place.
    if (_wtof(m_szModelCapacity) <= 0.1) Read(rs, m_szModelCapacity, L"Capacity+Cooling+kW");

    // The text keeps the joined form, and the array below gets the single speeds that
    // GetNoiseLevelText shows.
    Read(rs, m_szSound, L"Performance+NoiseLevel+dB(A)");
    FillSpeedArray(m_nNoise, m_szSound);

    // Emptied first because ReadFirstOf passes over a filled text; otherwise a second read, after
    // a change of model, would keep the previous model's dimension.
    m_szDimension.Empty();
    ReadFirstOf(rs, m_szDimension,
                {L"NetDimension+Body(WxHxD)+mm", L"PackingDimension+Body(WxHxD)+mm", L"NetDimension+WxHxD+mm"});
    Read(rs, m_szWeight, L"NetWeight+Body+kg");
    // The body weight has priority; the other columns are tried only while the text is still
    // empty.
    ReadFirstOf(rs, m_szWeight, {L"NetWeight+Panel+kg", L"NetWeight+NetWeight+kg"});
    m_szPower.Empty();
    // The tables name the power supply column in different ways, so each spelling is tried in
    // turn.
    ReadFirstOf(rs, m_szPower,
                {L"PowerSupply+PowerSupply+V_ph_Hz", L"PowerSupply+PowerSupply+VV_ph_Hz", L"PowerSupply+PowerSupply+V_Hz_ph"});
    Read(rs, m_szCurrent, L"Cooling+RLA+Ampere");
    Read(rs, m_szMinCurrent, L"MinCurrent");
    ReadFirstOf(rs, m_szMinCurrent, {L"MinCurrent Amps+A"});
    m_szRatedPower.Empty();
    ReadFirstOf(rs, m_szRatedPower, {L"RatedPower+RatedPower+W", L"RetedPower+RetedPower+W"});
    m_szRatedCurrent.Empty();
    Read(rs, m_szRatedCurrent, L"RatedCurrent+RatedCurrent+A");
    // Read into an empty local text, so a table without this column clears the member instead of
    // leaving an earlier model's pressure in it.
    CString szStaticPressure;
    Read(rs, szStaticPressure, L"Performance+StaticPressure+Pa");
    m_szStaticPressure = szStaticPressure;
    Read(rs, m_szPrice, L"_PRICE");
    Read(rs, m_szMinCurrentAmps, L"MinCurrentAmps+A");
    ReadFirstOf(rs, m_szMinCurrentAmps, {L"MinCurrent"});
    Read(rs, m_szMaxFuseAmps, L"MaxFuseAmps+A");
    Read(rs, m_szFuse, L"Fuse+A");
    Read(rs, m_szBmpFile, L"_BMP");
    Read(rs, m_szDwgFile, L"_DWG");

    m_szCapacityTH.Empty();
    m_szCapacityHC.Empty();
    // The capacities belong to the fan speed set at the time of the call: speed 1 reads
    // "Capacity+Cooling+kW+Mid", speed 2 the "+Low" column and any other speed the plain one.
    // After a change of m_nFanSpeed the model must be read again.
    const wchar_t* szSuffix = m_nFanSpeed == 1 ? L"+Mid" : m_nFanSpeed == 2 ? L"+Low" : L"";
    Read(rs, m_szCapacityHC, CString(L"Capacity+Heating+kW") + szSuffix);
    Read(rs, m_szCapacityTH, CString(L"Capacity+Cooling+kW") + szSuffix);
    // Falls back to the plain column. At speed 2 in a table without "+Low" the text is still
    // empty, which counts as 0, so the value without suffix is taken.
    if (__tstof(m_szCapacityTH) <= 0) Read(rs, m_szCapacityTH, L"Capacity+Cooling+kW");
    if (__tstof(m_szCapacityHC) <= 0) Read(rs, m_szCapacityHC, L"Capacity+Heating+kW");

    m_szCapacitySH.Empty();
    Read(rs, m_szCapacitySH, L"Sensible Cooling Capacity+kW");
    // Either spelling of the column may be present; when both are, this second read wins.
    Read(rs, m_szCapacitySH, L"Sensible+Cooling+Capacity+kW");
    // Without a positive catalogue value the sensible capacity is derived from the cooling
    // capacity, so this must come after m_szCapacityTH has its final value.
    if (__tstof(m_szCapacitySH) <= 0 && g_pLanguage != nullptr) m_szCapacitySH = g_pLanguage->GetSCoolLoad(m_szCapacityTH);
    return 1;
  } catch (const _com_error&) {
    // The fields read before the error keep their new values, so after a 0 the record may be
    // partly refreshed.
    ShowFindError();
    return 0;
  }
}

// Works on the given model and table, not on the unit's own, so a caller can ask about a single
// module. The dimension is emptied even when no row is found; the other outputs then stay as they
// were.
BOOL CUnit::ReadModuleInfo(CString szModel, CString szTable, CString& szNoise, CString& szDimension, CString& szWeight,
                           CString& szBaseRefr, CString& szCatalog, CString& szCoolRatedPower,
                           CString& szHeatRatedPower) {
  szDimension.Empty();
  const CCatalogueRow rs = FindCatalogueRow(szTable, szModel, kUnitFindError);
  if (rs.Result() == ModelRow::Failed) return 0;
  if (!rs) return 1;
  Read(rs, szNoise, L"Performance+NoiseLevel+dB(A)");
  ReadFirstOf(rs, szDimension,
              {L"NetDimension+Body(WxHxD)+mm", L"PackingDimension+Body(WxHxD)+mm", L"NetDimension+WxHxD+mm"});
  Read(rs, szWeight, L"NetWeight+Body+kg");
  ReadFirstOf(rs, szWeight, {L"NetWeight+Panel+kg"});
  Read(rs, szCatalog, L"Catalog");
  // This one value goes into the unit itself; the others go to the caller's texts.
  Read(rs, m_szMinCurrent, L"MinCurrent");
  Read(rs, szBaseRefr, L"BaseRefr+kg");
  Read(rs, szCoolRatedPower, L"Cooling+RatedPower+kW");
  Read(rs, szHeatRatedPower, L"Heating+RatedPower+kW");
  return 1;
}

// Looks up the model's row and turns its millimetre sizes into British ones, for example 19.05 mm
// into the 3/4 inch size. Without a row the present sizes stay.
BOOL CUnit::ReadPipeDiameters() {
  const CCatalogueRow rs = FindCatalogueRow(SeriesTable(this), m_szModel, kUnitFindError);
  if (rs.Result() == ModelRow::Failed) return 0;
  if (!rs) return 1;
  CString szLiquid, szGas, szDrain;
  Read(rs, szLiquid, L"PipeDiameter+LiquidSide+mm");
  Read(rs, szGas, L"PipeDiameter+GasSide+mm");
  Read(rs, szDrain, L"PipeDiameter+DrainageWaterSide+mm");
  m_szLiquidPipeDN = GetBritishPipeSize(szLiquid);
  m_szGasPipeDN = GetBritishPipeSize(szGas);
  m_szDrainPipeDN = GetBritishPipeSize(szDrain);
  return 1;
}

// Asking also refreshes the sizes held in the unit. The drain is left out of the test: a unit with
// only a drain size still counts as empty.
BOOL CUnit::IsPipeDiameterEmpty() {
  ReadPipeDiameters();
  return m_szLiquidPipeDN.IsEmpty() && m_szGasPipeDN.IsEmpty() ? 1 : 0;
}

namespace {

// One column of the model's row by a query on the server: the model goes into
// the statement quoted, and a column is named only when the table has it.
// Empty when there is no such row, table or column.
CString QueryModelColumn(const CString& szTable, const CString& szModel, const CString& szColumn) {
  CAdoConnection* pConnection = GetProductConnection();
  // The order matters: the connection and the table name are checked before the table is asked for
  // its columns. Table and column names go into the statement in brackets only, so they must pass
  // these checks first.
  if (pConnection == nullptr || szTable.IsEmpty() || !pConnection->HasTable(szTable) ||
      !pConnection->HasColumn(szTable, szColumn) || !pConnection->HasColumn(szTable, kModelColumn))
    return CString();
  try {
    CAdoRecordSet rs;
    CString szSQL;
    szSQL.Format(L"Select [%s] from [%s] where [%s] = %s", szColumn.GetString(), szTable.GetString(), kModelColumn,
                 SqlQuoted(szModel).GetString());
    if (!OpenProductQuery(rs, szSQL) || rs.IsEOF()) return CString();
    CString szValue;
    // The statement selects a single column, hence index 0.
    rs.GetValueString(szValue, 0L);
    return szValue;
  } catch (const _com_error&) {
    ShowFindError();
    return CString();
  }
}

}  // namespace

// The model may be any of the unit's series, not just its own. No row, no column and an empty
// value all give 0, which cannot be told from a stored zero.
double CUnit::QueryValueByModel(CString szModel, CString szColumn) {
  return __tstof(QueryModelColumn(SeriesTable(this), szModel, szColumn));
}

int CUnit::QueryColumnByModel(CString szModel) {
  // Takes the whole number at the start of the text, so "7.1" gives 7. There is no fallback to the
  // cooling capacity as in ReadModelInfo.
  return _wtoi(QueryModelColumn(SeriesTable(this), szModel, L"ModelCapacity"));
}

// These three read the plain columns whatever m_nFanSpeed is, while ReadModelInfo follows the
// speed.
double CUnit::QueryCapacityTH(CString szModel) { return QueryValueByModel(szModel, L"Capacity+Cooling+kW"); }
double CUnit::QueryCapacitySH(CString szModel) { return QueryValueByModel(szModel, L"Sensible Cooling Capacity+kW"); }
double CUnit::QueryCapacityHC(CString szModel) { return QueryValueByModel(szModel, L"Capacity+Heating+kW"); }

namespace {

// One column of the unit's row in the table. FALSE, with an empty text, when
// the table does not open or has no row for the model.
BOOL RowText(const CString& szTable, const CString& szModel, const wchar_t* szColumn, CString& szValue) {
  // Cleared before the lookup, since Read leaves the text alone when the column is missing. TRUE
  // therefore means that the row exists, not that the text has content.
  szValue.Empty();
  const CCatalogueRow row = FindCatalogueRow(szTable, szModel, kUnitSearchError);
  if (!row) return FALSE;
  Read(row, szValue, szColumn);
  return TRUE;
}

CString RowText(const CString& szTable, const CString& szModel, const wchar_t* szColumn) {
  CString szValue;
  RowText(szTable, szModel, szColumn, szValue);
  return szValue;
}

// The picture folder and the column's file name; empty when there is no row.
CString RowPicture(const CString& szTable, const CString& szModel, const wchar_t* szColumn) {
  CString szName;
  // The folder is put in front as soon as the row exists; an empty file name then gives the folder
  // alone.
  return RowText(szTable, szModel, szColumn, szName) ? BMPFilePath() + szName : CString();
}

}  // namespace

CString CUnit::GetMaxFuseAmps() { return RowText(SeriesTable(this), m_szModel, L"MaxFuseAmps+A"); }

CString CUnit::GetBmpFileFromTable() { return RowPicture(SeriesTable(this), m_szModel, L"_BMP"); }

CString CUnit::GetOutBmpFile() {
  // The outdoor data sits in the combination table, whose name is derived from the series table's,
  // and is looked up by the same model.
  return RowPicture(GetCombinationTableName(SeriesTable(this)), m_szModel, L"_OUTBMP");
}

CString CUnit::GetPipeLimit() { return RowText(GetCombinationTableName(SeriesTable(this)), m_szModel, L"PIPE_LIMIT"); }

CString CUnit::GetGasBmpFile() {
  return RowPicture(GetCombinationTableName(SeriesTable(this)), m_szModel, L"_Gasbmp");
}

CString CUnit::GetOutDwgFile() { return RowText(GetCombinationTableName(SeriesTable(this)), m_szModel, L"_DWG"); }

CString CUnit::GetSeriesBmpFilePath() {
  CString szName = g_pProductCatalogue ? g_pProductCatalogue->GetIndexContent(this).m_szBmp : CString();
  return BMPFilePath() + szName;
}

CString CUnit::GetBmpFilePath() {
  // The catalogue is read only while no picture name is held; that read refreshes the unit's other
  // catalogue fields as well.
  if (m_szBmpFile.IsEmpty()) ReadModelInfo();
  if (!m_szBmpFile.IsEmpty()) {
    CString szPath = BMPFilePath() + m_szBmpFile;
    // A name in the table is not enough: when the file is not on disk, the series picture is used.
    if (FileExists(szPath)) return szPath;
  }
  return GetSeriesBmpFilePath();
}

CString CUnit::GetDwgFile() {
  // Emptied so that the model's own drawing is read afresh and the series drawing steps in when
  // the row or the column gives none.
  m_szDwgFile.Empty();
  ReadModelInfo();
  if (m_szDwgFile.IsEmpty() && g_pProductCatalogue) m_szDwgFile = g_pProductCatalogue->GetIndexContent(this).m_szDwg;
  return m_szDwgFile;
}

BOOL CUnit::IsFreshUnit() {
  const CIndexContent* pRecord = g_pProductCatalogue ? g_pProductCatalogue->FindIndexContent(this) : nullptr;
  return pRecord != nullptr && pRecord->m_bFreshAirUnit ? 1 : 0;
}

CString CUnit::GetCatalogueCode() {
  return g_pProductCatalogue ? g_pProductCatalogue->GetIndexContent(this).m_szCode : CString();
}

// ---------------------------------------------------------------------------
// Actual capacities at the design conditions

void CUnit::CalActualCapacity() {
  // One selection object serves both halves: cooling parameters are set and calculated first, then
  // heating. Each half stores its results only when its calculation succeeds, so a failure leaves
  // the earlier values standing.
  CAutoSelectIndoorUnit selection(m_szContents, m_szProductName, m_szRefrigerant, m_szSeries, m_nFanSpeed);
  const SDesignClimate climate = GetDesignClimate();
  // Project climate is used only for a fresh-air unit with a project present; other cases take the
  // unit's own cooling conditions and the fixed outdoor heating temperatures below.
  const bool bFresh = IsFreshUnit() && climate.bProject;

  COOLPARA cool;
  if (bFresh) {
    // A fresh-air unit takes in outdoor air.
    CAirState air(101000);
    // The design pressure replaces the starting 101000 before the temperatures are set, because
    // the humidity found from dry and wet bulb depends on it.
    air.SetB(GetDesignPressure());
    // The climate is in °F and the air state takes °C: 95 °F goes in as 35 °C.
    air.SetD_W(FahrenheitToCelsius(climate.dbSummerDry), FahrenheitToCelsius(climate.dbSummerWet));
    // The humidity comes as a fraction and is passed on in percent: 0.5 becomes "50.0".
    CString szRH = port::PointFormat(L"%.1f", air.GetRH() * 100);
    cool.Set(FormatG(climate.dbSummerDry), szRH, FormatG(climate.dbSummerWet), FormatG(m_dbCoolRTC),
             FormatG(m_dbCoolRSC), m_nCoolSafelyFactor, 0, 0);
  } else {
    cool.Set(m_szCoolDBT, m_szCoolRH, m_szCoolWBT, FormatG(m_dbCoolRTC), FormatG(m_dbCoolRSC), m_nCoolSafelyFactor, 0,
             0);
  }
  selection.SetCoolPara(cool);
  if (selection.ManualSelectCoolAndCal(m_szModel)) {
    m_dbATH = selection.GetActualCapacityTH();
    m_dbASH = selection.GetActualCapacitySH();
  }

  HEATPARA heat;
  // Without project climate the outdoor air is 7 °C dry and 6 °C wet, which is 44.6 °F and 42.8
  // °F. The indoor side is m_szHeatDBT in both cases.
  const double dbOutdoorDry = bFresh ? climate.dbWinterDry : CelsiusToFahrenheit(7);
  const double dbOutdoorWet = bFresh ? climate.dbWinterWet : CelsiusToFahrenheit(6);
  heat.Set(m_szHeatDBT, FormatG(m_dbHeatRTC), m_nHeatSafelyFactor, dbOutdoorDry, dbOutdoorWet);
  selection.SetHeatPara(heat);
  if (selection.ManualSelectHeatAndCal(m_szModel)) m_dbAHC = selection.GetActualCapacityHC();
}

// ---------------------------------------------------------------------------
// Fan speeds

CString CUnit::GetFanSpeedText() {
  CStringArray arSpeeds;
  if (getFanSpeedMode(m_szProductName, m_szModel, arSpeeds) == 0) {
    // The default names must stand at indices 0 to 2, the values of m_nFanSpeed, so anything
    // already in the list is removed first.
    arSpeeds.RemoveAll();
    arSpeeds.Add(L"\"High\"");
    arSpeeds.Add(L"\"Middle\"");
    arSpeeds.Add(L"\"Low\"");
  }
  // The list may be shorter than the stored speed: speed 3 with the three defaults gives an empty
  // text.
  if (m_nFanSpeed < 0 || m_nFanSpeed >= arSpeeds.GetSize()) return CString();
  // The rule table's speeds are keys of the translation as the three defaults are.
  CString szText;
  szText.Format(L"(%s)", TranslateString(arSpeeds[m_nFanSpeed]).GetString());
  return szText;
}

namespace {

CString SpeedValueText(const int (&arValues)[7], int nSpeed) {
  // A 0 means that the speed has no value: with "900/750/600" loaded, speed 4 gives an empty text,
  // not "0".
  if (nSpeed < 0 || nSpeed > 6 || arValues[nSpeed] == 0) return CString();
  CString szText;
  szText.Format(L"%d", arValues[nSpeed]);
  return szText;
}

}  // namespace

CString CUnit::GetAirFlowText() { return SpeedValueText(m_nAirFlow, m_nFanSpeed); }

CString CUnit::GetNoiseLevelText() { return SpeedValueText(m_nNoise, m_nFanSpeed); }

// An index outside -1 to 6 changes nothing. A later ReadModelInfo can replace these values with
// the catalogue's.
void CUnit::SetAirFlow(int nValue, int nIndex) {
  if (nIndex == -1) {
    for (int& nAirFlow : m_nAirFlow) nAirFlow = nValue;
  } else if (nIndex >= 0 && nIndex <= 6) {
    m_nAirFlow[nIndex] = nValue;
  }
}
