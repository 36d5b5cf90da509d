/*
 * Lets the user choose the sections of a report and leaves the choice in the dialog's public
 * members. UpdateData keeps controls and members alike: the click handlers read the controls in,
 * change members and write them back, since a change not written back is lost at the next read.
 * OnInitDialog either leaves the dialog open or accepts it at once, as the configuration says.
 * Export checks the choice, settles the output format and closes through CDialog::OnOK; no report
 * is built here.
 */
#include "ReportDlg.h"

#include "CorselModule.h"
#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "FileTools.h"
#include "Language.h"
#include "Project.h"
#include "port/resources.h"
#include "shlobj.h"

namespace {

using namespace port::rc;

// The hidden controls must stay in the template: DoDataExchange addresses the format boxes, the
// folder edit and Pricing by ID on each transfer, and the exchange fails for a control that is
// missing.
const port::ResourceModule s_ReportDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_REPORT_OPTIONS, 0, 0, 283, 166, L"Report", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   DEFPUSHBUTTON(L"Export", IDOK, 218, 123, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Close", IDCANCEL, 218, 140, 50, 14, WS_TABSTOP),
                   AUTOCHECKBOX(L"EXCEL", IDC_CHECK_REPORT_EXCEL, 216, 12, 36, 10).Hidden(),
                   AUTOCHECKBOX(L"WORD", IDC_CHECK_REPORT_WORD, 216, 31, 37, 10).Hidden(),
                   AUTOCHECKBOX(L"PDF", IDC_CHECK_REPORT_PDF, 216, 47, 29, 10).Hidden(),
                   LTEXT(L"Save Path:", IDC_LABEL_REPORT_PATH, 8, 18, 36, 8).Hidden(),
                   EDITTEXT(IDC_EDIT_REPORT_FOLDER, 43, 6, 233, 14, ES_AUTOHSCROLL).Hidden(),
                   PUSHBUTTON(L"...", IDC_BUTTON_REPORT_BROWSE, 256, 15, 20, 14).Hidden(),
                   GROUPBOX(L"Print", IDC_GROUP_REPORT_PRINT, 7, 6, 200, 153),
                   AUTOCHECKBOX(L"ALL", IDC_CHECK_REPORT_ALL, 26, 19, 172, 10, WS_TABSTOP),
                   AUTOCHECKBOX(L"Project Overview", IDC_CHECK_REPORT_OVERVIEW, 26, 34, 172, 10, WS_TABSTOP),
                   AUTOCHECKBOX(L"Material List", IDC_CHECK_REPORT_MATERIAL, 26, 49, 172, 10, WS_TABSTOP),
                   AUTOCHECKBOX(L"Group Material List", IDC_CHECK_REPORT_GROUP_MATERIAL, 26, 64, 172, 10, WS_TABSTOP),
                   AUTOCHECKBOX(L"Gruop Indoor Unit Specifications", IDC_CHECK_REPORT_INDOOR, 26, 79, 172, 10,
                                WS_TABSTOP),
                   AUTOCHECKBOX(L"Gruop Piping and Mode Selection Devices", IDC_CHECK_REPORT_PIPING, 26, 94, 172, 10,
                                WS_TABSTOP),
                   AUTOCHECKBOX(L"Group Piping Diagram", IDC_CHECK_REPORT_PIPING_DIAGRAM, 26, 109, 172, 10, WS_TABSTOP),
                   AUTOCHECKBOX(L"Gruop Wiring Diagram", IDC_CHECK_REPORT_WIRING_DIAGRAM, 26, 124, 172, 10, WS_TABSTOP),
                   AUTOCHECKBOX(L"Pricing", IDC_CHECK_REPORT_PRICING, 26, 139, 172, 10).Hidden(),
               }),
    });

const DialogText kTexts[] = {
    {IDOK, L"Export"},
    {IDCANCEL, L"Cancel"},
    {IDC_CHECK_REPORT_EXCEL, L"EXCEL"},
    {IDC_CHECK_REPORT_WORD, L"WORD"},
    {IDC_CHECK_REPORT_PDF, L"PDF"},
    {IDC_CHECK_REPORT_ALL, L"ALL"},
    {IDC_CHECK_REPORT_OVERVIEW, L"Project Overview"},
    {IDC_CHECK_REPORT_MATERIAL, L"Material List"},
    {IDC_CHECK_REPORT_GROUP_MATERIAL, L"Group Material List"},
    {IDC_CHECK_REPORT_INDOOR, L"Gruop Indoor Unit Specifications"},
    {IDC_CHECK_REPORT_PIPING, L"Gruop Piping and Mode Selection Devices"},
    {IDC_CHECK_REPORT_PIPING_DIAGRAM, L"Group Piping Diagram"},
    {IDC_CHECK_REPORT_WIRING_DIAGRAM, L"Gruop Wiring Diagram"},
    {IDC_CHECK_REPORT_PRICING, L"Pricing"},
    {IDC_GROUP_REPORT_PRINT, L"\"Print\""},
};

// The section check boxes by item index 0 to 8.
const int kItemIds[9] = {IDC_CHECK_REPORT_OVERVIEW,       IDC_CHECK_REPORT_MATERIAL,       IDC_CHECK_REPORT_GROUP_MATERIAL,
                         IDC_CHECK_REPORT_INDOOR,         IDC_CHECK_REPORT_PIPING,         IDC_CHECK_REPORT_PIPING_DIAGRAM,
                         IDC_CHECK_REPORT_WIRING_DIAGRAM, IDC_CHECK_REPORT_PRICING,        IDC_CHECK_REPORT_ALL};

}  // namespace

IMPLEMENT_DYNAMIC(GReportDlg, CDialog)

BEGIN_MESSAGE_MAP(GReportDlg, CDialog)
  ON_BN_CLICKED(IDOK, &GReportDlg::OnButtonExport)
  ON_BN_CLICKED(IDC_BUTTON_REPORT_BROWSE, &GReportDlg::OnButtonBrowse)
  ON_BN_CLICKED(IDC_CHECK_REPORT_ALL, &GReportDlg::OnCheckAll)
  ON_BN_CLICKED(IDC_CHECK_REPORT_OVERVIEW, &GReportDlg::OnCheckItem)
  ON_BN_CLICKED(IDC_CHECK_REPORT_MATERIAL, &GReportDlg::OnCheckItem)
  ON_BN_CLICKED(IDC_CHECK_REPORT_GROUP_MATERIAL, &GReportDlg::OnCheckItem)
  ON_BN_CLICKED(IDC_CHECK_REPORT_INDOOR, &GReportDlg::OnCheckItem)
  ON_BN_CLICKED(IDC_CHECK_REPORT_PIPING, &GReportDlg::OnCheckItem)
  ON_BN_CLICKED(IDC_CHECK_REPORT_PIPING_DIAGRAM, &GReportDlg::OnCheckItem)
  ON_BN_CLICKED(IDC_CHECK_REPORT_WIRING_DIAGRAM, &GReportDlg::OnCheckItem)
  ON_BN_CLICKED(IDC_CHECK_REPORT_PRICING, &GReportDlg::OnCheckItem)
END_MESSAGE_MAP()

GReportDlg::GReportDlg(CWnd* pParent) : CDialog(IDD_REPORT_OPTIONS, pParent) {}

GReportDlg::~GReportDlg() = default;

void GReportDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_REPORT_FOLDER, m_szFolder);
  DDX_Check(pDX, IDC_CHECK_REPORT_EXCEL, m_bExcel);
  DDX_Check(pDX, IDC_CHECK_REPORT_WORD, m_bWord);
  DDX_Check(pDX, IDC_CHECK_REPORT_PDF, m_bPdf);
  // Paired by position, so kItemIds and the numbering of m_bItems must change together: i = 7 ties
  // Pricing to m_bItems[7], i = 8 ties ALL to m_bItems[8].
  for (int i = 0; i < 9; i++) DDX_Check(pDX, kItemIds[i], m_bItems[i]);
}

BOOL GReportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateDialog(this, L"Report", kTexts);
  // Without a project, or with one that has no file on disk, the folder falls back to FilePath().
  const CString szProjectPath = g_pProject != nullptr ? g_pProject->m_szProjectFilePath : CString();
  if (!szProjectPath.IsEmpty() && FileExists(szProjectPath)) {
    // Cuts the file name and the separator: "C:\Jobs\a.prj" has its last backslash at 7, and
    // Left(7) gives "C:\Jobs".
    const int nCut = szProjectPath.ReverseFind(L'\\');
    m_szFolder = nCut < 0 ? szProjectPath : szProjectPath.Left(nCut);
  } else {
    m_szFolder = FilePath();
  }
  // The base class filled the controls before the folder was known. Without this second transfer
  // the CDialog::OnOK below would read the old edit text back over m_szFolder.
  UpdateData(FALSE);
  // With no configuration object the dialog stays open. Accepting here ends it before it is shown,
  // and DoModal gives IDOK. OnButtonExport is bypassed, so the formats and ALL keep the values
  // they were opened with, by default all 1.
  if (g_pJsonConfig != nullptr) {
    bool bSelect = false;
    g_pJsonConfig->getValue("config", "is_enable_select_items_to_print_report", bSelect);
    if (!bSelect) CDialog::OnOK();
  }
  return TRUE;
}

// Also reached by Enter, as the message map routes IDOK here; each failed check returns with the
// dialog still open.
void GReportDlg::OnButtonExport() {
  if (!UpdateData(TRUE)) return;
  if (m_szFolder.IsEmpty()) {
    _3MessageBox(TranslateString(L"\"Please selcted one floder.\""));
    return;
  }
  bool bItem = false;
  for (int nItem : m_bItems) bItem = bItem || nItem != 0;
  if (!bItem) {
    _3MessageBox(TranslateString(L"\"Please selcted print item.\""));
    return;
  }
  // The user cannot reach the hidden format boxes, so this stops only a dialog opened with all
  // three formats at 0.
  if (m_bExcel == 0 && m_bWord == 0 && m_bPdf == 0) {
    _3MessageBox(TranslateString(L"\"Please selcted print format.\""));
    return;
  }
  // Word is the one format handed back, whatever was set: Excel, Word and PDF at 1, 1, 1 become 0,
  // 1, 0.
  m_bWord = 1;
  m_bExcel = 0;
  m_bPdf = 0;
  // ALL is a shortcut, not a section; the sections it stood for are already set one by one in 0 to
  // 7.
  m_bItems[8] = 0;
  // CDialog::OnOK reads the controls once more, so the values just set must be in them first.
  UpdateData(FALSE);
  CDialog::OnOK();
}

void GReportDlg::OnCheckAll() {
  UpdateData(TRUE);
  // Ticking ALL sets the eight sections, the hidden Pricing included; clearing it leaves them as
  // they are.
  if (m_bItems[8] != 0)
    for (int i = 0; i < 8; i++) m_bItems[i] = 1;
  UpdateData(FALSE);
}

// Keeps ALL from staying ticked while a section is clear. Clearing Material List from a full
// selection makes m_bItems[1] 0, so m_bItems[8] drops to 0; ticking it again does not bring ALL
// back. Setting a check box through the exchange sends no click, so the handlers do not call each
// other.
void GReportDlg::OnCheckItem() {
  UpdateData(TRUE);
  bool bOneClear = false;
  for (int i = 0; i < 8; i++) bOneClear = bOneClear || m_bItems[i] == 0;
  if (bOneClear && m_bItems[8] != 0) m_bItems[8] = 0;
  UpdateData(FALSE);
}

void GReportDlg::OnButtonBrowse() {
  // Reads the current ticks first, or the transfer at the end would overwrite them with older
  // member values.
  UpdateData(TRUE);
  BROWSEINFO info = {};
  info.hwndOwner = nullptr;
  info.pidlRoot = nullptr;
  info.lpszTitle = L"Please select one floder";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolder(&info);
  // A cancelled browse gives null and keeps the old folder, as does a choice without a file system
  // path. The returned ID list is the caller's to free in either case.
  if (pidl != nullptr) {
    wchar_t szPath[MAX_PATH] = {0};
    if (SHGetPathFromIDList(pidl, szPath)) m_szFolder = szPath;
    CoTaskMemFree(pidl);
  }
  UpdateData(FALSE);
}
