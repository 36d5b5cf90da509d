/*
 * Lets the user choose a project file, lists its systems and draws the selected one as a piping or
 * wiring diagram. Opening a file replaces the global g_pProject, and RefillList has to follow,
 * because the list entries hold places in that project. Both drawing buttons end in Generate,
 * which turns the selection back into a system and hands it to GenerateCadDrawing. The path, the
 * last drawing and the last system are kept for the getters.
 */
#include "SystemsDlg.h"

#include "DrawmillTexts.h"
#include "FileTools.h"
#include "Generation.h"
#include "IDPEx.h"
#include "PolyglotDialog.h"
#include "Project.h"
#include "UnitSystem.h"
#include "afxdlgs.h"
#include "port/resources.h"


namespace {

using namespace port::rc;

// The list box has no LBS_SORT, so AddString appends and the project's order is kept. The path box
// is read-only; a new path comes in through the browse button.
const port::ResourceModule s_resources(
    port::ThisModule(),
    {
        DIALOG(IDD_SYSTEMS_DIALOG, 0, 0, 213, 286, L"Dialog", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   EDITTEXT(IDC_EDIT_PATH, 7, 7, 164, 14, ES_AUTOHSCROLL | ES_READONLY),
                   PUSHBUTTON(L"...", IDC_BUTTON_BROWSE, 171, 7, 35, 14, WS_TABSTOP),
                   LISTBOX(IDC_LIST_SYSTEM, 7, 24, 199, 216,
                           LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
                   PUSHBUTTON(L"Piping Diagram", IDC_BUTTON_PIPING, 7, 247, 199, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Wiring Diagram", IDC_BUTTON_WIRING, 7, 264, 199, 14, WS_TABSTOP),
               }),
    });

// The path as the edit box shows it to a person: with "/".
CString ShownPath(CString szPath) {
  // Works on a copy, so m_szProjectPath keeps its backslashes for opening the file.
  szPath.Replace(L'\\', L'/');
  return szPath;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSystemsDlg, CDialogEx)
  ON_BN_CLICKED(IDC_BUTTON_BROWSE, &CSystemsDlg::OnBnClickedBrowse)
  ON_BN_CLICKED(IDC_BUTTON_PIPING, &CSystemsDlg::OnBnClickedPiping)
  ON_BN_CLICKED(IDC_BUTTON_WIRING, &CSystemsDlg::OnBnClickedWiring)
END_MESSAGE_MAP()

CSystemsDlg::CSystemsDlg(const CString& szProjectPath, CWnd* pParent)
    : CDialogEx(IDD_SYSTEMS_DIALOG, pParent), m_szProjectPath(szProjectPath) {
  g_szBlockDwgPath = FilePath() + L"\\Block.dxf";
}

void CSystemsDlg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_PATH, m_szPathText);
  DDX_Control(pDX, IDC_LIST_SYSTEM, m_listSystem);
}

BOOL CSystemsDlg::OnInitDialog() {
  // The base call runs the first data exchange, which attaches m_listSystem to its control; the
  // list cannot be used before it.
  CDialogEx::OnInitDialog();
  m_listSystem.ResetContent();
  polyglot::TranslateDialog(this, L"Piping Diagram",
                            {{IDC_BUTTON_PIPING, L"Piping Diagram"}, {IDC_BUTTON_WIRING, L"Wiring Diagram"}});
  if (!m_szProjectPath.IsEmpty()) {
    // The probe only tests that the file opens. The project is then read from the path, and a
    // failed test leaves g_pProject untouched.
    CIDPEx probe;
    if (!probe.Open(m_szProjectPath)) {
      // Say why the list stays empty, as the reader does for a file it cannot open.
      ShowOpenFailed(m_szProjectPath);
    } else {
      delete g_pProject;
      (new CProject)->OpenProjectData(m_szProjectPath);
      m_szPathText = ShownPath(m_szProjectPath);
      UpdateData(FALSE);
      RefillList();
    }
  }
  if (m_listSystem.GetCount() > 0) m_listSystem.SetCurSel(0);
  return TRUE;
}

void CSystemsDlg::RefillList() {
  m_listSystem.ResetContent();
  if (g_pProject != nullptr) {
    for (int i = 0; i < g_pProject->GetUnitSystemCount(); ++i) {
      // A null system is skipped but its index still counts: with systems at 0 and 2 and null at
      // 1, list items 0 and 1 carry the places 0 and 2.
      CUnitSystem* pSystem = g_pProject->GetUnitSystemAt(i);
      if (pSystem == nullptr) continue;
      // In the project's order ("System2" before "System10", as the design
      // program lists them); each entry keeps its system's place in the
      // project, so two systems of one name are both reachable.
      const int nItem = m_listSystem.AddString(pSystem->GetSystemName());
      // AddString returns a negative value when it fails, and there is then no item to mark.
      if (nItem >= 0) m_listSystem.SetItemData(nItem, static_cast<DWORD_PTR>(i));
    }
  }
  if (m_listSystem.GetCount() > 0) m_listSystem.SetCurSel(0);
}

void CSystemsDlg::OnBnClickedBrowse() {
  CString szFileName, szFilter;
  szFileName.Format(L"*.%s", L"vrf");
  // The filter is made of label and pattern pairs separated by "|" and closed by "||".
  szFilter.Format(L"%s(*.%s)|*.%s|%s(*.*)|*.*||", drawmill::Text(L"Data File").GetString(), L"vrf", L"vrf",
                  drawmill::Text(L"All Files").GetString());
  CFileDialog dlg(TRUE, L"vrf", szFileName, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, szFilter, nullptr, 0, TRUE);
  if (dlg.DoModal() != IDOK) return;
  const CString szPath = dlg.GetPathName();
  // The file is opened before the old project is deleted, and the same tree is passed on, so it
  // need not be opened a second time.
  CIDPEx tree;
  if (!tree.Open(szPath)) {
    // The loaded project, its path and its list stay as they were.
    ShowOpenFailed(szPath);
    return;
  }
  delete g_pProject;
  (new CProject)->OpenProjectData(tree);
  m_szProjectPath = szPath;
  m_szPathText = ShownPath(szPath);
  UpdateData(FALSE);
  RefillList();
}

void CSystemsDlg::Generate(BOOL bPiping) {
  // Cleared first, so that a command that returns early does not report the previous drawing or
  // system.
  m_szLastDrawing.Empty();
  m_pLastSystem = nullptr;
  const int nSel = m_listSystem.GetCurSel();
  if (nSel < 0) return;
  CString szName;
  m_listSystem.GetText(nSel, szName);
  UpdateData(TRUE);
  CUnitSystem* pSystem = nullptr;
  if (g_pProject != nullptr) {
    // The stored place tells apart two systems of one name, which a search by name cannot. The
    // name is compared as a check, and the search by name is used only when the place does not
    // match.
    pSystem = g_pProject->GetUnitSystemAt(static_cast<int>(m_listSystem.GetItemData(nSel)));
    if (pSystem == nullptr || pSystem->GetSystemName() != szName) pSystem = g_pProject->GetUnitSystem(szName);
  }
  if (pSystem == nullptr) return;
  m_pLastSystem = pSystem;
  GenerateCadDrawing(m_szProjectPath, pSystem, kDrawingOrigin, bPiping, &m_szLastDrawing);
  // Wiring moves the selection on and wraps at the end: with three systems, item 2 is followed by
  // (2 + 1) % 3 = 0. Piping leaves it, so both diagrams of a system can be drawn in that order.
  if (!bPiping) {
    const int nCount = m_listSystem.GetCount();
    if (nCount > 0) m_listSystem.SetCurSel((nSel + 1) % nCount);
  }
}

void CSystemsDlg::OnBnClickedPiping() { Generate(TRUE); }

void CSystemsDlg::OnBnClickedWiring() { Generate(FALSE); }
