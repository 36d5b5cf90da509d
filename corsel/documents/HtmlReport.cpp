// The frame of the selection-result page: progress, page title, project
// information, the material lists, the loop over the systems and the
// controller pictures.
#include "HtmlReport.h"

#include <algorithm>
#include <cstdio>

#include "AnsweringWork.h"
#include "Bitmaps.h"
#include "ControlSystemCatalogue.h"
#include "CustomSwitch.h"
#include "DesignMessageBoxes.h"
#include "ProjectSaveCache.h"
#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "FileTools.h"
#include "HtmlReportText.h"
#include "Language.h"
#include "Material.h"
#include "ProductDb.h"
#include "ProductRules.h"
#include "ProgressWnd.h"
#include "Project.h"
#include "ResultFolder.h"
#include "UnitSystem.h"
#include "Units.h"
#include "win/paths.h"
#include "win/profile.h"

using namespace html_report;

namespace html_report {

CString Tr(const wchar_t* szKey) { return g_pLanguage != nullptr ? g_pLanguage->_GETString(szKey, CString()) : CString(szKey); }

CString PipeSizeCell(const CString& szSize) { return ShownPipeSize(szSize); }

CString LengthCell(double dbMetre) {
  CString szText;
  szText.Format(L"%.1f%s", ConvertLengthFromMetre(dbMetre), GetLengthUnitText(0).GetString());
  return szText;
}

CString CountCell(int nCount) {
  CString szText;
  szText.Format(L"%d", nCount);
  return szText;
}

}  // namespace html_report

CString HtmlFileUrl(const CString& szPath) {
  const std::string native = port::NativePath(szPath.str());
  CString szUrl(L"file://");
  for (unsigned char c : native) {
    const bool bPlain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                        c == '-' || c == '_' || c == '.' || c == '~';
    if (bPlain) {
      szUrl += static_cast<wchar_t>(c);
    } else {
      wchar_t szHex[4];
      std::swprintf(szHex, 4, L"%%%02X", c);
      szUrl += szHex;
    }
  }
  return szUrl;
}

// ---------------------------------------------------------------------------
// Section 1

void MakeProjectInfoHtml(CHtmlFile* pFile) {
  if (pFile == nullptr || g_pProject == nullptr) return;
  CProject& project = *g_pProject;
  auto write = [&](CTable& table) {
    CHtmlTable html(*pFile);
    pFile->WriteCells(html, table, 100, 0);
  };

  pFile->WriteTitle(L"1." + Tr(L"Project information"), 4, L"left");
  if (project.m_szAltitude.IsEmpty()) project.m_szAltitude = L"0";
  CString szDate;
  const bool bDate = project.m_Date.GetTime() > 0;
  szDate.Format(L"%d / %d / %d", bDate ? project.m_Date.GetYear() : 0, bDate ? project.m_Date.GetMonth() : 0,
                bDate ? project.m_Date.GetDay() : 0);
  const struct {
    const wchar_t* szKey;
    CString szValue;
  } info[] = {
      {L"Project name:", project.m_szProjectName},
      {L"Project address:", project.m_szProjectSite},
      {L"Country:", project.m_szCountry},
      {L"City:", project.m_szCity},
      {L"Altitude:", ConvertLengthFromMetre(project.m_szAltitude) + GetLengthUnitText(0)},
      {L"Client name:", project.m_szSurName},
      {L"Client address:", project.m_szJobTitle},
      {L"Date:", szDate},
  };
  CTable infoTable(8, 2);
  for (int i = 0; i < 8; ++i) {
    infoTable.SetCell(i, 0, Tr(info[i].szKey));
    infoTable.SetCell(i, 1, info[i].szValue);
  }
  write(infoTable);

  pFile->WriteTitle(Tr(L"Climate parameters"), 2, L"left");
  const struct {
    CString szLabel;
    CString szValue;
  } climate[] = {
      // (numbers in the language's decimal mark, as every number of the page;
      // pressure and velocity in the units the project shows)
      {Tr(L"Atmosphere pressure") + GetPressureUnitText(1) + L":", ConvertPressureFromPa(project.GetPress())},
      {Tr(L"Outdoor air velocity") + GetVelocityUnitText(1) + L":",
       ConvertVelocityFromMetrePerSecond(project.m_szVelocity)},
      {Tr(L"Longitude(\u00B0):"), ToDisplayNumber(project.m_szLongitude)},
      {Tr(L"Latitude(\u00B0):"), ToDisplayNumber(project.m_szLatitude)},
  };
  CTable climateTable(4, 2);
  for (int i = 0; i < 4; ++i) {
    climateTable.SetCell(i, 0, climate[i].szLabel);
    climateTable.SetCell(i, 1, climate[i].szValue);
  }
  write(climateTable);

  pFile->WriteTitle(Tr(L"Design temperature"), 2, L"left");
  const CString szUnit = TemperatureUnitHtml();
  const struct {
    const wchar_t* szSide;
    const wchar_t* szKey;
    double dbValue;
  } temps[] = {
      {L"Outdoor side", L"\"Summer Dry-bulb\"", project.m_dbSummerDry},
      {nullptr, L"\"Summer Wet-bulb\"", project.m_dbSummeryWet},
      {nullptr, L"\"Winter Dry-bulb\"", project.m_dbWinterDry},
      {nullptr, L"\"Winter Wet-bulb\"", project.m_dbWinterWet},
      {L"Indoor side", L"\"Summer Dry-bulb\"", project.m_dbCoolTemp},
      {nullptr, L"\"Summer Wet-bulb\"", project.m_dbCoolWet},
      {nullptr, L"\"Winter Dry-bulb\"", project.m_dbHeatTemp},
      {nullptr, L"\"Winter Wet-bulb\"", project.m_dbHeatWet},
  };
  CTable tempTable(8, 3);
  for (int i = 0; i < 8; ++i) {
    if (temps[i].szSide != nullptr) tempTable.SetCell(i, 0, Tr(temps[i].szSide));
    CString szLabel;
    szLabel.Format(L"%s(%s):", TranslateString(temps[i].szKey).GetString(), szUnit.GetString());
    szLabel.Replace(L"\u02DA", L"\u00B0");
    tempTable.SetCell(i, 1, szLabel);
    tempTable.SetCell(i, 2, ConvertTempFromFahrenheit(temps[i].dbValue));
  }
  write(tempTable);
}

// ---------------------------------------------------------------------------
// The page

// The window answers at a step once a slice has passed since it last did
// (CAnsweringWork): often enough for it to repaint and answer, while a page of
// many small systems does not pump hundreds of times a second.
void CResultHtmlReport::Step() {
  if (m_pProgress == nullptr) return;
  m_pProgress->StepIt();
  if (m_pAnswering != nullptr) m_pAnswering->AnswerIfDue();
}

void CResultHtmlReport::WriteCellTable(CTable& table, CHtmlTable* pHtml) {
  if (pHtml == nullptr) pHtml = new CHtmlTable(*m_pFile);
  m_pFile->WriteCells(*pHtml, table, 100, 1);
  delete pHtml;
}

const CString& CResultHtmlReport::ProductName(const CString& szProductName) {
  auto it = m_productNames.find(szProductName.view());
  if (it == m_productNames.end())
    it = m_productNames.emplace(szProductName.str(), GetProductNameText(szProductName)).first;
  return it->second;
}

void CResultHtmlReport::ReadModelInfo(CUnit& unit) {
  if (m_pModelInfo != nullptr)
    m_pModelInfo->ReadModelInfo(unit);
  else
    unit.ReadModelInfo();
}

bool CResultHtmlReport::PictureExists(const CString& szPath) {
  auto it = m_pictures.find(szPath.view());
  if (it == m_pictures.end()) it = m_pictures.emplace(szPath.str(), FileExists(szPath) != 0).first;
  return it->second;
}

void CResultHtmlReport::Picture(const CString& szPath) {
  auto* pHtml = new CHtmlTable(*m_pFile);
  pHtml->m_nTableType = 5;
  pHtml->m_nRowCount = 1;
  pHtml->m_nColCount = 1;
  pHtml->m_nWidth = 50;
  pHtml->m_arrLink.Add(CString());
  pHtml->m_arrData.Add(szPath);
  pHtml->BuildHtml();
  m_pFile->WriteTable(pHtml);
  delete pHtml;
}

int CResultHtmlReport::Run() {
  // The product tables the page reads for its units are read once for the
  // whole page, not once per unit.
  const CProductTableRun tables;
  // The switches the page asks for again and again (the outdoor units'
  // power, the rated currents) are compared with their file once per page.
  const port::ProfileReadRun settings;
  m_nRangeUpper = 0;
  m_nSteps = 0;
  m_bComplete = false;
  m_productNames.clear();
  m_pictures.clear();
  m_systemRows.clear();
  for (auto& texts : m_pageTexts) texts.clear();
  m_pipeLengths.clear();
  m_deviceLoads.clear();
  m_bRatedCurrent = IsOutputRatedCurrent() != 0;
  const int nSystems = g_pProject != nullptr ? static_cast<int>(g_pProject->m_ArrayUnitSystem.GetSize()) : 0;

  CProgressWnd progress;
  progress.Create(m_pParent, Tr(L"Printing"), FALSE);
  progress.GoModal(TranslateString(L"Progress"), FALSE);
  if (g_pDrawEquipmentEditor != nullptr && CWnd::GetSafeHwnd(g_pDrawEquipmentEditor) != nullptr &&
      progress.GetSafeHwnd() != nullptr) {
    CRect rcEditor, rcProgress;
    g_pDrawEquipmentEditor->GetWindowRect(&rcEditor);
    progress.GetWindowRect(&rcProgress);
    progress.MoveWindow(rcEditor.right - rcProgress.Width(), rcEditor.top, rcProgress.Width(), rcProgress.Height());
  }
  progress.SetRange(0, 5 * nSystems + 2, 1);
  progress.SetText(Tr(L"Printing"));
  m_pProgress = &progress;
  CAnsweringWork answering(progress);
  m_pAnswering = &answering;
  auto finish = [&](int nResult) {
    m_nRangeUpper = progress.GetUpper();
    m_nSteps = progress.GetStepCount();
    m_pProgress = nullptr;
    m_pAnswering = nullptr;
    m_pFile = nullptr;
    m_pModelInfo = nullptr;
    progress.DestroyWindow();
    return nResult;
  };

  CHtmlFile html;
  m_pFile = &html;
  // The page is one state of the product database (the progress window keeps
  // the program's own windows from it; another program may still change it):
  // a page made while it changed is dropped, and the watch says so.
  CProductDataWatch watch;
  CProjectSaveCache modelInfo(g_pProject != nullptr ? g_pProject->m_ListRowData : CList<CRowData*, CRowData*>());
  m_pModelInfo = &modelInfo;
  // The page's folder is made when it is missing (a fresh program folder),
  // only as the program's own.
  if (!MakeResultFolderPath(ResultFolder())) {
    ShowFileWriteFailure(ResultFolder() + L"\\result.htm", GetLastError(), true);
    return finish(0);
  }
  if (!html.Open(ResultFolder() + L"\\result.htm", CString())) return finish(0);

  html.WriteTitle(Tr(L"VRF Selection Result"), 6, L"center");
  MakeProjectInfoHtml(&html);
  Step();
  html.WriteTitle(L"2." + Tr(L"Total Material List"), 4, L"left");
  TotalMaterialTable();
  Step();

  if (g_pDrawingDlg == nullptr || g_pDrawingDlg->m_pUnitSystem == nullptr) return finish(1);

  // Cancelled: the page begun is dropped and the page before stays; the
  // results page is not shown.
  auto cancel = [&]() {
    html.Abort();
    return finish(0);
  };
  for (int i = 0; i < nSystems; ++i) {
    if (answering.Cancelled()) return cancel();
    CUnitSystem* pSystem = g_pProject->m_ArrayUnitSystem[i];
    if (pSystem == nullptr) continue;
    const int nSection = i + 3;
    pSystem->m_OutUnit.ReadModelData();
    pSystem->m_OutUnit.ReadCombinationData();
    CString szTitle;
    szTitle.Format(L"%d.%s", nSection, pSystem->m_szSystemName.GetString());
    html.WriteTitle(szTitle, 4, L"left");
    szTitle.Format(L"%d.1 %s", nSection, Tr(L"Material List").GetString());
    html.WriteTitle(szTitle, 2, L"left");
    SystemMaterialTable(pSystem);
    Step();
    if (!UnitSpecifications(pSystem, nSection)) return finish(1);
    PipingSection(pSystem, nSection);
    DiagramSections(pSystem, nSection);
  }

  if (CControlSystemCatalogue* pCatalogue = ControllerCatalogue()) {
    CStringArray arFiles;
    pCatalogue->GetControlFileAr(arFiles);
    for (INT_PTR i = 0; i < arFiles.GetSize(); ++i)
      if (FileExists(arFiles[i])) Picture(HtmlFileUrl(arFiles[i]));
  }
  if (answering.Cancelled() || watch.Moved()) return cancel();
  // Complete only once the page stands in place of the older one.
  m_bComplete = html.Close() != 0;
  if (m_bComplete) watch.Done();
  return finish(m_bComplete ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Material tables

void CResultHtmlReport::TotalMaterialTable() {
  if (g_pProject == nullptr) return;
  CProjectMaterial& material = g_pProject->m_ProjectMaterial;
  const int nItems = material.Collect(&m_systemRows);
  const bool bWater = g_pProject->IsHaveWSeries() != 0;
  CTable table(nItems + 1 + (bWater ? 2 : 0), 3);
  table.SetCell(0, 0, Tr(L"Model"));
  table.SetCell(0, 1, Tr(L"Qty"));
  table.SetCell(0, 2, Tr(L"Description"));
  int nRow = 1;
  auto row = [&](const CString& szModel, const CString& szQty, const CString& szDescription) {
    table.SetCell(nRow, 0, szModel);
    table.SetCell(nRow, 1, szQty);
    table.SetCell(nRow, 2, szDescription);
    ++nRow;
  };
  for (const CMUnit* p : material.m_UnitAr)
    if (p) row(p->m_szModel, CountCell(p->m_nCount), ProductName(p->m_szProductName));
  for (const CMSBox* p : material.m_MSBoxAr)
    if (p) row(p->m_szModel, CountCell(p->m_nCount), Tr(L"MSBox"));
  for (const CMP4* p : material.m_MP4Ar)
    if (p) row(p->m_szModel, CountCell(p->m_nCount), Tr(L"Four divergence box"));
  for (const CZJT* p : material.m_ZJTAr)
    if (p && p->m_nCount > 0) row(p->m_szModel, CountCell(p->m_nCount), Tr(L"Reducer"));
  for (const CAHUBox* p : material.m_AhuBoxAr)
    if (p && p->m_nCount > 0) row(p->m_szModel, CountCell(p->m_nCount), Tr(L"AHU Box"));
  for (const CController* p : material.m_ControllerAr)
    if (p) row(p->m_szModel, CountCell(p->m_nCount), TranslateString(p->m_szControlName));
  for (const CBranch* p : material.m_BranchAr)
    if (p) row(p->m_szModel, CountCell(p->m_nCount), Tr(L"Distributor"));
  for (const CGasPipe* p : material.m_PipeAr)
    if (p) row(PipeSizeCell(p->GetDN()), LengthCell(p->m_dbLength), Tr(L"Copper Pipe"));
  if (bWater) {
    row(Tr(L"DN32 or larger"), L"---", Tr(L"Water inlet pipe."));
    row(Tr(L"DN32 or larger"), L"---", Tr(L"Water outlet pipe."));
  }
  WriteCellTable(table);
}

void CResultHtmlReport::SystemMaterialTable(CUnitSystem* pSystem) {
  // The project's totals counted every system at the start of the page, and
  // the system's lists are as that count left them: what the page did since
  // reads catalogue data into the units (the outdoor unit's model and
  // combination data, the other systems' unit data), fields the count does
  // not read, and counts the other systems, which touches only their own
  // records. A system the totals did not count is counted here.
  const auto counted = std::find_if(m_systemRows.begin(), m_systemRows.end(),
                                    [pSystem](const auto& system) { return system.first == pSystem; });
  const int nItems = counted != m_systemRows.end() ? counted->second : pSystem->Count();
  CMaterial& material = pSystem->m_Material;
  CTable table(nItems + 1, 3);
  table.SetCell(0, 0, Tr(L"Model"));
  table.SetCell(0, 1, Tr(L"Qty"));
  table.SetCell(0, 2, Tr(L"Description"));
  int nRow = 1;
  auto row = [&](const CString& szModel, const CString& szQty, const CString& szDescription) {
    table.SetCell(nRow, 0, szModel);
    table.SetCell(nRow, 1, szQty);
    table.SetCell(nRow, 2, szDescription);
    ++nRow;
  };
  for (const CMUnit* p : material.m_UnitAr)
    if (p) row(p->m_szModel, CountCell(p->m_nCount), ProductName(p->m_szProductName));
  for (const CBranch* p : material.m_BranchAr)
    if (p && p->m_nCount > 0) row(p->m_szModel, CountCell(p->m_nCount), Tr(L"Distributor"));
  for (const CMSBox* p : material.m_MSBoxAr)
    if (p && p->m_nCount > 0) row(p->m_szModel, CountCell(p->m_nCount), Tr(L"MSBox"));
  for (const CMP4* p : material.m_MP4Ar)
    if (p && p->m_nCount > 0) row(p->m_szModel, CountCell(p->m_nCount), Tr(L"Four divergence box"));
  for (const CGasPipe* p : material.m_PipeAr)
    if (p) row(PipeSizeCell(p->GetDN()), LengthCell(p->m_dbLength), Tr(L"Copper Pipe"));
  for (const CZJT* p : material.m_ZJTAr)
    if (p && p->m_nCount > 0) row(p->m_szModel, CountCell(p->m_nCount), Tr(L"Reducer"));
  for (const CAHUBox* p : material.m_AhuBoxAr)
    if (p && p->m_nCount > 0) row(p->m_szModel, CountCell(p->m_nCount), Tr(L"AHU Box"));
  for (const CController* p : material.m_ControllerAr)
    if (p && p->m_nCount > 0) row(p->m_szModel, CountCell(p->m_nCount), TranslateString(p->m_szControlName));
  WriteCellTable(table);
}
