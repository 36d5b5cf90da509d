/*
 * Shows the selection-result page in a browser control and starts the outputs from a row of
 * buttons beneath it. OnInitDialog fixes the path of the page and publishes the dialog through
 * g_pResultDlg. Showing the window loads the page, dresses the buttons from kButtons and ends in
 * OnSize, which does the layout. The output commands then work independently of one another. The
 * PDF command leaves its choice of sections in m_bPrintItem, the same flags the Word report reads.
 */
#include "ResultDlg.h"

#include <cstdlib>
#include <cstring>

#include "Bitmaps.h"
#include "ControlPicListDlg.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "HTempResource.h"
#include "Language.h"
#include "PrintExcel.h"
#include "Project.h"
#include "ReportDlg.h"
#include "ResourceDll.h"
#include "ResultFolder.h"
#include "ResultPageHost.h"
#include "XmlReportWriter.h"
#include "port/resources.h"

CResultDlg* g_pResultDlg = nullptr;

namespace {

using namespace port::rc;

const port::ResourceModule s_ResultDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_RESULT, 0, 0, 379, 265, L"", WS_CHILD | DS_CONTROL,
               {
                   CONTROL(L"", IDC_RESULT_BROWSER, WEBBROWSER_CLASS, WS_CHILD | WS_VISIBLE, 11, 12, 361, 220),
                   PUSHBUTTON(L"Print", IDC_BUTTON_PRINT, 317, 241, 55, 17),
                   PUSHBUTTON(L"Report", IDC_BUTTON_WORD, 258, 241, 55, 17),
                   PUSHBUTTON(L"Excel", IDC_BUTTON_EXCEL, 199, 241, 55, 17),
                   PUSHBUTTON(L"PDF", IDC_BUTTON_PDF, 140, 241, 55, 17).Hidden(),
                   PUSHBUTTON(L"CAD", IDC_BUTTON_CAD, 82, 241, 55, 17),
                   PUSHBUTTON(L"Button1", IDC_BUTTON_XML, 22, 241, 54, 17),
               }),
    });

// The six buttons: control, icon and caption key, in the order the page sets them up.
struct ButtonLook {
  // A pointer to member lets one table serve the dialog's loops, which reach the button with
  // this->*.
  CButtonST CResultDlg::*pButton;
  const wchar_t* szIcon;
  const wchar_t* szKey;
};

// The keys replace the template's captions, so "Button1" becomes the translation of "XML" once the
// page is shown.
const ButtonLook kButtons[] = {
    {&CResultDlg::m_btnPrint, L"IDI_ICON_PRINT", L"Print"}, {&CResultDlg::m_btnWord, L"IDI_ICON_WORD", L"Report"},
    {&CResultDlg::m_btnExcel, L"IDI_ICON_EXCEL", L"Excel"}, {&CResultDlg::m_btnPDF, L"IDI_ICON_PDF", L"PDF"},
    {&CResultDlg::m_btnCad, L"IDI_ICON_CAD", L"CAD"},       {&CResultDlg::m_btnXml, L"IDI_ICON_XML", L"XML"},
};

// Five pseudo-random numbers written one after another, as the temporary
// names of the report data carry them.
CString RandomDigits() {
  // Seeding happens once, on the first call. Seeding on each call would repeat the same digits
  // within one clock tick, and the retry loop in OnButtonPDF would meet the same name again.
  static const bool bSeeded = [] {
    std::srand(static_cast<unsigned>(GetTickCount() ^ static_cast<DWORD>(GetCurrentProcessId())));
    return true;
  }();
  (void)bSeeded;
  // The numbers are joined without padding, so the length varies: 41, 18467 and 6334 begin the
  // text as "41184676334".
  CString szDigits;
  for (int i = 0; i < 5; i++) {
    CString szNumber;
    szNumber.Format(L"%d", std::rand());
    szDigits += szNumber;
  }
  return szDigits;
}

}  // namespace

BEGIN_MESSAGE_MAP(CResultDlg, CDialogEx)
  ON_WM_SHOWWINDOW()
  ON_WM_SIZE()
  ON_BN_CLICKED(IDC_BUTTON_PRINT, &CResultDlg::OnButtonPrint)
  ON_BN_CLICKED(IDC_BUTTON_WORD, &CResultDlg::OnButtonWord)
  ON_BN_CLICKED(IDC_BUTTON_EXCEL, &CResultDlg::OnButtonExcel)
  ON_BN_CLICKED(IDC_BUTTON_PDF, &CResultDlg::OnButtonPDF)
  ON_BN_CLICKED(IDC_BUTTON_CAD, &CResultDlg::OnBnClickedButtonCad)
  ON_BN_CLICKED(IDC_BUTTON_XML, &CResultDlg::OnBnClickedButtonXml)
END_MESSAGE_MAP()

CResultDlg::CResultDlg(CWnd* pParent) : CDialogEx(IDD_RESULT, pParent) {}

CResultDlg::~CResultDlg() {
  // The pointer is cleared only if it still names this page; a page initialised later keeps its
  // own entry.
  if (g_pResultDlg == this) g_pResultDlg = nullptr;
}

void CResultDlg::DoDataExchange(CDataExchange* pDX) {
  // DDX_Control attaches a member only while it has no window, so the later UpdateData call in
  // OnButtonPDF passes through here without attaching twice.
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_RESULT_BROWSER, m_Browser);
  DDX_Control(pDX, IDC_BUTTON_PRINT, m_btnPrint);
  DDX_Control(pDX, IDC_BUTTON_WORD, m_btnWord);
  DDX_Control(pDX, IDC_BUTTON_EXCEL, m_btnExcel);
  DDX_Control(pDX, IDC_BUTTON_PDF, m_btnPDF);
  DDX_Control(pDX, IDC_BUTTON_CAD, m_btnCad);
  DDX_Control(pDX, IDC_BUTTON_XML, m_btnXml);
}

BOOL CResultDlg::OnInitDialog() {
  // The base call runs DoDataExchange, after which the browser and button members have their
  // windows.
  CDialogEx::OnInitDialog();
  m_szResultFile = ResultFolder() + L"\\result.htm";
  g_pResultDlg = this;
  m_Report.Clear();
  return TRUE;
}

// Runs on hiding as well as on showing, since bShow is not tested. The price list and the page are
// therefore read again at each change, and the captions follow the current language.
void CResultDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialogEx::OnShowWindow(bShow, nStatus);
  if (g_pProject != nullptr) g_pProject->m_PriceList.Load();
  if (FileExists(m_szResultFile) && m_Browser.GetSafeHwnd() != nullptr) {
    m_Browser.Navigate(m_szResultFile, nullptr, nullptr, nullptr, nullptr);
    m_Browser.RedrawWindow();
  }
  for (const ButtonLook& b : kButtons) {
    CButtonST& button = this->*(b.pButton);
    if (button.GetSafeHwnd() == nullptr) continue;
    button.SetIcon(CResourceDll::ReadIcon(b.szIcon));
    button.SetAlign(CButtonST::ST_ALIGN_HORIZ);
    button.DrawBorder(FALSE);
    button.SetFlat(TRUE);
    button.SetWindowText(TranslateString(b.szKey));
  }
  if (m_btnCad.GetSafeHwnd() != nullptr) m_btnCad.ShowWindow(SW_SHOW);
  if (m_btnXml.GetSafeHwnd() != nullptr) m_btnXml.ShowWindow(SW_HIDE);
  // The zeros are harmless: OnSize reads the client rectangle itself and uses neither size
  // argument for the layout.
  SendMessage(WM_SIZE, 0, 0);
}

void CResultDlg::SetLanguage() {
  for (const ButtonLook& b : kButtons) {
    CButtonST& button = this->*(b.pButton);
    if (button.GetSafeHwnd() != nullptr) button.SetWindowText(TranslateString(b.szKey));
  }
}

// Size messages can arrive before the controls are attached, hence the window checks. The browser
// takes all but the bottom 40 pixels.
void CResultDlg::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  CRect rcClient;
  GetClientRect(&rcClient);
  const int W = rcClient.Width();
  const int H = rcClient.Height();
  if (m_Browser.GetSafeHwnd() != nullptr) m_Browser.MoveWindow(0, 0, W, H - 40);
  if (m_btnPrint.GetSafeHwnd() == nullptr) return;
  CRect rcButton;
  // The Print button's present size serves for the whole row, so the buttons keep the size the
  // template gave them.
  m_btnPrint.GetWindowRect(&rcButton);
  const int w = rcButton.Width();
  const int h = rcButton.Height();
  int nRight = W - 2;
  // Places the row from right to left. With a client width of 600 and buttons 80 wide, Print
  // starts at 518 and Word at 433, as 2 pixels stay free at the edge and 5 between buttons. The
  // PDF and XML buttons are not part of the row.
  for (CButtonST* pButton : {&m_btnPrint, &m_btnWord, &m_btnExcel, &m_btnCad}) {
    if (pButton->GetSafeHwnd() != nullptr) pButton->MoveWindow(nRight - w, H - h, w, h);
    nRight = nRight - w - 5;
  }
}

void CResultDlg::OnButtonPrint() { PrintInfomation(); }

void CResultDlg::PrintInfomation() {
  if (m_Browser.GetSafeHwnd() != nullptr) m_Browser.ExecWB(OLECMDID_PRINTPREVIEW, OLECMDEXECOPT_PROMPTUSER, nullptr, nullptr);
}

void CResultDlg::OnButtonExcel() {
  if (g_pElectricSelectionDlg != nullptr) {
    auto& list = g_pElectricSelectionDlg->GetControllerCatalogue().m_ControllerArray;
    for (INT_PTR i = 0; i < list.GetSize(); i++) {
      // The entry is changed in a copy, and SetAt writes it back. Selection and quantity are
      // cleared before the quotation is made.
      CControlStyle style = list[i];
      style.m_bSelect = 0;
      style.m_nNum = 0;
      list.SetAt(i, style);
    }
  }
  CPrintExcel excel;
  excel.PrintQuotation();
}

void CResultDlg::OnButtonPDF() {
  UpdateData(TRUE);
  CString szFile;
  const bool bFolder = MakeResultFolderPath(ResultFolder());  // made when missing
  // The error code is saved at once, because the calls that follow may overwrite the thread's last
  // error before the message is shown.
  const DWORD nFolderError = bFolder ? ERROR_SUCCESS : GetLastError();
  do {
    // A name already taken is drawn again, so an existing file is not overwritten.
    szFile = ResultFolder() + L"\\xmlFile_" + RandomDigits() + L".xml";
  } while (FileExists(szFile));
  {
    // Data that could not be written are not offered for a report: the file
    // is named, and why.
    CXmlReportWriter writer(g_pProject);
    if (!bFolder || writer.WriteReport(szFile) == 0) {
      ShowFileWriteFailure(szFile, bFolder ? GetLastError() : nFolderError, true);
      return;
    }
  }
  INT_PTR nAnswer = IDCANCEL;
  GReportDlg dlg(nullptr);
  {
    HTempResource resource(L"Corsel.dll");
    nAnswer = dlg.DoModal();
  }
  if (nAnswer != IDOK) return;
  // Item 8 stands for all sections: when set, it overrides the other eight. In the other
  // direction, eight sections ticked singly give nSet 8 and set flag 8 too.
  const bool bAll = dlg.m_bItems[8] != 0;
  int nSet = 0;
  for (int i = 0; i < 8; i++) {
    m_bPrintItem[i] = bAll ? 1 : dlg.m_bItems[i];
    if (m_bPrintItem[i] != 0) nSet++;
  }
  m_bPrintItem[8] = nSet == 8 ? 1 : 0;
  DeleteFile(szFile);
}

void CResultDlg::OnBnClickedButtonCad() {
  const CString szText =
      TranslateString(L"\"Please save project first.\"") + L"\n" + TranslateString(L"\"Press [Yes] to save project.\"");
  if (_TRS_MessageBox(GetSafeHwnd(), szText, TranslateString(L"Notice"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // The drafting program reads the saved file: it starts only after the host
  // answers that the project was written.
  if (!SaveProjectByHost()) return;
  StartDraftingProgram();
}

char* ToAnsiReportText(const CString& szText) {
  CString szCopy(szText);
  szCopy.Replace(L"\u00D8", L"\u03C6");
  // The length counts the terminating zero because -1 is passed. "aØ" becomes "aφ", 1 + 2 + 1 = 4
  // bytes, in a buffer of 5. If the conversion fails, the length is 0 and the caller still gets an
  // empty string to free.
  const int nLength = WideCharToMultiByte(CP_UTF8, 0, szCopy, -1, nullptr, 0, nullptr, nullptr);
  const int nSize = (nLength > 0 ? nLength : 1) + 1;
  char* pszText = new char[nSize];
  std::memset(pszText, 0, nSize);
  if (nLength > 0) WideCharToMultiByte(CP_UTF8, 0, szCopy, -1, pszText, nLength, nullptr, nullptr);
  return pszText;
}
