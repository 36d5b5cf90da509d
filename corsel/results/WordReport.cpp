// The Word report of the results page: the options dialog, the report run
// from the template, the cover page and the project sections. The document is
// written through the word-processor stand-in and appears when the run ends.
#include "DesignMessageBoxes.h"
#include "DrawEquipmentEditor.h"
#include "FileTools.h"
#include "HTempResource.h"
#include "Language.h"
#include "Material.h"
#include "Numbers.h"
#include "ProductRules.h"
#include "ProgressWnd.h"
#include "Project.h"
#include "ReportDlg.h"
#include "ResultDlg.h"
#include "UnitSystem.h"
#include "Units.h"
#include "WordReportText.h"
#include "ProductDb.h"

namespace word_report {

// Without a language object the key itself is the text, so the report can still be written.
CString Tr(const wchar_t* szKey) {
  return g_pLanguage != nullptr ? g_pLanguage->_GETString(szKey, CString()) : CString(szKey);
}

CString Count(int nCount) {
  CString szText;
  szText.Format(L"%d", nCount);
  return szText;
}

// The length is converted from metres to the display unit and printed with one decimal, the unit
// following without a space. GetString is needed because a CString object should not go through
// the variable arguments of Format.
CString Length(double dbMetre) {
  CString szText;
  szText.Format(L"%.1f%s", ConvertLengthFromMetre(dbMetre), GetLengthUnitText(0).GetString());
  return szText;
}

// A time of zero or less counts as no date and gives "0 / 0 / 0". Otherwise the order is year,
// month, day without leading zeros, as in "2024 / 3 / 5".
CString ProjectDate(const CTime& date) {
  CString szDate;
  const bool bDate = date.GetTime() > 0;
  szDate.Format(L"%d / %d / %d", bDate ? date.GetYear() : 0, bDate ? date.GetMonth() : 0, bDate ? date.GetDay() : 0);
  return szDate;
}

// Number of extra table rows for a unit built of several modules: "8+10" gives 2, while "8" or an
// empty text gives 0, since a single module needs no breakdown. PrintMaterList uses this both to
// size its table and to decide whether to write the rows, so the two agree.
int ModuleRows(const CString& szCombination) {
  if (szCombination.IsEmpty()) return 0;
  CStringArray arParts;
  SplitCString(arParts, szCombination, L"+");
  return arParts.GetSize() > 1 ? static_cast<int>(arParts.GetSize()) : 0;
}

}  // namespace word_report

namespace word_report_run {

// The template in the language of the user interface, else the general one;
// empty when neither exists.
CString ReportTemplate() {
  const CString szFolder = FilePath() + L"\\result\\";
  if (g_pLanguage != nullptr && !g_pLanguage->m_szLanguage.IsEmpty()) {
    // The language name is part of the file name. If that file is missing, the search goes on to
    // the general template below.
    const CString szLanguage = szFolder + L"VRF Selection Result_" + g_pLanguage->m_szLanguage + L".dot";
    if (FileExists(szLanguage)) return szLanguage;
  }
  const CString szGeneral = szFolder + L"VRF Selection Result.dot";
  return FileExists(szGeneral) ? szGeneral : CString();
}

// The report runs inside one button command, so the message loop does not turn by itself. Pumping
// here lets the progress window repaint and take a click on Cancel.
void Step(CProgressWnd& progress) {
  progress.StepIt();
  progress.PeekAndPump(TRUE);
}

}  // namespace word_report_run

// Only OK goes on to the report; any other answer leaves the section flags as they were. The inner
// block ends the temporary resource switch before the report starts.
void CResultDlg::OnButtonWord() {
  GReportDlg dlg(nullptr);
  INT_PTR nAnswer = IDCANCEL;
  {
    HTempResource resource(L"Corsel.dll");
    nAnswer = dlg.DoModal();
  }
  if (nAnswer != IDOK) return;
  // Item 8 means all sections and sets all nine flags, whatever the single boxes say.
  if (dlg.m_bItems[8] != 0) {
    for (int& n : m_bPrintItem) n = 1;
  } else {
    for (int i = 0; i < 8; i++) m_bPrintItem[i] = dlg.m_bItems[i];
  }
  PrintToWord();
}

// Runs the report from start to end: progress window, template, Word document, project sections,
// systems, then cover page and display. The sections are appended through m_doc and m_range, so
// their order here is their order in the document. Each early return must destroy the progress
// window first.
void CResultDlg::PrintToWord() {
  // The product tables the report reads for its units are read once for
  // the whole report, not once per unit.
  const CProductTableRun tables;
  // Without a project the count is 0, so the loop over the systems never touches the null pointer.
  const int nSystems = g_pProject != nullptr ? static_cast<int>(g_pProject->m_ArrayUnitSystem.GetSize()) : 0;
  CWnd* pParent = AfxGetMainWnd();
  if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr)
    pParent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
  CProgressWnd progress;
  progress.Create(pParent, word_report::Tr(L"Printing"), FALSE);
  progress.GoModal(TranslateString(L"Progress"), FALSE);
  progress.SetCancelText(TranslateString(L"Cancel"));
  // When the equipment editor is open, the progress window moves into its top right corner. With
  // the editor's right edge at 1200 and a progress width of 300, the left edge becomes 900.
  if (g_pDrawEquipmentEditor != nullptr && CWnd::GetSafeHwnd(g_pDrawEquipmentEditor) != nullptr &&
      progress.GetSafeHwnd() != nullptr) {
    CRect rcEditor, rcProgress;
    g_pDrawEquipmentEditor->GetWindowRect(&rcEditor);
    progress.GetWindowRect(&rcProgress);
    progress.MoveWindow(rcEditor.right - rcProgress.Width(), rcEditor.top, rcProgress.Width(), rcProgress.Height());
  }
  // Two project sections take one step each, and each system is allowed five, one of them made in
  // the loop below. With 2 systems the range ends at 13.
  progress.SetRange(0, 5 * nSystems + 3, 1);
  progress.SetText(word_report::Tr(L"Printing"));

  const CString szTemplate = word_report_run::ReportTemplate();
  if (szTemplate.IsEmpty()) {
    _3MessageBox(TranslateString(L"\"No Find VRF Selection Result.dot\""));
    progress.DestroyWindow();
    return;
  }
  Word::_Application app;
  if (!app.CreateDispatch(L"Word.Application")) {
    _3MessageBox(TranslateString(L"\"No Find Microsoft Word!\""));
    progress.DestroyWindow();
    return;
  }
  app.SetVisible(TRUE);
  m_doc = app.GetDocuments().Add(szTemplate);
  if (!m_doc.IsValid()) {
    // A file of that name that is no word-processor template.
    _3MessageBox(TranslateString(L"\"No Find VRF Selection Result.dot\""));
    progress.DestroyWindow();
    return;
  }
  // Writing starts at the end of the document, after what the template contains.
  m_range = m_doc.GetCharacters().Last();
  // The template's model table, deleted at the end; a template without
  // tables has none, and no table of the report is taken for it.
  Word::Table model = m_doc.GetTables().Item(1);

  if (m_bPrintItem[0] != 0) PrintProjectInfo_talmo();
  word_report_run::Step(progress);
  if (m_bPrintItem[1] != 0) PrintMaterList();
  word_report_run::Step(progress);

  // The first chosen system section decides the orientation of the systems.
  int nOrientation = -1;
  for (int i = 2; i <= 6 && nOrientation < 0; i++)
    if (m_bPrintItem[i] != 0) nOrientation = (i == 3 || i == 5) ? 1 : 0;
  // Cancel (or Escape) between two systems: no document is written or shown.
  auto cancelled = [&]() {
    // The check also destroys the progress window, so a caller only has to return.
    if (!progress.Cancelled()) return false;
    progress.DestroyWindow();
    return true;
  };
  for (int i = 0; nOrientation >= 0 && i < nSystems; i++) {
    if (cancelled()) return;
    if (m_bPrintItem[0] != 0 || m_bPrintItem[1] != 0) InsetBreak(0);
    CUnitSystem* pSystem = g_pProject->m_ArrayUnitSystem[i];
    if (pSystem == nullptr) continue;
    // A system without calculation results has nothing to report. The user is told, and the run
    // goes on with the next system.
    if (pSystem->m_CalResultAr.GetSize() == 0) {
      _3MessageBox(TranslateString(L"\"Please first calculate system.\""));
      continue;
    }
    // The break comes before the title, so that the system's name stands in the new section
    // together with its contents.
    if (nOrientation == 1) EvenPageBreak(1);
    PrintToWordString(pSystem->m_szSystemName + L"\n", L"TITLE 2");
    PrintSystem(pSystem, i, progress, i);
    word_report_run::Step(progress);
  }

  // The last moment Cancel can stop the report (a Cancel during the last
  // system too): from here on the document is packed, written and handed to
  // the word processor (which is not waited for), and the progress window
  // shows no Cancel.
  if (cancelled()) return;
  progress.EnableCancel(FALSE);
  // Comes after all the sections because it moves m_range to the cover page's bookmarks; text
  // appended afterwards would land there instead of at the end.
  PrintPageTitle();
  model.Delete();
  // The result tells whether the document was shown. The error details are read from m_doc only
  // when it was not.
  const BOOL bShown = app.SetVisible(TRUE);
  progress.DestroyWindow();
  if (!bShown) {
    // Not written (and why), or written and opened by no program.
    CString szNotWritten;
    const DWORD nError = m_doc.GetWriteError(&szNotWritten);
    ShowDocumentNotShown(m_doc.GetFullName(), szNotWritten, nError);
  }
}

// Looks at the bookmarks by position but chooses the text by name, so their order in the template
// does not matter. A bookmark with a name not in the table is left alone. Country and city are
// joined by a bare comma, as in "Italy,Rome".
void CResultDlg::PrintPageTitle() {
  if (g_pProject == nullptr) return;
  CProject& project = *g_pProject;
  const struct {
    const wchar_t* szName;
    CString szValue;
  } marks[] = {
      {L"JobName", project.m_szProjectName},     {L"CityState", project.m_szCountry + L"," + project.m_szCity},
      {L"Revision", project.m_szRevision},       {L"Date", word_report::ProjectDate(project.m_Date)},
      {L"ProjectName", project.m_szProjectName},
  };
  Word::Bookmarks bookmarks = m_doc.GetBookmarks();
  for (short i = 1; i <= 4; i++) {
    Word::Bookmark bookmark = bookmarks.Item(i);
    const CString szName = bookmark.GetName();
    for (const auto& mark : marks) {
      if (szName != mark.szName) continue;
      m_range = bookmark.GetRange();
      PrintToWordString(mark.szValue, L"PageTitle");
    }
  }
}

// Fills the last table the template already has instead of adding one. The row numbers below are
// therefore tied to the template's layout, and a change to that table must be matched here.
void CResultDlg::PrintProjectInfo_talmo() {
  m_range = m_doc.GetCharacters().Last();
  // The collapsed range at the document's end makes the next section follow the table. This is
  // done even without a project.
  m_range.Collapse(Word::wdCollapseEnd);
  if (g_pProject == nullptr) return;
  CProject& project = *g_pProject;
  Word::Tables tables = m_doc.GetTables();
  Word::Table table = tables.Item(tables.GetCount());
  using word_report::Tr;
  // Rows 9 and 14 are missing on purpose of the numbering: the general data end at row 8, the site
  // data fill 10 to 13, and the temperatures start at 15. This part writes the label in column 1
  // and the value in column 2.
  const struct {
    int nRow;
    CString szLabel;
    CString szValue;
  } rows[] = {
      {1, Tr(L"Project Name:"), project.m_szProjectName},
      {2, Tr(L"Project address:"), project.m_szProjectSite},
      {3, Tr(L"Country:"), project.m_szCountry},
      {4, Tr(L"City:"), project.m_szCity},
      {5, Tr(L"Altitude:"), ConvertLengthFromMetre(project.m_szAltitude) + GetLengthUnitText(0)},
      {6, Tr(L"Client name:"), project.m_szSurName},
      {7, Tr(L"Client address:"), project.m_szJobTitle},
      {8, Tr(L"Date:"), word_report::ProjectDate(project.m_Date)},
      // Pressure and velocity in the units the project shows.
      {10, Tr(L"Atmosphere pressure") + GetPressureUnitText(1) + L":", ConvertPressureFromPa(project.GetPress())},
      {11, Tr(L"Outdoor air velocity") + GetVelocityUnitText(1) + L":",
       ConvertVelocityFromMetrePerSecond(project.m_szVelocity)},
      {12, Tr(L"Longitude(\u00B0):"), ToDisplayNumber(project.m_szLongitude)},
      {13, Tr(L"Latitude(\u00B0):"), ToDisplayNumber(project.m_szLatitude)},
  };
  for (const auto& row : rows) {
    PrintToTableText(table, row.nRow, 1, row.szLabel, ALIGN_CENTER);
    PrintToTableText(table, row.nRow, 2, row.szValue, ALIGN_CENTER);
  }
  const CString szUnit = GetTempUnitText(0);
  // A null side means that the row belongs to the side named above it. Only the first row of each
  // group of four carries the name.
  const struct {
    const wchar_t* szSide;
    const wchar_t* szKey;
    double dbValue;
  } temps[] = {
      {L"Outdoor side", L"Summer Dry-bulb", project.m_dbSummerDry},
      {nullptr, L"Summer Wet-bulb", project.m_dbSummeryWet},
      {nullptr, L"Winter Dry-bulb", project.m_dbWinterDry},
      {nullptr, L"Winter Wet-bulb", project.m_dbWinterWet},
      {L"Indoor side", L"Summer Dry-bulb", project.m_dbCoolTemp},
      {nullptr, L"Summer Wet-bulb", project.m_dbCoolWet},
      {nullptr, L"Winter Dry-bulb", project.m_dbHeatTemp},
      {nullptr, L"Winter Wet-bulb", project.m_dbHeatWet},
  };
  for (int i = 0; i < 8; i++) {
    // The eight temperatures take rows 15 to 22, with the side names in rows 15 (i = 0) and 19 (i
    // = 4). The unit goes into the label in column 2, so column 3 holds the bare number.
    const int nRow = 15 + i;
    if (temps[i].szSide != nullptr) PrintToTableText(table, nRow, 1, word_report::Tr(temps[i].szSide), ALIGN_CENTER);
    PrintToTableText(table, nRow, 2, word_report::Tr(temps[i].szKey) + szUnit, ALIGN_CENTER);
    PrintToTableText(table, nRow, 3, ConvertTempFromFahrenheit(temps[i].dbValue), ALIGN_CENTER);
  }
}

// Writes one table of everything the project needs, grouped by kind. The heading is "B." after the
// project data and "A." when that section is not chosen.
void CResultDlg::PrintMaterList() {
  PrintToWordString((m_bPrintItem[0] != 0 ? L"B." : L"A.") + word_report::Tr(L"Material List") + L"\n", L"TITLE 2");
  if (g_pProject == nullptr) return;
  CProjectMaterial& material = g_pProject->m_ProjectMaterial;
  // The table is created at its full size, so all rows are counted first. If Collect returns 5,
  // the project has a water series and one unit is "8+10", the sum is 5 + 2 + 2, and the header
  // makes 10. A kind of row added below must be counted here as well.
  int nRows = material.Collect();
  const bool bWater = g_pProject->IsHaveWSeries() != 0;
  if (bWater) nRows += 2;
  for (const CMUnit* p : material.m_UnitAr)
    if (p != nullptr) nRows += word_report::ModuleRows(p->m_szCombination);
  Word::Table table = AddTable(nRows + 1, 3, TRUE);
  PrintToTableText(table, 1, 1, word_report::Tr(L"Model"), ALIGN_CENTER);
  PrintToTableText(table, 1, 2, word_report::Tr(L"Qty"), ALIGN_CENTER);
  PrintToTableText(table, 1, 3, word_report::Tr(L"Description"), ALIGN_CENTER);
  int nRow = 2;
  // Writes one line and moves on. nRow is captured by reference, so the order of the calls is the
  // order of the lines, and the module loop below shares the same counter.
  auto row = [&](const CString& szModel, const CString& szQty, const CString& szDescription) {
    PrintToTableText(table, nRow, 1, szModel, ALIGN_CENTER);
    PrintToTableText(table, nRow, 2, szQty, ALIGN_CENTER);
    PrintToTableText(table, nRow, 3, szDescription, ALIGN_CENTER);
    nRow++;
  };
  using word_report::Count;
  for (const CMUnit* p : material.m_UnitAr) {
    if (p == nullptr) continue;
    const CString szName = GetProductNameText(p->m_szProductName);
    row(p->m_szModel, Count(p->m_nCount), szName);
    if (word_report::ModuleRows(p->m_szCombination) == 0) continue;
    CStringArray arParts;
    SplitCString(arParts, p->m_szCombination, L"+");
    // The modules follow their unit, set to the right to show that they belong to it. Each repeats
    // the unit's quantity: 2 units of "8+10" give a line "8" with 2 and a line "10" with 2.
    for (INT_PTR k = 0; k < arParts.GetSize(); k++) {
      PrintToTableText(table, nRow, 1, arParts[k], ALIGN_RIGHT);
      PrintToTableText(table, nRow, 2, static_cast<double>(p->m_nCount), ALIGN_CENTER);
      PrintToTableText(table, nRow, 3, szName, ALIGN_CENTER);
      nRow++;
    }
  }
  for (const CBranch* p : material.m_BranchAr)
    if (p != nullptr) row(p->m_szModel, Count(p->m_nCount), word_report::Tr(L"Distributor"));
  for (const CMSBox* p : material.m_MSBoxAr)
    if (p != nullptr) row(p->m_szModel, Count(p->m_nCount), word_report::Tr(L"MSBox"));
  for (const CMP4* p : material.m_MP4Ar)
    if (p != nullptr) row(p->m_szModel, Count(p->m_nCount), word_report::Tr(L"Four divergence box"));
  // Pipes are listed by size, and their quantity is a length in the display unit rather than a
  // count.
  for (const CGasPipe* p : material.m_PipeAr)
    if (p != nullptr)
      row(ShownPipeSize(p->GetDN()), word_report::Length(p->m_dbLength), word_report::Tr(L"Copper Pipe"));
  for (const CController* p : material.m_ControllerAr)
    if (p != nullptr) row(p->m_szModel, Count(p->m_nCount), TranslateString(p->m_szControlName));
  for (const CZJT* p : material.m_ZJTAr)
    if (p != nullptr) row(p->m_szModel, Count(p->m_nCount), word_report::Tr(L"Reducer"));
  for (const CAHUBox* p : material.m_AhuBoxAr)
    if (p != nullptr) row(p->m_szModel, Count(p->m_nCount), word_report::Tr(L"AHU Box"));
  // These are the two lines reserved by nRows += 2 above. They carry a placeholder instead of a
  // quantity.
  if (bWater) {
    row(word_report::Tr(L"DN32 or larger"), word_report::Tr(L"---"), word_report::Tr(L"Water inlet pipe."));
    row(word_report::Tr(L"DN32 or larger"), word_report::Tr(L"---"), word_report::Tr(L"Water outlet pipe."));
  }
}

// Writes the project data as a heading and a new table at m_range, unlike PrintProjectInfo_talmo,
// which fills a table of the template. Without a project only the heading is written.
void CResultDlg::PrintProjectInfo() {
  PrintToWordString(L"A." + word_report::Tr(L"Project Overview") + L"\n", L"TITLE 2");
  if (g_pProject == nullptr) return;
  CProject& project = *g_pProject;
  const CString szUnit = GetTempUnitText(0);
  auto temp = [&](double dbValue) { return ConvertTempFromFahrenheit(dbValue) + szUnit; };
  // Prints a humidity in its shortest form without a unit: 50.0 becomes "50" and 47.5 stays
  // "47.5".
  auto value = [](double dbValue) {
    CString szText;
    szText.Format(L"%g", dbValue);
    return szText;
  };
  // Chooses between wet bulb (0) and relative humidity for the indoor cooling and the outdoor
  // heating condition. Label and value test the same flag and must change together. The outdoor
  // cooling condition is given as wet bulb in either case.
  const bool bWet = project.m_nHumidity == 0;
  const struct {
    const wchar_t* szKey;
    CString szValue;
  } rows[] = {
      {L"Project Name", project.m_szProjectName},
      {L"Country", project.m_szCountry},
      {L"City", project.m_szCity},
      {L"Address", project.m_szProjectSite},
      {L"Client name", project.m_szSurName},
      {L"Client address", project.m_szJobTitle},
      {L"Reference", project.m_szReference},
      {L"Revision", project.m_szRevision},
      {L"Project date", word_report::ProjectDate(project.m_Date)},
      {L"Altitude", ConvertLengthFromMetre(project.m_szAltitude) + GetLengthUnitText(0)},
      {L"Cooling condition: indoor dry bulb", temp(project.m_dbCoolTemp)},
      {bWet ? L"Cooling condition: indoor wet bulb" : L"Cooling condition: indoor rel. humidity",
       bWet ? temp(project.m_dbCoolWet) : value(project.m_dbCoolRH)},
      {L"Cooling condition: outdoor dry bulb", temp(project.m_dbSummerDry)},
      {L"Cooling condition: outdoor wet bulb", temp(project.m_dbSummeryWet)},
      {L"Heating condition: indoor dry bulb", temp(project.m_dbHeatTemp)},
      {L"Heating condition: outdoor dry bulb", temp(project.m_dbWinterDry)},
      {bWet ? L"Heating condition: outdoor wet bulb" : L"Heating condition: outdoor rel. humidity",
       bWet ? temp(project.m_dbWinterWet) : value(project.m_dbWinterRH)},
  };
  // The 17 here and in the loop must equal the number of entries in rows: a larger number would
  // read past the array, a smaller one would drop the last entries.
  Word::Table table = AddTable(17, 2, FALSE);
  for (int i = 0; i < 17; i++) {
    PrintToTableText(table, i + 1, 1, word_report::Tr(rows[i].szKey), ALIGN_CENTER);
    PrintToTableText(table, i + 1, 2, rows[i].szValue, ALIGN_CENTER);
  }
}
