#include "ProjectSetDlg.h"

#include "ControlPicListDlg.h"
#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "FileTools.h"
#include "HTempResource.h"
#include "IDPEx.h"
#include "MProjectDlg.h"
#include "MainWindowServices.h"
#include "Numbers.h"
#include "Project.h"
#include "port/resources.h"
#include "win/paths.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_resources(
    port::ThisModule(),
    {
        DIALOG(IDD_PROJECT_SET, 0, 0, 420, 240, L"", WS_CHILD | DS_CONTROL,
               {
                   LTEXT(L"Project name", IDC_LABEL_PROJECT_NAME, 12, 14, 90, 8),
                   EDITTEXT(IDC_PROJECT_NAME, 106, 12, 200, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                   LTEXT(L"Project address", IDC_LABEL_PROJECT_SITE, 12, 32, 90, 8),
                   EDITTEXT(IDC_PROJECT_SITE, 106, 30, 200, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                   LTEXT(L"Client name", IDC_LABEL_PROJECT_CLIENT, 12, 50, 90, 8),
                   EDITTEXT(IDC_PROJECT_CLIENT, 106, 48, 200, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                   LTEXT(L"Client Address", IDC_LABEL_PROJECT_CLIENT_ADDRESS, 12, 68, 90, 8),
                   EDITTEXT(IDC_PROJECT_CLIENT_ADDRESS, 106, 66, 200, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                   LTEXT(L"Date", IDC_LABEL_PROJECT_DATE, 12, 86, 90, 8),
                   CONTROL(L"", IDC_PROJECT_DATE, DATETIMEPICK_CLASS, WS_BORDER | WS_TABSTOP, 106, 84, 100, 12),
                   LTEXT(L"Reference", IDC_LABEL_PROJECT_REFERENCE, 12, 104, 90, 8),
                   EDITTEXT(IDC_PROJECT_REFERENCE, 106, 102, 200, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                   LTEXT(L"Revision", IDC_LABEL_PROJECT_REVISION, 12, 122, 90, 8),
                   EDITTEXT(IDC_PROJECT_REVISION, 106, 120, 200, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
               }),
    });

const DialogText kTexts[] = {
    {IDC_LABEL_PROJECT_NAME, L"Project name"},       {IDC_LABEL_PROJECT_SITE, L"Project address"},
    {IDC_LABEL_PROJECT_CLIENT, L"Client name"},      {IDC_LABEL_PROJECT_CLIENT_ADDRESS, L"Client Address"},
    {IDC_LABEL_PROJECT_DATE, L"Date"},               {IDC_LABEL_PROJECT_REFERENCE, L"Reference"},
    {IDC_LABEL_PROJECT_REVISION, L"Revision"},
};

// The question of a file that exists: OK replaces it.
bool ConfirmReplace() {
  return _TRS_MessageBox(nullptr, MainText(L"This file name already exists. Do you want to replace it?"),
                         MainText(L"Notice"), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

}  // namespace

CFont* g_pProjectSetGroupFont = nullptr;

BEGIN_MESSAGE_MAP(CProjectSetDlg, CMyDialog)
  ON_EN_CHANGE(IDC_PROJECT_NAME, &CProjectSetDlg::OnChangeProjectText)
  ON_EN_CHANGE(IDC_PROJECT_SITE, &CProjectSetDlg::OnChangeProjectText)
  ON_EN_CHANGE(IDC_PROJECT_CLIENT, &CProjectSetDlg::OnChangeProjectText)
  ON_EN_CHANGE(IDC_PROJECT_CLIENT_ADDRESS, &CProjectSetDlg::OnChangeProjectText)
  ON_EN_CHANGE(IDC_PROJECT_REFERENCE, &CProjectSetDlg::OnChangeProjectText)
  ON_EN_CHANGE(IDC_PROJECT_REVISION, &CProjectSetDlg::OnChangeProjectText)
  ON_NOTIFY(DTN_DATETIMECHANGE, IDC_PROJECT_DATE, &CProjectSetDlg::OnDateChanged)
END_MESSAGE_MAP()

CProjectSetDlg::CProjectSetDlg(CWnd* pParent)
    : CMyDialog(IDD_PROJECT_SET, 0, pParent), m_Date(CTime::GetCurrentTime()) {}

CProjectSetDlg::~CProjectSetDlg() = default;

void CProjectSetDlg::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROJECT_DATE, m_DateCtrl);
  DDX_Text(pDX, IDC_PROJECT_NAME, m_szProjectName);
  DDX_Text(pDX, IDC_PROJECT_SITE, m_szProjectSite);
  DDX_Text(pDX, IDC_PROJECT_CLIENT, m_szSurName);
  DDX_Text(pDX, IDC_PROJECT_CLIENT_ADDRESS, m_szJobTitle);
  DDX_Text(pDX, IDC_PROJECT_REFERENCE, m_szReference);
  DDX_Text(pDX, IDC_PROJECT_REVISION, m_szRevision);
  DDX_DateTimeCtrl(pDX, IDC_PROJECT_DATE, m_Date);
}

BOOL CProjectSetDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  m_DateCtrl.SetFormat(L"MM/dd/yyyy");
  SetLanguage();
  FillControls();
  return TRUE;
}

void CProjectSetDlg::SetLanguage() {
  if (GetSafeHwnd() != nullptr) TranslateDialog(this, nullptr, kTexts);
}

// Every edit goes at once into the project.
void CProjectSetDlg::FillControls() {
  if (GetSafeHwnd() == nullptr) return;
  m_bFilling = true;
  UpdateData(FALSE);
  m_bFilling = false;
}

void CProjectSetDlg::OnChangeProjectText() {
  if (m_bFilling) return;
  UpdateData(TRUE);
  if (g_pProject == nullptr) return;
  const bool bNameChanged = g_pProject->m_szProjectName != m_szProjectName;
  g_pProject->m_szProjectName = m_szProjectName;
  g_pProject->m_szProjectSite = m_szProjectSite;
  g_pProject->m_szSurName = m_szSurName;
  g_pProject->m_szJobTitle = m_szJobTitle;
  g_pProject->m_szReference = m_szReference;
  g_pProject->m_szRevision = m_szRevision;
  if (bNameChanged && g_pMProjectDlg != nullptr) g_pMProjectDlg->UpdateDialogTitle();
}

void CProjectSetDlg::OnDateChanged(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  if (m_bFilling) return;
  UpdateData(TRUE);
  if (g_pProject != nullptr) g_pProject->m_Date = m_Date;
}

void CProjectSetDlg::ReadFromProject() {
  const CProject& p = *g_pProject;
  m_szProjectName = p.m_szProjectName;
  m_szProjectSite = p.m_szProjectSite;
  m_szSurName = p.m_szSurName;
  m_szJobTitle = p.m_szJobTitle;
  m_szReference = p.m_szReference;
  m_szRevision = p.m_szRevision;
  m_Date = p.m_Date;
}

int CProjectSetDlg::OnButtonNew() {
  if (g_pProject == nullptr) return 0;
  // A project with floors or systems is offered a save first; New goes on only
  // when the user declines it or the host wrote the file.
  if (g_pProject->GetFloorCount() > 0 || g_pProject->m_ArrayUnitSystem.GetSize() > 0) {
    const int nAnswer =
        _TRS_MessageBox(g_pMProjectDlg != nullptr ? g_pMProjectDlg->GetSafeHwnd() : nullptr,
                        MainText(L"The current project hasn't been saved. Do you want to save it?"),
                        MainText(L"Warning"), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL) return 0;
    if (nAnswer == IDYES && OnButtonSave() != 1) return 0;
  }
  g_pProject->DeleteAll();
  if (g_pMProjectDlg != nullptr) g_pMProjectDlg->OnButtonProject();
  if (g_pElectricSelectionDlg != nullptr) g_pElectricSelectionDlg->m_ControlSystemCatalogue.Reset();
  FillControls();
  return 1;
}

int CProjectSetDlg::OnButtonOpen(CString /*szPath*/) {
  if (g_pProject == nullptr) return 0;
  if (g_pElectricSelectionDlg != nullptr) g_pElectricSelectionDlg->m_ControlSystemCatalogue.ReadFromProject();
  ReadFromProject();
  if (g_pMProjectDlg != nullptr) {
    CStepFlags flags;
    flags.m_bPipeDraw = g_pProject->m_bPipeDraw;
    flags.m_bControlSelct = g_pProject->m_bControlSelct;
    flags.m_bElectricDraw = g_pProject->m_bElectricDraw;
    flags.m_bResult = g_pProject->m_bResult;
    flags.m_bEnd = g_pProject->m_bEnd;
    g_pMProjectDlg->SetStepFlags(flags);
  }
  if (GetSafeHwnd() != nullptr) {
    FillControls();
    SetLanguage();
    if (IsWindowVisible()) {
      ShowWindow(SW_HIDE);
      ShowWindow(SW_SHOW);
    }
  }
  if (g_pMProjectDlg != nullptr) {
    g_pMProjectDlg->RefreshButtonStatus();
    g_pMProjectDlg->UpdateDialogTitle();
  }
  if (g_pElectricSelectionDlg != nullptr) g_pElectricSelectionDlg->InitGrid();
  return 1;
}

int CProjectSetDlg::OnButtonSave() { return SaveProject(false); }

int CProjectSetDlg::OnButtonSaveas() { return SaveProject(true); }

int CProjectSetDlg::SaveProject(bool bAskPath) {
  if (GetSafeHwnd() != nullptr) UpdateData(TRUE);
  if (g_pProject == nullptr) return 0;
  g_pProject->m_szProjectName = m_szProjectName;
  g_pProject->m_szProjectSite = m_szProjectSite;
  if (!m_szSummerDry.IsEmpty()) g_pProject->m_dbSummerDry = __tstof(m_szSummerDry);
  if (!m_szWinterDry.IsEmpty()) g_pProject->m_dbWinterDry = __tstof(m_szWinterDry);
  if (bAskPath || g_pProject->m_szProjectFilePath.IsEmpty()) {
    CString szPath;
    if (!AskProjectSavePath(bAskPath ? L"Data file" : L"datafile", !bAskPath, szPath)) return 0;
    // The path becomes the project's only once a replace is confirmed, so a
    // declined replace leaves the next Save on the project's own file.
    if (GetFileAttributesW(szPath) != INVALID_FILE_ATTRIBUTES && !ConfirmReplace()) return 0;
    g_pProject->m_szProjectFilePath = szPath;
  }
  return CMProjectDlg::SendToHost(WM_HOST_SAVE_PROJECT) == 1 ? 1 : 0;
}

void CProjectSetDlg::SaveUnitSetDefaultData() {
  if (g_pProject == nullptr) return;
  const CProject& p = *g_pProject;
  const CString szPath = FilePath() + L"\\default.ini";
  CIDPEx idp;
  idp.Open(szPath);  // a missing file starts an empty one
  idp.SetSubValue(L"m_nUnit_Load", p.m_nUnit_Load);
  idp.SetSubValue(L"m_nUnit_Length", p.m_nUnit_Length);
  idp.SetSubValue(L"m_nUnit_Temp", p.m_nUnit_Temp);
  idp.SetSubValue(L"m_nUnit_Dim", p.m_nUnit_Dim);
  idp.SetSubValue(L"m_nUnit_Weight", p.m_nUnit_Weight);
  idp.SetSubValue(L"m_nUnit_Pipe", p.m_nUnit_Pipe);
  idp.SetSubValue(L"m_nUnit_AirFlowRate", p.m_nUnit_AirFlowRate);
  idp.SetSubValue(L"m_nUnit_WaterFlowRate", p.m_nUnit_WaterFlowRate);
  idp.SetSubValue(L"m_nUnit_Pressure", p.m_nUnit_Pressure);
  idp.SetSubValue(L"m_szSystemNamePrefix", p.m_szSystemNamePrefix);
  idp.SetSubValue(L"m_szOutdoorUnitPrefix", p.m_szOutdoorUnitPrefix);
  idp.SetSubValue(L"m_szIndoorUnitPrefix", p.m_szIndoorUnitPrefix);
  idp.SetSubValue(L"m_szRoomPrefix", p.m_szRoomPrefix);
  idp.SetSubValue(L"m_nUnitMode", p.m_nUnitMode);
  idp.SetSubValue(L"m_bPrintPrice", p.m_bPrintPrice);
  idp.SetSubValue(L"m_nHumidity", p.m_nHumidity);
  idp.SetSubValue(L"m_dbPriceRatio", p.m_dbPriceRatio);
  idp.Save(szPath);
}
