// The parts of one system's section on the selection-result page, numbered
// under the system's own number: the unit data sheets (.2), piping and devices
// (.3), the piping diagram (.4) and the wiring diagram (.5).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "CustomSwitch.h"
#include "FileTools.h"
#include "Floor.h"
#include "HtmlReport.h"
#include "ProjectSaveCache.h"
#include "HtmlReportText.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "NodeDrawing.h"
#include "Numbers.h"
#include "ProductRules.h"
#include "Project.h"
#include "Unit.h"
#include "UnitSystem.h"
#include "Units.h"

using namespace html_report;

namespace {

// "(n)", the number of a pipe or a device as its table shows it.
CString NumberInBrackets(int n) {
  // An n of 12 gives "(12)". The text is built in a plain string by appending, and both the pipe
  // table and the device tables take their first column from here.
  std::wstring szText(L"(");
  AppendDecimal(szText, n);
  szText += L')';
  return CString(std::wstring_view(szText));
}

CString NotAvailable() { return Tr(L"N/A"); }
// Replaces only an empty text: "0" stays "0". Where zero also means missing, as with the static
// pressure, the caller has to test for it itself, as PressureCell does.
CString OrNotAvailable(const CString& szText) { return szText.IsEmpty() ? NotAvailable() : szText; }


// With Celsius set in the project this gives "(℃)", the sign being one character. The brackets
// match the bracketed units in the other column headers.
CString TempInBrackets() { return L"(" + TemperatureUnitHtml() + L")"; }

// "label\nunit" headers of the capacity table.
CString Header(const wchar_t* szKey, const CString& szUnit) { return Tr(szKey) + L"\n" + szUnit; }

// The indoor units and AHUs of a system in list order.
std::vector<CEquipmentMap*> IndoorRows(CUnitSystem* pSystem) {
  // Both tables of IndoorTables are built from this one list, so row i + 1 means the same node in
  // each. The loops there cast a row to CAHUMap first and treat what is left as CInUnitMap without
  // a check, so another style let in here would need its own branch there.
  std::vector<CEquipmentMap*> rows;
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
    if (pNode != nullptr && (pNode->m_nStyle == EQUIPMENT_IN || pNode->m_nStyle == EQUIPMENT_AHU))
      rows.push_back(pNode);
  return rows;
}

// The name of an AHU row and its second text (the room's name).
void AhuNames(CAHUMap* pAhu, CString& szName, CString& szSecond) {
  // Without a room, or with the project's m_nSelection at 1, the row goes by the AHU's own name,
  // or by its number when that is empty: number 2 gives "AHU-2". The second text then stays empty,
  // and the callers put "AHU Indoor Unit" in its place. Otherwise the room supplies both texts.
  CUnit* pUnit = pAhu->m_pUnit;
  CRoom* pRoom = pUnit != nullptr ? pUnit->GetRoom() : nullptr;
  szSecond.Empty();
  if (pRoom == nullptr || (g_pProject != nullptr && g_pProject->m_nSelection == 1)) {
    szName = pAhu->GetAhuName();
    if (szName.IsEmpty()) szName.Format(L"AHU-%d", pAhu->m_nNo);
    return;
  }
  szName = pRoom->m_szRoomNo;
  // Several units can share a room, and its number alone would give them the same name. For room
  // "101" and a unit index of 2 the row reads "101-2"; a room with a single linked row keeps the
  // plain number.
  if (pRoom->m_ListLinkedRow.GetCount() > 1)
    szName.Format(L"%s-%d", pRoom->m_szRoomNo.GetString(), pRoom->GetUnitIndex(pUnit));
  szSecond = pRoom->m_szRoomName;
}

// The maximum fuse value wins and m_szFuse fills in when it is empty. The result can still be
// empty, which the caller turns into N/A.
CString MaxFuse(const CUnit& unit) { return unit.m_szMaxFuseAmps.IsEmpty() ? unit.m_szFuse : unit.m_szMaxFuseAmps; }

// CInUnitMap::GetActiveTH, SH and HC of an indoor unit, the system's outdoor
// limits worked out once while the cache lives.
CInUnitMap::SActive ActiveCapacities(CInUnitMap& node, CProjectSaveCache* pCache) {
  // Without a cache the three getters run directly for the node. The order in the braces below has
  // to follow SActive's fields, as the values are matched by position.
  if (pCache != nullptr) return pCache->Active(node);
  return {node.GetActiveTH(), node.GetActiveSH(), node.GetActiveHC()};
}

// The emptiness test must come before the parse: __tstof reads an empty text as 0, and a missing
// weight would then look like a weight of zero.
CString WeightCell(const CString& szKg) { return szKg.IsEmpty() ? NotAvailable() : FormatWeight(__tstof(szKg)); }

}  // namespace

// The sub-title goes out before the node check, so a system without nodes leaves its heading on
// the page, and the false return passes over the tables, the legend and the progress step.
bool CResultHtmlReport::UnitSpecifications(CUnitSystem* pSystem, int nSection) {
  CString szTitle;
  szTitle.Format(L"%d.2 %s", nSection, Tr(L"Indoor Unit Specifications").GetString());
  m_pFile->WriteTitle(szTitle, 2, L"left");
  if (pSystem->GetEquipmentMapCount() == 0) return false;
  IndoorTables(pSystem);
  OutdoorTables(pSystem);
  // One step covers the indoor and outdoor tables together. With one step in PipingSection and two
  // in DiagramSections, a system that passes through the three methods advances the progress by
  // four; adding or removing a step changes that total.
  Step();
  // These English texts are translation keys as well as wording. A changed letter no longer finds
  // its translation, and the line then appears in English. The abbreviations are those used as
  // column headers in the capacity tables, so the two should change together.
  static const wchar_t* const kLegend[] = {
      L"Req.TC: Required Total Cooling Capacity", L"Req.SC: Required Sensible Cooling Capacity",
      L"Req.TH: Required Total Heating Capacity", L"TC: Available Total Cooling Capacity",
      L"SC: Available Sensible Cooling Capacity", L"TH: Available Total Heating Capacity",
      L"AT: Ambient Temperature",                 L"ESP: External Static Pressure",
      L"Req.CC: Required Cooling Capacity",       L"CC: Available Cooling Capacity"};
  for (const wchar_t* szKey : kLegend) m_pFile->WriteParagraph(Tr(szKey), 1, L"left");
  m_pFile->WriteParagraph(CString(), 1, L"left");
  return true;
}

// Converts directly when no cache is set, so the method also works without one. Both branches must
// yield the same text for a load, or cells would depend on whether the cache was there.
CString CResultHtmlReport::Load(double dbKW) {
  return m_pModelInfo != nullptr ? m_pModelInfo->LoadText(dbKW) : ConvertLoadFromKW(dbKW, TRUE);
}

// Capacities held as text come here by overload, and those held as double go to the version above.
// This one converts at each call without the cache, so a caller with many repeats keeps the result
// itself, as the device tables do.
CString CResultHtmlReport::Load(const CString& szKW) { return ConvertLoadFromKW(szKW, TRUE); }

// The reference points into the page's text map. It stays valid while further texts are added,
// because an unordered_map does not move its elements when it grows.
const CString& CResultHtmlReport::Number(const CString& szPointText) {
  return PageText(kNumberText, szPointText.view(), [&] { return ToDisplayNumber(szPointText); });
}

const CString& CResultHtmlReport::FanSpeedText(CUnit& unit) {
  // What the catalogue's fan-speed rule gives for the unit's product and model.
  m_szKey.assign(unit.m_szProductName.view());
  // The separator keeps the parts apart: without it, product "AB" with model "C" and product "A"
  // with model "BC" would make the same key and share one text.
  m_szKey += L'\x1F';
  m_szKey += unit.m_szModel.view();
  m_szKey += L'\x1F';
  AppendDecimal(m_szKey, unit.m_nFanSpeed);
  // PageText receives a view of m_szKey and copies it when it stores a new text, so the code that
  // makes the text must not change m_szKey on the way.
  return PageText(kFanSpeedText, m_szKey, [&] { return unit.GetFanSpeedText(); });
}

CString CResultHtmlReport::AirFlowCell(CUnit& unit) {
  // The converted flow is stored without the fan speed, which is added afterwards. Two units with
  // equal flow at different speeds thus share one conversion and still show their own speed. A
  // flow that converts to an empty text becomes plain N/A with no speed behind it.
  const CString szAirFlow = unit.GetAirFlowText();
  const CString& szFlow = PageText(kAirFlowText, szAirFlow.view(),
                                   [&] { return ConvertAirFlowFromCubicMetrePerHour(szAirFlow); });
  return szFlow.IsEmpty() ? NotAvailable() : szFlow + FanSpeedText(unit);
}

const CString& CResultHtmlReport::PressureCell(const CUnit& unit) {
  // Zero is tested after the conversion, on the text that would be shown, so a pressure of "0"
  // gives N/A just as an empty one does. Equal pressure texts share one result, N/A included.
  return PageText(kPressureText, unit.m_szStaticPressure.view(), [&] {
    const CString szPressure = FromPaToCurrent(unit.m_szStaticPressure);
    return szPressure.IsEmpty() || __tstof(szPressure) == 0 ? NotAvailable() : szPressure;
  });
}

void CResultHtmlReport::IndoorTables(CUnitSystem* pSystem) {
  CProject* pProject = g_pProject;
  // Collected once and used for both tables, which keeps their rows in step. The extra row counted
  // below is the header row, hence the i + 1 in both loops.
  const std::vector<CEquipmentMap*> rows = IndoorRows(pSystem);
  const int nRows = static_cast<int>(rows.size()) + 1;
  const bool bRatedCurrent = m_bRatedCurrent;
  // The units whose catalogue data the first table read: the second takes
  // them as they are.
  std::unordered_set<const CUnit*> readUnits;

  // Indoor unit table.
  CTable units(nRows, bRatedCurrent ? 10 : 9);
  const CString szHeaders[] = {Tr(L"IDU Name"),
                               Tr(L"Model"),
                               Tr(L"Sound(dBA)"),
                               Tr(L"Weight") + GetWeightUnitText(1),
                               Tr(L"Dimension") + GetDimensionUnitText(1),
                               Tr(L"Power Supply"),
                               Tr(L"Rated Power(W)"),
                               Tr(L"MCA(A)"),
                               Tr(L"MFA(A)"),
                               Tr(L"Rated Current")};
  // Runs to the table's column count, not the array's length: with nine columns the tenth header,
  // Rated Current, is left out.
  for (int j = 0; j < units.GetColCount(); ++j) units.SetCell(0, j, szHeaders[j]);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    // An AHU row shows just its names here and N/A from the third column on. Its catalogue data is
    // not read in this loop, which is why the capacity loop has to read it.
    if (auto* pAhu = dynamic_cast<CAHUMap*>(rows[i])) {
      CString szName, szSecond;
      AhuNames(pAhu, szName, szSecond);
      units.SetCell(r, 0, szName);
      units.SetCell(r, 1, szSecond.IsEmpty() ? Tr(L"AHU Indoor Unit") : szSecond);
      for (int j = 2; j < units.GetColCount(); ++j) units.SetCell(r, j, TranslateString(L"\"N/A\""));
      continue;
    }
    auto* pIn = static_cast<CInUnitMap*>(rows[i]);
    units.SetCell(r, 0, pIn->m_szNo);
    CUnit* pUnit = pIn->m_pUnit;
    // A node without a unit keeps its row with nothing but the name, so the rows after it stay
    // aligned with the list.
    if (pUnit == nullptr) continue;
    // Has to run before the cells below are filled, as they show what the catalogue read puts in
    // the unit. Remembering the unit in readUnits spares the capacity table a second read.
    ReadModelInfo(*pUnit);
    readUnits.insert(pUnit);
    units.SetCell(r, 1, pUnit->m_szModel);
    const CString szNoise = pUnit->GetNoiseLevelText();
    // The speed follows only a noise level that exists, so a missing one reads N/A and not N/A
    // with a speed behind it.
    units.SetCell(r, 2, szNoise.IsEmpty() ? NotAvailable() : szNoise + FanSpeedText(*pUnit));
    units.SetCell(r, 3, PageText(kWeightText, pUnit->m_szWeight.view(), [&] { return WeightCell(pUnit->m_szWeight); }));
    units.SetCell(r, 4, PageText(kDimensionText, pUnit->m_szDimension.view(),
                                 [&] { return OrNotAvailable(ConvertDimensionListFromMm(pUnit->m_szDimension)); }));
    units.SetCell(r, 5, OrNotAvailable(Number(pUnit->m_szPower)));
    units.SetCell(r, 6, OrNotAvailable(pUnit->m_szRatedPower));
    units.SetCell(r, 7, OrNotAvailable(Number(pUnit->m_szMinCurrentAmps)));
    units.SetCell(r, 8, OrNotAvailable(Number(MaxFuse(*pUnit))));
    // Column 9 exists only while rated currents are shown; the same flag sized the table, so the
    // two must stay tied together.
    if (bRatedCurrent) units.SetCell(r, 9, OrNotAvailable(Number(pUnit->m_szRatedCurrent)));
  }
  WriteCellTable(units);
  m_pFile->WriteParagraph(L"\n", 1, L"left");

  // Indoor unit capacity table.
  const CString T = TempInBrackets();
  const CString L = GetLoadUnitText(1);
  CTable capacity(nRows, 12);
  const CString szCapacityHeaders[] = {Tr(L"IDU name"),
                                       Tr(L"Model"),
                                       Header(L"Cooling AT", T),
                                       Header(L"Req.TC", L),
                                       Header(L"TC", L),
                                       Header(L"Req.SC", L),
                                       Header(L"SC", L),
                                       Header(L"Heating AT", T),
                                       Header(L"Req.TH", L),
                                       Header(L"TH", L),
                                       Header(L"Air flow", GetAirFlowUnitText(1)),
                                       Header(L"ESP", GetPressureUnitText(1))};
  for (int j = 0; j < 12; ++j) capacity.SetCell(0, j, szCapacityHeaders[j]);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    CString szCell;
    if (auto* pAhu = dynamic_cast<CAHUMap*>(rows[i])) {
      CString szName, szSecond;
      AhuNames(pAhu, szName, szSecond);
      capacity.SetCell(r, 0, szName);
      capacity.SetCell(r, 1, szSecond.IsEmpty() ? Tr(L"AHU Indoor Unit") : szSecond);
      CUnit* pUnit = pAhu->m_pUnit;
      if (pUnit == nullptr || pProject == nullptr) continue;
      // insert reports true the first time a unit is seen. The first table skipped the AHUs, so
      // their units are read here, before the cells use them.
      if (readUnits.insert(pUnit).second) ReadModelInfo(*pUnit);
      // AHU rows take their conditions from the project's design values, while indoor units below
      // use their own. The conversion returns a text, so it is parsed again to force one decimal:
      // a converted 27 with 50 % humidity gives "27.0/50.0%".
      szCell.Format(L"%.1f/%.1f%%", __tstof(ConvertTempFromFahrenheit(pProject->m_dbCoolTemp)),
                    pProject->m_dbCoolRH);
      capacity.SetCell(r, 2, szCell);
      capacity.SetCell(r, 3, Load(pUnit->GetCoolCapacity()));
      capacity.SetCell(r, 4, Load(pUnit->m_szActualCapacityTH));
      capacity.SetCell(r, 5, Load(pUnit->m_dbCoolRSC));
      capacity.SetCell(r, 6, TranslateString(L"\"N/A\""));
      capacity.SetCell(r, 7, ConvertTempFromFahrenheit(pProject->m_dbHeatTemp));
      capacity.SetCell(r, 8, Load(pUnit->m_dbHeatRTC));
      capacity.SetCell(r, 9, Load(pUnit->m_szActualCapacityHC));
      capacity.SetCell(r, 10, AirFlowCell(*pUnit));
      capacity.SetCell(r, 11, PressureCell(*pUnit));
      continue;
    }
    auto* pIn = static_cast<CInUnitMap*>(rows[i]);
    CString szName = pIn->m_szNo;
    // An unnamed unit is shown as the project's prefix and its number: prefix "IDU" and number 3
    // give "IDU3".
    if (szName.IsEmpty() && pProject != nullptr)
      szName.Format(L"%s%d", pProject->m_szIndoorUnitPrefix.GetString(), pIn->m_nNo);
    capacity.SetCell(r, 0, szName);
    CUnit* pUnit = pIn->m_pUnit;
    if (pUnit == nullptr) continue;
    // The first table has already entered these units, so the insert finds them there and the read
    // is skipped.
    if (readUnits.insert(pUnit).second) ReadModelInfo(*pUnit);
    capacity.SetCell(r, 1, pUnit->m_szModel);
    // By the dry bulb and the humidity or wet bulb, as the project gives it.
    const bool bHumidity = pProject != nullptr && pProject->m_nHumidity == 1;
    // The leading mark tells humidity from wet bulb. The same dry bulb with a second value of "60"
    // would otherwise give one key for both 60 % humidity and a wet bulb of 60, which are shown
    // differently.
    m_szKey.assign(bHumidity ? L"%" : L"W");
    m_szKey += pUnit->m_szCoolDBT.view();
    m_szKey += L'\x1F';
    m_szKey += (bHumidity ? pUnit->m_szCoolRH : pUnit->m_szCoolWBT).view();
    capacity.SetCell(r, 2, PageText(kCoolingText, m_szKey, [&] {
      CString szCondition;
      // Temperatures are converted, the humidity is not. With Celsius shown, 80.6 and a wet bulb
      // of 66.2 give "27.0/19.0"; with humidity 50 in its place the cell is "27.0/50.0%".
      const double dbDry = __tstof(ConvertTempFromFahrenheit(pUnit->m_szCoolDBT));
      if (bHumidity)
        szCondition.Format(L"%.1f/%.1f%%", dbDry, __tstof(pUnit->m_szCoolRH));
      else
        szCondition.Format(L"%.1f/%.1f", dbDry, __tstof(ConvertTempFromFahrenheit(pUnit->m_szCoolWBT)));
      return szCondition;
    }));
    // The three actual capacities at once, the system's outdoor limits worked
    // out once for the page: they follow the system's totals, its AHUs' loads
    // and the outdoor unit's actual capacities, which the page's catalogue
    // reads leave as they are.
    const CInUnitMap::SActive active = ActiveCapacities(*pIn, m_pModelInfo);
    capacity.SetCell(r, 3, Load(pUnit->m_dbCoolRTC));
    // The field names and the column names differ: dbTH fills the TC (total cooling) column, dbSH
    // the SC column, and dbHC the TH (total heating) column further down. Matching them by name
    // would swap cooling and heating.
    capacity.SetCell(r, 4, Load(active.dbTH));
    // For a fresh air unit neither the required nor the available sensible cooling is shown. Its
    // total cooling and heating columns are filled as for other units.
    const bool bFresh = pUnit->IsFreshUnit() != 0;
    capacity.SetCell(r, 5, bFresh ? CString(L"N/A") : Load(pUnit->m_dbCoolRSC));
    capacity.SetCell(r, 6, bFresh ? CString(L"N/A") : Load(active.dbSH));
    capacity.SetCell(r, 7, PageText(kTemperatureText, pUnit->m_szHeatDBT.view(),
                                    [&] { return ConvertTempFromFahrenheit(pUnit->m_szHeatDBT); }));
    capacity.SetCell(r, 8, Load(pUnit->m_dbHeatRTC));
    capacity.SetCell(r, 9, Load(active.dbHC));
    capacity.SetCell(r, 10, AirFlowCell(*pUnit));
    capacity.SetCell(r, 11, PressureCell(*pUnit));
  }
  WriteCellTable(capacity);
  m_pFile->WriteParagraph(CString(), 1, L"left");
}

void CResultHtmlReport::OutdoorTables(CUnitSystem* pSystem) {
  // A reference to the system's own outdoor unit, not a copy: the catalogue reads below act on the
  // unit in the project.
  COutUnit& out = pSystem->m_OutUnit;
  const bool bRatedCurrent = m_bRatedCurrent;
  const int nModules = out.GetModuleCount();

  // Outdoor unit table: one row per module, name, model and additional
  // charge spanning them all.
  auto* pHtml = new CHtmlTable(*m_pFile);
  CTable table(nModules + 1, bRatedCurrent ? 11 : 10);
  const CString szHeaders[] = {Tr(L"Name"),
                               Tr(L"Model"),
                               Tr(L"Module"),
                               Tr(L"Dimension") + GetDimensionUnitText(1),
                               Tr(L"Weight") + GetWeightUnitText(1),
                               Tr(L"Base refr") + GetWeightUnitText(1),
                               Tr(L"Add refr") + GetWeightUnitText(1),
                               Tr(L"Power supply"),
                               Tr(L"MCA(A)"),
                               Tr(L"MFA(A)"),
                               Tr(L"Rated Current")};
  for (int j = 0; j < table.GetColCount(); ++j) table.SetCell(0, j, szHeaders[j]);
  out.ReadCatalogueRecord();
  CArray<COutUnit*, COutUnit*> arModules;
  out.GetModuleUnits(arModules);
  const bool bOwnModules = arModules.GetSize() > 0;
  if (!bOwnModules) arModules.Add(&out);
  int nRow = 1;
  // Bounded by both counts, as the table has one row for each of nModules and the array may hold a
  // different number. A null entry is passed over without advancing nRow, so no gap appears
  // between the rows.
  for (int k = 0; k < nModules && k < arModules.GetSize(); ++k) {
    COutUnit* pModule = arModules[k];
    if (pModule == nullptr) continue;
    // Comes before the cells, which show this module's own dimension, weight, refrigerant and
    // electrical data.
    pModule->ReadModelData();
    if (k == 0) {
      table.SetCell(nRow, 0, out.m_szNo);
      table.SetCell(nRow, 1, out.m_szModel);
      table.SetCell(nRow, 6, OrNotAvailable(FormatWeight(out.m_dbAddRefriVolumn)));
      // Starts the span at row 1, the first row below the headers. With three modules, columns 0,
      // 1 and 6 cover rows 1 to 3, and the branch below marks those columns in rows 2 and 3 with
      // "$#$".
      for (int col : {0, 1, 6}) pHtml->AddSpan(1, col, nModules, 0);
    } else {
      for (int col : {0, 1, 6}) table.SetCell(nRow, col, L"$#$");
    }
    table.SetCell(nRow, 2, pModule->m_szModel);
    table.SetCell(nRow, 3, OrNotAvailable(ConvertDimensionListFromMm(pModule->m_szDimension)));
    table.SetCell(nRow, 4, WeightCell(pModule->m_szWeight));
    table.SetCell(nRow, 5, OrNotAvailable(FormatWeight(pModule->m_dbBasicRefriVolumn)));
    table.SetCell(nRow, 7, pModule->GetPowerSupply());
    table.SetCell(nRow, 8, OrNotAvailable(ToDisplayNumber(pModule->m_szMinCurrentAmps)));
    table.SetCell(nRow, 9, OrNotAvailable(ToDisplayNumber(pModule->m_szMaxFuseAmps)));
    if (bRatedCurrent) table.SetCell(nRow, 10, OrNotAvailable(ToDisplayNumber(pModule->m_szRatedCurrent)));
    ++nRow;
  }
  WriteCellTable(table, pHtml);
  // Only units that came from GetModuleUnits are freed. The table already has its texts, and no
  // module is used after this point.
  if (bOwnModules)
    for (COutUnit* pModule : arModules) delete pModule;
  m_pFile->WriteParagraph(CString(), 1, L"left");

  // Outdoor capacity table.
  out.ReadCatalogueRecord();
  CProject* pProject = g_pProject;
  const CString T = TempInBrackets();
  CTable capacity(2, 9);
  const CString szCapacityHeaders[] = {Tr(L"Name"),       Tr(L"Model"), Tr(L"Comb%"),
                                       Tr(L"Temp") + T,   Tr(L"TC"),    Tr(L"Req.TC"),
                                       Tr(L"Temp(H/RH)"), Tr(L"TH"),    Tr(L"Req.TH")};
  for (int j = 0; j < 9; ++j) capacity.SetCell(0, j, szCapacityHeaders[j]);
  // A ratio of 1.0 stands for 100 %, so the cell below multiplies by 100: 0.95 is shown as
  // "95.00".
  const double dbRatio = pSystem->GetDrawRatio();
  // Chooses which pair of capacities the row shows. A ratio of 1.2 takes the actual ones whatever
  // the mode; a ratio of 0.8 takes them only in mode 1 and otherwise uses the fields ending in
  // 100. Cooling and heating follow the same choice.
  const bool bAtRatio = dbRatio >= 1.0 || getOdu_capacity_mode_for_ratio() == 1;
  CString szCell;
  capacity.SetCell(1, 0, out.m_szNo);
  capacity.SetCell(1, 1, out.m_szModel);
  szCell.Format(L"%.2f", dbRatio * 100.0);
  capacity.SetCell(1, 2, szCell);
  if (pProject != nullptr) {
    capacity.SetCell(1, 3, ConvertTempFromFahrenheit(pProject->m_dbSummerDry));
    // The humidity is rounded to a whole number: a converted temperature of 7 with 86.6 % gives
    // "7/87%".
    szCell.Format(L"%s/%.0f%%", ConvertTempFromFahrenheit(pProject->m_dbWinterDry).GetString(),
                  pProject->m_dbWinterRH);
    capacity.SetCell(1, 6, szCell);
  }
  // As in the indoor table, the field ending in TH holds the cooling value for the TC column, and
  // the one ending in HC the heating value for the TH column.
  capacity.SetCell(1, 4, Load(bAtRatio ? out.m_szActualCapacityTH : out.m_szActualCapacityTH100));
  capacity.SetCell(1, 5, Load(pSystem->GetAllCoolingLoad()));
  capacity.SetCell(1, 7, Load(bAtRatio ? out.m_szActualCapacityHC : out.m_szActualCapacityHC100));
  capacity.SetCell(1, 8, Load(pSystem->GetAllHeatingLoad()));
  WriteCellTable(capacity);
  m_pFile->WriteParagraph(CString(), 1, L"left");

  // Efficiency table.
  const bool bCalculated = IsCalculateODUPower() != 0;
  CTable efficiency(2, 6);
  const CString szEfficiencyHeaders[] = {
      Tr(L"Name"),
      Tr(L"Model"),
      Tr(L"EER"),
      Tr(L"COP"),
      Tr(bCalculated ? L"Cooling Power(kW)" : L"Cooling Rated Power(kW)"),
      Tr(bCalculated ? L"Heating Power(kW)" : L"Heating Rated Power(kW)")};
  for (int j = 0; j < 6; ++j) efficiency.SetCell(0, j, szEfficiencyHeaders[j]);
  efficiency.SetCell(1, 0, out.m_szNo);
  efficiency.SetCell(1, 1, out.m_szModel);
  efficiency.SetCell(1, 2, ToDisplayNumber(out.GetEERText()));
  efficiency.SetCell(1, 3, ToDisplayNumber(out.GetCOPText()));
  // Both power cells come from the same getters whichever way bCalculated went; the flag alters
  // just the two column headings above.
  efficiency.SetCell(1, 4, ToString(out.GetCoolPowerInput()));
  efficiency.SetCell(1, 5, ToString(out.GetHeatPowerInput()));
  WriteCellTable(efficiency);
}

void CResultHtmlReport::PipingSection(CUnitSystem* pSystem, int nSection) {
  CString szTitle;
  szTitle.Format(L"%d.3 %s", nSection, Tr(L"Piping and Mode Selection Devices").GetString());
  m_pFile->WriteTitle(szTitle, 2, L"left");

  // The page prints its own equivalence notes; the system keeps its lines.
  CStringArray arLines;
  arLines.Copy(pSystem->m_CalResultAr);
  // Edits the array in place, which is why it is given the copy and not m_CalResultAr.
  removeBranchAndMSNote(arLines);
  if (arLines.GetSize() > 0) {
    // Compared with the result lines as translated text, so the heading is recognised when the
    // system's lines are in the language the page is written in.
    const CString szCorrection = TranslateString(L"\"CORRECTION COEFFICIENTS\"");
    CTable result(static_cast<int>(arLines.GetSize()), 2);
    // Line k keeps row k. A line that splits at ":" into exactly two pieces fills label and value,
    // the correction heading fills the first cell alone, and the cells of other lines stay unset.
    for (int k = 0; k < arLines.GetSize(); ++k) {
      CStringArray arPieces;
      SplitCString(arPieces, arLines[k], L":");
      if (arPieces.GetSize() == 2) {
        result.SetCell(k, 0, arPieces[0]);
        result.SetCell(k, 1, arPieces[1]);
      } else if (arLines[k] == szCorrection) {
        result.SetCell(k, 0, arLines[k]);
      }
    }
    WriteCellTable(result);
  }

  m_pFile->WriteTitle(TranslateString(L"\"Note:\""), 1, L"left");
  // Without a project the notes are in metres. The lengths are part of the fixed key texts and are
  // not calculated, so a changed value means changing both the metre and the foot text along with
  // their translations.
  const bool bMetre = g_pProject == nullptr || g_pProject->m_nUnit_Length == 1;
  m_pFile->WriteTitle(TranslateString(bMetre ? L"\"1.The equivalent length of each branch joint is 0.5m.\""
                                             : L"\"1.The equivalent length of each branch joint is 1.6ft.\""),
                      1, L"left");
  // CompareNoCase returns 0 for equal texts, so the MS box note is written for this series alone,
  // in upper or lower case.
  if (pSystem->m_szSeries.CompareNoCase(L"VRF_3") == 0)
    m_pFile->WriteTitle(TranslateString(bMetre ? L"\"2.The equivalent length of each MS box is 1.0m.\""
                                               : L"\"2.The equivalent length of each MS box is 3.2ft.\""),
                        1, L"left");

  m_pFile->WriteTitle(Tr(L"Pipe"), 2, L"left");
  // Sized from GetPipeCount, while the rows come from the node loop below. The two must count by
  // the same rule, an AHU box giving two pipes, or the rows and the table would not match.
  CTable pipes(pSystem->GetPipeCount() + 1, 4);
  pipes.SetCell(0, 0, Tr(L"No."));
  pipes.SetCell(0, 1, Tr(L"Length"));
  pipes.SetCell(0, 2, Tr(L"Gas Pipe"));
  pipes.SetCell(0, 3, Tr(L"Liquid Pipe"));
  int nRow = 1;
  // Each length and pipe size converted once per page; a size's cell HTML
  // (its diameter sign as an entity) made once too.
  const auto size = [this](const CString& szSize) -> const CString& {
    return PageText(kPipeSizeText, szSize.view(), [&] { return ShownPipeSize(szSize); });
  };
  const auto sizeHtml = [&](const CString& szSize) -> const CString& {
    // Stored under its own kind because the key is the same raw size as for the plain text above;
    // in a shared map one form would be returned for the other.
    return PageText(kPipeSizeHtml, szSize.view(), [&] { return HtmlCellText(size(szSize)); });
  };
  auto pipeRow = [&](const PIPE& pipe) {
    pipes.SetCell(nRow, 0, NumberInBrackets(pipe.m_nNo));
    // Keyed by the length itself, not by what is shown: 12.34 and 12.31 are two entries, though in
    // metres both read 12.3 before the unit.
    pipes.SetCell(nRow, 1, PageNumberText(m_pipeLengths, pipe.m_dbLength, [&] {
      CString szLength;
      szLength.Format(L"%.1f%s", ConvertLengthFromMetre(pipe.m_dbLength), GetLengthUnitText(0).GetString());
      return szLength;
    }));
    if (pipe.m_szGasPipe1.IsEmpty()) {
      const CString& szGas = size(pipe.m_szGasPipe);
      // A size showing nothing but the diameter sign has no value behind it and counts as missing.
      // The test needs the plain text, since in the HTML form the sign is an entity and the
      // comparison would fail.
      if (szGas.IsEmpty() || szGas == L"\u00D8")
        pipes.SetCell(nRow, 2, L"N/A");
      else
        pipes.SetCellHtml(nRow, 2, sizeHtml(pipe.m_szGasPipe));
    } else {
      // The HTML of the joined text is the sizes' HTML joined: the "/" is
      // plain, and the one mark of two characters (a degree sign before F or
      // C) cannot reach across it.
      pipes.SetCellHtml(nRow, 2, sizeHtml(pipe.m_szGasPipe1) + L"/" + sizeHtml(pipe.m_szGasPipe));
    }
    pipes.SetCellHtml(nRow, 3, sizeHtml(pipe.m_szLiquitPipe));
    ++nRow;
  };
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
    // The outdoor unit and the AHUs get no pipe row. An AHU box gets two, first its own pipe and
    // then its OutPipe.
    if (pNode == nullptr || pNode->m_nStyle == EQUIPMENT_OUT || pNode->m_nStyle == EQUIPMENT_AHU) continue;
    pipeRow(pNode->pipe);
    if (auto* pKit = dynamic_cast<CAHUBoxMap*>(pNode)) pipeRow(pKit->OutPipe);
  }
  WriteCellTable(pipes);

  // Each entry ties a count to a node style: the count sizes the table and decides whether it
  // appears, the style picks the nodes that fill it. A new device kind needs both to describe the
  // same nodes.
  const struct {
    int nCount;
    const wchar_t* szTitle;
    int nType;
  } devices[] = {
      {pSystem->GetBranchMapCount(), L"Distributor", EQUIPMENT_MP2},
      {pSystem->GetMSBoxMapCount(), L"MSBox", EQUIPMENT_MS},
      {pSystem->GetMP4BoxMapCount(), L"Four divergence box", EQUIPMENT_MP4},
  };
  // Each node's load worked out once for the devices' tables (the tree does
  // not change while the page is written); each load's cell made once per page.
  const CNodeLoadMemo loads;
  // The loads object above is not used by name: it takes effect by being alive while GetLoad is
  // called, so it must be declared outside this loop to serve all three tables.
  for (const auto& device : devices) {
    if (device.nCount <= 0) continue;
    m_pFile->WriteTitle(Tr(device.szTitle), 2, L"left");
    CTable table(device.nCount + 1, 3);
    table.SetCell(0, 0, Tr(L"No."));
    table.SetCell(0, 1, Tr(L"Load") + GetLoadUnitText(0));
    table.SetCell(0, 2, Tr(L"Model"));
    int r = 1;
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
      if (pNode == nullptr || pNode->m_nStyle != device.nType) continue;
      table.SetCell(r, 0, NumberInBrackets(pNode->m_nNo));
      const double dbLoad = pNode->GetLoad();
      table.SetCell(r, 1, PageNumberText(m_deviceLoads, dbLoad, [&] {
        CString szLoad;
        // "%g" keeps up to six significant digits and drops trailing zeros, so 11.2345678 becomes
        // "11.2346" and 12.50 becomes "12.5". The result is text and therefore goes to the text
        // version of Load.
        szLoad.Format(L"%g", dbLoad);
        return Load(szLoad);
      }));
      CString szModel;
      // The style selected the node; the casts find the class that holds its Model. If none of
      // them fits, the cell stays empty.
      if (auto* pJoint = dynamic_cast<CMP2Map*>(pNode)) szModel = pJoint->Model;
      if (auto* pBox = dynamic_cast<CMSMap*>(pNode)) szModel = pBox->Model;
      if (auto* pBox = dynamic_cast<CMP4Map*>(pNode)) szModel = pBox->Model;
      table.SetCell(r, 2, szModel);
      ++r;
    }
    WriteCellTable(table);
  }
  Step();
}

void CResultHtmlReport::DiagramSections(CUnitSystem* pSystem, int nSection) {
  // In a path a "/" in the label would be read as a folder, so "A/B" becomes "image/A_B.bmp" here
  // and "image/A_B_Electric.bmp" in the wiring part. The code that saves the pictures has to build
  // their names by the same rule.
  CString szPicture = pSystem->m_szSystemLabel;
  szPicture.Replace(L"/", L"_");

  CString szTitle;
  szTitle.Format(L"%d.4 %s", nSection, Tr(L"Piping Diagram").GetString());
  m_pFile->WriteTitle(szTitle, 2, L"left");
  Picture(L"image/" + szPicture + L".bmp");
  COutUnit& out = pSystem->m_OutUnit;
  // The connection picture, its pipe table and the balance pipe texts concern outdoor units of
  // several modules; with a single module the section holds the piping diagram alone.
  if (out.GetModuleCount() > 1) {
    const CString szOutPicture = out.GetOutBmpFile();
    // The pipe table depends on this picture: with an empty path or no such file, both are left
    // out.
    if (!szOutPicture.IsEmpty() && PictureExists(szOutPicture)) {
      Picture(HtmlFileUrl(szOutPicture));
      CStringArray arPieces;
      SplitCString(arPieces, out.GetUnitPipe(), L"+");
      if (arPieces.GetSize() > 0) {
        CTable table(static_cast<int>(arPieces.GetSize()) + 1, 3);
        table.SetCell(0, 0, TranslateString(L"\"No.\""));
        table.SetCell(0, 1, TranslateString(L"\"Diameter\""));
        table.SetCell(0, 2, TranslateString(L"\"Length\"") + GetLengthUnitText(0));
        // Counts from 1 so that the row and the label agree, "L1" being in row 1, while the
        // matching record is at k - 1. The label is set before the record check, so a row without
        // a record still has its name.
        for (int k = 1; k <= arPieces.GetSize(); ++k) {
          CString szName;
          szName.Format(L"%s L%d", Tr(L"Pipe").GetString(), k);
          table.SetCell(k, 0, szName);
          // A piece without its unit-pipe record leaves diameter and length empty.
          if (k - 1 >= out.m_nUnitPipeCount || k - 1 >= out.m_UnitPipeAr.GetSize()) continue;
          const UNITPIPE& record = out.m_UnitPipeAr[k - 1];
          table.SetCell(k, 1, ShownPipeSizeList(record.szPipeDN));
          table.SetCell(k, 2, ToDisplayNumber(record.szLength));
        }
        WriteCellTable(table);
      }
    }
    const CString szGasPicture = out.GetGasBmpFile();
    if (!szGasPicture.IsEmpty() && PictureExists(szGasPicture)) {
      Picture(HtmlFileUrl(szGasPicture));
      const CString szBalance = out.GetGasBalancePipe();
      if (!szBalance.IsEmpty()) {
        CString szText;
        CStringArray arPieces;
        // The separator decides the meaning. Two sizes joined by "+" are gas balance pipes 1 and
        // 2; if "+" gives another number of pieces, szText stays empty and nothing is written.
        if (szBalance.Find(L"+") >= 0) {
          SplitCString(arPieces, szBalance, L"+");
          if (arPieces.GetSize() == 2)
            szText.Format(L"\n%s %s\n%s %s", Tr(L"Gas balance pipe 1 is").GetString(),
                          ShownMmPipeSizeWithUnit(arPieces[0]).GetString(), Tr(L"Gas balance pipe 2 is").GetString(),
                          ShownMmPipeSizeWithUnit(arPieces[1]).GetString());
        } else {
          // Without "+", a pair such as "6.35,9.52" is the oil balance pipe first and the gas
          // balance pipe second. If the split does not give two pieces, the whole text is shown as
          // the oil balance pipe.
          SplitCString(arPieces, szBalance, L",");
          if (arPieces.GetSize() == 2)
            szText.Format(L"\n%s %s\n%s %s", Tr(L"Oil balance Pipe is").GetString(),
                          ShownMmPipeSizeWithUnit(arPieces[0]).GetString(), Tr(L"Gas balance Pipe is").GetString(),
                          ShownMmPipeSizeWithUnit(arPieces[1]).GetString());
          else
            szText.Format(L"\n%s %s", Tr(L"Oil balance Pipe is").GetString(), ShownMmPipeSizeWithUnit(szBalance).GetString());
        }
        if (!szText.IsEmpty()) m_pFile->WriteTitle(szText, 1, L"left");
      }
    }
  }
  // Outside the module branch on purpose of the count: the progress advances equally for one
  // module or several, and with or without pictures.
  Step();

  szTitle.Format(L"%d.5 %s", nSection, Tr(L"Wiring Diagram").GetString());
  m_pFile->WriteTitle(szTitle, 2, L"left");
  // Uses the cleaned label from the start of the method, so both diagrams of a system share one
  // base name.
  Picture(L"image/" + szPicture + L"_Electric.bmp");
  Step();
}
