// The report-engine output's project sections (overview, project material
// list) and system sections (title page, material list, indoor- and
// outdoor-unit data sheets).
#include "CustomSwitch.h"
#include "EquipmentMap.h"
#include "FileTools.h"
#include "InUnitMap.h"
#include "Language.h"
#include "Material.h"
#include "Numbers.h"
#include "OutUnit.h"
#include "ProductRules.h"
#include "Project.h"
#include "ResultDlg.h"
#include "UnitSystem.h"
#include "Units.h"

namespace {

CString SectionTr(const wchar_t* pszKey) { return TranslateString(pszKey); }

// Meant for text that is already converted and complete: a unit or suffix added beforehand would
// make an empty value look filled and keep "N/A" from appearing.
CString SectionNA(const CString& szText) { return szText.IsEmpty() ? SectionTr(L"N/A") : szText; }

// "%d.%d %s": the system number, the section counter and the section's name.
CString SectionHeading(int n, int c, const wchar_t* pszKey) {
  // For n = 1 and c = 2 the key "Material List" gives "1.2 Material List" in English. Callers
  // build the heading before they raise c.
  CString sz;
  sz.Format(L"%d.%d %s", n, c, SectionTr(pszKey).GetString());
  return sz;
}

// A display temperature followed by its label (" °C") of a value kept in °F.
CString SectionTemp(double dbFahrenheit) { return ConvertTempFromFahrenheit(dbFahrenheit) + GetTempUnitText(0); }

// Two overloads, because some capacities are kept as numbers, such as m_dbCoolRTC, and others as
// text, such as m_szActualCapacityTH. Both give the load as display text, without the unit, which
// stands in the column heading.
CString SectionLoad(double dbKW) { return ConvertLoadFromKW(dbKW, TRUE); }
CString SectionLoad(const CString& szKW) { return ConvertLoadFromKW(szKW, TRUE); }

// Rows of a material list from a bill of materials or the project totals:
// units (each combination followed by its modules), MS boxes, four-way boxes,
// controllers, branch joints, gas pipes and reducers; AHU kits are not
// listed. With bCountedOnly the accessories need a count and pipes a length
// above 0.
template <typename TMaterial>
void WriteMaterialRows(const CReportEngineState& engine, void* r, TMaterial& m, bool bCountedOnly, int& nRow) {
  // Writes at nRow and moves it on. nRow belongs to the caller, so after the whole list it points
  // at the first free row and the caller can add rows of its own, as the project list does for
  // water pipes.
  auto row = [&](const CString& szModel, int nCount, const CString& szDescription) {
    engine.SetDataSetS(r, nRow, 0, szModel);
    engine.SetDataSetI(r, nRow, 1, nCount);
    engine.SetDataSetS(r, nRow, 2, szDescription);
    nRow++;
  };
  for (CMUnit* p : m.m_UnitAr) {
    if (p == nullptr) continue;
    // Taken once for the unit and reused for its modules, so a combination and its parts carry the
    // same description.
    const CString szDescription = GetProductNameText(p->m_szProductName);
    row(p->m_szModel, p->m_nCount, szDescription);
    CStringArray arModules;
    SplitCString(arModules, p->m_szCombination, L"+");
    // A combination with one part is the unit itself and is not repeated. "A+B" with a count of 2
    // gives three rows, the unit, A and B, each with 2; "A+A" lists A twice, since equal modules
    // are not added together.
    if (arModules.GetSize() > 1)
      for (INT_PTR k = 0; k < arModules.GetSize(); k++) row(arModules[k], p->m_nCount, szDescription);
  }
  // Generic over the list, since the accessory lists need only share the m_szModel and m_nCount
  // members. Every item of one list gets the same description.
  auto accessories = [&](const auto& items, const CString& szDescription) {
    for (const auto* p : items)
      if (p != nullptr && (!bCountedOnly || p->m_nCount > 0)) row(p->m_szModel, p->m_nCount, szDescription);
  };
  accessories(m.m_MSBoxAr, SectionTr(L"MSBox"));
  accessories(m.m_MP4Ar, SectionTr(L"Four divergence box"));
  // Written out instead of going through accessories, because each controller brings its own
  // description in m_szControlName.
  for (CController* p : m.m_ControllerAr)
    if (p != nullptr && (!bCountedOnly || p->m_nCount > 0))
      row(p->m_szModel, p->m_nCount, SectionTr(p->m_szControlName));
  accessories(m.m_BranchAr, SectionTr(L"Distributor"));
  for (CGasPipe* p : m.m_PipeAr) {
    // The test is written as "not above 0", which leaves out zero and negative lengths and also a
    // length that is not a number. Without bCountedOnly the length is not looked at.
    if (p == nullptr || (bCountedOnly && !(p->m_dbLength > 0))) continue;
    CString szLength;
    szLength.Format(L"%.1f%s", ConvertLengthFromMetre(p->m_dbLength), GetLengthUnitText(0).GetString());
    // The quantity of a pipe is text, a length with its unit to one decimal, so the row lambda
    // with its integer count cannot be used and nRow must be raised here.
    engine.SetDataSetS(r, nRow, 0, ShownPipeSize(p->GetDN()));
    engine.SetDataSetS(r, nRow, 1, szLength);
    engine.SetDataSetS(r, nRow, 2, SectionTr(L"Copper Pipe"));
    nRow++;
  }
  accessories(m.m_ZJTAr, SectionTr(L"Reducer"));
}

// Shared by the project's and the systems' lists, which load the same template; the three headings
// follow the order of the columns WriteMaterialRows fills.
void SetMaterialHeads(const CReportEngineState& engine, void* r, const CString& szTitle) {
  engine.SetParamS(r, L"TitleMaterialList", szTitle);
  engine.SetParamS(r, L"Parameter1", SectionTr(L"Model"));
  engine.SetParamS(r, L"Parameter2", SectionTr(L"Qty"));
  engine.SetParamS(r, L"Parameter3", SectionTr(L"Description"));
}

// Heading parameters: name and translation key, in the order they are set.
struct HeadParam {
  // The parameter's name in the report template. It is passed on as it stands and must not be
  // translated.
  const wchar_t* pszName;
  // Looked up in the current language to give the text shown.
  const wchar_t* pszKey;
};

// N is deduced from the array, so a heading can be added to a table without keeping a count.
// szUnit is appended to every heading alike, so a table whose headings carry different units has
// to set them itself; the calls below leave it empty.
template <size_t N>
void SetHeads(const CReportEngineState& engine, void* r, const HeadParam (&heads)[N], const CString& szUnit = CString()) {
  for (const HeadParam& h : heads) engine.SetParamS(r, h.pszName, SectionTr(h.pszKey) + szUnit);
}

// One row of texts.
void WriteRow(const CReportEngineState& engine, void* r, int nRow, std::initializer_list<CString> cells) {
  // Cells are placed by position from column 0, so the order in the braces is the order of the
  // columns and their number has to agree with the table's AddFields. An empty string still takes
  // its column.
  int nColumn = 0;
  for (const CString& sz : cells) engine.SetDataSetS(r, nRow, nColumn++, sz);
}

// A section of unit data sheets: its landscape heading starts the section's
// report, or in a workbook joins the system's sheet; its tables follow it.
class CSheetSection {
 public:
  // In a workbook with a parent, the parent is the container and the heading is appended to it. In
  // other outputs, or when there is no parent yet, the landscape heading itself becomes the
  // container.
  CSheetSection(CReportEngineState& report, void* pParent, const CString& szTitle)
      : m_report(report), m_bExcel(report.m_nReportType == REPORT_TYPE_EXCEL), m_pContainer(m_bExcel ? pParent : nullptr) {
    void* heading = report.NewReport(L"\\Report\\title3.grf");
    if (m_pContainer == nullptr)
      m_pContainer = report.SetLandscape(heading);
    else
      report.AppendSubRpt2(m_pContainer, report.SetLandscape(heading));
    // Set on the heading and not on the container, which in a workbook may be the sheet of the
    // whole system.
    report.SetParamS(heading, L"Titletitle3", szTitle);
  }

  // Called for the tables in the order they are to appear. If the container is still null, the
  // first part takes its place and later parts are appended to it; otherwise the output type
  // decides which of the two append calls is used.
  void Attach(void* part) {
    if (m_pContainer == nullptr)
      m_pContainer = part;
    else if (m_bExcel)
      m_report.AppendSubRpt2(m_pContainer, part);
    else
      m_report.AppendSubRpt(m_pContainer, part);
  }

  // The section's report; none in a workbook, whose sheet holds it.
  void* Result() const { return m_bExcel ? nullptr : m_pContainer; }

 private:
  CReportEngineState& m_report;
  // Must stay declared before m_pContainer: members are initialised in the order of declaration,
  // and the container's initialiser reads this flag.
  bool m_bExcel;
  // The report that takes the tables: the caller's own parent in a workbook, else the report begun
  // by the heading.
  void* m_pContainer;
};

}  // namespace

// ---- Project sections ----

void* CResultDlg::ZPrintProjectInfo() {
  // Without a project the report comes back with only its title. Otherwise the values are first
  // gathered as display text in a local table, then written as label and value, one row each.
  void* r = m_Report.NewReport(L"\\Report\\Overview.grf");
  m_Report.AddFields(r, 2);
  const CString szTitle = L"A." + SectionTr(L"Project Overview");
  m_Report.SetParamS(r, L"TitleOverview", szTitle);
  m_Report.SetReportTitle(r, szTitle);
  if (g_pProject == nullptr) return r;
  const CProject& p = *g_pProject;
  // Decides for the two humidity rows, cooling and heating, both the label and the kind of value:
  // a wet-bulb temperature as text, or a relative humidity as a number.
  const bool bWetBulb = p.m_nHumidity == 0;
  CString szDate;
  szDate.Format(L"%d / %d / %d", p.m_Date.GetMonth(), p.m_Date.GetDay(), p.m_Date.GetYear());
  // The order here is the order on the page, and the loop below finds the humidity rows by
  // position, counted from 0: cooling is 12 and heating is 16. A row added or removed above them
  // means changing those numbers too. With relative humidity their szValue stays empty, since the
  // loop writes the number from the project instead.
  const struct {
    const wchar_t* pszKey;
    CString szValue;
  } rows[] = {
      {L"Project Name", p.m_szProjectName},
      {L"Country", p.m_szCountry},
      {L"State", p.m_szState},
      {L"City", p.m_szCity},
      {L"Address", p.m_szProjectSite},
      {L"Client name", p.m_szSurName},
      {L"Client address", p.m_szJobTitle},
      {L"Reference", p.m_szReference},
      {L"Revision", p.m_szRevision},
      {L"Project date", szDate},
      {L"Altitude", ConvertLengthFromMetre(p.m_szAltitude) + GetLengthUnitText(0)},
      {L"Cooling condition: indoor dry bulb", SectionTemp(p.m_dbCoolTemp)},
      {bWetBulb ? L"Cooling condition: indoor wet bulb" : L"Cooling condition: indoor rel. humidity",
       bWetBulb ? SectionTemp(p.m_dbCoolWet) : CString()},
      {L"Cooling condition: outdoor dry bulb", SectionTemp(p.m_dbSummerDry)},
      {L"Heating condition: indoor dry bulb", SectionTemp(p.m_dbHeatTemp)},
      {L"Heating condition: outdoor dry bulb", SectionTemp(p.m_dbWinterDry)},
      {bWetBulb ? L"Heating condition: outdoor wet bulb" : L"Heating condition: outdoor rel. humidity",
       bWetBulb ? SectionTemp(p.m_dbWinterWet) : CString()},
  };
  int nRow = 0;
  for (const auto& row : rows) {
    m_Report.SetDataSetS(r, nRow, 0, SectionTr(row.pszKey));
    // The relative humidities are numbers.
    if (!bWetBulb && nRow == 12)
      m_Report.SetDataSetD(r, nRow, 1, p.m_dbCoolRH);
    else if (!bWetBulb && nRow == 16)
      m_Report.SetDataSetD(r, nRow, 1, p.m_dbWinterRH);
    else
      m_Report.SetDataSetS(r, nRow, 1, row.szValue);
    nRow++;
  }
  return r;
}

void* CResultDlg::ZPrintMaterList() {
  void* r = m_Report.NewReport(L"\\Report\\MaterialList.grf");
  m_Report.AddFields(r, 3);
  // The project overview's title always begins with "A.", so this list is lettered "B." when
  // m_bPrintItem[0] is set and "A." when it is not.
  SetMaterialHeads(m_Report, r, (m_bPrintItem[0] ? L"B." : L"A.") + SectionTr(L"Material List"));
  if (g_pProject == nullptr) return r;
  int nRow = 0;
  // With false, items with a count of 0 and pipes without length are listed as well, unlike in the
  // list of a single system.
  WriteMaterialRows(m_Report, r, g_pProject->m_ProjectMaterial, false, nRow);
  // The water pipes are not in the project's material, so two fixed rows are added at the position
  // where WriteMaterialRows stopped. Their quantity is a text of dashes, as there is no count to
  // give.
  if (g_pProject->IsHaveWSeries()) {
    WriteRow(m_Report, r, nRow++, {SectionTr(L"DN32 or larger"), SectionTr(L"---"), SectionTr(L"Water inlet pipe.")});
    WriteRow(m_Report, r, nRow++, {SectionTr(L"DN32 or larger"), SectionTr(L"---"), SectionTr(L"Water outlet pipe.")});
  }
  return r;
}

// ---- System sections ----

void* CResultDlg::ZPrintSystem(CUnitSystem* pSystem, int n) {
  // Joins the chosen sections of one system in a fixed order. pSystem must not be null, since its
  // name is read at once. In a workbook the system gets a report of its own, which is returned; in
  // other outputs everything goes into m_hReport and the result is null.
  const bool bExcel = m_Report.m_nReportType == REPORT_TYPE_EXCEL;
  // Counts the sections that are really printed, as each raises it through the reference. With
  // only items 2 and 4 chosen, system 1 gets "1.1 Material List" and "1.2 Piping and Mode
  // Selection Devices", without a gap for the skipped ones.
  int c = 1;
  void* report = bExcel ? nullptr : m_Report.m_hReport;
  void* title = m_Report.SetParamS(m_Report.NewReport(L"\\Report\\title2.grf"), L"Titletitle2", pSystem->m_szSystemName);
  m_Report.NewPage(title);
  m_Report.Attach(report, title);
  m_Report.SetReportTitle(report, pSystem->m_szSystemName);
  // A landscape page appended as AppendSubRpt2, or the report while there is none.
  auto attach2 = [&](void* part) {
    if (report == nullptr)
      report = part;
    else
      m_Report.AppendSubRpt2(report, part);
  };
  // Attached without NewPage, unlike the sections after it, so the material list follows the
  // system's title directly.
  if (m_bPrintItem[2]) m_Report.Attach(report, ZPrintSystem_MaterialList(pSystem, n, c));
  if (m_bPrintItem[3]) {
    // The report goes in as the parent so that in a workbook the data sheets can join the system's
    // sheet from inside the call; the section then gives back null. In other outputs the returned
    // report is made landscape and appended here.
    attach2(m_Report.NewPage(m_Report.SetLandscape(ZPrintSystem_IndoorUnitSpecifications(report, pSystem, n, c))));
    attach2(m_Report.NewPage(m_Report.SetLandscape(ZPrintSystem_OutdoorUnitSpecifications(report, pSystem, n, c))));
  }
  if (m_bPrintItem[4]) m_Report.Attach(report, m_Report.NewPage(ZPrintSystem_PipingandModeSelectionDevices(pSystem, n, c)));
  if (m_bPrintItem[5]) {
    // The two diagram calls share one section number: the first writes the heading and raises c,
    // the second adds the outdoor unit's pictures without a heading.
    attach2(m_Report.NewPage(m_Report.SetLandscape(ZPrintSystem_PipingDiagram1(pSystem, n, c))));
    m_Report.Attach(report, m_Report.NewPage(ZPrintSystem_PipingDiagram2(pSystem, n, c)));
  }
  if (m_bPrintItem[6]) m_Report.Attach(report, m_Report.NewPage(ZPrintSystem_WiringDiagram(pSystem, n, c)));
  return bExcel ? report : nullptr;
}

// Only a null system is turned away here; one without equipment still gets its list and uses a
// section number, unlike in the data sheet sections.
void* CResultDlg::ZPrintSystem_MaterialList(CUnitSystem* pSystem, int n, int& c) {
  if (pSystem == nullptr) return nullptr;
  void* r = m_Report.NewReport(L"\\Report\\MaterialList.grf");
  m_Report.AddFields(r, 3);
  pSystem->m_OutUnit.ReadModelData();
  pSystem->m_OutUnit.ReadCombinationData();
  SetMaterialHeads(m_Report, r, SectionHeading(n, c, L"Material List"));
  int nRow = 0;
  // With true, accessories without a count and pipes without length are left out of a system's own
  // list; units are listed whatever their count.
  WriteMaterialRows(m_Report, r, pSystem->m_Material, true, nRow);
  c++;
  return r;
}

// Makes two tables from the same walk over the indoor units, the first for physical and electrical
// data, the second for temperatures and capacities. CSheetSection decides where they go, so this
// code is the same for a workbook and for other outputs.
void* CResultDlg::ZPrintSystem_IndoorUnitSpecifications(void* pParent, CUnitSystem* pSystem, int n, int& c) {
  if (pSystem == nullptr || pSystem->m_EquipmentAr.GetSize() == 0) return nullptr;
  CSheetSection section(m_Report, pParent, SectionHeading(n, c, L"Indoor Unit Specifications"));
  const CProject* pProject = g_pProject;

  // The indoor-unit nodes with their records re-read from the catalogue.
  auto forEachIndoor = [&](auto write) {
    // Starts again at 0 for each table and counts only nodes that have a unit, so there are no
    // empty rows and row 3 of both tables is the same indoor unit.
    int nRow = 0;
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
      if (pNode == nullptr || pNode->getType() != EQUIPMENT_IN) continue;
      // The cast is sound only after the EQUIPMENT_IN test above, so that test has to stay in
      // front of it.
      auto* pIn = static_cast<CInUnitMap*>(pNode);
      CUnit* pUnit = pIn->m_pUnit;
      if (pUnit == nullptr) continue;
      pUnit->ReadModelInfo();
      CString szName = pIn->m_szNo;
      // A number text set on the node wins. Otherwise the name is the project's prefix and the
      // node's number: prefix "IU" and number 4 give "IU4", or just "4" without a project.
      if (szName.IsEmpty())
        szName.Format(L"%s%d", pProject ? pProject->m_szIndoorUnitPrefix.GetString() : L"", pIn->m_nNo);
      write(nRow++, pIn, *pUnit, szName);
    }
  };

  if (void* table = m_Report.NewReport(L"\\Report\\indoor1-1.grf")) {
    section.Attach(table);
    m_Report.AddFields(table, 8);
    // Headings are set by parameter name and cells by column position, so nothing ties the two
    // together; a change of order here does not move the values in WriteRow.
    static const HeadParam kHeads[] = {{L"PName", L"IU name"},           {L"PModel", L"Model"},
                                       {L"PSound", L"Sound (dBA)"},      {L"PWeight", L"Weight"},
                                       {L"PDimension", L"Dimension"},    {L"PPower supply", L"Power supply"},
                                       {L"PMCA", L"MCA (A)"},            {L"PFuse", L"Fuse (A)"}};
    SetHeads(m_Report, table, kHeads);
    m_Report.SetParamS(table, L"BRACKET_UNIT_WEIGHT", GetWeightUnitText(1));
    m_Report.SetParamS(table, L"BRACKET_UNIT_DIM", GetDimensionUnitText(1));
    forEachIndoor([&](int nRow, CInUnitMap*, CUnit& unit, const CString& szName) {
      // SectionNA cannot be used on the joined text: the fan speed added after an empty noise
      // level would make it look filled. So emptiness is tested first, and "N/A" stands without a
      // fan speed.
      const CString szNoise = unit.GetNoiseLevelText();
      WriteRow(m_Report, table, nRow,
               {szName, unit.m_szModel, szNoise.IsEmpty() ? SectionTr(L"N/A") : szNoise + unit.GetFanSpeedText(),
                SectionNA(FormatWeight(__tstof(unit.m_szWeight))), SectionNA(ConvertDimensionListFromMm(unit.m_szDimension)),
                SectionNA(ToDisplayNumber(unit.m_szPower)), SectionNA(ToDisplayNumber(unit.m_szMinCurrentAmps)),
                SectionNA(ToDisplayNumber(unit.m_szFuse))});
    });
  }
  if (void* table = m_Report.NewReport(L"\\Report\\indoor1-2.grf")) {
    section.Attach(table);
    m_Report.AddFields(table, 12);
    static const HeadParam kHeads[] = {
        {L"PName", L"IU name"}, {L"PModel", L"Model"},     {L"PCooling AT", L"Cooling AT"}, {L"PReq.TC", L"Req.TC"},
        {L"PTC", L"TC"},        {L"PReq.SC", L"Req.SC"},   {L"PSC", L"SC"},                 {L"PHeating AT", L"Heating AT"},
        {L"PReq.HC", L"Req.TH"}, {L"PHC", L"TH"},          {L"PAir flow", L"Air flow"},     {L"PESP", L"ESP"}};
    SetHeads(m_Report, table, kHeads);
    m_Report.SetParamS(table, L"BRACKET_UNIT_TEMP", GetTempUnitText(1));
    m_Report.SetParamS(table, L"BRACKET_UNIT_LOAD", GetLoadUnitText(1));
    m_Report.SetParamS(table, L"BRACKET_UNIT_AFR", GetAirFlowUnitText(1));
    m_Report.SetParamS(table, L"BRACKET_UNIT_PRESSURE", GetPressureUnitText(1));
    forEachIndoor([&](int nRow, CInUnitMap* pIn, CUnit& unit, const CString& szName) {
      // The air condition is the dry bulb followed by the relative humidity or the wet bulb. The
      // converted temperatures are read back as numbers so that both parts show one decimal: 26.7
      // and 50 give "26.7/50.0%". Without a project the wet bulb is used.
      CString szCoolAT;
      if (pProject != nullptr && pProject->m_nHumidity == 1)
        szCoolAT.Format(L"%.1f/%.1f%%", __tstof(ConvertTempFromFahrenheit(unit.m_szCoolDBT)), __tstof(unit.m_szCoolRH));
      else
        szCoolAT.Format(L"%.1f/%.1f", __tstof(ConvertTempFromFahrenheit(unit.m_szCoolDBT)),
                        __tstof(ConvertTempFromFahrenheit(unit.m_szCoolWBT)));
      const CString szAirFlow = ConvertAirFlowFromCubicMetrePerHour(unit.GetAirFlowText());
      const CString szPressure = FromPaToCurrent(unit.m_szStaticPressure);
      // Required loads come from the unit's record and the capacities beside them from the node's
      // GetActive calls, so each pair sets what is needed against what is given. A static pressure
      // that reads as 0 is shown as "N/A", the same as an empty one.
      WriteRow(m_Report, table, nRow,
               {szName, unit.m_szModel, szCoolAT, SectionLoad(unit.m_dbCoolRTC), SectionLoad(pIn->GetActiveTH()),
                SectionLoad(unit.m_dbCoolRSC), SectionLoad(pIn->GetActiveSH()),
                ConvertTempFromFahrenheit(unit.m_szHeatDBT), SectionLoad(unit.m_dbHeatRTC),
                SectionLoad(pIn->GetActiveHC()),
                szAirFlow.IsEmpty() ? SectionTr(L"N/A") : szAirFlow + unit.GetFanSpeedText(),
                szPressure.IsEmpty() || __tstof(szPressure) == 0 ? SectionTr(L"N/A") : szPressure});
    });
  }
  c++;
  return section.Result();
}

// A system has one outdoor unit, so each of the three tables gets a single row, number 0. The
// section number is raised once, after the last table.
void* CResultDlg::ZPrintSystem_OutdoorUnitSpecifications(void* pParent, CUnitSystem* pSystem, int n, int& c) {
  if (pSystem == nullptr || pSystem->m_EquipmentAr.GetSize() == 0) return nullptr;
  CSheetSection section(m_Report, pParent, SectionHeading(n, c, L"Outdoor Unit Specifications"));
  COutUnit& out = pSystem->m_OutUnit;
  const CProject* pProject = g_pProject;

  if (void* table = m_Report.NewReport(L"\\Report\\indoor2-1.grf")) {
    section.Attach(table);
    m_Report.AddFields(table, 12);
    m_Report.SetParamS(table, L"BRACKET_UNIT_DIM", GetDimensionUnitText(1));
    m_Report.SetParamS(table, L"BRACKET_UNIT_WEIGHT", GetWeightUnitText(1));
    static const HeadParam kHeads[] = {
        {L"PName", L"Name"},           {L"PModel", L"Model"},     {L"PDimension", L"Dimension"},
        {L"PWeight", L"Weight"},       {L"PBase refr", L"Base refr"}, {L"PAdd refr", L"Add refr"},
        {L"PPower supply", L"Power supply"}, {L"PMCA", L"MCA"},   {L"PMFA", L"MFA"},
        {L"PRun", L"Run(amps)"},       {L"PSt Curr", L"St Curr"}, {L"PFuse", L"Fuse"}};
    SetHeads(m_Report, table, kHeads);
    // Read before the row is written, because the dimension, weight, refrigerant and current
    // values come from this object. The tables below use the same object and do not read it again.
    out.ReadModelInfo();
    out.ReadModelData();
    out.ReadCombinationData();
    WriteRow(m_Report, table, 0,
             {out.m_szNo, out.m_szModel, SectionNA(ConvertDimensionListFromMm(out.m_szDimension)),
              SectionNA(FormatWeight(__tstof(out.m_szWeight))), SectionNA(FormatWeight(out.m_dbBasicRefriVolumn)),
              SectionNA(FormatWeight(out.m_dbAddRefriVolumn)), out.GetPowerSupply(), ToDisplayNumber(out.m_szMinCurrentAmps),
              ToDisplayNumber(out.m_szMaxFuseAmps), ToDisplayNumber(out.m_szRunAmps), ToDisplayNumber(out.m_szStCurr),
              ToDisplayNumber(out.m_szFuse)});
  }
  if (void* table = m_Report.NewReport(L"\\Report\\indoor2-2.grf")) {
    section.Attach(table);
    m_Report.AddFields(table, 9);
    m_Report.SetParamS(table, L"BRACKET_UNIT_DIM", GetDimensionUnitText(1));
    m_Report.SetParamS(table, L"BRACKET_UNIT_WEIGHT", GetWeightUnitText(1));
    // These headings are set one by one because some take the temperature unit, some the load unit
    // and some none, while SetHeads would add one unit to all of them.
    const CString szTemp = GetTempUnitText(1);
    const CString szLoad = GetLoadUnitText(1);
    m_Report.SetParamS(table, L"PName", SectionTr(L"Name"));
    m_Report.SetParamS(table, L"PModel", SectionTr(L"Model"));
    m_Report.SetParamS(table, L"PComb", SectionTr(L"Comb%"));
    m_Report.SetParamS(table, L"PTem", SectionTr(L"Temp") + szTemp);
    m_Report.SetParamS(table, L"PCC", SectionTr(L"TC") + szLoad);
    m_Report.SetParamS(table, L"PReq CC", SectionTr(L"Req.TC") + szLoad);
    m_Report.SetParamS(table, L"PTemp", SectionTr(L"Temp(H/RH)") + szTemp);
    m_Report.SetParamS(table, L"PHC", SectionTr(L"TH") + szLoad);
    m_Report.SetParamS(table, L"PReq HC", SectionTr(L"Req.TH") + szLoad);
    const double dbRatio = pSystem->GetDrawRatio(0);
    // Chooses the capacity pair for both cooling and heating. A ratio of 1.10 takes
    // m_szActualCapacityTH and m_szActualCapacityHC; a ratio of 0.85 takes the fields ending in
    // 100, unless the capacity mode is 1.
    const bool bAtRatio = dbRatio >= 1.0 || getOdu_capacity_mode_for_ratio() == 1;
    CString szRatio, szWinter;
    // The ratio is kept as a fraction and shown as a percentage without the sign, which is in the
    // heading: 0.85 becomes "85.00".
    szRatio.Format(L"%.2f", dbRatio * 100.0);
    if (pProject != nullptr)
      szWinter.Format(L"%s/%.0f%%", ConvertTempFromFahrenheit(pProject->m_dbWinterDry).GetString(), pProject->m_dbWinterRH);
    WriteRow(m_Report, table, 0,
             {out.m_szNo, out.m_szModel, szRatio,
              pProject ? ConvertTempFromFahrenheit(pProject->m_dbSummerDry) : CString(),
              SectionLoad(bAtRatio ? out.m_szActualCapacityTH : out.m_szActualCapacityTH100),
              SectionLoad(pSystem->GetAllCoolingLoad()), szWinter,
              SectionLoad(bAtRatio ? out.m_szActualCapacityHC : out.m_szActualCapacityHC100),
              SectionLoad(pSystem->GetAllHeatingLoad())});
  }
  // The pipe style picks the efficiency table: style 2 shows EER, SEER and HSPF in five columns,
  // any other style the ducted and non-ducted EER and COP in six. Template, field count, headings
  // and row belong together in each branch and have to be changed together.
  const bool bMini = pSystem->GetConnectPipeStyle() == 2;
  if (void* table = m_Report.NewReport(bMini ? L"\\Report\\indoor2-4.grf" : L"\\Report\\indoor2-3.grf")) {
    section.Attach(table);
    if (bMini) {
      m_Report.AddFields(table, 5);
      static const HeadParam kHeads[] = {
          {L"PName", L"Name"}, {L"PModel", L"Model"}, {L"PEER", L"EER(95F)"}, {L"PSEER", L"SEER"}, {L"PHSPF", L"HSPF"}};
      SetHeads(m_Report, table, kHeads);
      // The efficiency values go in as they are stored, with no conversion and no "N/A" for an
      // empty one.
      WriteRow(m_Report, table, 0, {out.m_szNo, out.m_szModel, out.m_szEER, out.m_szSEER, out.m_szHSPF});
    } else {
      m_Report.AddFields(table, 6);
      static const HeadParam kHeads[] = {{L"PName", L"Name"},
                                         {L"PModel", L"Model"},
                                         {L"PEER", L"EER(Ducted)"},
                                         {L"PCOP", L"COP(Ducted)"},
                                         {L"PEER_N", L"EER(Non-Ducted)"},
                                         {L"PCOP_N", L"COP(Non-Ducted)"}};
      SetHeads(m_Report, table, kHeads);
      WriteRow(m_Report, table, 0,
               {out.m_szNo, out.m_szModel, out.m_szEERDucted, out.m_szCOPDucted, out.m_szEERNonDucted,
                out.m_szCOPNonDucted});
    }
  }
  c++;
  return section.Result();
}
