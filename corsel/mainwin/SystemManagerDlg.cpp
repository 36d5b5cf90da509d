/*
 * Keeps the list of a project's unit systems and drives their calculation in the piping editor,
 * and holds the two dialogs that ask for a system's name. The rows are filled from the project's
 * array, but the menu commands find their system again by the name in the row, so names have to
 * stay unique. A double-click and Calculate All share one path: empty the diagram of the system
 * the editor holds, load the next one, calculate it there. The member m_pCurrentSystem is both the
 * system starred in the list and the source that Copy leaves for Paste. Editor, wiring page,
 * result window and main window are reached through global pointers that may be null.
 */
#include "SystemManagerDlg.h"

#include <algorithm>

#include "AnsweringWork.h"
#include "BCMenu.h"
#include "DesignMessageBoxes.h"
#include "DiagramContainer.h"
#include "DialogTexts.h"
#include "DrawEquipmentEditor.h"
#include "DrawShowDialog.h"
#include "DrawingDlg.h"
#include "ElectricDrawEditor.h"
#include "FileTools.h"
#include "HTempResource.h"
#include "Language.h"
#include "MProjectDlg.h"
#include "Numbers.h"
#include "OutUnit.h"
#include "PictureStamps.h"
#include "ResultMarks.h"
#include "ProductCatalogue.h"
#include "ProgressWnd.h"
#include "Project.h"
#include "RowData.h"
#include "UnitSystem.h"
#include "Units.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

// A drop-down list takes no typed text, so a selection is an item's index or none. The new-system
// dialog relies on this when it uses the index to look up its code arrays.
const DWORD kSystemCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// The order of the two popups matters: OnRclickListSystem picks them by position, 0 for the full
// menu and 1 for the short one. In the new-system dialog the refrigerant combo is hidden and
// shares its place with the series combo, yet it is still filled and read as part of the answer.
const port::ResourceModule s_SystemManagerDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_SYSTEM_MANAGER, 0, 0, 140, 200, L"System Manager", WS_CHILD | WS_CAPTION | DS_CONTROL,
               {
                   CONTROL(L"", IDC_LIST_SYSTEM, WC_LISTVIEW,
                           LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 3, 3, 134, 140),
                   LTEXT(L"IDU quantity", IDC_STATIC_IDU_QUANTITY, 3, 146, 134, 10),
                   LTEXT(L"Combination ratio", IDC_STATIC_COMBINATION_RATIO, 3, 158, 134, 20),
                   PUSHBUTTON(L"Calculate", IDC_BUTTON_CALCULATION, 3, 181, 64, 14),
                   PUSHBUTTON(L"More", IDC_BUTTON_MORE, 73, 181, 64, 14),
               }),
        DIALOG(IDD_SYSTEM_NAME, 0, 0, 220, 110, L"Pls input name of new system",
               DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   LTEXT(L"Pls input name of new system", IDC_STATIC_SYSTEM_PROMPT, 10, 8, 200, 10),
                   EDITTEXT(IDC_EDIT_SYSTEM_NAME, 10, 20, 200, 13, ES_AUTOHSCROLL | WS_TABSTOP),
                   COMBOBOX(IDC_COMBO_CONTENTS, 10, 40, 200, 80, kSystemCombo),
                   COMBOBOX(IDC_COMBO_REFRIGERANT, 10, 56, 200, 80, kSystemCombo).Hidden(),
                   COMBOBOX(IDC_COMBO_SERIES, 10, 56, 200, 80, kSystemCombo),
                   DEFPUSHBUTTON(L"Ok", IDOK, 104, 88, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 160, 88, 50, 14, WS_TABSTOP),
               }),
        DIALOG(IDD_INPUT_NAME, 0, 0, 200, 66, L"Place Input Name:",
               DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   LTEXT(L"Place Input Name:", IDC_STATIC_INPUT_PROMPT, 10, 8, 180, 10),
                   EDITTEXT(IDC_EDIT_INPUT_NAME, 10, 20, 180, 13, ES_AUTOHSCROLL | WS_TABSTOP),
                   DEFPUSHBUTTON(L"Ok", IDOK, 84, 44, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 140, 44, 50, 14, WS_TABSTOP),
               }),
    },
    {
        MENU(IDR_MENU_SYSTEM, {POPUP(L"System",
                                     {
                                         MENUITEM(L"New System", ID_MENU_NEW_SYSTEM),
                                         MENUITEM_SEPARATOR(),
                                         MENUITEM(L"Del System", ID_MENU_DEL_SYSTEM),
                                         MENUITEM_SEPARATOR(),
                                         MENUITEM(L"Rename", ID_MENU_RENAME_SYSTEM),
                                         MENUITEM_SEPARATOR(),
                                         MENUITEM(L"Copy System", ID_MENU_SYSTEM_COPY),
                                         MENUITEM(L"Paste System", ID_MENU_SYSTEM_PASTE),
                                         MENUITEM_SEPARATOR(),
                                         MENUITEM(L"Calculate All", ID_MENU_CALCULATE_ALL),
                                         MENUITEM(L"Drawing", ID_MENU_SYSTEM_DRAWING),
                                     }),
                               POPUP(L"System", {
                                                    MENUITEM(L"Copy System", ID_MENU_SYSTEM_COPY),
                                                    MENUITEM(L"Paste System", ID_MENU_SYSTEM_PASTE),
                                                    MENUITEM_SEPARATOR(),
                                                    MENUITEM(L"Calculate All", ID_MENU_CALCULATE_ALL),
                                                })}),
    });

// The tests run from pointer to window handle to visibility, since IsWindowVisible needs an
// existing window. Calculate All calculates a system only while this holds.
bool EditorVisible() {
  return g_pDrawEquipmentEditor != nullptr && g_pDrawEquipmentEditor->GetSafeHwnd() != nullptr &&
         g_pDrawEquipmentEditor->IsWindowVisible();
}

// Null means either that there is no editor or that the editor holds no system; callers treat both
// alike.
CUnitSystem* EditorSystem() { return g_pDrawEquipmentEditor ? g_pDrawEquipmentEditor->m_pUnitSystem : nullptr; }

// The editor's diagram container deletes all its entities.
void RemoveEditorEntities() {
  if (g_pDrawEquipmentEditor == nullptr) return;
  if (auto* pContainer = g_pDrawEquipmentEditor->GetDiagramEntityContainer()) pContainer->RemoveAll();
}

// The system the editor held loses its diagram before another is loaded.
void ClearEditorSystem() {
  if (g_pDrawEquipmentEditor == nullptr) return;
  // This has to run before LoadIntoPipingEditor, which replaces the editor's system: afterwards
  // the old system could no longer be reached from here to empty its map.
  if (CUnitSystem* pOld = g_pDrawEquipmentEditor->m_pUnitSystem) pOld->DeleteAllEntityMap();
  RemoveEditorEntities();
}

// Makes a system the one the piping page and its editor show.
void LoadIntoPipingEditor(CUnitSystem* pSystem) {
  // The page gets the system even when there is no editor yet. With an editor, page and editor
  // both hold the new system before the indoor unit catalogue is set up and the diagram is drawn.
  if (g_pDrawingDlg) g_pDrawingDlg->m_pUnitSystem = pSystem;
  if (g_pDrawEquipmentEditor == nullptr) return;
  g_pDrawEquipmentEditor->SetUnitSystem(pSystem);
  if (g_pDrawingDlg) g_pDrawingDlg->InitCmbIduCatalog();
  g_pDrawEquipmentEditor->DrawAllEquipmentMap();
}

// The main window's marks of the controller, wiring and result steps are
// cleared and its buttons refreshed.
void ClearLaterStepMarks() {
  if (g_pMProjectDlg == nullptr) return;
  g_pMProjectDlg->m_bControlSelct = g_pMProjectDlg->m_bElectricDraw = g_pMProjectDlg->m_bResult = 0;
  g_pMProjectDlg->RefreshButtonStatus();
}

// The nine characters a system name may not hold.
const wchar_t kForbidden[] = L"\\/:*?\"<>|";

void ShowForbiddenMessage() {
  _3MessageBox(TranslateString(L"\"The system name can't contain any of the following characters: \\/:*?\\\"<>|.\""));
}

}  // namespace

// Counts up from 1 and returns the first free name, so gaps are filled: with the prefix "Sys" and
// the names "sys1" and "Sys3" in the project, the result is "Sys2". Case is ignored. The loop ends
// because the project holds a finite number of names.
CString GetDefaultSystemName(const CProject& project) {
  for (int n = 1;; n++) {
    CString szName;
    szName.Format(L"%s%d", project.m_szSystemNamePrefix.GetString(), n);
    bool bTaken = false;
    for (INT_PTR i = 0; i < project.m_ArrayUnitSystem.GetSize() && !bTaken; i++)
      bTaken = project.m_ArrayUnitSystem[i]->m_szSystemName.CompareNoCase(szName) == 0;
    if (!bTaken) return szName;
  }
}

// FindOneOf gives -1 when none of the characters occurs, which makes the answer 1; "A:1" has its
// colon at index 1, so the answer is 0. An empty name passes, which is why CSystemNameDlg::OnOK
// tests for a blank name beforehand.
int IsAllowedSystemName(const CString& szName) { return szName.FindOneOf(kForbidden) < 0 ? 1 : 0; }

CSystemMangerDlg* g_pSystemManagerDlg = nullptr;

// The popup's commands arrive here because the right-click handler names this dialog as the menu's
// owner. ID_MENU_SYSTEM_DRAWING has no entry, and that handler takes the item out before the menu
// opens.
BEGIN_MESSAGE_MAP(CSystemMangerDlg, CDialogEx)
  ON_WM_SHOWWINDOW()
  ON_WM_SIZE()
  ON_NOTIFY(NM_DBLCLK, IDC_LIST_SYSTEM, &CSystemMangerDlg::OnDblclkListSystem)
  ON_NOTIFY(NM_RCLICK, IDC_LIST_SYSTEM, &CSystemMangerDlg::OnRclickListSystem)
  ON_BN_CLICKED(IDC_BUTTON_CALCULATION, &CSystemMangerDlg::OnBUTTONCalculation)
  ON_BN_CLICKED(IDC_BUTTON_MORE, &CSystemMangerDlg::OnButtonMore)
  ON_COMMAND(ID_MENU_NEW_SYSTEM, &CSystemMangerDlg::OnMenuNewSystem)
  ON_COMMAND(ID_MENU_DEL_SYSTEM, &CSystemMangerDlg::OnMenuDelSystem)
  ON_COMMAND(ID_MENU_RENAME_SYSTEM, &CSystemMangerDlg::OnMenuRenameSystem)
  ON_COMMAND(ID_MENU_CALCULATE_ALL, &CSystemMangerDlg::OnMenuCalculateAll)
  ON_COMMAND(ID_MENU_SYSTEM_COPY, &CSystemMangerDlg::OnMenuSystemCopy)
  ON_COMMAND(ID_MENU_SYSTEM_PASTE, &CSystemMangerDlg::OnMenuSystemPaste)
END_MESSAGE_MAP()

CSystemMangerDlg::CSystemMangerDlg(CWnd* pParent) : CDialogEx(IDD_SYSTEM_MANAGER, pParent) {
  // Both globals point to the manager constructed last.
  g_pSystemManagerDlg = this;
  g_pSystemManagerPane = this;
}

CSystemMangerDlg::~CSystemMangerDlg() {
  // The pointers are cleared only if they still name this object, so an older manager destroyed
  // late doesn't wipe out the pointers of a newer one.
  if (g_pSystemManagerDlg == this) g_pSystemManagerDlg = nullptr;
  if (g_pSystemManagerPane == this) g_pSystemManagerPane = nullptr;
}

// Constructs the dialog and creates its modeless window in one go, so OnInitDialog runs within
// this call. The caller owns the result and has to keep it for as long as the window is wanted.
std::unique_ptr<CDialogEx> MakeSystemManager(CWnd* pParent) {
  auto pManager = std::make_unique<CSystemMangerDlg>(pParent);
  pManager->Create(IDD_SYSTEM_MANAGER, pParent);
  return pManager;
}

// The two status lines are bound as text, not as controls: a change to m_szIduQuantity or
// m_szCombinationRatio shows only after UpdateData(FALSE).
void CSystemMangerDlg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST_SYSTEM, m_listSystem);
  DDX_Control(pDX, IDC_BUTTON_CALCULATION, m_btnCalculation);
  DDX_Control(pDX, IDC_BUTTON_MORE, m_btnMore);
  DDX_Text(pDX, IDC_STATIC_IDU_QUANTITY, m_szIduQuantity);
  DDX_Text(pDX, IDC_STATIC_COMBINATION_RATIO, m_szCombinationRatio);
}

BOOL CSystemMangerDlg::OnInitDialog() {
  // The base call comes first because it runs the data exchange that attaches m_listSystem and the
  // buttons to their windows; the list calls below need that.
  CDialogEx::OnInitDialog();
  m_listSystem.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  m_listSystem.InsertColumn(0, TranslateString(L"Group"), LVCFMT_CENTER, 160);
  // The narrow column without a title holds the star of the current system, which
  // SetCurrrentSystem writes.
  m_listSystem.InsertColumn(1, L"", LVCFMT_CENTER, 40);
  m_listSystem.DeleteAllItems();
  ShowUnitSystem();
  m_btnCalculation.SetFlat(FALSE);
  m_btnMore.SetFlat(FALSE);
  TranslateDialog(this, L"System Manager", {{IDC_BUTTON_CALCULATION, L"Calculate"}, {IDC_BUTTON_MORE, L"More"}});
  m_szIduQuantity = TranslateString(L"IDU quantity");
  m_szCombinationRatio = TranslateString(L"Combination ratio");
  UpdateData(FALSE);
  return TRUE;
}

// Works out the two lines under the list in one of three forms: bare captions without a system, a
// count and indoor capacity without an outdoor model, and the full figures with the maximum and
// ratio otherwise.
void CSystemMangerDlg::RefreshStatusTexts() {
  // UpdateData needs a window, so a call that comes before the dialog is created does nothing.
  if (GetSafeHwnd() == nullptr) return;
  CUnitSystem* pSystem = EditorSystem();
  if (pSystem == nullptr) {
    // No system in the editor (a new project): no numbers of the one before.
    m_szIduQuantity = TranslateString(L"IDU quantity");
    m_szCombinationRatio = TranslateString(L"Combination ratio");
    UpdateData(FALSE);
    return;
  }
  // This flag picks the kind of figure for both sides: loads with such equipment, model capacities
  // without. The outdoor figure below follows the same flag, so the two numbers in the brackets
  // are of one kind.
  const bool bAhu = pSystem->IsHaveAhuEquipment() != 0;
  const double dbIndoor = bAhu ? pSystem->GetAllInUnitLoad() : pSystem->GetAllModelCapacityTH();
  // The capacities in the project's load unit, which the line names: it is
  // worked out again whenever the unit or the language changes.
  const CString szUnit = GetLoadUnitText(0);
  if (pSystem->m_OutUnit.m_szModel.IsEmpty()) {
    // Without an outdoor model there is no maximum and no ratio: the lines
    // say so rather than showing the numbers of the unit that was deleted.
    m_szIduQuantity.Format(L"%s: %d", TranslateString(L"IDU quantity").GetString(), pSystem->GetInUnitCount(1));
    // The dashes stand where the ratio and the outdoor capacity would be: an indoor figure of 28
    // with the unit kW reads "CR:-(28kW/-)" when the caption is not translated.
    m_szCombinationRatio.Format(L"%s:-(%s%s/-)", TranslateString(L"CR").GetString(),
                                ConvertLoadFromKW(dbIndoor, TRUE).GetString(), szUnit.GetString());
    UpdateData(FALSE);
    return;
  }
  // With 5 indoor units and a maximum of 13 the untranslated line reads "IDU quantity: 5/13".
  m_szIduQuantity.Format(L"%s: %d/%d", TranslateString(L"IDU quantity").GetString(), pSystem->GetInUnitCount(1),
                         pSystem->m_OutUnit.CalMaxInUnitCount());
  const double dbOutdoor = bAhu ? pSystem->GetOutUnitLoad() : pSystem->GetOutUnitModelLoad();
  // GetDrawRatio gives a fraction, so 0.95 is multiplied to 95 before it is formatted; the doubled
  // percent sign in the format prints a single one. The unit is written once, after the outdoor
  // figure.
  m_szCombinationRatio.Format(L"%s:%s%%(%s/%s%s)", TranslateString(L"CR").GetString(),
                              ToDisplayNumber(pSystem->GetDrawRatio() * 100, 2).GetString(),
                              ConvertLoadFromKW(dbIndoor, TRUE).GetString(),
                              ConvertLoadFromKW(dbOutdoor, TRUE).GetString(), szUnit.GetString());
  UpdateData(FALSE);
}

// Does the full refresh of the pane: captions, status lines, rows and star. It runs on hiding as
// well as on showing, and OnDblclkListSystem hides and shows the window to get here.
void CSystemMangerDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialogEx::OnShowWindow(bShow, nStatus);
  for (int nID : {IDC_BUTTON_CALCULATION, IDC_BUTTON_MORE, IDC_STATIC_IDU_QUANTITY, IDC_STATIC_COMBINATION_RATIO})
    if (CWnd* pItem = GetDlgItem(nID)) pItem->ShowWindow(SW_SHOW);
  SetLanguage();
  ShowUnitSystem();
}

void CSystemMangerDlg::SetLanguage() {
  if (GetSafeHwnd() == nullptr) return;
  TranslateDialog(this, L"System Manager", {{IDC_BUTTON_CALCULATION, L"Calculate"}, {IDC_BUTTON_MORE, L"More"}});
  LVCOLUMN column = {};
  CString szGroup = TranslateString(L"Group");
  // Only the text is marked as valid, so the column keeps its width and alignment.
  column.mask = LVCF_TEXT;
  // The cast is needed because the structure also serves for reading and so takes a writable
  // pointer; setting a column only reads the text. The string has to live until SetColumn returns.
  column.pszText = const_cast<LPTSTR>(szGroup.GetString());
  m_listSystem.SetColumn(0, &column);
  // The status lines hold translated words and unit names within their numbers, so they are
  // formatted anew instead of translated.
  RefreshStatusTexts();
}

void CSystemMangerDlg::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  // A size message can arrive before the data exchange has attached the list; there is nothing to
  // lay out then.
  if (m_listSystem.GetSafeHwnd() == nullptr) return;
  CWnd* pIdu = GetDlgItem(IDC_STATIC_IDU_QUANTITY);
  CWnd* pRatio = GetDlgItem(IDC_STATIC_COMBINATION_RATIO);
  CRect rcWork, rcButton, rcStatic;
  GetClientRect(&rcWork);
  rcWork.DeflateRect(5, 5);
  m_btnMore.GetWindowRect(&rcButton);
  // The line height comes from the quantity line, which keeps its height here. The ratio line is
  // made two lines high below, so measuring that one would double the height with each resize.
  pIdu->GetWindowRect(&rcStatic);
  const int nStatic = rcStatic.Height();
  const int h = rcButton.Height() + 3 * nStatic + 8;
  CRect rcList(rcWork.left, rcWork.top, rcWork.right, rcWork.bottom - h);
  m_listSystem.MoveWindow(rcList);
  CRect rcIdu(rcList.left, rcList.bottom + 2, rcList.right, rcList.bottom + 2 + nStatic);
  pIdu->MoveWindow(rcIdu);
  CRect rcRatio(rcList.left, rcIdu.bottom + 2, rcList.right, rcIdu.bottom + 2 + 2 * nStatic);
  pRatio->MoveWindow(rcRatio);
  pIdu->Invalidate();
  pRatio->Invalidate();
  const int nTop = rcRatio.bottom + 2;
  // Each button takes 48 percent of the list's width, one against each edge: a list 200 wide gives
  // two buttons of 96 with 8 between them.
  const int nWidth = static_cast<int>(0.48 * rcList.Width());
  m_btnCalculation.MoveWindow(rcList.left, nTop, nWidth, rcButton.Height());
  m_btnMore.MoveWindow(rcList.right - nWidth, nTop, nWidth, rcButton.Height());
}

void CSystemMangerDlg::DeleteAllListItems() { m_listSystem.DeleteAllItems(); }

// Puts the star on the current system's row. When no system is current, the visible piping
// editor's system becomes it, and failing that the visible wiring page's.
void CSystemMangerDlg::MarkEditorSystem() {
  if (m_pCurrentSystem == nullptr && EditorVisible() && EditorSystem()) m_pCurrentSystem = EditorSystem();
  if (m_pCurrentSystem == nullptr && g_pElectricDrawEditor && g_pElectricDrawEditor->GetSafeHwnd() &&
      g_pElectricDrawEditor->IsWindowVisible() && g_pElectricDrawEditor->m_pUnitSystem)
    m_pCurrentSystem = g_pElectricDrawEditor->m_pUnitSystem;
  for (int i = 0; i < m_listSystem.GetItemCount(); i++) {
    // The pointer kept with the row is only compared as an address here and not followed, since
    // the row may be older than the project's present systems.
    if (reinterpret_cast<CUnitSystem*>(m_listSystem.GetItemData(i)) == m_pCurrentSystem) {
      SetCurrrentSystem(i);
      // Scrolls to the row before the marked one, so that one row of context stays in view: row 5
      // asks for row 4, and row 0 for itself.
      m_listSystem.EnsureVisible(i > 0 ? i - 1 : 0, FALSE);
      return;
    }
  }
  // No row carries the current system, so the stars of all rows are taken away.
  SetCurrrentSystem(-1);
}

// Fills the list again from the project and then settles which system is current. Any selection is
// lost with the old rows, and so are the colours given by Calculate All.
void CSystemMangerDlg::ShowUnitSystem() {
  if (m_listSystem.GetSafeHwnd() == nullptr) return;
  m_listSystem.DeleteAllItems();
  if (g_pProject == nullptr) return;
  const CArray<CUnitSystem*, CUnitSystem*>& systems = g_pProject->m_ArrayUnitSystem;
  for (INT_PTR i = 0; i < systems.GetSize(); i++) {
    const int nRow = m_listSystem.InsertItem(static_cast<int>(i), systems[i]->m_szSystemName);
    m_listSystem.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(systems[i]));
    m_listSystem.SetItemText(nRow, 1, L"");
  }
  // The current system must still be one of the project's.
  bool bKnown = false;
  // The current pointer may name a system that has been deleted or belongs to another project, so
  // it is looked for by address before anything uses it.
  for (INT_PTR i = 0; i < systems.GetSize(); i++) bKnown = bKnown || systems[i] == m_pCurrentSystem;
  if (!bKnown) m_pCurrentSystem = nullptr;
  // A project's only system becomes current without being chosen. With several, MarkEditorSystem
  // falls back on what the editors show.
  if (systems.GetSize() == 1) m_pCurrentSystem = systems[0];
  MarkEditorSystem();
}

// A null system leaves the current one as it is and only sets the star again.
void CSystemMangerDlg::RefreshCurruentSystemSign(CUnitSystem* pSystem) {
  if (pSystem) m_pCurrentSystem = pSystem;
  MarkEditorSystem();
}

// Rewrites the star column of every row, so at most one star remains; -1 matches no row and clears
// them all.
void CSystemMangerDlg::SetCurrrentSystem(int nRow) {
  for (int i = 0; i < m_listSystem.GetItemCount(); i++) m_listSystem.SetItemText(i, 1, i == nRow ? L"*" : L"");
}

// Returns -1 without a selection. The list allows a single selected row, so the first one found is
// the only one.
int CSystemMangerDlg::SelectedRow() const {
  POSITION pos = m_listSystem.GetFirstSelectedItemPosition();
  return pos ? m_listSystem.GetNextSelectedItem(pos) : -1;
}

// Looks the system up by the row's name instead of its stored pointer, so a row left from an
// earlier fill can't lead to a deleted object. The result is null without a selection or a
// project.
CUnitSystem* CSystemMangerDlg::GetCurSelSystem() {
  const int nRow = SelectedRow();
  if (nRow < 0 || g_pProject == nullptr) return nullptr;
  return g_pProject->GetUnitSystem(m_listSystem.GetItemText(nRow, 0));
}

// The modal progress window of a calculation from here, over the main
// window, at the piping editor's top-right corner.
void CSystemMangerDlg::OpenProgress(CProgressWnd& progress) {
  // Without a main window the manager itself becomes the owner.
  CWnd* pOwner = g_pMProjectDlg ? static_cast<CWnd*>(g_pMProjectDlg) : static_cast<CWnd*>(this);
  progress.Create(pOwner, TranslateString(L"Calculating"));
  progress.GoModal(TranslateString(L"Progress"));
  if (g_pDrawEquipmentEditor && g_pDrawEquipmentEditor->GetSafeHwnd()) {
    CRect rcEditor, rcProgress;
    g_pDrawEquipmentEditor->GetWindowRect(&rcEditor);
    progress.GetWindowRect(&rcProgress);
    // Only the position changes: an editor whose right edge is at 1200 puts a window 300 wide at
    // 900, level with the editor's top.
    progress.MoveWindow(rcEditor.right - rcProgress.Width(), rcEditor.top, rcProgress.Width(), rcProgress.Height());
  }
}

// Calculates the system the editor holds, which need not be the row selected in the list.
// OnDblclkListSystem therefore loads its system before calling this.
void CSystemMangerDlg::Calculate() {
  if (g_pDrawEquipmentEditor == nullptr) return;
  CUnitSystem* pSystem = EditorSystem();
  // Without a system the call still goes to the editor, but with no progress window, as there is
  // no name to show in it.
  if (pSystem == nullptr) {
    g_pDrawEquipmentEditor->Calculate(1);
    return;
  }
  // A system's pictures written anew (the first calculation of a session
  // finds none) take long: the window answers within the system's work, as
  // in Calculate All.
  // The person's input is held until the result is on the screen.
  CInputHeldUntilShown held(g_pMProjectDlg);
  // Declared after the input hold, so on leaving the function it is destroyed before the hold
  // ends.
  CProgressWnd progress;
  OpenProgress(progress);
  // One system's calculation stands whole only once it has run to its end:
  // there is nothing to cancel, and the window shows no Cancel.
  progress.EnableCancel(FALSE);
  // The range holds a single step, so the one StepIt below takes the bar to its end before the
  // work starts; the bar does not measure progress within the system.
  progress.SetRange(0, 1, 1);
  progress.SetText(TranslateString(L"Calculating") + L": " + pSystem->m_szSystemName);
  progress.StepIt();
  {
    // The inner block ends this object before the progress window it works with is destroyed.
    CAnsweringWork answering(progress);
    g_pDrawEquipmentEditor->Calculate(1);
  }
  progress.DestroyWindow();
}

void CSystemMangerDlg::OnBUTTONCalculation() { Calculate(); }

void CSystemMangerDlg::OnDblclkListSystem(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  CUnitSystem* pSystem = GetCurSelSystem();
  // A double-click on the system already in the editor does nothing; the Calculate button is the
  // way to run that one again.
  if (pSystem == nullptr || pSystem == EditorSystem()) return;
  // The symbols of the system shown go, and their dialogs with them.
  if (g_pDrawEquipmentEditor != nullptr && !g_pDrawEquipmentEditor->EndEditDialogs()) return;
  // The system is loaded and calculated under one hold of the person's
  // input; the editor is painted once, with the system calculated.
  CInputHeldUntilShown held(g_pMProjectDlg);
  if (g_pDrawShowDialog != nullptr) g_pDrawShowDialog->ClearResult();
  // Nothing between here and the matching HoldPainting(false) may return early, or the editor
  // would stay unpainted.
  if (g_pDrawEquipmentEditor != nullptr) g_pDrawEquipmentEditor->HoldPainting(true);
  // The old diagram has to go while the editor still points to its system; the next line replaces
  // that pointer.
  ClearEditorSystem();
  LoadIntoPipingEditor(pSystem);
  // Set before the calculation, so that a refresh of the list during it already puts the star on
  // this system.
  m_pCurrentSystem = pSystem;
  held.Answer();
  Calculate();
  if (g_pDrawEquipmentEditor != nullptr) g_pDrawEquipmentEditor->HoldPainting(false);
  // Hiding and showing the pane sends it WM_SHOWWINDOW, and OnShowWindow then fills the list again
  // and renews the star and the status lines.
  ShowWindow(SW_HIDE);
  ShowWindow(SW_SHOW);
  if (g_pElectricDrawEditor && g_pElectricDrawEditor->GetSafeHwnd() && g_pElectricDrawEditor->IsWindowVisible()) {
    // The message is sent without really hiding the window: it only makes the wiring page run its
    // handler for being hidden, before the pipes are drawn again.
    g_pElectricDrawEditor->SendMessage(WM_SHOWWINDOW, FALSE, 0);
    g_pElectricDrawEditor->DrawPipes();
    g_pElectricDrawEditor->Invalidate();
  }
  if (g_pMProjectDlg) g_pMProjectDlg->RefreshButtonStatus();
}

void CSystemMangerDlg::OnRclickListSystem(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  // The menu is loaded from the resources of Corsel.dll, so this object has to exist before
  // LoadMenu.
  HTempResource resource(L"Corsel.dll");
  BCMenu menu;
  if (!menu.LoadMenu(IDR_MENU_SYSTEM)) return;
  // The main window's selection goes before the project's; without either it is 0, which leads to
  // the short menu.
  const int nSelection = g_pMProjectDlg ? g_pMProjectDlg->m_nSelection : (g_pProject ? g_pProject->m_nSelection : 0);
  BCMenu* pPopup = menu.GetSubMenu(nSelection == 1 ? 0 : 1);
  if (pPopup == nullptr) return;
  // Pairs each command with its translation key. The texts are set at every opening, so the menu
  // follows a change of language without further work.
  static const struct {
    UINT nID;
    const wchar_t* pszKey;
  } kItems[] = {{ID_MENU_NEW_SYSTEM, L"New System"},     {ID_MENU_DEL_SYSTEM, L"Del System"},
                {ID_MENU_RENAME_SYSTEM, L"Rename"},      {ID_MENU_CALCULATE_ALL, L"Calculate All"},
                {ID_MENU_SYSTEM_COPY, L"Copy System"},   {ID_MENU_SYSTEM_PASTE, L"Paste System"},
                {ID_MENU_SYSTEM_DRAWING, L"Drawing"}};
  for (const auto& item : kItems)
    pPopup->ModifyODMenu(TranslateString(item.pszKey), item.nID, RGB(52, 174, 204), 0);
  CUnitSystem* pSelected = GetCurSelSystem();
  // Paste is offered only with a source, a selected row and a target other than the source, the
  // same conditions that OnMenuSystemPaste tests again.
  if (m_pCurrentSystem == nullptr || SelectedRow() < 0 || pSelected == m_pCurrentSystem)
    pPopup->RemoveMenu(ID_MENU_SYSTEM_PASTE, MF_BYCOMMAND);
  pPopup->RemoveMenu(ID_MENU_SYSTEM_DRAWING, MF_BYCOMMAND);
  CPoint pt;
  GetCursorPos(&pt);
  // The cursor position is already in screen coordinates, as TrackPopupMenu expects. Naming this
  // dialog as the owner brings the chosen command to its message map.
  pPopup->TrackPopupMenu(TPM_LEFTBUTTON, pt.x, pt.y, this);
}

void CSystemMangerDlg::OnMenuNewSystem() {
  if (g_pProject == nullptr) return;
  // The system exists before the dialog is answered, and this function owns it until it is added
  // to the project's array. Each way out before that has to delete it.
  auto* pSystem = new CUnitSystem(2);
  CSystemNameDlg dlg;
  INT_PTR nAnswer;
  {
    // The resource switch covers only the dialog's run and ends with the block, before any message
    // box is shown.
    HTempResource resource(L"Corsel.dll");
    nAnswer = dlg.DoModal();
  }
  if (nAnswer != IDOK) {
    delete pSystem;
    return;
  }
  if (g_pProject->IsHaveUntiSystem(dlg.m_szName)) {
    delete pSystem;
    _3MessageBox(TranslateString(L"System existed"));
    return;
  }
  pSystem->m_szSystemName = dlg.m_szName;
  // Family, refrigerant and series are written to the system and to its outdoor unit alike, so
  // that the two agree from the start.
  pSystem->m_szContents = pSystem->m_OutUnit.m_szContents = dlg.m_szContents;
  pSystem->m_szRefrigerant = pSystem->m_OutUnit.m_szRefrigerant = dlg.m_szRefrigerant;
  pSystem->m_szSeries = pSystem->m_OutUnit.m_szSeries = dlg.m_szSeries;
  const CString& s = dlg.m_szSeries;
  // The series may come as a code or as a descriptive name, and both set the same pipe style: -1
  // for two pipes, 1 for three, 2 for Mini HP. Any other series keeps the style the constructor
  // gave.
  if (IsEqualNoCase(s, L"VRF_2") || IsEqualNoCase(s, L"Two pipe system"))
    pSystem->SetConnectPipeStyle(-1);
  else if (IsEqualNoCase(s, L"VRF_3") || IsEqualNoCase(s, L"Three pipe system"))
    pSystem->SetConnectPipeStyle(1);
  else if (IsEqualNoCase(s, L"Mini HP"))
    pSystem->SetConnectPipeStyle(2);
  // From here on the project's array holds the system, so it must not be deleted here any more.
  g_pProject->m_ArrayUnitSystem.Add(pSystem);
  ShowUnitSystem();
  g_pProject->InitSystemName();
  // The project has a system that the later steps have not seen, so their marks no longer hold.
  ClearLaterStepMarks();
}

void CSystemMangerDlg::OnMenuRenameSystem() {
  // The row is noted before the dialog opens, because its text has to be changed along with the
  // system's name.
  const int nRow = SelectedRow();
  CUnitSystem* pSystem = GetCurSelSystem();
  if (pSystem == nullptr) return;
  CInputNameDlg dlg(pSystem->m_szSystemName);
  INT_PTR nAnswer;
  {
    HTempResource resource(L"Corsel.dll");
    nAnswer = dlg.DoModal();
  }
  if (nAnswer != IDOK) return;
  // The system being renamed is passed along with the name, unlike in OnMenuNewSystem, where the
  // new system is not yet in the project.
  if (g_pProject->IsHaveUntiSystem(dlg.m_szName, pSystem)) {
    _3MessageBox(TranslateString(L"System existed"));
    return;
  }
  // Name and row text change together: the commands find a system by its row's text, so a row with
  // the old name would no longer lead to it.
  pSystem->m_szSystemName = dlg.m_szName;
  m_listSystem.SetItemText(nRow, 0, dlg.m_szName);
}

void CSystemMangerDlg::OnMenuDelSystem() {
  // Without a system chosen nothing is asked; the question names the system.
  CUnitSystem* pSystem = GetCurSelSystem();
  if (pSystem == nullptr) return;
  CString szQuestion;
  // The translated text serves as the format string, so each translation has to keep exactly one
  // %s.
  szQuestion.Format(TranslateString(L"Delete the system %s?"), pSystem->m_szSystemName.GetString());
  if (!MessageQuery(GetSafeHwnd(), TranslateString(L"Warning"), szQuestion)) return;
  // Noted before the deletion, since the steps below depend on whether the editor held the deleted
  // system or another one.
  CUnitSystem* pEditorSystem = EditorSystem();
  if (pSystem == pEditorSystem) {
    pSystem->DeleteAllEntityMap();
    if (g_pElectricDrawEditor && g_pElectricDrawEditor->GetSafeHwnd() && g_pElectricDrawEditor->IsWindowVisible()) {
      g_pElectricDrawEditor->SendMessage(WM_SHOWWINDOW, FALSE, 0);
      g_pElectricDrawEditor->Invalidate();
    }
  }
  // The pointers to the system are dropped before the project deletes it. After that, pSystem is
  // only compared as an address.
  if (m_pCurrentSystem == pSystem) m_pCurrentSystem = nullptr;
  if (g_pElectricDrawEditor && g_pElectricDrawEditor->m_pUnitSystem == pSystem)
    g_pElectricDrawEditor->m_pUnitSystem = nullptr;
  g_pProject->DeleteUnitSystem(pSystem);
  g_pProject->InitSystemName();
  if (g_pDrawShowDialog != nullptr) g_pDrawShowDialog->ClearResult();
  if (g_pDrawEquipmentEditor) {
    // The editor held a different system that stays in the project: its map is emptied too,
    // because the shared container is cleared next.
    if (pEditorSystem && pEditorSystem != pSystem) pEditorSystem->DeleteAllEntityMap();
    RemoveEditorEntities();
    g_pDrawEquipmentEditor->SetUnitSystem(nullptr);
    if (g_pDrawEquipmentEditor->GetSafeHwnd()) g_pDrawEquipmentEditor->Invalidate();
  }
  if (g_pDrawingDlg) g_pDrawingDlg->m_pUnitSystem = nullptr;
  m_pCurrentSystem = nullptr;
  ShowUnitSystem();
  // The first remaining system takes over star and editor, even when the editor held another
  // surviving system before.
  if (m_listSystem.GetItemCount() > 0) {
    SetCurrrentSystem(0);
    m_pCurrentSystem = g_pProject->GetUnitSystem(m_listSystem.GetItemText(0, 0));
    LoadIntoPipingEditor(m_pCurrentSystem);
    if (g_pDrawEquipmentEditor && g_pDrawEquipmentEditor->GetSafeHwnd()) g_pDrawEquipmentEditor->Invalidate();
    ClearLaterStepMarks();
  } else if (g_pDrawingDlg != nullptr) {
    // No system is left: the piping page tells how to make one.
    g_pDrawingDlg->RefreshNoSystemHint();
  }
}

// Copies no data, it only notes the source. Paste reads that system when it runs, so changes made
// in between go along, and a double-click on another row replaces the source. Without a selection
// there is no source.
void CSystemMangerDlg::OnMenuSystemCopy() { m_pCurrentSystem = GetCurSelSystem(); }

// Copies the outdoor unit and the row entries listed here, and leaves the rest of the target, such
// as its name, alone.
int CSystemMangerDlg::CopySystemContent(CUnitSystem* pSource, CUnitSystem* pTarget) {
  pTarget->m_OutUnit.CopyFrom(pSource->m_OutUnit);
  // Only rows that both systems have are copied: from 5 source rows to 3 target rows the first 3
  // go over, and from 3 to 5 the target's last 2 keep their contents.
  const int nRows = std::min(pSource->GetRowDataCount(), pTarget->GetRowDataCount());
  for (int i = 0; i < nRows; i++) {
    CRowData* pFrom = pSource->GetRowData(i);
    CRowData* pTo = pTarget->GetRowData(i);
    pTo->m_szNoofIDU = pFrom->m_szNoofIDU;
    pTo->m_szIUStyle = pFrom->m_szIUStyle;
    pTo->m_Unit.CopyFrom(pFrom->m_Unit);
    pTo->m_szTemperature = pFrom->m_szTemperature;
    pTo->m_szRH = pFrom->m_szRH;
  }
  return 1;
}

int CSystemMangerDlg::CopyOverWriteSystem(CUnitSystem* pSource, CUnitSystem* pTarget) {
  *pTarget = *pSource;
  return 1;
}

void CSystemMangerDlg::OnMenuSystemPaste() {
  CUnitSystem* pSource = m_pCurrentSystem;
  CUnitSystem* pTarget = GetCurSelSystem();
  if (pSource == nullptr || pTarget == nullptr || pSource == pTarget) return;
  const int nSelection = g_pMProjectDlg ? g_pMProjectDlg->m_nSelection : g_pProject->m_nSelection;
  if (nSelection == 1) {
    CopyOverWriteSystem(pSource, pTarget);
    return;
  }
  // A source that already has equipment is refused when its pipe style or m_bIsMP4 differs from
  // the target's. A source without equipment is copied whatever the target's style.
  if (pSource->GetEquipmentMapCount() > 0 &&
      (pSource->GetConnectPipeStyle() != pTarget->GetConnectPipeStyle() || pSource->m_bIsMP4 != pTarget->m_bIsMP4)) {
    _3MessageBox(TranslateString(L"Can't copy!"));
    return;
  }
  CopySystemContent(pSource, pTarget);
}

void CSystemMangerDlg::OnMenuCalculateAll() { CAL(); }

// Takes the rows from top to bottom through the piping editor, one system at a time, and draws the
// wiring pictures along with them when that page is visible. Afterwards it brings the wiring page,
// row colours and star in line with the last system loaded.
void CSystemMangerDlg::CAL() {
  // Each system is drawn in turn: the dialogs open on the picture end first.
  if (g_pDrawEquipmentEditor != nullptr && g_pDrawEquipmentEditor->GetSafeHwnd() != nullptr &&
      !g_pDrawEquipmentEditor->EndEditDialogs())
    return;
  // The person's input is held until the results are on the screen.
  CInputHeldUntilShown held(g_pMProjectDlg);
  if (g_pDrawShowDialog != nullptr) g_pDrawShowDialog->ClearResult();
  // With the wiring page shown, each system's wiring pictures are written
  // again unless those on disk were written from its state now (an edit of
  // any kind changes its stamp).
  CElectricDrawEditor* pWiring = g_pElectricDrawEditor != nullptr && g_pElectricDrawEditor->GetSafeHwnd() &&
                                         g_pElectricDrawEditor->IsWindowVisible()
                                     ? g_pElectricDrawEditor
                                     : nullptr;
  std::unique_ptr<CPictureStamps> pStamps;
  // The stamps serve only to decide on wiring pictures, so they are made only when the wiring page
  // is shown.
  if (pWiring != nullptr) pStamps = MakeResultStamps();
  CUnitSystem* pLast = nullptr;
  // The piping editor is painted once, at the end, with the last system
  // loaded (each is drawn for its calculation, not to be seen).
  struct EditorPaintingHeld {
    // The destructor releases the painting on every way out. The pointer is kept, so hold and
    // release go to the same editor even if the global one changes meanwhile.
    CDrawEquipmentEditor* pEditor;
    explicit EditorPaintingHeld(CDrawEquipmentEditor* p) : pEditor(p) {
      if (pEditor != nullptr) pEditor->HoldPainting(true);
    }
    ~EditorPaintingHeld() {
      if (pEditor != nullptr) pEditor->HoldPainting(false);
    }
  } painting(g_pDrawEquipmentEditor);
  CProgressWnd progress;
  OpenProgress(progress);
  // The row count is read once, and the progress range is set from it. Names are read from the
  // list anew in each round, since a calculation may fill the list again.
  const int nRows = m_listSystem.GetItemCount();
  progress.SetRange(0, nRows, 1);
  // The window answers between the systems and within each system's work.
  CAnsweringWork answering(progress);
  for (int i = 0; i < nRows; i++) {
    const CString szName = m_listSystem.GetItemText(i, 0);
    CUnitSystem* pSystem = g_pProject ? g_pProject->GetUnitSystem(szName) : nullptr;
    // A row whose name the project doesn't know ends the whole run, not just this round.
    if (pSystem == nullptr) break;
    progress.SetText(TranslateString(L"Calculating") + L": " + szName);
    progress.StepIt();
    answering.Answer();
    // Cancelled: the systems done stand calculated, the others as they were.
    if (answering.Cancelled()) break;
    ClearEditorSystem();
    LoadIntoPipingEditor(pSystem);
    // With the editor hidden nothing is calculated: the flag keeps its earlier value, and the
    // colour below shows that value.
    if (EditorVisible()) pSystem->m_bCalculated = g_pDrawEquipmentEditor->Calculate(1);
    // Black stands for a calculated system, red for one that is not.
    m_listSystem.SetItemTextColor(pSystem->m_bCalculated ? RGB(0, 0, 0) : RGB(255, 0, 0), i, 1);
    if (pWiring == nullptr) continue;
    // Noted before the stamp test, so that a system whose pictures are skipped still counts as the
    // last one for the wiring page.
    pLast = pSystem;
    // The test comes after the calculation, so the stamp is taken from the state the calculation
    // has left.
    if (pStamps && CheckResultMade(*pSystem, RESULT_WIRING, pStamps->Of(*pSystem)) == RESULT_CURRENT) continue;
    // The page is emptied before it gets the next system, and the picture is written last because
    // CreateBMP needs the diagram drawn.
    pWiring->RemoveAllEntity();
    pWiring->m_pUnitSystem = pSystem;
    if (g_pElectriDrawDlg) g_pElectriDrawDlg->m_pUnitSystem = pSystem;
    pWiring->DrawAllEquipmentMap();
    pWiring->CreateBMP();
  }
  // The wiring page shows the last system listed, whether drawn again or not.
  if (pWiring != nullptr && pLast != nullptr && pWiring->m_pDiagramSystem != pLast) {
    pWiring->RemoveAllEntity();
    pWiring->m_pUnitSystem = pLast;
    if (g_pElectriDrawDlg) g_pElectriDrawDlg->m_pUnitSystem = pLast;
    pWiring->DrawAllEquipmentMap();
  }
  // A later system's run may refresh the list (a failed check does), which
  // drops the colours given so far: give every row its system's colour again.
  // Each row's system is looked up by its name, as above: a row's data may
  // name a system of the project shown before the list was filled again.
  for (int i = 0; i < m_listSystem.GetItemCount(); i++) {
    const CUnitSystem* pSystem = g_pProject ? g_pProject->GetUnitSystem(m_listSystem.GetItemText(i, 0)) : nullptr;
    if (pSystem != nullptr) m_listSystem.SetItemTextColor(pSystem->m_bCalculated ? RGB(0, 0, 0) : RGB(255, 0, 0), i, 1);
  }
  // The mark goes with the system the diagram shows now (the last one drawn).
  if (CUnitSystem* pShown = EditorSystem()) RefreshCurruentSystemSign(pShown);
  progress.DestroyWindow();
}

void CSystemMangerDlg::OnButtonMore() {
  // The result window stands left of the manager, its top at the manager's.
  if (g_pDrawShowDialog == nullptr || g_pDrawShowDialog->GetSafeHwnd() == nullptr) return;
  // The button works as a switch: a visible result window is only hidden, and its place is worked
  // out again at the next showing.
  if (g_pDrawShowDialog->IsWindowVisible()) {
    g_pDrawShowDialog->ShowWindow(SW_HIDE);
    return;
  }
  CRect rcManager, rcResult;
  GetWindowRect(&rcManager);
  g_pDrawShowDialog->GetWindowRect(&rcResult);
  // With the manager's left edge at 1000 and a result window 300 wide, the window goes to 700. It
  // is moved while still hidden, so it doesn't jump on the screen.
  g_pDrawShowDialog->MoveWindow(rcManager.left - rcResult.Width(), rcManager.top, rcResult.Width(), rcResult.Height());
  g_pDrawShowDialog->ShowWindow(SW_SHOW);
}

// ---------------------------------------------------------------------------
// New-system dialog

BEGIN_MESSAGE_MAP(CSystemNameDlg, CMyDialog)
  ON_CBN_SELCHANGE(IDC_COMBO_CONTENTS, &CSystemNameDlg::OnSelchangeComboContents)
END_MESSAGE_MAP()

CSystemNameDlg::CSystemNameDlg(CWnd* pParent) : CMyDialog(IDD_SYSTEM_NAME, 1, pParent) {}

// The combos are bound as controls and not as text, because the answer is taken from the selected
// index. Only the name is exchanged as a string.
void CSystemNameDlg::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_COMBO_CONTENTS, m_cbContents);
  DDX_Control(pDX, IDC_COMBO_REFRIGERANT, m_cbRefrigerant);
  DDX_Control(pDX, IDC_COMBO_SERIES, m_cbSeries);
  DDX_Text(pDX, IDC_EDIT_SYSTEM_NAME, m_szName);
}

BOOL CSystemNameDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  TranslateDialog(this, L"Pls input name of new system",
                  {{IDC_STATIC_SYSTEM_PROMPT, L"Pls input name of new system"},
                   {IDOK, L"\"Ok\""},
                   {IDCANCEL, L"\"Cancel\""}});
  if (g_pProject) m_szName = GetDefaultSystemName(*g_pProject);
  if (g_pProductCatalogue) {
    const CIndexContentArray& index = g_pProductCatalogue->m_arrIndexContent;
    for (INT_PTR i = 0; i < index.GetSize(); i++) {
      // The catalogue index can list a family in several rows; the array of codes already taken
      // keeps each family to one item.
      if (IsHaveAr(index[i].m_szContents, m_arContentsCodes)) continue;
      // The combo keeps the catalogue's order; the family goes with its item.
      m_cbContents.InsertString(static_cast<int>(m_arContentsCodes.GetSize()), TranslateString(index[i].m_szContents));
      // Item and code are added at the same position, so the combo's index is also the code's
      // index. An insertion into one alone would shift all later answers.
      m_arContentsCodes.Add(index[i].m_szContents);
    }
  }
  UpdateData(FALSE);
  // Without a catalogue the combos stay empty, and the dialog still opens with the suggested name.
  if (m_cbContents.GetCount() == 0) return TRUE;
  CUnitSystem* pEditor = EditorSystem();
  // The family of the system in the editor is selected beforehand; the first one is taken if there
  // is no such system or its family isn't listed.
  int nContents = 0;
  for (INT_PTR i = 0; pEditor != nullptr && i < m_arContentsCodes.GetSize(); i++)
    if (m_arContentsCodes[i] == pEditor->m_szContents) nContents = static_cast<int>(i);
  m_cbContents.SetCurSel(nContents);
  // SetCurSel sends no selection message, so the handler is called directly to fill the combos
  // that depend on the family.
  OnSelchangeComboContents();
  return TRUE;
}

void CSystemNameDlg::OnSelchangeComboContents() {
  m_cbRefrigerant.ResetContent();
  m_cbSeries.ResetContent();
  // The series codes are cleared together with their combo, because the two are matched by index.
  m_arSeriesCodes.RemoveAll();
  const int nContents = m_cbContents.GetCurSel();
  // Without a selection the index is -1 and the code stays empty, which guards the array access.
  const CString szContents =
      nContents >= 0 && nContents < m_arContentsCodes.GetSize() ? m_arContentsCodes[nContents] : CString();
  if (g_pProductCatalogue) {
    const CIndexContentArray& index = g_pProductCatalogue->m_arrIndexContent;
    for (INT_PTR i = 0; i < index.GetSize(); i++) {
      const CIndexContent& r = index[i];
      if (r.m_szContents != szContents || r.m_szSeries.IsEmpty()) continue;
      // Refrigerants are shown untranslated, so the combo's own text serves to find duplicates;
      // the start index -1 searches the whole list.
      if (m_cbRefrigerant.FindStringExact(-1, r.m_szRefrigerant) < 0) m_cbRefrigerant.AddString(r.m_szRefrigerant);
      if (!IsHaveAr(r.m_szSeries, m_arSeriesCodes)) {
        // The combo keeps the catalogue's order; the code goes with its item.
        m_cbSeries.InsertString(static_cast<int>(m_arSeriesCodes.GetSize()), TranslateString(r.m_szSeries));
        m_arSeriesCodes.Add(r.m_szSeries);
      }
    }
  }
  CUnitSystem* pEditor = EditorSystem();
  // Tries the refrigerant of the editor's system first and falls back on the first item, so a
  // filled combo isn't left without a selection.
  if (m_cbRefrigerant.GetCount() > 0 && !(pEditor && SetCombox(pEditor->m_szRefrigerant, m_cbRefrigerant)))
    m_cbRefrigerant.SetCurSel(0);
  if (m_cbSeries.GetCount() > 0) {
    // The series starts at the first item and moves to that of the editor's system when the chosen
    // family has it.
    int nSeries = 0;
    for (INT_PTR i = 0; pEditor != nullptr && i < m_arSeriesCodes.GetSize(); i++)
      if (m_arSeriesCodes[i] == pEditor->m_szSeries) nSeries = static_cast<int>(i);
    m_cbSeries.SetCurSel(nSeries);
  }
}

void CSystemNameDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // A blank name is tested first because IsAllowedSystemName lets it through. Each refusal returns
  // without EndDialog, so the dialog stays open with the entry kept.
  if (m_szName.IsEmpty()) {
    _3MessageBox(TranslateString(L"System name cannot be blank"));
    return;
  }
  if (!IsAllowedSystemName(m_szName)) {
    ShowForbiddenMessage();
    return;
  }
  // Reads the displayed text, which is right for the refrigerant because that text is its value;
  // no selection gives an empty string. Family and series are shown translated and therefore go
  // through their code arrays below.
  auto selected = [](CComboBox& combo) {
    CString sz;
    if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), sz);
    return sz;
  };
  const int nContents = m_cbContents.GetCurSel();
  m_szContents = nContents >= 0 && nContents < m_arContentsCodes.GetSize() ? m_arContentsCodes[nContents] : CString();
  m_szRefrigerant = selected(m_cbRefrigerant);
  const int nSeries = m_cbSeries.GetCurSel();
  m_szSeries = nSeries >= 0 && nSeries < m_arSeriesCodes.GetSize() ? m_arSeriesCodes[nSeries] : CString();
  // The answers are in member strings by now, so the caller can read them after the dialog's
  // window has gone.
  EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// Name input

CInputNameDlg::CInputNameDlg(CString szName, CWnd* pParent) : CMyDialog(IDD_INPUT_NAME, 1, pParent), m_szName(szName) {}

// The name goes both ways: the constructor's text is shown by UpdateData(FALSE) in OnInitDialog,
// and OnOK reads the edited text back into the same member.
void CInputNameDlg::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_INPUT_NAME, m_szName);
}

BOOL CInputNameDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  TranslateDialog(this, L"Place Input Name:",
                  {{IDC_STATIC_INPUT_PROMPT, L"Place Input Name:"}, {IDCANCEL, L"\"Cancel\""}});
  UpdateData(FALSE);
  return TRUE;
}

// Checks only the characters of the name. Whether another system already has it is tested by
// OnMenuRenameSystem once the dialog has closed.
void CInputNameDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!IsAllowedSystemName(m_szName)) {
    ShowForbiddenMessage();
    return;
  }
  EndDialog(IDOK);
}
