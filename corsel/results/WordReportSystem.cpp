// One system's part of the Word report: its numbered sub-sections (material
// list, indoor- and outdoor-unit tables with the legend, piping tables and
// notes, piping and wiring diagrams) in their page orientations.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "ControlSystemCatalogue.h"
#include "CustomSwitch.h"
#include "FileTools.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "Material.h"
#include "Numbers.h"
#include "ProductRules.h"
#include "ProgressWnd.h"
#include "Project.h"
#include "ResultDlg.h"
#include "ResultMarks.h"
#include "Unit.h"
#include "UnitSystem.h"
#include "Units.h"
#include "WordReportText.h"

namespace word_report_system {

using word_report::Tr;

// Shorthand for the alignment used by nearly all cells here; part names in the material list are
// the exception and go to the right.
const CResultDlg::Alignment kCentre = CResultDlg::ALIGN_CENTER;

CString NotAvailable() { return Tr(L"N/A"); }
// Only an empty text turns into the translated N/A; a text such as "0" is a value and is kept.
CString OrNotAvailable(const CString& szText) { return szText.IsEmpty() ? NotAvailable() : szText; }
// A number the model keeps as text, in the language's decimal mark.
CString NumberOrNotAvailable(const CString& szNumber) { return OrNotAvailable(ToDisplayNumber(szNumber)); }
// The weight is kept as text in kilograms. The empty text is caught before the conversion, because
// __tstof would turn it into 0 and the cell would show a weight of zero instead of N/A.
CString WeightOrNotAvailable(const CString& szKg) {
  return szKg.IsEmpty() ? NotAvailable() : FormatWeight(__tstof(szKg));
}
// Both overloads take kilowatts and give the text for the cell, so a column can mix values kept as
// numbers with values kept as text.
CString Load(double dbKW) { return ConvertLoadFromKW(dbKW, TRUE); }
CString Load(const CString& szKW) { return ConvertLoadFromKW(szKW, TRUE); }
// The maximum fuse value wins; m_szFuse steps in when that one is empty.
CString MaxFuse(const CUnit& unit) { return unit.m_szMaxFuseAmps.IsEmpty() ? unit.m_szFuse : unit.m_szMaxFuseAmps; }

// The indoor units and AHUs of a system in list order.
std::vector<CEquipmentMap*> IndoorRows(CUnitSystem* pSystem) {
  // Both indoor tables walk this one list, so entry i lands in row i + 2 of each of them and the
  // two rows describe the same unit. Null nodes are passed over.
  std::vector<CEquipmentMap*> rows;
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
    if (pNode != nullptr && (pNode->m_nStyle == EQUIPMENT_IN || pNode->m_nStyle == EQUIPMENT_AHU))
      rows.push_back(pNode);
  return rows;
}

// The unit's own m_szNo wins. Without it the name is the project's prefix and the number, so
// prefix "IDU-" and number 3 give "IDU-3"; without a project the name stays empty.
CString IndoorName(CInUnitMap* pIn) {
  CString szName = pIn->m_szNo;
  if (szName.IsEmpty() && g_pProject != nullptr)
    szName.Format(L"%s%d", g_pProject->m_szIndoorUnitPrefix.GetString(), pIn->m_nNo);
  return szName;
}

// The name of an AHU row and its model column (the room's name, else the
// translated "AHU Indoor Unit").
void AhuNames(CAHUMap* pAhu, CString& szName, CString& szModel) {
  CUnit* pUnit = pAhu->m_pUnit;
  // A row without a unit has no room either and takes the naming branch for AHUs without a room.
  CRoom* pRoom = pUnit != nullptr ? pUnit->GetRoom() : nullptr;
  CString szSecond;
  // With m_nSelection at 1 the AHU's own name is used even when a room is linked. szSecond then
  // stays empty, so the model column falls back to the translated "AHU Indoor Unit".
  if (pRoom == nullptr || (g_pProject != nullptr && g_pProject->m_nSelection == 1)) {
    szName = pAhu->GetAhuName();
    if (szName.IsEmpty()) szName.Format(L"AHU-%d", pAhu->m_nNo);
  } else {
    szName = pRoom->m_szRoomNo;
    // A room served by several linked rows would give them all the same name, so the unit's index
    // in the room is added: room "R1" with index 2 becomes "R1-2".
    if (pRoom->m_ListLinkedRow.GetCount() > 1)
      szName.Format(L"%s-%d", pRoom->m_szRoomNo.GetString(), pRoom->GetUnitIndex(pUnit));
    szSecond = pRoom->m_szRoomName;
  }
  szModel = szSecond.IsEmpty() ? Tr(L"AHU Indoor Unit") : szSecond;
}

// The fan speed text is added only behind an actual flow; a missing flow gives a bare N/A with no
// speed after it.
CString AirFlowCell(CUnit& unit) {
  const CString szFlow = ConvertAirFlowFromCubicMetrePerHour(unit.GetAirFlowText());
  return szFlow.IsEmpty() ? NotAvailable() : szFlow + unit.GetFanSpeedText();
}

// A pressure of zero counts as not available, just like an empty text. The test is made on the
// converted text, the one the cell would show.
CString PressureCell(CUnit& unit) {
  const CString szPressure = FromPaToCurrent(unit.m_szStaticPressure);
  return szPressure.IsEmpty() || __tstof(szPressure) == 0 ? NotAvailable() : szPressure;
}

// Writes one system's sections; the heading number runs over them.
class CSystemWriter {
 public:
  CSystemWriter(CResultDlg& dlg, CUnitSystem* pSystem, int nIndex) : m_dlg(dlg), m_pSystem(pSystem), m_nIndex(nIndex) {}

  // Numbers are the system's index counted from 1 and a running number: m_nIndex 2 and the second
  // heading give "3.2". The running number moves only when a heading is written, so sections
  // switched off leave no gaps.
  void Heading(const wchar_t* szKey) {
    CString szText;
    szText.Format(L"%d.%d %s\n", m_nIndex + 1, m_nHeading++, Tr(szKey).GetString());
    m_dlg.PrintToWordString(szText, L"TITLE 2");
  }
  // Adds no line end of its own; callers pass "\n" where a paragraph has to close.
  void Text(const CString& szText) { m_dlg.PrintToWordString(szText, L"TEXT"); }
  // Fills a row from column 1 and leaves columns beyond the given cells untouched. Cells outside
  // the table are skipped silently by PrintToTableText. Write each cell once: text for an occupied
  // cell moves into the right neighbour while that one is empty, which would shift the row.
  void Row(Word::Table& table, int nRow, std::initializer_list<CString> cells) {
    int nColumn = 1;
    for (const CString& szCell : cells) m_dlg.PrintToTableText(table, nRow, nColumn++, szCell, kCentre);
  }

  void MaterialList();
  // False for a system without equipment nodes, which ends the system.
  bool IndoorTables();
  void OutdoorTables();
  void PipingTables();
  void PipingDiagram();
  void WiringDiagram();

 private:
  // The dialog holds the insertion point m_range, which headings, texts, tables, pictures and
  // breaks move onwards. The order of the calls is therefore the order in the document.
  CResultDlg& m_dlg;
  CUnitSystem* m_pSystem;
  int m_nIndex;
  // Belongs to one writer, so numbering starts again at 1 with each system's new writer.
  int m_nHeading = 1;
};

// Works in two passes over the units: the first counts the part rows so that the table can be made
// at its full size, the second fills it. The other materials follow in a fixed order, with nRow
// running on through all the lists.
void CSystemWriter::MaterialList() {
  Heading(L"Material List");
  // Count() gives the base number of rows, and the loop below adds the parts of combined units.
  // With a Count() of 5 and one unit of two part rows the table gets 5 + 2 + 1 = 8 rows, header
  // included. Rows past the end are dropped without notice, so a new kind of material must be
  // counted as well as written.
  int nRows = m_pSystem->Count();
  CMaterial& material = m_pSystem->m_Material;
  for (const CMUnit* p : material.m_UnitAr)
    if (p != nullptr) nRows += word_report::ModuleRows(p->m_szCombination);
  Word::Table table = m_dlg.AddTable(nRows + 1, 3, TRUE);
  Row(table, 1, {Tr(L"Model"), Tr(L"Qty"), Tr(L"Description")});
  int nRow = 2;
  using word_report::Count;
  // Units are listed whatever their count, unlike the materials below, which need a count of at
  // least 1.
  for (const CMUnit* p : material.m_UnitAr) {
    if (p == nullptr) continue;
    const CString szName = GetProductNameText(p->m_szProductName);
    Row(table, nRow++, {p->m_szModel, Count(p->m_nCount), szName});
    // The same ModuleRows test as in the counting pass decides whether part rows follow; the two
    // must stay alike or the rows no longer match the table's size.
    if (word_report::ModuleRows(p->m_szCombination) == 0) continue;
    CStringArray arParts;
    SplitCString(arParts, p->m_szCombination, L"+");
    for (INT_PTR k = 0; k < arParts.GetSize(); k++) {
      // A part's model is set to the right, which marks it as belonging to the unit row above.
      // Count and product name are repeated from that unit.
      m_dlg.PrintToTableText(table, nRow, 1, arParts[k], CResultDlg::ALIGN_RIGHT);
      // Uses the overload for numbers, which writes with %g: a count of 3 appears as "3", without
      // decimals.
      m_dlg.PrintToTableText(table, nRow, 2, static_cast<double>(p->m_nCount), kCentre);
      m_dlg.PrintToTableText(table, nRow, 3, szName, kCentre);
      nRow++;
    }
  }
  for (const CBranch* p : material.m_BranchAr)
    if (p != nullptr && p->m_nCount >= 1) Row(table, nRow++, {p->m_szModel, Count(p->m_nCount), Tr(L"Distributor")});
  for (const CMSBox* p : material.m_MSBoxAr)
    if (p != nullptr && p->m_nCount >= 1) Row(table, nRow++, {p->m_szModel, Count(p->m_nCount), Tr(L"MSBox")});
  for (const CMP4* p : material.m_MP4Ar)
    if (p != nullptr && p->m_nCount >= 1)
      Row(table, nRow++, {p->m_szModel, Count(p->m_nCount), Tr(L"Four divergence box")});
  // The description comes from the controller itself: its control name serves as the translation
  // key, where the other lists have a fixed word.
  for (const CController* p : material.m_ControllerAr)
    if (p != nullptr && p->m_nCount >= 1)
      Row(table, nRow++, {p->m_szModel, Count(p->m_nCount), Tr(p->m_szControlName)});
  // Pipes are measured, not counted: a length above zero admits them, the quantity column shows
  // that length, and the size stands in the model column.
  for (const CGasPipe* p : material.m_PipeAr)
    if (p != nullptr && p->m_dbLength > 0)
      Row(table, nRow++,
          {ShownPipeSize(p->GetDN()), word_report::Length(p->m_dbLength), Tr(L"Copper Pipe")});
  for (const CZJT* p : material.m_ZJTAr)
    if (p != nullptr && p->m_nCount >= 1) Row(table, nRow++, {p->m_szModel, Count(p->m_nCount), Tr(L"Reducer")});
  for (const CAHUBox* p : material.m_AhuBoxAr)
    if (p != nullptr && p->m_nCount >= 1) Row(table, nRow++, {p->m_szModel, Count(p->m_nCount), Tr(L"AHU Box")});
}

// Writes two tables over the same rows, first the specifications and then the capacities. The
// result tells PrintSystem whether to go on with the system.
bool CSystemWriter::IndoorTables() {
  Heading(L"Indoor Unit Specifications");
  const std::vector<CEquipmentMap*> rows = IndoorRows(m_pSystem);
  const int nRows = static_cast<int>(rows.size()) + 1;
  // The rated current is an optional tenth column. This flag has to steer the table's width, the
  // header loop, the N/A cells of the AHU rows and the extra cell of the unit rows together.
  const bool bRatedCurrent = IsOutputRatedCurrent() != 0;
  Word::Table units = m_dlg.AddTable(nRows, bRatedCurrent ? 10 : 9, TRUE);
  const CString szHeaders[] = {Tr(L"IDU Name"),
                               Tr(L"Model"),
                               Tr(L"Sound (dBA)"),
                               Tr(L"Weight") + GetWeightUnitText(1),
                               Tr(L"Dimension") + GetDimensionUnitText(1) + L"\nW x H x D",
                               Tr(L"Power Supply"),
                               Tr(L"Rated Power(W)"),
                               Tr(L"MCA(A)"),
                               Tr(L"MFA(A)"),
                               Tr(L"Rated Current")};
  for (int c = 0; c < (bRatedCurrent ? 10 : 9); c++) m_dlg.PrintToTableText(units, 1, c + 1, szHeaders[c], kCentre);
  // Comes after the heading and the header row, so a system without nodes still shows both before
  // its part of the report ends.
  if (m_pSystem->GetEquipmentMapCount() == 0) return false;

  for (size_t i = 0; i < rows.size(); i++) {
    const int r = static_cast<int>(i) + 2;
    // An AHU row has only a name and a model here; every column from the third on is filled with
    // N/A.
    if (auto* pAhu = dynamic_cast<CAHUMap*>(rows[i])) {
      CString szName, szModel;
      AhuNames(pAhu, szName, szModel);
      Row(units, r, {szName, szModel});
      for (int c = 3; c <= (bRatedCurrent ? 10 : 9); c++) m_dlg.PrintToTableText(units, r, c, NotAvailable(), kCentre);
      continue;
    }
    // The cast is unchecked and rests on IndoorRows, which lets in indoor units and AHUs only; the
    // AHUs have been dealt with above. Another style admitted there would need its own branch here
    // and in the capacity loop.
    auto* pIn = static_cast<CInUnitMap*>(rows[i]);
    CUnit* pUnit = pIn->m_pUnit;
    // A node without a unit keeps its row with the name alone, so the rows after it stay in step
    // with the list.
    if (pUnit == nullptr) {
      Row(units, r, {IndoorName(pIn)});
      continue;
    }
    // Loads the model's data before the cells below read their texts from the unit.
    pUnit->ReadModelInfo();
    const CString szNoise = pUnit->GetNoiseLevelText();
    Row(units, r,
        {IndoorName(pIn), pUnit->m_szModel, szNoise.IsEmpty() ? NotAvailable() : szNoise + pUnit->GetFanSpeedText(),
         WeightOrNotAvailable(pUnit->m_szWeight), OrNotAvailable(ConvertDimensionListFromMm(pUnit->m_szDimension)),
         NumberOrNotAvailable(pUnit->m_szPower), NumberOrNotAvailable(pUnit->m_szRatedPower),
         NumberOrNotAvailable(pUnit->m_szMinCurrentAmps), NumberOrNotAvailable(MaxFuse(*pUnit))});
    if (bRatedCurrent) m_dlg.PrintToTableText(units, r, 10, NumberOrNotAvailable(pUnit->m_szRatedCurrent), kCentre);
  }
  m_dlg.AutoFitTable(units);
  // Keeps a paragraph between this table and the next one; Word joins tables that follow each
  // other directly.
  Text(L"\n");

  CProject* pProject = g_pProject;
  const CString T = GetTempUnitText(1), L = GetLoadUnitText(1);
  auto header = [](const wchar_t* szKey, const CString& szUnit) { return Tr(szKey) + L"\n" + szUnit; };
  Word::Table capacity = m_dlg.AddTable(nRows, 12, TRUE);
  Row(capacity, 1,
      {Tr(L"IDU name"), Tr(L"Model"), header(L"Cooling AT", T), header(L"Req.TC", L), header(L"TC", L),
       header(L"Req.SC", L), header(L"SC", L), header(L"Heating AT", T), header(L"Req.TH", L), header(L"TH", L),
       header(L"Air flow", GetAirFlowUnitText(1)), header(L"ESP", GetPressureUnitText(1))});
  // Second walk over the same list, with the same row numbers as in the table above.
  for (size_t i = 0; i < rows.size(); i++) {
    const int r = static_cast<int>(i) + 2;
    CString szCell;
    if (auto* pAhu = dynamic_cast<CAHUMap*>(rows[i])) {
      CString szName, szModel;
      AhuNames(pAhu, szName, szModel);
      CUnit* pUnit = pAhu->m_pUnit;
      // An AHU's temperatures come from the project, so without a project, as without a unit, the
      // row ends after name and model.
      if (pUnit == nullptr || pProject == nullptr) {
        Row(capacity, r, {szName, szModel});
        continue;
      }
      // AHU rows show the project's cooling temperature and relative humidity; indoor units
      // further down show conditions of their own.
      szCell.Format(L"%.1f/%.1f%%", __tstof(ConvertTempFromFahrenheit(pProject->m_dbCoolTemp)), pProject->m_dbCoolRH);
      // The SC column is N/A for every AHU, while the required sensible load is still given.
      Row(capacity, r,
          {szName, szModel, szCell, Load(pUnit->m_szCapacityTH), Load(pUnit->m_szActualCapacityTH),
           Load(pUnit->m_dbCoolRSC), TranslateString(L"\"N/A\""), ConvertTempFromFahrenheit(pProject->m_dbHeatTemp),
           Load(pUnit->m_dbHeatRTC), Load(pUnit->m_szActualCapacityHC), AirFlowCell(*pUnit), PressureCell(*pUnit)});
      continue;
    }
    auto* pIn = static_cast<CInUnitMap*>(rows[i]);
    CUnit* pUnit = pIn->m_pUnit;
    if (pUnit == nullptr) {
      Row(capacity, r, {IndoorName(pIn)});
      continue;
    }
    pUnit->ReadModelInfo();
    const double dbDry = __tstof(ConvertTempFromFahrenheit(pUnit->m_szCoolDBT));
    // The second figure depends on the project's humidity setting: relative humidity with a
    // percent sign, or else the wet bulb temperature. Shown in Celsius, a dry bulb of 80.6 °F
    // gives "27.0/50.0%" in the first form and, with a wet bulb of 66.2 °F, "27.0/19.0" in the
    // second. Without a project the wet bulb form is used.
    if (pProject != nullptr && pProject->m_nHumidity == 1)
      szCell.Format(L"%.1f/%.1f%%", dbDry, __tstof(pUnit->m_szCoolRH));
    else
      szCell.Format(L"%.1f/%.1f", dbDry, __tstof(ConvertTempFromFahrenheit(pUnit->m_szCoolWBT)));
    // Fresh air units get N/A in both sensible columns, the required and the available one.
    const bool bFresh = pUnit->IsFreshUnit() != 0;
    Row(capacity, r,
        {IndoorName(pIn), pUnit->m_szModel, szCell, Load(pUnit->m_dbCoolRTC), Load(pIn->GetActiveTH()),
         bFresh ? CString(L"N/A") : Load(pUnit->m_dbCoolRSC), bFresh ? CString(L"N/A") : Load(pIn->GetActiveSH()),
         ConvertTempFromFahrenheit(pUnit->m_szHeatDBT), Load(pUnit->m_dbHeatRTC), Load(pIn->GetActiveHC()),
         AirFlowCell(*pUnit), PressureCell(*pUnit)});
  }
  m_dlg.AutoFitTable(capacity);
  Text(L"\n");
  return true;
}

// Opens its own landscape section on the next page, then writes the module table, the capacity
// table, the efficiency table and the legend.
void CSystemWriter::OutdoorTables() {
  m_dlg.InsetBreak(1);
  Heading(L"Outdoor Unit Specifications");
  COutUnit& out = m_pSystem->m_OutUnit;
  // The unit's data is read before the module count and the values below are taken from it.
  out.ReadModelInfo();
  out.ReadModelData();
  out.ReadCombinationData();
  const int m = out.GetModuleCount();
  const bool bRatedCurrent = IsOutputRatedCurrent() != 0;
  // As in the indoor table, the rated current is the last column and appears only when switched
  // on.
  const int nColumns = bRatedCurrent ? 11 : 10;
  Word::Table table = m_dlg.AddTable(m + 1, nColumns, TRUE);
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
  for (int c = 0; c < nColumns; c++) m_dlg.PrintToTableText(table, 1, c + 1, szHeaders[c], kCentre);
  m_dlg.AutoFitTable(table);

  // GetModuleUnits hands over module objects that this method must delete. When it gives none, the
  // unit itself stands in as its single module; bOwnModules remembers the difference, so that the
  // system's own m_OutUnit is never deleted.
  CArray<COutUnit*, COutUnit*> arModules;
  out.GetModuleUnits(arModules);
  const bool bOwnModules = arModules.GetSize() > 0;
  if (!bOwnModules) arModules.Add(&out);
  // Bounded by both the table's module rows and the array, whose sizes may differ. Columns 1, 2
  // and 7 are left out, as they belong to the whole unit and are written after the loop.
  for (int i = 0; i < m && i < arModules.GetSize(); i++) {
    COutUnit* pModule = arModules[i];
    if (pModule == nullptr) continue;
    pModule->ReadModelData();
    const int r = i + 2;
    m_dlg.PrintToTableText(table, r, 3, pModule->m_szModel, kCentre);
    m_dlg.PrintToTableText(table, r, 4, OrNotAvailable(ConvertDimensionListFromMm(pModule->m_szDimension)), kCentre);
    m_dlg.PrintToTableText(table, r, 5, WeightOrNotAvailable(pModule->m_szWeight), kCentre);
    m_dlg.PrintToTableText(table, r, 6, OrNotAvailable(FormatWeight(pModule->m_dbBasicRefriVolumn)), kCentre);
    m_dlg.PrintToTableText(table, r, 8, pModule->GetPowerSupply(), kCentre);
    m_dlg.PrintToTableText(table, r, 9, NumberOrNotAvailable(pModule->m_szMinCurrentAmps), kCentre);
    m_dlg.PrintToTableText(table, r, 10, NumberOrNotAvailable(pModule->m_szMaxFuseAmps), kCentre);
    if (bRatedCurrent) m_dlg.PrintToTableText(table, r, 11, NumberOrNotAvailable(pModule->m_szRatedCurrent), kCentre);
  }
  // The whole unit's cells span its module rows.
  m_dlg.PrintToTableText(table, 2, 1, m + 1, 1, out.m_szNo, kCentre);
  // First and last column are the same in these calls, so nothing is merged sideways and the text
  // goes into row 2 alone. The vertical merge is made by MergeCell below.
  m_dlg.PrintToTableText(table, 2, 2, m + 1, 2, out.m_szModel, kCentre);
  m_dlg.PrintToTableText(table, 2, 7, m + 1, 7, OrNotAvailable(FormatWeight(out.m_dbAddRefriVolumn)), kCentre);
  // With one module the first and last row are both 2 and MergeCell returns at once; with three
  // modules rows 2 to 4 become one cell.
  for (int c : {1, 2, 7}) m_dlg.MergeCell(table, 2, m + 1, c);
  // Deletes the whole array, including modules beyond the m rows and those the loop passed over.
  if (bOwnModules)
    for (COutUnit* pModule : arModules) delete pModule;
  // Drops the pointers, which by now are either deleted or point to the system's own unit.
  arModules.RemoveAll();
  m_dlg.AutoFitTable(table);
  Text(L"\n");

  CProject* pProject = g_pProject;
  const CString T = GetTempUnitText(1), L = GetLoadUnitText(1);
  Word::Table capacity = m_dlg.AddTable(2, 9, TRUE);
  Row(capacity, 1,
      {Tr(L"Name"), Tr(L"Model"), Tr(L"Comb%"), Tr(L"Temp") + T, Tr(L"TC") + L, Tr(L"Req.TC") + L,
       Tr(L"Temp(H/RH)") + T, Tr(L"TH") + L, Tr(L"Req.TH") + L});
  const double dbRatio = m_pSystem->GetDrawRatio(0);
  // Picks which pair of capacities is shown. A ratio of 1.2 takes the values at the actual ratio;
  // 0.85 takes the ones ending in 100, unless the capacity mode is 1, which always asks for the
  // actual ratio. Cooling and heating must follow the same choice.
  const bool bAtRatio = dbRatio >= 1.0 || getOdu_capacity_mode_for_ratio() == 1;
  CString szRatio, szWinter;
  szRatio.Format(L"%.2f", dbRatio * 100.0);
  // Without a project the winter cell stays empty, like the summer temperature in the row below.
  if (pProject != nullptr)
    szWinter.Format(L"%s/%.0f%%", ConvertTempFromFahrenheit(pProject->m_dbWinterDry).GetString(),
                    pProject->m_dbWinterRH);
  Row(capacity, 2,
      {out.m_szNo, out.m_szModel, szRatio,
       pProject != nullptr ? ConvertTempFromFahrenheit(pProject->m_dbSummerDry) : CString(),
       Load(bAtRatio ? out.m_szActualCapacityTH : out.m_szActualCapacityTH100), Load(m_pSystem->GetAllCoolingLoad()),
       szWinter, Load(bAtRatio ? out.m_szActualCapacityHC : out.m_szActualCapacityHC100),
       Load(m_pSystem->GetAllHeatingLoad())});
  m_dlg.AutoFitTable(capacity);
  Text(L"\n");

  // Changes only the two power headings; the values come from the same two calls either way.
  const bool bCalculated = IsCalculateODUPower() != 0;
  Word::Table efficiency = m_dlg.AddTable(2, 6, TRUE);
  Row(efficiency, 1,
      {Tr(L"Name"), Tr(L"Model"), Tr(L"EER"), Tr(L"COP"),
       Tr(bCalculated ? L"Cooling Power(kW)" : L"Cooling Rated Power(kW)"),
       Tr(bCalculated ? L"Heating Power(kW)" : L"Heating Rated Power(kW)")});
  Row(efficiency, 2,
      {out.m_szNo, out.m_szModel, ToDisplayNumber(out.GetEERText()), ToDisplayNumber(out.GetCOPText()),
       ToString(out.GetCoolPowerInput()), ToString(out.GetHeatPowerInput())});
  m_dlg.AutoFitTable(efficiency);

  static const wchar_t* const kLegend[] = {L"Req.TC: Required Total Cooling Capacity",
                                           L"Req.SC: Required Sensible Cooling Capacity",
                                           L"Req.TH: Required Total Heating Capacity",
                                           L"TC: Available Total Cooling Capacity",
                                           L"SC: Available Sensible Cooling Capacity",
                                           L"TH: Available Total Heating Capacity",
                                           L"AT: Ambient Temperature",
                                           L"ESP: External static pressure",
                                           L"Req.CC: Required Cooling Capacity",
                                           L"CC: Available Cooling Capacity"};
  // Each line is its own paragraph; the English text serves as the translation key.
  for (const wchar_t* szKey : kLegend) Text(Tr(szKey) + L"\n");
}

// Writes the calculation's result lines, the notes on equivalent lengths, the pipe table and then
// one table for each kind of device the system has.
void CSystemWriter::PipingTables() {
  Heading(L"Piping and Mode Selection Devices");
  // The notes are printed below; the system keeps its own lines whole for
  // the other outputs.
  CStringArray arLines;
  arLines.Copy(m_pSystem->m_CalResultAr);
  // Takes the branch and MS notes out of the copy, so they do not appear twice.
  removeBranchAndMSNote(arLines);
  if (arLines.GetSize() > 0) {
    const CString szCorrection = TranslateString(L"\"CORRECTION COEFFICIENTS\"");
    CString szNotes[4];
    const wchar_t* kNotes[] = {L"\"1 branch = 0.5m copper pipe.\"", L"\"1 MS = 1.0m copper pipe.\"",
                               L"\"1 branch = 1.6ft copper pipe.\"", L"\"1 MS = 3.2ft copper pipe.\""};
    // Translated once before the loop, because the result lines are compared with the notes in the
    // current language.
    for (int i = 0; i < 4; i++) szNotes[i] = TranslateString(kNotes[i]);
    // One table row for each line, and no bold first row, since the table has no header.
    Word::Table result = m_dlg.AddTable(static_cast<int>(arLines.GetSize()), 2, FALSE);
    for (INT_PTR k = 0; k < arLines.GetSize(); k++) {
      const int r = static_cast<int>(k) + 1;
      const CString& szLine = arLines[k];
      CStringArray arParts;
      SplitCString(arParts, szLine, L":");
      // A line of the form "name:value" fills the two columns. Lines in none of the three forms
      // handled here leave their row empty.
      if (arParts.GetSize() == 2) {
        Row(result, r, {arParts[0], arParts[1]});
        continue;
      }
      // A length note is cut at its equals sign: "1 branch = 0.5m copper pipe." gives "1 branch"
      // on the left and "0.5m copper pipe." on the right.
      if (std::find(std::begin(szNotes), std::end(szNotes), szLine) != std::end(szNotes)) {
        SplitCString(arParts, szLine, L"=");
        if (arParts.GetSize() == 2) Row(result, r, {arParts[0], arParts[1]});
        continue;
      }
      // The title of the coefficients spans the row: its two cells are merged before the text is
      // written.
      if (szLine == szCorrection) m_dlg.PrintToTableText(result, r, 1, r, 2, szLine, kCentre);
    }
  }
  Text(TranslateString(L"\"Note:\""));
  Text(L"\n");
  // Without a project the notes are given in metres.
  const bool bMetre = g_pProject == nullptr || g_pProject->m_nUnit_Length == 1;
  // The second note, on MS boxes, is printed for this series alone.
  const bool bModeBoxes = m_pSystem->m_szSeries.CompareNoCase(L"VRF_3") == 0;
  Text(TranslateString(bMetre ? L"\"1.The equivalent length of each branch joint is 0.5m.\""
                              : L"\"1.The equivalent length of each branch joint is 1.6ft.\""));
  Text(L"\n");
  if (bModeBoxes) {
    // In metres the note gives the calculation's own 1.0 m per MS box.
    Text(TranslateString(bMetre ? L"\"2.The equivalent length of each MS box is 1.0m.\""
                                : L"\"2.The equivalent length of each MS box is 3.2ft.\""));
    Text(L"\n");
  }
  Text(L"\n");
  Text(Tr(L"Pipe"));
  Text(L"\n");

  // Sized by GetPipeCount(), while the rows come from the loop below. Both must follow the same
  // rule about which nodes have pipes, since surplus rows are dropped silently.
  Word::Table pipes = m_dlg.AddTable(m_pSystem->GetPipeCount() + 1, 4, TRUE);
  Row(pipes, 1, {Tr(L"No."), Tr(L"Length"), Tr(L"Gas Pipe"), Tr(L"Liquid Pipe")});
  int nRow = 2;
  // Writes one pipe and moves nRow on. With a second gas size both are shown, m_szGasPipe1 first;
  // with one size, an empty result or a lone diameter sign becomes N/A.
  auto pipeRow = [&](const PIPE& pipe) {
    CString szNo, szGas;
    szNo.Format(L"(%d)", pipe.m_nNo);
    if (pipe.m_szGasPipe1.IsEmpty()) {
      szGas = ShownPipeSize(pipe.m_szGasPipe);
      if (szGas.IsEmpty() || szGas == L"\u00D8") szGas = L"N/A";
    } else {
      szGas.Format(L"%s%s%s", ShownPipeSize(pipe.m_szGasPipe1).GetString(), ShownListSeparator().GetString(),
                   ShownPipeSize(pipe.m_szGasPipe).GetString());
    }
    // A liquid size that gives nothing to show (the diameter sign alone) leaves the cell empty.
    CString szLiquid = ShownPipeSize(pipe.m_szLiquitPipe);
    if (szLiquid == L"\u00D8") szLiquid.Empty();
    Row(pipes, nRow++, {szNo, word_report::Length(pipe.m_dbLength), szGas, szLiquid});
  };
  for (CEquipmentMap* pNode : m_pSystem->m_EquipmentAr) {
    // Outdoor units and AHUs get no pipe row.
    if (pNode == nullptr || pNode->m_nStyle == EQUIPMENT_OUT || pNode->m_nStyle == EQUIPMENT_AHU) continue;
    pipeRow(pNode->pipe);
    // An AHU box has two pipes, so it takes a second row for the one on its outlet side.
    if (auto* pKit = dynamic_cast<CAHUBoxMap*>(pNode)) pipeRow(pKit->OutPipe);
  }
  Text(L"\n");

  // The node style selects the rows of each table, and the count gives its size; the two have to
  // agree. The blank line is left out for the first kind, because one has already been written
  // after the pipe table.
  const struct {
    int nCount;
    const wchar_t* szTitle;
    int nType;
    bool bBlankBefore;
  } devices[] = {
      {m_pSystem->GetBranchMapCount(), L"Distributor", EQUIPMENT_MP2, false},
      {m_pSystem->GetMSBoxMapCount(), L"MSBox", EQUIPMENT_MS, true},
      {m_pSystem->GetMP4BoxMapCount(), L"Four divergence box", EQUIPMENT_MP4, true},
  };
  for (const auto& device : devices) {
    if (device.nCount < 1) continue;
    if (device.bBlankBefore) Text(L"\n");
    Text(Tr(device.szTitle));
    Text(L"\n");
    Word::Table table = m_dlg.AddTable(device.nCount + 1, 3, TRUE);
    Row(table, 1, {Tr(L"No."), Tr(L"Load") + GetLoadUnitText(0), Tr(L"Model")});
    int r = 2;
    for (CEquipmentMap* pNode : m_pSystem->m_EquipmentAr) {
      if (pNode == nullptr || pNode->m_nStyle != device.nType) continue;
      CString szNo, szLoad, szModel;
      szNo.Format(L"(%d)", pNode->m_nNo);
      szLoad.Format(L"%g", pNode->GetLoad());
      // Model is a member of the separate node classes, not of the common base, so each class is
      // tried in turn; a node of another class leaves the cell empty.
      if (auto* pJoint = dynamic_cast<CMP2Map*>(pNode)) szModel = pJoint->Model;
      if (auto* pBox = dynamic_cast<CMSMap*>(pNode)) szModel = pBox->Model;
      if (auto* pBox = dynamic_cast<CMP4Map*>(pNode)) szModel = pBox->Model;
      Row(table, r++, {szNo, Load(szLoad), szModel});
    }
  }
  Text(L"\n");
}

// Prints the system's diagram and, for units of two or more modules, the pipes between the modules
// and the balance pipes.
void CSystemWriter::PipingDiagram() {
  Heading(L"Piping Diagram");
  const CString szDiagram = ResultPicturePath(*m_pSystem, RESULT_PIPING, L".emf");
  if (FileExists(szDiagram)) m_dlg.PrintPic(szDiagram, CResultDlg::D_SCALE_LANDSCAPE);
  // Starts a portrait section before the check on modules, so that the wiring diagram, which has
  // no break of its own, finds a portrait page in either case.
  m_dlg.EvenPageBreak(0);
  COutUnit& out = m_pSystem->m_OutUnit;
  if (out.GetModuleCount() < 2) return;
  const CString szOutline = out.GetOutBmpFile();
  if (!szOutline.IsEmpty() && FileExists(szOutline)) {
    m_dlg.PrintPic(szOutline, CResultDlg::D_SCALE_PORTRAIT);
    CStringArray arPieces;
    SplitCString(arPieces, out.GetUnitPipe(), L"+");
    // One row for each piece between the plus signs: a text of three pieces gives a table of four
    // rows with the names L1 to L3.
    const int k = static_cast<int>(arPieces.GetSize());
    if (k >= 1) {
      Word::Table table = m_dlg.AddTable(k + 1, 3, FALSE);
      Row(table, 1,
          {TranslateString(L"\"No.\""), TranslateString(L"\"Diameter\""),
           TranslateString(L"\"Length\"") + GetLengthUnitText(0)});
      for (int i = 0; i < k; i++) {
        CString szName;
        szName.Format(L"%s L%d", Tr(L"Pipe").GetString(), i + 1);
        // A piece without its unit-pipe record leaves diameter and length
        // empty.
        if (i >= out.m_nUnitPipeCount || i >= out.m_UnitPipeAr.GetSize()) {
          Row(table, i + 2, {szName});
          continue;
        }
        // Records belong to the pieces by position; the check above has made sure that i lies
        // within both the stated count and the array.
        const UNITPIPE& record = out.m_UnitPipeAr[i];
        Row(table, i + 2, {szName, ShownPipeSizeList(record.szPipeDN), ToDisplayNumber(record.szLength)});
      }
    }
  }
  const CString szGas = out.GetGasBmpFile();
  if (!szGas.IsEmpty() && FileExists(szGas)) m_dlg.PrintPic(szGas, CResultDlg::D_SCALE_PORTRAIT);
  const CString szBalance = out.GetGasBalancePipe();
  if (szBalance.IsEmpty()) return;
  CStringArray arParts;
  CString szText;
  // The separator tells which pipes are meant. Without a plus sign, "6,19" gives an oil pipe of 6
  // and a gas pipe of 19, and anything that does not split in two is shown whole as the oil pipe.
  if (szBalance.Find(L"+") < 0) {
    SplitCString(arParts, szBalance, L",");
    if (arParts.GetSize() == 2)
      szText.Format(L"\n%s %s\n%s %s\n", Tr(L"Oil balance Pipe is").GetString(),
                    ShownMmPipeSizeWithUnit(arParts[0]).GetString(), Tr(L"Gas balance Pipe is").GetString(),
                    ShownMmPipeSizeWithUnit(arParts[1]).GetString());
    else
      szText.Format(L"\n%s %s\n", Tr(L"Oil balance Pipe is").GetString(), ShownMmPipeSizeWithUnit(szBalance).GetString());
  } else {
    SplitCString(arParts, szBalance, L"+");
    // With a plus sign both parts are gas pipes. Any other number of parts leaves szText empty and
    // nothing is printed.
    if (arParts.GetSize() == 2)
      szText.Format(L"\n%s %s\n%s %s\n", Tr(L"Gas balance pipe 1 is").GetString(),
                    ShownMmPipeSizeWithUnit(arParts[0]).GetString(), Tr(L"Gas balance pipe 2 is").GetString(),
                    ShownMmPipeSizeWithUnit(arParts[1]).GetString());
  }
  if (!szText.IsEmpty()) Text(szText);
}

// Prints the system's own wiring picture, then the catalogue's controller pictures in their order.
// Files that do not exist are passed over, and without a catalogue the section ends after the
// first picture.
void CSystemWriter::WiringDiagram() {
  Heading(L"Wiring Diagram");
  const CString szDiagram = ResultPicturePath(*m_pSystem, RESULT_WIRING, L".emf");
  if (FileExists(szDiagram)) m_dlg.PrintPic(szDiagram, CResultDlg::D_SCALE_PORTRAIT);
  CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
  if (pCatalogue == nullptr) return;
  CStringArray arFiles;
  pCatalogue->GetControlFileAr(arFiles);
  for (INT_PTR i = 0; i < arFiles.GetSize(); i++)
    if (FileExists(arFiles[i])) m_dlg.PrintPic(arFiles[i], CResultDlg::D_SCALE_PORTRAIT);
}

// Moves the bar and lets the progress window handle its waiting messages, as the report is written
// in one long call.
void Step(CProgressWnd& progress) {
  progress.StepIt();
  progress.PeekAndPump(TRUE);
}

}  // namespace word_report_system

// Prints the sections chosen in m_bPrintItem, entries 2 to 6, in a fixed order. A step of progress
// follows each of the first four whether it was printed or not, so a full run makes four steps
// whatever the choice.
void CResultDlg::PrintSystem(CUnitSystem* pSystem, int nIndex, CProgressWnd& progress, int) {
  if (pSystem == nullptr) return;
  // Read here because the piping diagram uses the outdoor unit without loading it, and may be
  // chosen without the outdoor tables that do.
  pSystem->m_OutUnit.ReadModelData();
  pSystem->m_OutUnit.ReadCombinationData();
  word_report_system::CSystemWriter writer(*this, pSystem, nIndex);
  const int* f = m_bPrintItem;

  if (f[2] != 0) writer.MaterialList();
  word_report_system::Step(progress);
  if (f[3] != 0) {
    // The break comes only when an earlier section of this system was chosen; otherwise nothing
    // has been written that needs closing. An argument of 1 gives landscape pages, 0 portrait
    // ones.
    if (f[2] != 0) EvenPageBreak(1);
    if (!writer.IndoorTables()) return;  // a system without nodes ends here
    writer.OutdoorTables();
  }
  word_report_system::Step(progress);
  if (f[4] != 0) {
    if (f[2] != 0 || f[3] != 0) EvenPageBreak(0);
    writer.PipingTables();
  }
  word_report_system::Step(progress);
  if (f[5] != 0) {
    if (f[2] != 0 || f[3] != 0 || f[4] != 0) EvenPageBreak(1);
    writer.PipingDiagram();
  }
  word_report_system::Step(progress);
  // No break here: after the piping diagram the portrait section opened there is still in force.
  if (f[6] != 0) writer.WiringDiagram();
}
