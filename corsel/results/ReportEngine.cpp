// The report-engine output: loading the engine, the output run with its save
// dialog, the main report and the picture report. The sections are in
// ReportEngineSections.cpp, ReportEngineDiagrams.cpp and ReportEnginePrice.cpp.
#include "ReportEngine.h"

#include "AnsweringWork.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "MainWindowServices.h"
#include "ProgressWnd.h"
#include "Project.h"
#include "ResultDlg.h"
#include "UnitSystem.h"
#include "afxdlgs.h"
#include "ProductDb.h"

namespace {

// A text handed to the engine: the engine copies it, so it lives for one call.
class CEngineText {
 public:
  explicit CEngineText(const CString& szText) : m_pszText(ToAnsiReportText(szText)) {}
  ~CEngineText() { delete[] m_pszText; }
  CEngineText(const CEngineText&) = delete;
  CEngineText& operator=(const CEngineText&) = delete;
  operator const char*() const { return m_pszText; }  // NOLINT: passed straight to the entries

 private:
  char* m_pszText;
};

template <typename T>
bool FindEntry(HMODULE hModule, const char* pszName, T& pEntry) {
  pEntry = reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(hModule, pszName)));
  return pEntry != nullptr;
}

CString EngineTr(const wchar_t* pszKey) { return TranslateString(pszKey); }

// The progress window of the output under way (ZPrintToReport); null while
// the main report is built for another caller.
CProgressWnd*& OutputProgress() {
  static CProgressWnd* s_pProgress = nullptr;
  return s_pProgress;
}

// A section of the main report done: the bar steps and the window answers
// when it is due.
void SectionDone() {
  if (OutputProgress() != nullptr) OutputProgress()->StepIt();
  AnswerIfDue();
}

}  // namespace

// ---- CReportEngineState ----

bool CReportEngineState::Load(const CString& szLibrary) {
  Unload();
  HMODULE hModule = LoadLibraryW(szLibrary);
  if (hModule == nullptr) return false;
  CReportEngineState entries;
  // Every entry must be there: a missing one would be called through null.
  const bool bAll = FindEntry(hModule, "NewReport", entries.m_pNewReport) &&
                    FindEntry(hModule, "SetLandscape", entries.m_pSetLandscape) &&
                    FindEntry(hModule, "NewPage", entries.m_pNewPage) &&
                    FindEntry(hModule, "SetPrepare", entries.m_pSetPrepare) &&
                    FindEntry(hModule, "AddFieldName", entries.m_pAddFieldName) &&
                    FindEntry(hModule, "SetDataSetS", entries.m_pSetDataSetS) &&
                    FindEntry(hModule, "SetDataSetD", entries.m_pSetDataSetD) &&
                    FindEntry(hModule, "SetDataSetI", entries.m_pSetDataSetI) &&
                    FindEntry(hModule, "SetParamS", entries.m_pSetParamS) &&
                    FindEntry(hModule, "SetReportTitle", entries.m_pSetReportTitle) &&
                    FindEntry(hModule, "AppendSubRpt", entries.m_pAppendSubRpt) &&
                    FindEntry(hModule, "AppendSubRpt2", entries.m_pAppendSubRpt2) &&
                    FindEntry(hModule, "AppendSheet", entries.m_pAppendSheet) &&
                    FindEntry(hModule, "PreviewReport", entries.m_pPreviewReport) &&
                    FindEntry(hModule, "SetPicture", entries.m_pSetPicture) &&
                    FindEntry(hModule, "GeneratRpt", entries.m_pGeneratRpt) &&
                    FindEntry(hModule, "Print", entries.m_pPrint) &&
                    FindEntry(hModule, "PrintView", entries.m_pPrintView);
  if (!bAll) {
    FreeLibrary(hModule);
    return false;
  }
  entries.m_nReportType = m_nReportType;
  entries.m_hReport = m_hReport;
  entries.m_hReportDll = hModule;
  *this = entries;
  return true;
}

void CReportEngineState::Unload() {
  if (m_hReportDll != nullptr) FreeLibrary(m_hReportDll);
  // The reports went with the module; type and main report keep their values.
  const gReportType nType = m_nReportType;
  void* hReport = m_hReport;
  Clear();
  m_nReportType = nType;
  m_hReport = hReport;
}

void* CReportEngineState::NewReport(const CString& szTemplate) const {
  if (m_pNewReport == nullptr) return nullptr;
  return m_pNewReport(CEngineText(FilePath() + szTemplate));
}

void* CReportEngineState::SetLandscape(void* h) const { return m_pSetLandscape ? m_pSetLandscape(h, 1) : nullptr; }

void* CReportEngineState::NewPage(void* h) const { return m_pNewPage ? m_pNewPage(h) : nullptr; }

void CReportEngineState::AddFieldName(void* h, const CString& szName) const {
  if (m_pAddFieldName) m_pAddFieldName(h, CEngineText(szName));
}

void CReportEngineState::AddFields(void* h, int nFields) const {
  for (int i = 1; i <= nFields; i++) {
    CString szName;
    szName.Format(L"Field%d", i);
    AddFieldName(h, szName);
  }
}

void CReportEngineState::SetDataSetS(void* h, int nRow, int nColumn, const CString& szText) const {
  if (m_pSetDataSetS) m_pSetDataSetS(h, nRow, nColumn, CEngineText(szText));
}

void CReportEngineState::SetDataSetD(void* h, int nRow, int nColumn, double dbValue) const {
  if (m_pSetDataSetD) m_pSetDataSetD(h, nRow, nColumn, dbValue);
}

void CReportEngineState::SetDataSetI(void* h, int nRow, int nColumn, int nValue) const {
  if (m_pSetDataSetI) m_pSetDataSetI(h, nRow, nColumn, nValue);
}

void* CReportEngineState::SetParamS(void* h, const CString& szName, const CString& szText) const {
  return m_pSetParamS ? m_pSetParamS(h, CEngineText(szName), CEngineText(szText)) : nullptr;
}

void CReportEngineState::SetReportTitle(void* h, const CString& szTitle) const {
  if (m_pSetReportTitle) m_pSetReportTitle(h, CEngineText(szTitle));
}

void CReportEngineState::AppendSubRpt(void* h, void* part) const {
  if (m_pAppendSubRpt) m_pAppendSubRpt(h, part);
}

void CReportEngineState::AppendSubRpt2(void* h, void* part) const {
  if (m_pAppendSubRpt2) m_pAppendSubRpt2(h, part, 0);
}

void CReportEngineState::AppendSheet(void* h, void* part) const {
  if (m_pAppendSheet) m_pAppendSheet(h, part);
}

void CReportEngineState::SetPicture(void* h, const CString& szBox, const CString& szPath) const {
  if (m_pSetPicture) m_pSetPicture(h, CEngineText(szBox), CEngineText(szPath));
}

int CReportEngineState::GeneratRpt(void* h, const CString& szPath, int nType) const {
  if (m_pGeneratRpt == nullptr) {
    SetLastError(ERROR_SUCCESS);
    return 0;
  }
  const CEngineText path(szPath);
  return m_pGeneratRpt(h, path, nType);
}

int CReportEngineState::Print(void* h) const { return m_pPrint ? m_pPrint(h, 1) : 0; }

void CReportEngineState::Attach(void*& base, void* part) const {
  if (base == nullptr)
    base = part;
  else
    AppendSubRpt(base, part);
}

// ---- The output run ----

bool CResultDlg::InitReportDLL() {
  // Only the program folder's engine is loaded, never one found elsewhere.
  if (!m_Report.Load(FilePath() + L"\\Gridpack.dll")) {
    _3MessageBox(EngineTr(L"fail to link Gridpack.dll"));
    return false;
  }
  return true;
}

void CResultDlg::FreeReportDLL() {
  if (m_Report.IsLoaded()) m_Report.Unload();
}

void CResultDlg::ZPrintToReport(gReportType type) {
  if (!InitReportDLL()) return;
  m_Report.m_nReportType = type;
  CString szPath;
  if (type != REPORT_TYPE_PRINTER) {
    // The engine writes Office Open XML for the word-processor and spreadsheet types.
    const CString szExt = type == REPORT_TYPE_WORD ? L".docx" : type == REPORT_TYPE_EXCEL ? L".xlsx" : L".pdf";
    CString szFilter;
    szFilter.Format(L"%s(*%s)|*%s|%s(*.*)|*.*||", EngineTr(L"datafile").GetString(), szExt.GetString(),
                    szExt.GetString(), EngineTr(L"All Files").GetString());
    // A new file may be named: the dialog does not demand an existing one, and
    // replacing a file is asked below.
    CFileDialog dlg(FALSE, szExt.Mid(1), L"*" + szExt, OFN_HIDEREADONLY, szFilter, nullptr);
    if (dlg.DoModal() != IDOK || dlg.GetPathName().IsEmpty()) {
      FreeReportDLL();
      return;
    }
    szPath = dlg.GetPathName();
    CString szLower = szPath;
    szLower.MakeLower();
    if (szLower.Find(szExt) < 0) szPath += szExt;
    if (FileExists(szPath) &&
        _TRS_MessageBox(TranslateString(L"\"File already exist, do you want to overwrite?\""), TranslateString(L"Question"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES) {
      FreeReportDLL();
      return;
    }
  }
  // From here until the report is written (or printed) no window of the
  // program takes the person's input but the progress window and a box the
  // output shows; what came meanwhile is refused at the end.
  CInputHeldUntilShown held(GetDesignMainWindow());
  CProgressWnd progress;
  ShowWorkProgress(progress, GetDesignMainWindow(), EngineTr(L"Printing"));
  // A step for each section of the main report: the project's two, each
  // system's and the quotation.
  const INT_PTR nSystems = g_pProject != nullptr ? g_pProject->m_ArrayUnitSystem.GetSize() : 0;
  progress.SetRange(0, static_cast<int>(nSystems) + 3, 1);
  bool bFailed = false;
  DWORD nError = ERROR_SUCCESS;
  {
    // The window answers between the sections and the systems and between
    // the quotation's rows; its Cancel (or Escape) stops the output there.
    CAnsweringWork answering(progress);
    OutputProgress() = &progress;
    void* h = ZInitReport(type);
    OutputProgress() = nullptr;
    // The last moment Cancel can stop the output (no report given back:
    // cancelled, or the main template not made, which ZInitReport said): from
    // here on the engine writes (or prints) the report, and the progress
    // window shows no Cancel.
    if (h != nullptr) answering.Answer();
    if (h != nullptr && !answering.Cancelled()) {
      progress.EnableCancel(FALSE);
      answering.Answer();
      if (type == REPORT_TYPE_PRINTER) {
        bFailed = m_Report.Print(h) == 0;
      } else {
        bFailed = m_Report.GeneratRpt(h, szPath, type) == 0;
        nError = GetLastError();
      }
    }
  }
  progress.DestroyWindow();
  if (bFailed) {
    if (type == REPORT_TYPE_PRINTER)
      _3MessageBox(EngineTr(L"fail to create file!"));
    else
      ShowFileWriteFailure(szPath, nError);  // the file is named, and why
  }
  FreeReportDLL();
}

void* CResultDlg::ZInitReport(gReportType type) {
  // The product tables the report reads for its units are read once for
  // the whole report, not once per unit.
  const CProductTableRun tables;
  m_Report.m_nReportType = type;
  // The host may call at any time: the project totals are collected anew so
  // that the material list and the controller rows show the model as it is.
  if (g_pProject != nullptr) g_pProject->m_ProjectMaterial.Collect();
  m_Report.m_hReport = m_Report.NewReport(L"\\Report\\main.grf");
  void* h = m_Report.m_hReport;
  if (h == nullptr) {
    _3MessageBox(EngineTr(L"fail to create file!"));
    return nullptr;
  }
  m_Report.SetParamS(h, L"Titlemain", EngineTr(L"VRF Selection Result"));
  m_Report.SetReportTitle(h, EngineTr(L"VRF Selection Result"));
  // Under the output's progress window the person may cancel between the
  // sections: no report is given back.
  if (m_bPrintItem[0]) m_Report.AppendSubRpt(h, ZPrintProjectInfo());
  SectionDone();
  if (m_bPrintItem[1]) m_Report.AppendSubRpt(h, ZPrintMaterList());
  SectionDone();
  if (WorkCancelled()) return nullptr;
  if (g_pProject != nullptr) {
    int n = 1;
    for (INT_PTR i = 0; i < g_pProject->m_ArrayUnitSystem.GetSize(); i++) {
      CUnitSystem* pSystem = g_pProject->m_ArrayUnitSystem[i];
      if (pSystem != nullptr) {
        m_Report.AppendSheet(h, m_Report.NewPage(ZPrintSystem(pSystem, n)));
        n++;
      }
      SectionDone();
      if (WorkCancelled()) return nullptr;
    }
  }
  if (m_bPrintItem[7]) m_Report.AppendSheet(h, m_Report.SetLandscape(m_Report.NewPage(ZPrice())));
  SectionDone();
  if (WorkCancelled()) return nullptr;
  return h;
}

void* CResultDlg::ZPrintAddPic(CString szPath) {
  // An empty name is no picture, though it names the current folder.
  if (szPath.IsEmpty() || !FileExists(szPath)) return nullptr;
  void* r = m_Report.NewReport(L"\\Report\\pic.grf");
  if (r != nullptr) m_Report.SetPicture(r, L"PictureBox1", szPath);
  return r;
}
