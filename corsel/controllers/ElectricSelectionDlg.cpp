/*
 * Runs the page on which controllers are chosen for indoor units and central controllers for the
 * whole project. When the page shows, it settles choices that no longer fit, then refills its
 * grids from the controller catalogue and the project's systems. A row of the unit grid keeps the
 * pointer of its unit, through which double-clicks and menu commands reach the unit's controller
 * lists. A row of the two central grids is tied to its catalogue record by the model text; a
 * change goes into the catalogue record first and is then saved to the project. The grids and the
 * group tree are made in code, so their windows must exist before they are filled or laid out.
 */
#include "ElectricSelectionDlg.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <string>
#include <unordered_set>

#include "BCMenu.h"
#include "CenterControl.h"
#include "CenterControllerDlg.h"
#include "ControllerRules.h"
#include "ControllerSelectDlg.h"
#include "CopyControlDlg.h"
#include "CorselModule.h"
#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "DrawingDlg.h"
#include "FileTools.h"
#include "HTempResource.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MSMap.h"
#include "MainWindowServices.h"
#include "Numbers.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "Project.h"
#include "ResourceDll.h"
#include "Unit.h"
#include "UnitSystem.h"
#include "WireControllerDlg.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

// The template holds just the frames and texts; the grids and the tree are created later in their
// places. The two hidden picture statics serve as frames whose rectangles the picture grids take
// over.
const port::ResourceModule s_ElectricSelectionResources(
    port::ThisModule(),
    {
        DIALOG(IDD_ELECTRIC_SELECTION, 0, 0, 554, 284, L"", WS_CHILD | DS_CONTROL,
               {
                   GROUPBOX(L"Controller Selection", IDC_GROUP_CONTROLLER_SELECTION, 7, 7, 300, 270),
                   GROUPBOX(L"ZPN NetWork", IDC_GROUP_ZPN_NETWORK, 315, 7, 110, 130),
                   GROUPBOX(L"BMS System", IDC_GROUP_BMS_SYSTEM, 315, 145, 110, 132),
                   LTEXT(L"", IDC_STATIC_ZPN_PICTURE, 435, 15, 110, 120).Hidden(),
                   LTEXT(L"", IDC_STATIC_BMS_PICTURE, 435, 155, 110, 120).Hidden(),
                   LTEXT(L"", IDC_STATIC_CONTROLLER_NOTE, 15, 240, 285, 30),
                   LTEXT(L"", IDC_STATIC_CONTROLLER_HINT, 15, 20, 285, 10),
               }),
    },
    {
        MENU(IDR_MENU_DEL, {POPUP(L"IDR_MENU_DEL", {
                                            MENUITEM(L"del", ID_UNITGRID_DEL),
                                            MENUITEM(L"Copy", ID_UNITGRID_COPY),
                                            MENUITEM(L"Copy to ...", ID_UNITGRID_COPY_TO),
                                            MENUITEM(L"PASTE", ID_UNITGRID_PASTE),
                                        })}),
        MENU(IDR_MENU_CENT_CONTROLLER, {POPUP(L"CentController", {
                                                        MENUITEM(L"New Groups", ID_CENTCONTROLLER_NEWGROUPS),
                                                        MENUITEM(L"Edit Groups", ID_CENTCONTROLLER_EDITGROUPS),
                                                        MENUITEM(L"Delete Groups", ID_CENTCONTROLLER_DELETEGROUPS),
                                                    })}),
    });

// The first data column of the indoor-unit grid (column 0 is its row header).
constexpr int kFirstDataColumn = 1;
// The height of a shown data row. Rows are hidden by the height 0, so showing one again means
// setting this value.
constexpr int kPageRowHeight = 40;

// Without a language object the key itself is the text.
CString Word(const wchar_t* szKey) { return g_pLanguage ? g_pLanguage->_GETString(szKey, CString()) : CString(szKey); }

CString Picture(const CString& szFile) { return BMPFilePath() + L"\\" + szFile; }

}  // namespace

// The picture files a grid refused while it is filled: a file missing for one
// row is not looked for again for the next rows.
class CRefusedPictures {
 public:
  // The grid's SetItemPicture, which leaves the cell as it is when it refuses.
  bool SetItemPicture(CGridCtrl& grid, int nRow, int nCol, const CString& szPath) {
    // An empty path is never looked up here: it is the way to clear a cell's picture and must
    // reach the grid each time.
    if (!szPath.IsEmpty() && m_files.count(szPath.GetString()) != 0) return false;
    if (grid.SetItemPicture(nRow, nCol, szPath)) return true;
    m_files.insert(szPath.GetString());
    return false;
  }

 private:
  // Lives as long as the object, which AddSystemRows makes anew for its run, so a picture file
  // that appears later is found at the next fill.
  std::unordered_set<std::wstring> m_files;
};

namespace {

// The grid's SetItemPicture; files refused before (pRefused) are not tried again.
bool SetPicture(CGridCtrl& grid, int nRow, int nCol, const CString& szPath, CRefusedPictures* pRefused) {
  return pRefused ? pRefused->SetItemPicture(grid, nRow, nCol, szPath) : grid.SetItemPicture(nRow, nCol, szPath);
}

// A cell shows the picture when the file is one, else stays a blank text cell.
void SetPictureOrBlank(CGridCtrl& grid, int nRow, int nCol, const CString& szPath,
                       CRefusedPictures* pRefused = nullptr) {
  // Both the picture and the text are cleared, so nothing of the cell's former content is left
  // when the row is reused for another record.
  if (!SetPicture(grid, nRow, nCol, szPath, pRefused)) {
    grid.SetItemPicture(nRow, nCol, L"");
    grid.SetItemText(nRow, nCol, L"");
  }
}

void SetEditableCell(CGridCtrl& grid, int nRow, int nCol, bool bEditable) {
  // The editable state replaces all the cell's flags, which also removes GVIS_READONLY; the
  // read-only flag is added to the flags already there.
  grid.SetItemState(nRow, nCol, bEditable ? GVIS_MODIFIED : (grid.GetItemState(nRow, nCol) | GVIS_READONLY));
}

bool IsAllBrio() { return g_pProject != nullptr && g_pProject->IsAllBrioSystem(); }

// A central record is chosen, shows its tick and stands in the project's
// central list when it is selected with a quantity above 0.
bool IsChosen(const CControlStyle& rec) { return rec.m_bSelect && rec.m_nNum > 0; }

// Calls f for the indoor units of all systems and skips empty slots. The walk cannot be ended from
// within f, so a caller that has its answer has to return early by itself in the remaining calls.
template <class F>
void ForEachIndoorUnit(F f) {
  if (g_pProject == nullptr) return;
  for (int s = 0; s < static_cast<int>(g_pProject->m_ArrayUnitSystem.GetSize()); s++) {
    CUnitSystem* pSystem = g_pProject->m_ArrayUnitSystem[s];
    if (pSystem == nullptr) continue;
    for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
      CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
      if (pNode != nullptr && pNode->getType() == EQUIPMENT_IN) f(*pSystem, static_cast<CInUnitMap*>(pNode));
    }
  }
}

// The unit a zone-wide command works on: the zone's controller unit when the
// unit shares its zone, else the unit itself.
CInUnitMap* ZoneUnit(CInUnitMap* pUnit, CArray<CEquipmentMap*, CEquipmentMap*>* pZone = nullptr) {
  // pZone receives the units found even when the unit is returned as it is. The result may be null
  // for a zone without a controller unit, so callers test it.
  if (pUnit == nullptr) return nullptr;
  CArray<CEquipmentMap*, CEquipmentMap*> arZone;
  const int bAlone = pUnit->GetSameZoneUnitsOfMS(arZone);
  if (pZone != nullptr) pZone->Copy(arZone);
  if (bAlone) return pUnit;
  return pUnit->FindZoneControllerUnit();
}

}  // namespace

// The page that exists at present, set by the constructor and cleared by the destructor.
CElectricSelectionDlg* g_pElectricSelectionDlg = nullptr;

// Click and selection change of the unit grid share one handler. Of the unit grid's menu commands
// only "Copy to" has an entry here, which matches the popup, where the other three are removed.
BEGIN_MESSAGE_MAP(CElectricSelectionDlg, CDialogEx)
  ON_NOTIFY(NM_CLICK, IDC_GRID_IDU_CONTROLLER, &CElectricSelectionDlg::OnGridClick)
  ON_NOTIFY(GVN_SELCHANGED, IDC_GRID_IDU_CONTROLLER, &CElectricSelectionDlg::OnGridClick)
  ON_NOTIFY(NM_DBLCLK, IDC_GRID_IDU_CONTROLLER, &CElectricSelectionDlg::OnDbGridClick)
  ON_NOTIFY(NM_RCLICK, IDC_GRID_IDU_CONTROLLER, &CElectricSelectionDlg::OnGridRClick)
  ON_NOTIFY(NM_CLICK, IDC_GRID_BMS, &CElectricSelectionDlg::OnGridNetWorkClick)
  ON_NOTIFY(GVN_ENDLABELEDIT, IDC_GRID_BMS, &CElectricSelectionDlg::OnNetGridEndEdit)
  ON_NOTIFY(NM_DBLCLK, IDC_GRID_BMS, &CElectricSelectionDlg::OnGridNetWorkDbClick)
  ON_NOTIFY(NM_CLICK, IDC_GRID_ZPN, &CElectricSelectionDlg::OnGridCenClick)
  ON_NOTIFY(GVN_ENDLABELEDIT, IDC_GRID_ZPN, &CElectricSelectionDlg::OnCenGridEndEdit)
  ON_NOTIFY(NM_DBLCLK, IDC_GRID_ZPN, &CElectricSelectionDlg::OnGridCenDbClick)
  ON_NOTIFY(NM_DBLCLK, IDC_GRID_ZPN_PICTURE, &CElectricSelectionDlg::OnGridPic1DbClick)
  ON_NOTIFY(NM_DBLCLK, IDC_GRID_BMS_PICTURE, &CElectricSelectionDlg::OnGridPic2DbClick)
  ON_NOTIFY(NM_RCLICK, IDC_TREE_CENTER_GROUPS, &CElectricSelectionDlg::OnRClickTreeList)
  ON_COMMAND(ID_UNITGRID_COPY_TO, &CElectricSelectionDlg::OnMenuCopyTo)
  ON_COMMAND(ID_CENTCONTROLLER_NEWGROUPS, &CElectricSelectionDlg::OnCentcontrollerNewgroups)
  ON_COMMAND(ID_CENTCONTROLLER_EDITGROUPS, &CElectricSelectionDlg::OnCentcontrollerEditgroups)
  ON_COMMAND(ID_CENTCONTROLLER_DELETEGROUPS, &CElectricSelectionDlg::OnCentcontrollerDeletegroups)
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CElectricSelectionDlg::CElectricSelectionDlg(CWnd* pParent) : CDialogEx(IDD_ELECTRIC_SELECTION, pParent) {
  // Both globals point to this page from the moment it is constructed, before it has a window, so
  // users of them cannot take the grids to exist.
  g_pElectricSelectionDlg = this;
  g_pControllerCatalogueOwner = this;
}

CElectricSelectionDlg::~CElectricSelectionDlg() {
  // Cleared only while they still point to this page: when a second page was made meanwhile, the
  // end of the first must not take away its entry.
  if (g_pElectricSelectionDlg == this) g_pElectricSelectionDlg = nullptr;
  if (g_pControllerCatalogueOwner == this) g_pControllerCatalogueOwner = nullptr;
}

void CElectricSelectionDlg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GROUP_CONTROLLER_SELECTION, m_GroupControllerSelection);
  DDX_Control(pDX, IDC_GROUP_ZPN_NETWORK, m_GroupZpn);
  DDX_Control(pDX, IDC_GROUP_BMS_SYSTEM, m_GroupBms);
}

BOOL CElectricSelectionDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // Read before the grids are made, because the central grids take their rows from it.
  m_ControlSystemCatalogue.ReadControlSystemCatalogue();
  SetGridSize();
  m_InfoTip.Create(this);
  if (g_pFont != nullptr) m_InfoTip.SetFont(g_pFont);
  if (g_pProjectSetGroupFont != nullptr) {
    m_GroupControllerSelection.SetFont(g_pProjectSetGroupFont);
    m_GroupZpn.SetFont(g_pProjectSetGroupFont);
    m_GroupBms.SetFont(g_pProjectSetGroupFont);
  }
  InitPicGrid();
  InitGrid1();
  // The central lists of a page made hidden in the main window are filled when
  // it first shows (its showing rebuilds them); a page shown at once, or on
  // its own, fills them now.
  RefreshCentralGrids();
  SetRowHeightAndReadOnly();
  SetLanguage();
  return TRUE;
}

// Creates the unit grid, the two central grids and the group tree inside the group boxes of the
// template. The grids get their heading row here; data rows come from AddSystemRows and
// FillCentralGrid.
void CElectricSelectionDlg::InitGrid1() {
  auto innerOf = [this](CButton& group) {
    CRect rc;
    if (group.GetSafeHwnd() == nullptr) return rc;
    group.GetWindowRect(&rc);
    ScreenToClient(&rc);
    // The larger top margin leaves room for the box's caption: a box 300 wide and 100 high leaves
    // 280 by 55.
    rc.DeflateRect(10, 35, 10, 10);
    // A box smaller than the margins would give a rectangle turned inside out; it becomes an empty
    // one instead.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    return rc;
  };
  m_Grid.Create(innerOf(m_GroupControllerSelection), this, IDC_GRID_IDU_CONTROLLER, WS_CHILD | WS_VISIBLE);
  m_Grid.SetListMode(FALSE);
  m_Grid.SetHeaderSort(FALSE);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetEditable(FALSE);
  m_Grid.SetBkColor(RGB(255, 255, 255));
  // Twelve columns: the row header, eight with plain headings and three for quantities. Handlers
  // and fill code use these column numbers directly, so a column added in between would shift them
  // all.
  m_Grid.SetColumnCount(kFirstDataColumn + 11);
  m_Grid.SetRowCount(1);
  m_Grid.SetFixedColumnCount(1);
  m_Grid.SetFixedRowCount(1);
  const wchar_t* kHeaders[] = {L"Group Control No.", L"System Name", L"IDU No.", L"IDU Type",
                               L"IDU Model", L"Controller", L"Controller Model", L"Controller Name"};
  m_Grid.SetItemText(0, 0, L"");
  for (int c = 0; c < 8; c++) m_Grid.SetItemText(0, c + 1, Word(kHeaders[c]));
  m_Grid.SetItemText(0, 9, TranslateString(L"\"RC Qty\""));
  m_Grid.SetItemText(0, 10, TranslateString(L"\"VXK Qty\""));
  m_Grid.SetItemText(0, 11, TranslateString(L"\"ASSY Qty\""));
  m_Grid.AutoSizeColumns();
  // Called again after the automatic widths, which would otherwise stand for the controller
  // columns.
  SetGridSize();

  // Both central grids get the same columns, which the shared handlers rely on: 0 the tick, 1 the
  // picture, 2 the model that ties the row to its record, 3 the quantity, 4 the name and 5 the
  // note.
  auto central = [this, &innerOf](CGridCtrl& grid, UINT nID, CButton& group, const wchar_t* szKind) {
    CRect rc = innerOf(group);
    grid.Create(rc, this, nID, WS_CHILD | WS_VISIBLE);
    grid.SetListMode(FALSE);
    grid.SetHeaderSort(FALSE);
    grid.SetSingleRowSelection(FALSE);
    grid.SetBkColor(RGB(255, 255, 255));
    grid.SetColumnCount(6);
    grid.SetRowCount(1);
    grid.SetFixedRowCount(1);
    const wchar_t* kHeaders[] = {L"", szKind, L"Model", L"Qty", L"Name", L"Note"};
    const int kWidths[] = {25, 80, 100, 50, 120, 200};
    for (int c = 0; c < 6; c++) {
      grid.SetItemText(0, c, c == 0 ? CString() : Word(kHeaders[c]));
      grid.SetColumnWidth(c, kWidths[c]);
    }
  };
  central(m_NetGrid, IDC_GRID_BMS, m_GroupBms, L"BMS");
  central(m_CenGrid, IDC_GRID_ZPN, m_GroupZpn, L"ZPN");

  // The group tree takes the very place of the ZPN grid. Only one of them is meant to show;
  // OnShowWindow decides which, by whether all systems are Brio.
  CRect rcTree;
  m_CenGrid.GetWindowRect(&rcTree);
  // GetWindowRect gives screen coordinates, while a child window is placed in those of its parent.
  ScreenToClient(&rcTree);
  m_TreeList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rcTree, this, IDC_TREE_CENTER_GROUPS);
  m_TreeList.InsertColumn(0, Word(L"Groups"), LVCFMT_LEFT, 100);
  m_TreeList.InsertColumn(1, Word(L"Model"), LVCFMT_LEFT, 200);
  m_TreeList.ShowWindow(SW_SHOW);
  m_CenGrid.ShowWindow(SW_HIDE);
}

// Makes each picture box as a grid with one cell as large as its frame, so that a picture put in
// the cell fills the box. The sizes are kept at 0 or above for a frame that is missing or too
// small.
void CElectricSelectionDlg::InitPicGrid() {
  auto make = [this](CGridCtrl& grid, UINT nFrame, UINT nID) {
    CRect rc;
    CWnd* pFrame = GetDlgItem(nFrame);
    if (pFrame != nullptr) {
      pFrame->GetWindowRect(&rc);
      ScreenToClient(&rc);
    }
    grid.Create(rc, this, nID, WS_CHILD | WS_VISIBLE);
    grid.SetEditable(FALSE);
    grid.SetBkColor(RGB(255, 255, 255));
    grid.SetRowCount(1);
    grid.SetColumnCount(1);
    grid.SetRowHeight(0, std::max(0, rc.Height()));
    grid.SetColumnWidth(0, std::max(0, rc.Width()));
  };
  make(m_PicGrid1, IDC_STATIC_ZPN_PICTURE, IDC_GRID_ZPN_PICTURE);
  make(m_PicGrid2, IDC_STATIC_BMS_PICTURE, IDC_GRID_BMS_PICTURE);
}

// The unit's own controller (column 6, its picture, and 8, its name) shows:
// it is the default controller each unit gets, which the material list and
// the quotation count, so the page shows it beside the controllers chosen in
// the columns after it. Its picture column is as wide as its heading, its
// name column as the names it shows.
void CElectricSelectionDlg::SetGridSize() {
  // Columns 6 to 8 are set below, so the grid must have at least nine. Until it is created the
  // call does nothing, which allows it early in OnInitDialog.
  if (m_Grid.GetSafeHwnd() == nullptr || m_Grid.GetColumnCount() < 9) return;
  FitColumnToTexts(m_Grid, 6, 60, 1);
  m_Grid.SetColumnWidth(7, 60);
  FitColumnToTexts(m_Grid, 8, 60);
}

// Writes all headings and captions again in the present language. Each window is tested first,
// since this may run before the grids exist. OnInitDialog calls it after InitGrid1, so the
// headings given here are the ones that show, "GC" for column 7 among them.
void CElectricSelectionDlg::SetLanguage() {
  if (GetSafeHwnd() == nullptr) return;
  if (m_Grid.GetSafeHwnd() != nullptr) {
    const wchar_t* kHeaders[] = {L"Group Control No.", L"System Name", L"IDU No.", L"IDU Type",
                                 L"IDU Model", L"Controller", L"GC", L"Controller Name"};
    m_Grid.SetItemText(0, 0, L"");
    for (int c = 0; c < 8; c++) m_Grid.SetItemText(0, c + 1, Word(kHeaders[c]));
    m_Grid.SetItemText(0, 9, TranslateString(L"\"RC Qty\""));
    m_Grid.SetItemText(0, 10, TranslateString(L"\"VXK Qty\""));
    m_Grid.SetItemText(0, 11, TranslateString(L"\"ASSY Qty\""));
    SetGridSize();
  }
  const wchar_t* kCentral[] = {L"", L"ZPN", L"Model", L"Qty", L"Name", L"Note"};
  // Starts at 1 because the tick column has no heading.
  for (int c = 1; c < 6; c++) {
    if (m_CenGrid.GetSafeHwnd()) m_CenGrid.SetItemText(0, c, Word(kCentral[c]));
    if (m_NetGrid.GetSafeHwnd()) m_NetGrid.SetItemText(0, c, Word(c == 1 ? L"BMS" : kCentral[c]));
  }
  if (m_TreeList.GetSafeHwnd()) {
    m_TreeList.SetColumnHeading(0, Word(L"Groups"));
    m_TreeList.SetColumnHeading(1, Word(L"Model"));
  }
  SetDlgItemText(IDC_GROUP_CONTROLLER_SELECTION, Word(L"Controller Selection"));
  SetDlgItemText(IDC_STATIC_CONTROLLER_HINT,
                 Word(L"Double-click a cell of a controller column to choose the controllers of its indoor unit."));
  SetDlgItemText(IDC_GROUP_ZPN_NETWORK, Word(L"ZPN NetWork"));
  SetDlgItemText(IDC_GROUP_BMS_SYSTEM, Word(L"BMS System"));
}

// Leaves the heading row alone. The merges are undone first, while the rows they span still exist,
// and the minimum keeps a grid without rows from gaining one.
void CElectricSelectionDlg::CutToHeader(CGridCtrl& grid) {
  if (grid.GetSafeHwnd() == nullptr) return;
  grid.UnMergeAllCells();
  grid.SetRowCount(std::min(1, grid.GetRowCount()));
}

// Keeps the tick and the quantity cell in step: a quantity can be typed only while the row is
// chosen.
void CElectricSelectionDlg::WriteCheckCell(CGridCtrl& grid, int nRow, bool bChosen, const wchar_t* szCheck,
                                           const wchar_t* szUncheck) {
  SetPictureOrBlank(grid, nRow, 0, Picture(bChosen ? szCheck : szUncheck));
  SetEditableCell(grid, nRow, 3, bChosen);
}

void CElectricSelectionDlg::FillCentralGrid(CGridCtrl& grid, CGridCtrl& picGrid,
                                            CArray<CControlStyle, const CControlStyle&>& records, CButton& group,
                                            bool bHideGroupWhenEmpty) {
  if (grid.GetSafeHwnd() == nullptr) return;
  // With no records the grid and its picture are disabled and no row is touched, so the caller
  // must have cut the grid to its heading before. The group box is hidden or kept as the caller
  // asks: hidden for BMS, kept for ZPN.
  if (records.GetSize() == 0) {
    picGrid.EnableWindow(FALSE);
    grid.EnableWindow(FALSE);
    if (group.GetSafeHwnd()) group.ShowWindow(bHideGroupWhenEmpty ? SW_HIDE : SW_SHOW);
    grid.Refresh();
    return;
  }
  picGrid.EnableWindow(TRUE);
  grid.EnableWindow(TRUE);
  if (group.GetSafeHwnd()) group.ShowWindow(SW_SHOW);
  // Record i always stands in row i + 1. SetAssociationModelStatus counts back from the row to the
  // record by this, so rows must not be sorted or left out; unwanted ones get the height 0.
  grid.SetRowCount(1 + static_cast<int>(records.GetSize()));
  for (int i = 0; i < records.GetSize(); i++) {
    const CControlStyle& rec = records[i];
    const int nRow = i + 1;
    SetPictureOrBlank(grid, nRow, 1, Picture(rec.m_szBmp));
    grid.SetItemText(nRow, 2, rec.m_szModel);
    const bool bChosen = IsChosen(rec);
    WriteCheckCell(grid, nRow, bChosen, L"Check.bmp", L"unCheck.bmp");
    CString szNum;
    // A record that is not chosen shows 0 even when a quantity is still stored in it.
    szNum.Format(L"%d", bChosen ? rec.m_nNum : 0);
    grid.SetItemText(nRow, 3, szNum);
    grid.SetItemText(nRow, 4, Word(rec.m_szControlName));
    grid.SetItemText(nRow, 5, Word(rec.m_szDesc));
  }
  // The name and the note show whole (the grid scrolls sideways).
  FitColumnToTexts(grid, 4, 120);
  FitColumnToTexts(grid, 5, 200);
  grid.Refresh();
}

// Both grids are cut first, because FillCentralGrid leaves the rows alone when its list is empty
// and the old ones would stay.
void CElectricSelectionDlg::InitGrid() {
  CutToHeader(m_CenGrid);
  CutToHeader(m_NetGrid);
  FillCentralGrid(m_CenGrid, m_PicGrid1, m_ControlSystemCatalogue.m_ZPNArray, m_GroupZpn, false);
  FillCentralGrid(m_NetGrid, m_PicGrid2, m_ControlSystemCatalogue.m_BMSArray, m_GroupBms, true);
}

// A single controller with a picture is shown by that picture, anything else by its number: 1 with
// a picture file shows the picture, 3 shows "3" and none shows "0".
void CElectricSelectionDlg::WriteQuantityCell(int nRow, int nCol, int nTotal, const CString& szModel,
                                              CRefusedPictures* pRefused) {
  if (nTotal == 1) {
    const CString szFile = m_ControlSystemCatalogue.GetBmpFile(szModel);
    if (!szFile.IsEmpty() && SetPicture(m_Grid, nRow, nCol, szFile, pRefused)) return;
  }
  // Clears an older picture before the number is written, for a quantity that was 1 before and has
  // changed.
  m_Grid.SetItemPicture(nRow, nCol, L"");
  CString szText;
  szText.Format(L"%d", nTotal);
  m_Grid.SetItemText(nRow, nCol, szText);
}

// Adds one system below the rows already there and finishes at once. For several systems
// RebuildUnitGrid calls the two steps itself and finishes once.
void CElectricSelectionDlg::ShowGridData(CUnitSystem* pSystem) {
  if (!AddSystemRows(pSystem)) return;
  FinishSystemRows();
}

// Appends a row for each unit found and returns false when there is no system, grid or project.
// The rows are not complete until FinishSystemRows has set heights and merged the zone cells.
bool CElectricSelectionDlg::AddSystemRows(CUnitSystem* pSystem) {
  if (pSystem == nullptr || m_Grid.GetSafeHwnd() == nullptr || g_pProject == nullptr) return false;
  pSystem->CheckControllerOfZone();
  int nRow = m_Grid.GetRowCount();
  // A first guess at the number of rows; it is raised below when more units are found and cut to
  // the rows written at the end.
  m_Grid.SetRowCount(nRow + pSystem->GetInUnitCount(0));

  // The zones in numeric order; the units of each zone in node order (on the
  // mode-selection boxes' ports for a three-pipe system).
  CStringArray arZoneTexts;
  // The zone numbers come as texts. They are compared as numbers, since as texts "10" would stand
  // before "2", and repeats are dropped so that no unit is listed twice: "10", "2", "2" give 2,
  // 10.
  pSystem->FindAllZoneNo(arZoneTexts);
  std::vector<int> zones;
  for (const CString& szZone : arZoneTexts) zones.push_back(_wtoi(szZone));
  std::sort(zones.begin(), zones.end());
  zones.erase(std::unique(zones.begin(), zones.end()), zones.end());
  std::vector<CInUnitMap*> units;
  // The zones are the outer loop, so the rows of one zone stand together. MergeControlZoneNo
  // merges only neighbouring rows and depends on it.
  for (int nZone : zones) {
    for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
      CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
      if (pNode == nullptr) continue;
      // For this pipe style the units are reached through the mode-selection boxes, in the order
      // of their ports; a unit that hangs on no box gets no row.
      if (pSystem->GetConnectPipeStyle() == 1) {
        if (pNode->getType() != EQUIPMENT_MS) continue;
        CArray<CEquipmentMap*, CEquipmentMap*> arLinked;
        GetMSLinkedInUnits(static_cast<CMSMap*>(pNode), arLinked);
        for (CEquipmentMap* pLinked : arLinked)
          if (pLinked != nullptr && pLinked->getType() == EQUIPMENT_IN &&
              static_cast<CInUnitMap*>(pLinked)->m_nControlZoneNo == nZone)
            units.push_back(static_cast<CInUnitMap*>(pLinked));
      } else if (pNode->getType() == EQUIPMENT_IN && static_cast<CInUnitMap*>(pNode)->m_nControlZoneNo == nZone) {
        units.push_back(static_cast<CInUnitMap*>(pNode));
      }
    }
  }
  if (nRow + static_cast<int>(units.size()) > m_Grid.GetRowCount())
    m_Grid.SetRowCount(nRow + static_cast<int>(units.size()));
  CRefusedPictures refused;

  for (CInUnitMap* pUnit : units) {
    // Both calls come before the cells are written, because the cells below read the unit's
    // controller fields and quantities.
    pUnit->RefreshDrawControlFlag();
    pUnit->InitDefaultController();
    CString szText;
    // The zone text, such as "GC-3", is also what MergeControlZoneNo compares to find rows that
    // belong together.
    szText.Format(L"%s-%d", static_cast<LPCTSTR>(TranslateString(L"\"GC\"")), pUnit->m_nControlZoneNo);
    m_Grid.SetItemText(nRow, 1, szText);
    m_Grid.SetItemText(nRow, 2, pSystem->GetSystemName());
    // The room name is shown when there is one; otherwise the project's prefix and the unit's
    // number.
    if (!pUnit->RoomName.IsEmpty())
      szText = pUnit->RoomName;
    else
      szText.Format(L"%s%d", static_cast<LPCTSTR>(g_pProject->m_szIndoorUnitPrefix), pUnit->GetNo());
    m_Grid.SetItemText(nRow, 3, szText);
    if (pUnit->m_pUnit != nullptr) {
      SetPictureOrBlank(m_Grid, nRow, 4, pUnit->m_pUnit->GetBmpFilePath(), &refused);
      m_Grid.SetItemText(nRow, 5, pUnit->m_pUnit->m_szModel);
    } else {
      m_Grid.SetItemText(nRow, 5, pUnit->m_szModel);
    }
    // The row keeps the bare pointer of its unit, and GetSelectInUnitMap reads it back from this
    // column. The grid does not own the unit, so the rows have to be rebuilt when units are
    // removed.
    m_Grid.SetItemData(nRow, 5, reinterpret_cast<LPARAM>(pUnit));
    CString szControlModel = pUnit->m_szControlModel;
    // A unit with exactly one entry in its list shows that entry; with none or several the unit's
    // own model field is shown.
    if (pUnit->ControllAr.GetSize() == 1) szControlModel = pUnit->ControllAr[0].m_szControlModel;
    SetPictureOrBlank(m_Grid, nRow, 6, m_ControlSystemCatalogue.GetBmpFile(szControlModel), &refused);
    m_Grid.SetItemText(nRow, 8, Word(m_ControlSystemCatalogue.GetControlStyle(szControlModel).m_szControlName));
    // Pairs of a grid column and the controller type counted in it: column 7 takes the group
    // controllers of type 4, columns 9 to 11 the types 0 to 2. NewClickGrid uses the same pairs.
    const int kKinds[][2] = {{7, 4}, {9, 0}, {10, 1}, {11, 2}};
    for (const auto& kind : kKinds) {
      CString szModel;
      const int nTotal = GetControllerQuantity(pUnit, kind[1], szModel);
      WriteQuantityCell(nRow, kind[0], nTotal, szModel, &refused);
    }
    nRow++;
  }
  // Takes away rows that were reserved but not written.
  m_Grid.SetRowCount(nRow);
  return true;
}

// What follows the rows of the systems added: their heights and read-only
// cells, the column widths, the equal zone cells merged, the grid drawn.
void CElectricSelectionDlg::FinishSystemRows() {
  SetRowHeightAndReadOnly();
  SetGridSize();
  MergeControlZoneNo();
  m_Grid.Refresh();
}

// Gives the data rows their height and makes their cells read-only by adding the flag to those
// already set. As every row gets the full height, rows hidden before show again and must be hidden
// anew afterwards.
void CElectricSelectionDlg::SetRowHeightAndReadOnly() {
  if (m_Grid.GetSafeHwnd() == nullptr) return;
  CFont* pFont = GetFont();
  if (pFont != nullptr) {
    m_Grid.SetFont(pFont);
    m_CenGrid.SetFont(pFont);
    m_NetGrid.SetFont(pFont);
  }
  for (int r = 1; r < m_Grid.GetRowCount(); r++) {
    m_Grid.SetRowHeight(r, kPageRowHeight);
    for (int c = 1; c < m_Grid.GetColumnCount(); c++)
      m_Grid.SetItemState(r, c, m_Grid.GetItemState(r, c) | GVIS_READONLY);
  }
  for (CGridCtrl* pGrid : {&m_NetGrid, &m_CenGrid}) {
    for (int r = 1; r < pGrid->GetRowCount(); r++) {
      pGrid->SetRowHeight(r, kPageRowHeight);
      const CControlStyle rec = m_ControlSystemCatalogue.GetControlStyle(pGrid->GetItemText(r, 2));
      if (rec.m_nApplyRangeMix == 1 && g_pProject != nullptr && g_pProject->IsBrioAllIduUnit() &&
          g_pProject->IsOldAllOduUnit())
        HideMixedOnlyRecord(*pGrid, r, rec);
      // The quantity in column 3 is left out: whether it can be typed in depends on the tick, and
      // WriteCheckCell sets it.
      for (int c : {1, 2, 4, 5}) pGrid->SetItemState(r, c, pGrid->GetItemState(r, c) | GVIS_READONLY);
    }
    pGrid->Refresh();
  }
}

// Hides the row by the height 0, so the rows after it keep their numbers and their records. The
// choice is taken back in the catalogue and in the project's central list, so that a controller
// nobody can see does not stay chosen.
void CElectricSelectionDlg::HideMixedOnlyRecord(CGridCtrl& grid, int nRow, const CControlStyle& found) {
  grid.SetRowHeight(nRow, 0);
  CControlStyle rec = found;
  rec.m_bSelect = 0;
  rec.m_nNum = 0;
  m_ControlSystemCatalogue.SetAt(rec);
  HController entry;
  if (g_pProject != nullptr && g_pProject->m_CenterControlGroup.FindHControllerByModel(rec.m_szModel, entry)) {
    entry.m_bCheck = false;
    entry.m_nNum = 0;
    g_pProject->m_CenterControlGroup.ModifyController(entry);
  }
}

// Valid for data rows only; the heading row and numbers past the end give null, as does a row
// without a stored unit.
CInUnitMap* CElectricSelectionDlg::GetSelectInUnitMap(int nRow) {
  if (m_Grid.GetSafeHwnd() == nullptr || nRow < 1 || nRow >= m_Grid.GetRowCount()) return nullptr;
  return reinterpret_cast<CInUnitMap*>(m_Grid.GetItemData(nRow, 5));
}

// Carries the project's central list over to the grids: the stored tick and quantity go into the
// catalogue record and then into the row. A model the project does not list keeps its present
// state.
void CElectricSelectionDlg::UpdateProjectControllerDataToGrid() {
  if (g_pProject == nullptr) return;
  for (CGridCtrl* pGrid : {&m_CenGrid, &m_NetGrid}) {
    if (pGrid->GetSafeHwnd() == nullptr) continue;
    for (int r = 0; r < pGrid->GetRowCount(); r++) {
      const CString szModel = pGrid->GetItemText(r, 2);
      CControlStyle rec = m_ControlSystemCatalogue.GetControlStyle(szModel);
      // Passes over the heading row and rows whose model the catalogue does not return exactly, so
      // no other record is changed by mistake.
      if (rec.m_szModel != szModel || r == 0) continue;
      if (rec.m_nApplyRangeMix == 1 && g_pProject->IsBrioAllIduUnit() && !g_pProject->IsOldAllOduUnit()) {
        HideMixedOnlyRecord(*pGrid, r, rec);
        // Read again because the hiding has just changed the stored record, and the copy held here
        // is out of date.
        rec = m_ControlSystemCatalogue.GetControlStyle(szModel);
      }
      HController entry;
      if (!g_pProject->m_CenterControlGroup.FindHControllerByModel(szModel, entry)) continue;
      rec.m_bSelect = entry.m_bCheck ? 1 : 0;
      rec.m_nNum = entry.m_nNum;
      // The catalogue has to agree with the row, since a later click starts from the catalogue's
      // record and writes the result to the project.
      m_ControlSystemCatalogue.SetAt(rec);
      WriteCheckCell(*pGrid, r, IsChosen(rec), L"Check.bmp", L"unCheck.bmp");
      CString szNum;
      szNum.Format(L"%d", IsChosen(rec) ? rec.m_nNum : 0);
      pGrid->SetItemText(r, 3, szNum);
    }
    pGrid->Refresh();
  }
}

// Returns 1 when at least one indoor unit fits neither the model's list of units nor its list of
// products. A model with no lists at all fits everything and is never hidden, and units without
// product data are not judged.
int CElectricSelectionDlg::IsHideCenteralziedModel(CString szModel) {
  CStringArray arProducts, arModels;
  getCanMatchModelAr(szModel, arProducts, arModels);
  if (arProducts.GetSize() == 0 && arModels.GetSize() == 0) return 0;
  int bHide = 0;
  ForEachIndoorUnit([&](CUnitSystem&, CInUnitMap* pUnit) {
    // The walk runs on after the answer is found, so the remaining units are passed over here.
    if (bHide || pUnit->m_pUnit == nullptr) return;
    if (!IsHaveAr(pUnit->m_pUnit->m_szModel, arModels) && !IsHaveAr(pUnit->m_pUnit->m_szProductName, arProducts))
      bHide = 1;
  });
  return bHide;
}

// Only takes rows away. A row that fits again gets its height back from SetRowHeightAndReadOnly or
// statisSpecialModelControlCount, which therefore have to run before this.
void CElectricSelectionDlg::SetHideCenterlziedRow() {
  for (CGridCtrl* pGrid : {&m_NetGrid, &m_CenGrid}) {
    if (pGrid->GetSafeHwnd() == nullptr) continue;
    for (int r = 1; r < pGrid->GetRowCount(); r++)
      if (IsHideCenteralziedModel(pGrid->GetItemText(r, 2))) pGrid->SetRowHeight(r, 0);
    pGrid->Refresh();
  }
}

void CElectricSelectionDlg::ShowPictureOf(CGridCtrl& picGrid) {
  CArray<CControlStyle, const CControlStyle&>& records =
      &picGrid == &m_PicGrid2 ? m_ControlSystemCatalogue.m_BMSArray : m_ControlSystemCatalogue.m_ZPNArray;
  // The connection picture of the first record chosen for output that has
  // one; with none the box is empty (it showed no longer chosen equipment).
  bool bShown = false;
  for (int i = 0; i < records.GetSize() && !bShown; i++) {
    const CControlStyle& rec = records[i];
    // A record counts only with a quantity and its show flag; one that passes but has no usable
    // picture lets the search go on to the next.
    if (rec.m_nNum <= 0 || !rec.m_bIsShow) continue;
    const CString szPath = Picture(rec.m_szLinkBmp);
    // The tests run from left to right, so the grid is asked to load a picture only when a file is
    // named and exists.
    bShown = !rec.m_szLinkBmp.IsEmpty() && FileExists(szPath) != 0 && picGrid.SetItemPicture(0, 0, szPath);
  }
  if (!bShown) picGrid.SetItemPicture(0, 0, L"");
  picGrid.Refresh();
}

// True when the page belongs to the main window's drawing dialog and there is a project and a grid
// to fill. A page on its own is filled by OnInitDialog instead.
bool CElectricSelectionDlg::RebuildsWhenShown() const {
  return g_pDrawingDlg != nullptr && g_pProject != nullptr && m_Grid.GetSafeHwnd() != nullptr;
}

void CElectricSelectionDlg::RefreshCentralGrids() {
  // (Hidden itself, not only under a hidden window: its showing rebuilds.)
  if (GetSafeHwnd() != nullptr && (GetStyle() & WS_VISIBLE) == 0 && RebuildsWhenShown()) return;
  InitGrid();
}

// Picks the question from the two check results: nSeries 0 or nMode 2 asks about the change to
// Brio, and only then nMode 1 about the change to a mixed system. Returns true on Yes.
bool CElectricSelectionDlg::AskToDeleteChoices(HWND hOwner, int nSeries, int nMode) {
  const wchar_t* szQuestion = nullptr;
  if (nSeries == 0 || nMode == 2)
    szQuestion = L"The mixed system is changed to a Brio system, all the selected controllers will be deleted. Click YES "
                 L"to delete, and click NO to adjust the system.";
  else if (nMode == 1)
    szQuestion = L"The Brio system is changed to a mixed system, all the selected controllers will be deleted. Click YES "
                 L"to delete, and click NO to adjust the system.";
  // With nothing to ask about the answer is yes; OnShowWindow tests the same values again before
  // it deletes, so nothing is lost by it.
  if (szQuestion == nullptr) return true;
  return _TRS_MessageBox(hOwner, TranslateString(szQuestion), TranslateString(L"Warning"), MB_YESNO | MB_ICONQUESTION) ==
         IDYES;
}

// Brings the page up to date each time it shows. The order counts: choices that no longer fit are
// settled first, then the grids are filled, then rows are hidden, and the layout is done last.
void CElectricSelectionDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialogEx::OnShowWindow(bShow, nStatus);
  if (!bShow || !RebuildsWhenShown()) return;
  // Comes before the series checks because it can add controllers to the units, and the checks
  // have to see them.
  CheckStandardMatchController();
  // Choices that no longer fit the systems' series go only with the person's
  // word: the main window's question before it showed the page, or this one.
  const int nSeries = CheckInUnitControllerSeries(), nMode = CheckCenterControlMode();
  // A yes already given in the main window leaves out the question here. The mark is reset right
  // after, so it holds for one showing only.
  const bool bDelete = m_bDeleteAgreed || AskToDeleteChoices(GetParent() != nullptr ? GetParent()->GetSafeHwnd()
                                                                                      : GetSafeHwnd(),
                                                             nSeries, nMode);
  m_bDeleteAgreed = false;
  if (bDelete && (nSeries == 0 || nMode == 2)) {
    ClearInUnitControllers();
    ClearCenterControlSelection(0);
  }
  // The mode is asked for again instead of taken from nMode, since the deletion above may have
  // changed the selection it is worked out from.
  if (bDelete && CheckCenterControlMode() == 1) {
    ClearInUnitControllers();
    ClearCenterControlSelection(1);
  }
  // The central grids and the unit rows are filled only after the deletions, so they do not show a
  // choice that has just been removed.
  InitGrid();
  RebuildUnitGrid();
  ShowPictureOf(m_PicGrid2);
  ShowPictureOf(m_PicGrid1);
  SetGridSize();
  ShowNewCenterController();
  // Has to run before SetHideCenterlziedRow: it gives rows their full height back and would show
  // again what that call has hidden.
  statisSpecialModelControlCount();
  SetHideCenterlziedRow();
  CWnd* pNote = GetDlgItem(IDC_STATIC_CONTROLLER_NOTE);
  // When all systems are Brio the tree of controller groups replaces both central grids; otherwise
  // the grids show and take the project's stored choices.
  if (IsAllBrio()) {
    m_CenGrid.ShowWindow(SW_HIDE);
    m_NetGrid.ShowWindow(SW_HIDE);
    m_TreeList.ShowWindow(SW_SHOW);
    if (pNote) pNote->ShowWindow(SW_HIDE);
  } else {
    m_TreeList.ShowWindow(SW_HIDE);
    m_CenGrid.ShowWindow(SW_SHOW);
    m_NetGrid.ShowWindow(SW_SHOW);
    UpdateProjectControllerDataToGrid();
    if (pNote) pNote->ShowWindow(SW_SHOW);
  }
  // Filling the grids shows the group boxes again, so they are hidden here, after InitGrid. They
  // still give OnSize the windows it moves.
  m_GroupZpn.ShowWindow(SW_HIDE);
  m_GroupBms.ShowWindow(SW_HIDE);
  CString szNote;
  szNote.Format(L"%s", static_cast<LPCTSTR>(TranslateString(L"\"Note\uFF1Aselect controller for indoor units.\"")));
  SetDlgItemText(IDC_STATIC_CONTROLLER_NOTE, szNote);
  CRect rc;
  GetClientRect(&rc);
  // Sends the page its present size to run OnSize once more, as windows were shown and hidden and
  // rows refilled without the size changing.
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
}

void CElectricSelectionDlg::RebuildUnitGrid() {
  // Cut before the project is tested, so without a project the grid shows its heading alone and no
  // rows with pointers of old units.
  CutToHeader(m_Grid);
  if (g_pProject == nullptr) return;
  // The units' pictures and rules come from product tables read once for all rows.
  const CProductTableRun tables;
  // Every system's rows first, finished once: finishing after each system
  // would go over every row so far again.
  bool bAdded = false;
  for (int s = 0; s < static_cast<int>(g_pProject->m_ArrayUnitSystem.GetSize()); s++)
    bAdded = AddSystemRows(g_pProject->m_ArrayUnitSystem[s]) || bAdded;
  if (bAdded) FinishSystemRows();
  // The automatic widths fit the rows' texts; the hidden columns stay hidden.
  m_Grid.AutoSizeColumns();
  SetRowHeightAndReadOnly();
  SetGridSize();
}

// Lays out the page in two halves: the unit grid on the left, and on the right an upper band for
// ZPN and a lower one for BMS, each with its grid and its picture side by side. A client area of
// 1000 by 600 gives the left box x 0 to 495.
void CElectricSelectionDlg::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  CRect C;
  GetClientRect(&C);
  const int nCx = C.CenterPoint().x;
  const int nCy = C.CenterPoint().y;
  CRect I(C.left, C.top, nCx - 5, C.bottom);
  // Takes the margins in the order left, top, right, bottom.
  auto inset = [](CRect r, int l, int t, int rr, int b) { return CRect(r.left + l, r.top + t, r.right - rr, r.bottom - b); };
  if (m_Grid.GetSafeHwnd() != nullptr) {
    m_GroupControllerSelection.MoveWindow(&I);
    I = inset(I, 8, 30, 8, 8);
    // How a controller is chosen, above the grid: one line, or as many as
    // the text takes at the page's width.
    if (CWnd* pHint = GetDlgItem(IDC_STATIC_CONTROLLER_HINT)) {
      CString szHint;
      pHint->GetWindowText(szHint);
      int nHeight = 18;
      if (!szHint.IsEmpty() && I.Width() > 0) {
        CClientDC dc(pHint);
        // The text is measured with the font the hint is drawn in, or the line count would not
        // fit. The former font is put back before the device context goes.
        CFont* pOld = pHint->GetFont() != nullptr ? dc.SelectObject(pHint->GetFont()) : nullptr;
        CRect rcNeed(0, 0, I.Width(), 0);
        // DT_CALCRECT draws nothing; it sets the rectangle to the height the text takes when
        // broken at the given width. A height of 34 gives a hint 38 high, and 18 is the least.
        dc.DrawText(szHint, &rcNeed, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        if (pOld != nullptr) dc.SelectObject(pOld);
        nHeight = std::max(nHeight, rcNeed.Height() + 4);
      }
      pHint->MoveWindow(I.left, I.top - 4, I.Width(), nHeight);
      // The grid starts below the hint, however many lines that took.
      I.top += nHeight;
    }
    bool bNote = false;
    // The note shows only when the configuration asks for it; without a configuration it is
    // hidden. As OnShowWindow sends WM_SIZE at its end, this decides over the visibility set
    // there.
    if (g_pJsonConfig != nullptr) g_pJsonConfig->getValue("config", "is_enable_notice_electric_select_dialog", bNote);
    CWnd* pNote = GetDlgItem(IDC_STATIC_CONTROLLER_NOTE);
    if (pNote != nullptr) {
      if (bNote) {
        CRect rcNote(I.left, I.bottom - 95, I.right, I.bottom);
        pNote->MoveWindow(&rcNote);
        pNote->ShowWindow(SW_SHOW);
        // Takes 100 from the grid's bottom for the note: 95 for its height and 5 as a gap.
        I.bottom -= 100;
      } else {
        pNote->ShowWindow(SW_HIDE);
      }
    }
    m_Grid.MoveWindow(&I);
  }
  // The right half starts 10 beyond the unit grid. In the example above the grid ends at 487, so X
  // is 497.
  const int X = I.right + 10;
  // Divides a band at its middle, with the group box and grid on the left and the picture on the
  // right, and returns the grid's rectangle so the next band can be put below it. From 497 to 1000
  // the middle is 748: the box ends at 743 and the picture starts at 753.
  auto area = [&](CRect band, UINT nFrame, CGridCtrl& picGrid, CButton& group, CWnd& grid, CWnd* pTree) {
    const int mx = band.CenterPoint().x;
    CRect rcGroup(X, band.top, mx - 5, band.bottom);
    CRect rcPic(mx + 5, band.top, C.right, band.bottom);
    if (CWnd* pFrame = GetDlgItem(nFrame)) {
      pFrame->MoveWindow(&rcPic);
      pFrame->ShowWindow(SW_HIDE);
    }
    CRect rcPicGrid = inset(rcPic, 8, 15, 8, 8);
    picGrid.MoveWindow(&rcPicGrid);
    // The single cell follows the size of its box. The tests keep a very small window from giving
    // it a negative size.
    if (rcPicGrid.Height() - 5 >= 0) picGrid.SetRowHeight(0, rcPicGrid.Height() - 5);
    if (picGrid.GetColumnCount() > 0 && rcPicGrid.Width() > 5) picGrid.SetColumnWidth(0, rcPicGrid.Width() - 5);
    group.MoveWindow(&rcGroup);
    CRect G = inset(rcGroup, 8, 30, 8, 8);
    grid.MoveWindow(&G);
    // The tree gets the same rectangle as the grid it stands in for, so either can be shown
    // without a new layout.
    if (pTree != nullptr) pTree->MoveWindow(&G);
    return G;
  };
  // Used as it is when there is no ZPN grid, so the lower band still has an edge to start from.
  CRect G(X, C.top, C.right, nCy - 5);
  if (m_CenGrid.GetSafeHwnd() != nullptr)
    G = area(CRect(X, C.top, C.right, nCy - 5), IDC_STATIC_ZPN_PICTURE, m_PicGrid1, m_GroupZpn, m_CenGrid, &m_TreeList);
  if (m_NetGrid.GetSafeHwnd() != nullptr)
    area(CRect(X, G.bottom + 10, C.right, C.bottom), IDC_STATIC_BMS_PICTURE, m_PicGrid2, m_GroupBms, m_NetGrid, nullptr);
  if (m_PicGrid1.GetSafeHwnd()) m_PicGrid1.ShowWindow(SW_SHOW);
  if (m_PicGrid2.GetSafeHwnd()) m_PicGrid2.ShowWindow(SW_SHOW);
}

// Statics and buttons get a transparent text background and a hollow brush, so the page behind
// them shows through. Edit fields and list boxes keep the default, as they need a filled
// background. The brush is a stock object and must not be deleted.
HBRUSH CElectricSelectionDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  switch (nCtlColor) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX:
      return CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    case CTLCOLOR_BTN:
    case CTLCOLOR_STATIC:
      pDC->SetBkMode(TRANSPARENT);
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    default:
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
}

// Nothing is erased, and FALSE tells Windows so.
BOOL CElectricSelectionDlg::OnEraseBkgnd(CDC*) { return FALSE; }

// Shows the tip of a central record while the mouse is over its picture in column 1. In the cell
// position, x is the column and y the row.
void CElectricSelectionDlg::UpdateHoverHint(CGridCtrl& grid, CPoint ptScreen) {
  CPoint pt = ptScreen;
  grid.ScreenToClient(&pt);
  const CPoint cell = grid.GetCellFromPt(pt);
  if (cell.y < 1 || cell.x != 1) {
    // Hides the tip only when it belongs to this grid; the other grid may be showing its own.
    if (m_pHintGrid == &grid) {
      m_InfoTip.Hide();
      m_pHintGrid = nullptr;
      m_nHintRow = -1;
    }
    return;
  }
  // Mouse moves come in quick succession; within the same row the tip stays as it is instead of
  // being shown anew each time.
  if (m_pHintGrid == &grid && m_nHintRow == cell.y) return;
  const CString szModel = grid.GetItemText(cell.y, 2);
  m_InfoTip.SetTipBitmap(m_ControlSystemCatalogue.GetBmpFile_(szModel));
  m_InfoTip.Show(m_ControlSystemCatalogue.GetNoticeInfo(szModel), &ptScreen);
  m_pHintGrid = &grid;
  m_nHintRow = cell.y;
}

// Mouse moves go to the grids' own windows and not to the page, so they are caught here before
// they are dispatched.
BOOL CElectricSelectionDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE && m_InfoTip.GetSafeHwnd() != nullptr) {
    CPoint pt(pMsg->pt);
    for (CGridCtrl* pGrid : {&m_CenGrid, &m_NetGrid})
      if (pGrid->GetSafeHwnd() != nullptr && pMsg->hwnd == pGrid->GetSafeHwnd()) UpdateHoverHint(*pGrid, pt);
    // Over another window the grids no longer get the moves, so the tip has to be taken down here.
    if (m_pHintGrid != nullptr && pMsg->hwnd != m_CenGrid.GetSafeHwnd() && pMsg->hwnd != m_NetGrid.GetSafeHwnd()) {
      m_InfoTip.Hide();
      m_pHintGrid = nullptr;
      m_nHintRow = -1;
    }
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    // Return in a cell being typed into ends the edit and takes the text, as
    // the grid's editor does with it.
    for (CGridCtrl* pGrid : {&m_Grid, &m_CenGrid, &m_NetGrid})
      if (pGrid->IsEditing() && ::GetParent(pMsg->hwnd) == pGrid->GetSafeHwnd()) return FALSE;
    if (pMsg->hwnd == m_Grid.GetSafeHwnd()) OnEnterInUnitGrid();
    // Return is used up here. Passed on, the dialog would treat it as its default button and could
    // close the page.
    return TRUE;
  }
  // Escape is used up for the same reason: the dialog would take it as Cancel.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) return TRUE;
  return CDialogEx::PreTranslateMessage(pMsg);
}

// Enter copies the selected row's legacy controller to the next row's unit
// (the last row continues with row 1). The units are those the rows show.
void CElectricSelectionDlg::OnEnterInUnitGrid() {
  const int nRow = m_Grid.GetFocusCell().y;
  CInUnitMap* pFirst = GetSelectInUnitMap(nRow);
  if (pFirst == nullptr) return;
  int nNext = nRow + 1;
  // With rows 1 to 4 the count is 5, so from row 4 the next would be 5 and becomes 1.
  if (nNext >= m_Grid.GetRowCount()) nNext = 1;
  CInUnitMap* pNext = GetSelectInUnitMap(nNext);
  if (pNext != nullptr) {
    pNext->m_szControlModel = pFirst->m_szControlModel;
    pNext->m_bDrawControlModel = pFirst->m_bDrawControlModel;
    SetPictureOrBlank(m_Grid, nNext, 6, m_ControlSystemCatalogue.GetBmpFile(pFirst->m_szControlModel));
    m_Grid.SetItemText(nNext, 7, pFirst->m_szControlModel);
    m_Grid.SetItemText(nNext, 8, Word(m_ControlSystemCatalogue.GetControlStyle(pFirst->m_szControlModel).m_szControlName));
    // The focus moves along, so pressing Enter again carries the same controller one row further
    // down.
    m_Grid.SetFocusCell(nNext, 1);
  }
  m_Grid.Refresh();
}

// --- Commands -------------------------------------------------------------

void CElectricSelectionDlg::OnGridClick(NMHDR*, LRESULT* pResult) {
  // A single click in the indoor-unit grid changes nothing.
  *pResult = 0;
}

void CElectricSelectionDlg::OnDbGridClick(NMHDR* pNotifyStruct, LRESULT* pResult) {
  *pResult = 0;
  const auto* pItem = reinterpret_cast<NM_GRIDVIEW*>(pNotifyStruct);
  const int nRow = pItem->iRow;
  if (nRow < 1) return;
  switch (pItem->iColumn) {
    case 7: {
      CInUnitMap* pUnit = GetSelectInUnitMap(nRow);
      CArray<CEquipmentMap*, CEquipmentMap*> arZone;
      // The group controller can be chosen only when GetSameZoneUnitsOfMS returns 0, the case in
      // which ZoneUnit turns to the zone's controller unit. The quantity columns below work on the
      // row's own unit.
      if (pUnit != nullptr && pUnit->GetSameZoneUnitsOfMS(arZone) == 0) NewClickGrid(nRow, 7, 1, 4);
      break;
    }
    case 9: NewClickGrid(nRow, 9, 0, 0); break;
    case 10: NewClickGrid(nRow, 10, 0, 1); break;
    case 11: NewClickGrid(nRow, 11, 0, 2); break;
    default: break;
  }
}

// Opens the controller dialog for the row's unit or, with nGroup set, for its zone's controller
// unit. nMode is the controller type of the column that was clicked.
void CElectricSelectionDlg::NewClickGrid(int nRow, int /*nCol*/, int nGroup, int nMode) {
  CInUnitMap* pUnit = GetSelectInUnitMap(nRow);
  if (pUnit != nullptr && nGroup != 0) pUnit = ZoneUnit(pUnit);
  if (pUnit == nullptr) return;
  HTempResource resource(L"Corsel.dll");
  CWireControllerDlg dlg(pUnit, nGroup != 0, nMode);
  if (dlg.DoModal() != IDOK) return;
  // The dialog may have changed more than the type it was opened for, so all four quantity cells
  // of the row are written again.
  const int kKinds[][2] = {{7, 4}, {9, 0}, {10, 1}, {11, 2}};
  for (const auto& kind : kKinds) {
    CString szModel;
    const int nTotal = GetControllerQuantity(pUnit, kind[1], szModel);
    WriteQuantityCell(nRow, kind[0], nTotal, szModel);
  }
  m_Grid.Refresh();
}

void CElectricSelectionDlg::OnGridRClick(NMHDR* pNotifyStruct, LRESULT* pResult) {
  *pResult = 0;
  const auto* pItem = reinterpret_cast<NM_GRIDVIEW*>(pNotifyStruct);
  m_nSelectRow = pItem->iRow;
  // A right-click on the heading or below the last row opens no menu.
  if (m_nSelectRow < 1 || m_nSelectRow >= m_Grid.GetRowCount()) return;
  HTempResource resource(L"Corsel.dll");
  BCMenu menu;
  if (!menu.LoadMenu(IDR_MENU_DEL)) return;
  menu.ModifyODMenu(Word(L"Delete"), ID_UNITGRID_DEL, CLR_DEFAULT, CLR_DEFAULT);
  menu.ModifyODMenu(Word(L"Copy"), ID_UNITGRID_COPY, CLR_DEFAULT, CLR_DEFAULT);
  menu.ModifyODMenu(Word(L"Copy to"), ID_UNITGRID_COPY_TO, CLR_DEFAULT, CLR_DEFAULT);
  menu.ModifyODMenu(Word(L"Paste"), ID_UNITGRID_PASTE, CLR_DEFAULT, CLR_DEFAULT);
  // Removed by command and not by position, so the order of the entries in the menu does not
  // matter; "Copy to" is what remains.
  menu.RemoveMenu(ID_UNITGRID_DEL, MF_BYCOMMAND);
  menu.RemoveMenu(ID_UNITGRID_COPY, MF_BYCOMMAND);
  menu.RemoveMenu(ID_UNITGRID_PASTE, MF_BYCOMMAND);
  BCMenu* pPopup = menu.GetSubMenu(0);
  if (pPopup == nullptr) return;
  CPoint pt;
  // The popup takes screen coordinates, which is what GetCursorPos gives.
  GetCursorPos(&pt);
  pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, this);
}

void CElectricSelectionDlg::OnMenuCopyTo() {
  const int nRow = m_Grid.GetFocusCell().y;
  CInUnitMap* pUnit = GetSelectInUnitMap(nRow);
  if (pUnit == nullptr) return;
  {
    HTempResource resource(L"Corsel.dll");
    CCopyControlDlg dlg(pUnit);
    // Copying can change any number of units, so all rows are built anew instead of a single one.
    if (dlg.DoModal() == IDOK) RebuildUnitGrid();
  }
  m_Grid.Refresh();
  ResetControllerStepMarks();
}

// Shows the connection picture of one record and empties the box when there is none to show. A
// record without a quantity or its show flag leaves the box as it is.
void CElectricSelectionDlg::ShowLinkPicture(CGridCtrl& picGrid, const CControlStyle& rec) {
  if (rec.m_nNum <= 0 || !rec.m_bIsShow) return;
  const CString szPath = Picture(rec.m_szLinkBmp);
  if (rec.m_szLinkBmp.IsEmpty() || !FileExists(szPath) != 0 || !picGrid.SetItemPicture(0, 0, szPath))
    picGrid.SetItemPicture(0, 0, L"");
  picGrid.Refresh();
}

// Serves both central grids: finds the record by the row's model, turns the choice over or writes
// it again, stores it in the catalogue, saves it to the project and then brings the picture up to
// date.
void CElectricSelectionDlg::OnCentralClick(CGridCtrl& grid, CGridCtrl& picGrid, NMHDR* pNotifyStruct) {
  const auto* pItem = reinterpret_cast<NM_GRIDVIEW*>(pNotifyStruct);
  const int nRow = pItem->iRow;
  if (nRow < 1 || nRow >= grid.GetRowCount()) return;
  const CString szModel = grid.GetItemText(nRow, 2);
  CControlStyle rec = m_ControlSystemCatalogue.GetControlStyle(szModel);
  if (rec.m_szModel != szModel) return;
  // A click in the check column turns over the tick the row shows; a click
  // elsewhere writes the row again as it stands.
  const bool bCheckColumn = pItem->iColumn == 0;
  // Goes by the tick that is shown and not by m_bSelect alone: a record that is selected with the
  // quantity 0 shows no tick, so a click on it has to turn it on.
  rec.m_bSelect = (bCheckColumn ? !IsChosen(rec) : IsChosen(rec)) ? 1 : 0;
  if (bCheckColumn) ResetControllerStepMarks();
  if (rec.m_bSelect) {
    SetPictureOrBlank(grid, nRow, 0, Picture(L"check.bmp"));
    SetEditableCell(grid, nRow, 3, true);
    // A chosen record needs a quantity above 0, or IsChosen would deny it: 0 becomes 1, while 3
    // stays 3.
    rec.m_nNum = std::max(1, rec.m_nNum);
    rec.m_bIsShow = 1;
    CString szNum;
    szNum.Format(L"%d", rec.m_nNum);
    grid.SetItemText(nRow, 3, szNum);
    // Stored before the associated models are handled, because these are looked up in the same
    // catalogue and the clicked record has to count as chosen there.
    m_ControlSystemCatalogue.SetAt(rec);
    // Ticking a record also ticks the models it needs, named with "+" between them: "A+B" gives A
    // and B. Taking the tick away leaves them as they are.
    if (bCheckColumn && !rec.m_szAssociationModel.IsEmpty()) {
      CStringArray arModels;
      SplitCString(arModels, rec.m_szAssociationModel, L"+");
      SetAssociationModelStatus(arModels);
    }
  } else {
    SetEditableCell(grid, nRow, 3, false);
    SetPictureOrBlank(grid, nRow, 0, Picture(L"uncheck.bmp"));
    rec.m_bIsShow = 0;
    rec.m_nNum = 0;
    grid.SetItemText(nRow, 3, L"0");
  }
  grid.Refresh();
  m_ControlSystemCatalogue.SetAt(rec);
  // Comes after the catalogue holds the clicked record and those associated with it, so that all
  // of them reach the project together.
  m_ControlSystemCatalogue.SaveToProject();
  if (IsChosen(rec))
    ShowLinkPicture(picGrid, rec);
  else
    ShowPictureOf(picGrid);
}

void CElectricSelectionDlg::OnGridCenClick(NMHDR* pNotifyStruct, LRESULT* pResult) {
  *pResult = 0;
  OnCentralClick(m_CenGrid, m_PicGrid1, pNotifyStruct);
}

void CElectricSelectionDlg::OnGridNetWorkClick(NMHDR* pNotifyStruct, LRESULT* pResult) {
  *pResult = 0;
  OnCentralClick(m_NetGrid, m_PicGrid2, pNotifyStruct);
}

// Ticks the rows of the given models in both grids, since an associated model may stand in the
// other one. It changes the catalogue only; the caller saves to the project.
void CElectricSelectionDlg::SetAssociationModelStatus(CStringArray& arModels) {
  struct Pair {
    CGridCtrl* pGrid;
    CArray<CControlStyle, const CControlStyle&>* pRecords;
  };
  const Pair pairs[] = {{&m_CenGrid, &m_ControlSystemCatalogue.m_ZPNArray}, {&m_NetGrid, &m_ControlSystemCatalogue.m_BMSArray}};
  for (const Pair& pair : pairs) {
    CGridCtrl& grid = *pair.pGrid;
    for (int r = 1; r < grid.GetRowCount(); r++) {
      // Row r shows record r - 1, as FillCentralGrid wrote them; the test keeps a row beyond the
      // list from being read.
      if (!IsHaveAr(grid.GetItemText(r, 2), arModels) || r - 1 >= pair.pRecords->GetSize()) continue;
      CControlStyle rec = (*pair.pRecords)[r - 1];
      // A record that is already chosen keeps the quantity the person gave it.
      if (rec.m_bIsShow && rec.m_nNum > 0) continue;
      rec.m_nNum = std::max(1, rec.m_nNum);
      rec.m_bIsShow = 1;
      rec.m_bSelect = 1;
      SetPictureOrBlank(grid, r, 0, Picture(L"check.bmp"));
      SetEditableCell(grid, r, 3, true);
      CString szNum;
      szNum.Format(L"%d", rec.m_nNum);
      grid.SetItemText(r, 3, szNum);
      m_ControlSystemCatalogue.SetAt(rec);
    }
    grid.Refresh();
  }
}

// A typed quantity must be a whole number the cell takes; anything else is
// refused where it was typed, the cell gets its previous text back.
void CElectricSelectionDlg::OnCentralEndEdit(CGridCtrl& grid, NMHDR* pNotifyStruct, LRESULT* pResult) {
  *pResult = 0;
  const auto* pItem = reinterpret_cast<NM_GRIDVIEW*>(pNotifyStruct);
  const int nRow = pItem->iRow;
  if (nRow < 1 || nRow >= grid.GetRowCount()) return;
  CControlStyle rec = m_ControlSystemCatalogue.GetControlStyle(grid.GetItemText(nRow, 2));
  if (pItem->iColumn == 3) {
    // The rule for the number comes from the grid's control ID, so each of the two grids can have
    // its own limits.
    const CNumberField cell = ControllerQuantityCell(grid.GetDlgCtrlID());
    const CString szText = grid.GetItemText(nRow, 3);
    double dbNum = 0;
    const CNumberField::Verdict verdict = cell.Check(szText, &dbNum);
    if (verdict != CNumberField::Taken) {
      *pResult = -1;
      m_NumberFields.TellLater(cell.RefusalText(szText, verdict));
      return;
    }
    const int nNum = static_cast<int>(dbNum);
    // The cell can be typed in only while its row is chosen, so a quantity above 0 leaves the tick
    // and the show flag as they are.
    rec.m_nNum = nNum;
    // None of it: the row is no longer chosen, and shows it, as the project
    // list (which keeps quantities above 0) and the next showing of the page do.
    if (nNum == 0) {
      rec.m_bSelect = 0;
      rec.m_bIsShow = 0;
      WriteCheckCell(grid, nRow, false, L"Check.bmp", L"unCheck.bmp");
      grid.Refresh();
    }
  }
  m_ControlSystemCatalogue.SetAt(rec);
  m_ControlSystemCatalogue.SaveToProject();
  // When the quantity went to 0, the picture may still be that of this record, so it is chosen
  // anew.
  if (!IsChosen(rec)) ShowPictureOf(&grid == &m_NetGrid ? m_PicGrid2 : m_PicGrid1);
  ResetControllerStepMarks();
}

void CElectricSelectionDlg::OnCenGridEndEdit(NMHDR* pNotifyStruct, LRESULT* pResult) {
  OnCentralEndEdit(m_CenGrid, pNotifyStruct, pResult);
}

void CElectricSelectionDlg::OnNetGridEndEdit(NMHDR* pNotifyStruct, LRESULT* pResult) {
  OnCentralEndEdit(m_NetGrid, pNotifyStruct, pResult);
}

// Shows the whole text of the name or the note, the two columns that can be too long to read in
// the grid. Other columns and empty cells do nothing.
void CElectricSelectionDlg::OnCentralDbClick(CGridCtrl& grid, NMHDR* pNotifyStruct) {
  const auto* pItem = reinterpret_cast<NM_GRIDVIEW*>(pNotifyStruct);
  if (pItem->iRow < 1 || (pItem->iColumn != 4 && pItem->iColumn != 5)) return;
  const CString szText = grid.GetItemText(pItem->iRow, pItem->iColumn);
  if (!szText.IsEmpty()) _TRS_MessageBox(GetSafeHwnd(), szText, TranslateString(L"Note"), MB_OK | MB_ICONINFORMATION);
}

void CElectricSelectionDlg::OnGridCenDbClick(NMHDR* pNotifyStruct, LRESULT* pResult) {
  *pResult = 0;
  OnCentralDbClick(m_CenGrid, pNotifyStruct);
}

void CElectricSelectionDlg::OnGridNetWorkDbClick(NMHDR* pNotifyStruct, LRESULT* pResult) {
  *pResult = 0;
  OnCentralDbClick(m_NetGrid, pNotifyStruct);
}

void CElectricSelectionDlg::OnGridPic1DbClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  ShowPicturePreview(m_PicGrid1.GetItemPicture(0, 0));
}

void CElectricSelectionDlg::OnGridPic2DbClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  ShowPicturePreview(m_PicGrid2.GetItemPicture(0, 0));
}

void CElectricSelectionDlg::OnRClickTreeList(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  HTempResource resource(L"Corsel.dll");
  BCMenu menu;
  if (!menu.LoadMenu(IDR_MENU_CENT_CONTROLLER)) return;
  menu.ModifyODMenu(Word(L"New group"), ID_CENTCONTROLLER_NEWGROUPS, CLR_DEFAULT, CLR_DEFAULT);
  menu.ModifyODMenu(Word(L"Edit group"), ID_CENTCONTROLLER_EDITGROUPS, CLR_DEFAULT, CLR_DEFAULT);
  menu.ModifyODMenu(Word(L"Delete group"), ID_CENTCONTROLLER_DELETEGROUPS, CLR_DEFAULT, CLR_DEFAULT);
  BCMenu* pPopup = menu.GetSubMenu(0);
  if (pPopup == nullptr) return;
  CPoint pt;
  GetCursorPos(&pt);
  pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, this);
}

// Gives the group of the selected tree item, or null. Only the top items carry a group, so for a
// system's item its parent is used.
CCenterControlGroup* CElectricSelectionDlg::SelectedGroup() {
  HTREEITEM hItem = m_TreeList.GetSelectedItem();
  if (hItem == nullptr) return nullptr;
  if (HTREEITEM hParent = m_TreeList.GetParentItem(hItem)) hItem = hParent;
  auto* pGroup = reinterpret_cast<CCenterControlGroup*>(m_TreeList.GetItemData(hItem));
  if (pGroup == nullptr || g_pProject == nullptr) return nullptr;
  // Only a group the project still holds.
  for (CCenterControlGroup* p : g_pProject->m_CenterControllers)
    if (p == pGroup) return pGroup;
  return nullptr;
}

// The new group belongs to this method until the dialog is confirmed; then the project takes it
// over. On Cancel it is deleted here, as nothing else holds it.
void CElectricSelectionDlg::OnCentcontrollerNewgroups() {
  if (g_pProject == nullptr) return;
  auto* pGroup = new CCenterControlGroup;
  HTempResource resource(L"Corsel.dll");
  CCenterControllerDlg dlg(pGroup);
  if (dlg.DoModal() == IDOK) {
    g_pProject->m_CenterControllers.Add(pGroup);
    ShowNewCenterController();
  } else {
    delete pGroup;
  }
}

void CElectricSelectionDlg::OnCentcontrollerEditgroups() {
  CCenterControlGroup* pGroup = SelectedGroup();
  if (pGroup == nullptr) return;
  HTempResource resource(L"Corsel.dll");
  CCenterControllerDlg dlg(pGroup);
  // The dialog works on the project's own group, so on OK only the tree has to be built again.
  if (dlg.DoModal() == IDOK) ShowNewCenterController();
}

void CElectricSelectionDlg::OnCentcontrollerDeletegroups() {
  CCenterControlGroup* pGroup = SelectedGroup();
  if (pGroup == nullptr) return;
  CString szText;
  szText.Format(L"%s %s?", static_cast<LPCTSTR>(TranslateString(L"\"Do you want to delete\"")),
                static_cast<LPCTSTR>(pGroup->m_szGroupName));
  if (_TRS_MessageBox(GetSafeHwnd(), szText, TranslateString(L"\"Question\""), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  g_pProject->m_CenterControllers.RemoveGroup(pGroup);
  // The tree still holds the pointer of the removed group, so it is rebuilt at once.
  ShowNewCenterController();
}

// Builds the tree from the project's groups: each group a top item with its controllers in the
// second column and its systems below it. The selection is lost, since all items are made anew.
void CElectricSelectionDlg::ShowNewCenterController() {
  if (m_TreeList.GetSafeHwnd() == nullptr) return;
  m_TreeList.DeleteAllItems();
  if (g_pProject == nullptr) return;
  for (CCenterControlGroup* pGroup : g_pProject->m_CenterControllers) {
    if (pGroup == nullptr) continue;
    HTREEITEM hRoot = m_TreeList.InsertItem(pGroup->m_szGroupName, TVI_ROOT, TVI_LAST);
    // SelectedGroup reads the group back from here. System items get no pointer, which is why it
    // climbs to the parent.
    m_TreeList.SetItemData(hRoot, reinterpret_cast<DWORD_PTR>(pGroup));
    m_TreeList.SetItemText(hRoot, 1, pGroup->GetShowControllerText());
    for (int i = 0; i < pGroup->GetUnitSystemCount(); i++) {
      CUnitSystem* pSystem = pGroup->GetUnitSystem(i);
      if (pSystem == nullptr) continue;
      HTREEITEM hChild = m_TreeList.InsertItem(pSystem->GetSystemName(), hRoot);
      m_TreeList.Expand(hChild, TVE_EXPAND);
    }
    m_TreeList.Expand(hRoot, TVE_EXPAND);
  }
}

// Some BMS records are offered only for certain indoor units, named with "+" between them. Their
// rows show when the project has at least one such unit and are hidden otherwise; rows without
// such a list are left alone.
void CElectricSelectionDlg::statisSpecialModelControlCount() {
  if (m_NetGrid.GetSafeHwnd() == nullptr) return;
  for (int r = 1; r < m_NetGrid.GetRowCount(); r++) {
    const CControlStyle rec = m_ControlSystemCatalogue.GetControlStyle(m_NetGrid.GetItemText(r, 2));
    if (rec.m_szStatisModel.IsEmpty()) continue;
    CStringArray arNames;
    SplitCString(arNames, rec.m_szStatisModel, L"+");
    if (arNames.GetSize() > 0) m_NetGrid.SetRowHeight(r, statisControlModel(arNames) < 1 ? 0 : kPageRowHeight);
  }
  m_NetGrid.Refresh();
}

// Counts units and not different names, so three units of the same kind give 3.
int CElectricSelectionDlg::statisControlModel(CStringArray& arNames) {
  int nCount = 0;
  ForEachIndoorUnit([&](CUnitSystem&, CInUnitMap* pUnit) {
    if (g_pProductCatalogue == nullptr || pUnit->m_pUnit == nullptr) return;
    if (IsHaveAr(g_pProductCatalogue->GetIndexContent(pUnit->m_pUnit).m_szToolTip, arNames)) nCount++;
  });
  return nCount;
}

int CElectricSelectionDlg::GetControllerQuantity(CInUnitMap* pInUnitMap, int nType, CString& szModel) {
  if (pInUnitMap == nullptr) return 0;
  // Type 4 is kept in the unit's list of group controllers and the other types in its standard
  // list. CheckStandardMatchController adds entries by the same division.
  if (nType == 4) return pInUnitMap->m_ArrayGroupController.GetTypeQuantity(4, szModel);
  return pInUnitMap->m_ArrayStandardController.GetTypeQuantity(nType, szModel);
}

// Appends to arModels the controllers that the match rules name for the unit's product or model,
// each one once. The list is not cleared, so the result is 1 as well when it already held
// something.
int CElectricSelectionDlg::GetStandardMatchControllers(CInUnitMap* pInUnitMap, CStringArray& arModels) {
  if (pInUnitMap == nullptr || pInUnitMap->m_pUnit == nullptr) return 0;
  const CUnit& unit = *pInUnitMap->m_pUnit;
  try {
    // Asked per unit: within a run each distinct query is read once.
    CProductQuery query(L"select * from _controllerMatchRule where [product_name] = " + SqlQuoted(unit.m_szProductName) +
                        L" or [model] = " + SqlQuoted(unit.m_szModel));
    if (!query.IsOpen()) return 0;
    CAdoRecordSet& rs = query.Rows();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szStandard;
      rs.GetValueString(szStandard, L"standard_match_controller_model");
      CStringArray arPieces;
      // One rule can name several controllers: "A+B" adds A and B.
      SplitCString(arPieces, szStandard, L"+");
      for (const CString& szModel : arPieces)
        if (!IsHaveString(szModel, arModels)) arModels.Add(szModel);
    }
  } catch (const _com_error&) {
  }
  return arModels.GetSize() > 0 ? 1 : 0;
}

// Gives each indoor unit the controllers its match rules name and marks them as standard. A unit
// that already has such a model is not given a second one; its standard marks are corrected
// instead.
void CElectricSelectionDlg::CheckStandardMatchController() {
  // The match rules are read once for all units.
  const CProductTableRun tables;
  ForEachIndoorUnit([this](CUnitSystem&, CInUnitMap* pUnit) {
    CStringArray arModels;
    GetStandardMatchControllers(pUnit, arModels);
    for (const CString& szModel : arModels) {
      if (pUnit->IsHaveController(szModel)) {
        for (int i = 0; i < pUnit->m_ArrayStandardController.GetSize(); i++) {
          // The entry is a copy, so a changed mark has to be put back with SetAt; entries whose
          // mark is right are left alone.
          HController entry = pUnit->m_ArrayStandardController[i];
          const int bStandard = IsHaveAr(entry.m_szModel, arModels) ? 1 : 0;
          if (entry.m_bIsStandard == bStandard) continue;
          entry.m_bIsStandard = bStandard;
          pUnit->m_ArrayStandardController.SetAt(i, entry);
        }
        continue;
      }
      // A model the catalogue does not know is not added: its kind is unknown.
      const CControlStyle rec = m_ControlSystemCatalogue.GetControlStyle(szModel);
      // The comparison ignores case, as the rule table and the catalogue may spell a model
      // differently.
      if (rec.m_szModel.CompareNoCase(szModel) != 0) continue;
      HController entry;
      entry.m_szModel = szModel;
      entry.m_nNum = 1;
      entry.m_bCheck = true;
      entry.m_nType = rec.m_nType;
      entry.m_bIsStandard = 1;
      // Nor one of another generation than the unit or the project: the
      // series checks would take it for a choice that no longer fits.
      if (!CheckControllerSeries(entry) || !CheckGroupControllerSeries(pUnit, entry)) continue;
      (rec.m_nType == 4 ? pUnit->m_ArrayGroupController : pUnit->m_ArrayStandardController).Add(entry);
    }
  });
}

// Merges the zone, picture, group-controller and name cells over each run of rows with the same
// zone text. With GC-1, GC-1, GC-2 in rows 1 to 3, rows 1 and 2 are merged and row 3 stays single.
void CElectricSelectionDlg::MergeControlZoneNo() {
  if (m_Grid.GetSafeHwnd() == nullptr) return;
  const int nRows = m_Grid.GetRowCount();
  auto close = [this](int nFirst, int nLast) {
    if (nLast <= nFirst) return;
    for (int c : {1, 6, 7, 8}) m_Grid.MergeCells(nFirst, c, nLast, c);
  };
  int nStart = 1;
  for (int r = 2; r < nRows; r++) {
    if (m_Grid.GetItemText(r, 1) == m_Grid.GetItemText(nStart, 1)) continue;
    close(nStart, r - 1);
    nStart = r;
  }
  // The loop closes a run when the next one begins, so the last run has to be closed here.
  if (nRows > 1) close(nStart, nRows - 1);
  m_Grid.Refresh();
}

// Merges only columns 7 and 8, and only in the rows of one zone; -1 stands for no zone. Runs are
// also broken where the text of column 7 changes, so different controllers are not joined.
void CElectricSelectionDlg::MergeControlZoneNo(int nZone) {
  if (nZone == -1 || m_Grid.GetSafeHwnd() == nullptr) return;
  auto close = [this](int nFirst, int nLast) {
    if (nFirst < 1 || nLast <= nFirst) return;
    for (int c : {7, 8}) m_Grid.MergeCells(nFirst, c, nLast, c);
  };
  int nStart = -1;
  for (int r = 1; r < m_Grid.GetRowCount(); r++) {
    CInUnitMap* pUnit = GetSelectInUnitMap(r);
    if (pUnit == nullptr || pUnit->m_nControlZoneNo != nZone) {
      // Ends the run at the row before. Without an open run nStart is -1, and the helper then does
      // nothing.
      close(nStart, r - 1);
      nStart = -1;
      continue;
    }
    if (nStart < 0) {
      nStart = r;
    } else if (m_Grid.GetItemText(r, 7) != m_Grid.GetItemText(nStart, 7)) {
      close(nStart, r - 1);
      nStart = r;
    }
  }
  // Closes a run that reaches down to the last row.
  close(nStart, m_Grid.GetRowCount() - 1);
  m_Grid.Refresh();
}

// Writes one controller of the catalogue into the units of the rows from nFirstRow to nLastRow,
// both included. Depending on the configuration the project is saved first, before any unit is
// changed.
void CElectricSelectionDlg::SaveControlModel(int nFirstRow, int nLastRow, int nIndex) {
  bool bSaveFirst = false;
  if (g_pJsonConfig != nullptr) g_pJsonConfig->getValue("config", "is_enable_first_save_project", bSaveFirst);
  if (bSaveFirst && g_pProject != nullptr) g_pProject->SaveProject();
  for (int r = nFirstRow; r <= nLastRow; r++) {
    CInUnitMap* pUnit = GetSelectInUnitMap(r);
    // Ends the whole run at the first row without a unit, or at once for an index outside the
    // catalogue's list.
    if (pUnit == nullptr || nIndex < 0 || nIndex >= m_ControlSystemCatalogue.m_ControllerArray.GetSize()) break;
    const CControlStyle& rec = m_ControlSystemCatalogue.m_ControllerArray[nIndex];
    pUnit->m_szControlModel = rec.m_szModel;
    pUnit->m_bDrawControlModel = rec.m_bIsDraw;
    SetPictureOrBlank(m_Grid, r, 6, m_ControlSystemCatalogue.GetBmpFile(rec.m_szModel));
    m_Grid.SetItemPicture(r, 7, L"");
    m_Grid.SetItemText(r, 7, rec.m_szModel);
    m_Grid.SetItemText(r, 8, Word(rec.m_szControlName));
  }
  m_Grid.Refresh();
}

// Empties the controller fields of the row's unit, or of its zone's controller unit when the zone
// is shared, and blanks the cells in this row only.
void CElectricSelectionDlg::DelControlModel(int nRow) {
  if (nRow < 1) return;
  CInUnitMap* pUnit = ZoneUnit(GetSelectInUnitMap(nRow));
  if (pUnit == nullptr) return;
  pUnit->m_szControlModel.Empty();
  pUnit->m_bDrawControlModel = 0;
  pUnit->ControllAr.RemoveAll();
  m_Grid.SetItemPicture(nRow, 6, L"");
  for (int c : {6, 7, 8}) {
    m_Grid.SetItemPicture(nRow, c, L"");
    m_Grid.SetItemText(nRow, c, L"");
  }
  m_Grid.Refresh();
}

// Chooses the controllers of a zone in a dialog and keeps them on one unit. The lists of the other
// units are emptied, so the zone's choice exists once. Cancel changes nothing, because the
// clearing comes after the dialog.
void CElectricSelectionDlg::ClickGrid(int nRow, int /*nCol*/) {
  CArray<CEquipmentMap*, CEquipmentMap*> arZone;
  CInUnitMap* pRowUnit = GetSelectInUnitMap(nRow);
  CInUnitMap* pUnit = ZoneUnit(pRowUnit, &arZone);
  if (pUnit == nullptr) return;
  HTempResource resource(L"Corsel.dll");
  CControllerSelectDlg dlg(pUnit, pUnit->ControllAr, 0);
  if (dlg.DoModal() != IDOK) return;
  for (CEquipmentMap* pNode : arZone) {
    if (pNode == nullptr || pNode->getType() != EQUIPMENT_IN) continue;
    auto* pZoneUnit = static_cast<CInUnitMap*>(pNode);
    pZoneUnit->m_szControlModel.Empty();
    pZoneUnit->ControllAr.RemoveAll();
  }
  // Cleared by itself too, so the new list starts empty whether or not arZone contains this unit.
  // The dialog has its result in a list of its own by then.
  pUnit->m_szControlModel.Empty();
  pUnit->ControllAr.RemoveAll();
  const CArray<Controller, const Controller&>& arResult = dlg.m_SelectControllerArray;
  if (arResult.GetSize() == 0) {
    for (int c : {6, 7}) {
      m_Grid.SetItemPicture(nRow, c, L"");
      m_Grid.SetItemText(nRow, c, L"");
    }
    for (int c : {9, 10, 11}) {
      m_Grid.SetItemPicture(nRow, c, L"");
      m_Grid.SetItemText(nRow, c, L"0");
    }
  } else {
    bool bDrawn = false;
    for (const Controller& entry : arResult) {
      pUnit->ControllAr.Add(entry);
      // The loop runs on after a match, so of several entries marked for drawing the last one
      // gives the unit its model.
      if (entry.m_bDrawControlModel) {
        pUnit->m_szControlModel = entry.m_szControlModel;
        pUnit->m_bDrawControlModel = entry.m_bDrawControlModel;
        bDrawn = true;
      }
    }
    // With no entry marked for drawing, the unit's model field stays empty and the row is written
    // directly from the first entry chosen.
    if (!bDrawn) {
      const CString szModel = arResult[0].m_szControlModel;
      SetPictureOrBlank(m_Grid, nRow, 6, m_ControlSystemCatalogue.GetBmpFile(szModel));
      m_Grid.SetItemPicture(nRow, 7, L"");
      m_Grid.SetItemText(nRow, 7, szModel);
      m_Grid.SetItemText(nRow, 8, Word(m_ControlSystemCatalogue.GetControlStyle(szModel).m_szControlName));
      for (int k : {0, 1, 2}) {
        CString szKindModel;
        WriteQuantityCell(nRow, 9 + k, GetControllerQuantity(pUnit, k, szKindModel), szKindModel);
      }
      m_Grid.Refresh();
      return;
    }
  }
  // The draw flag is cleared here as well, which leaves pUnit as the only one of the zone that can
  // have a controller drawn.
  for (CEquipmentMap* pNode : arZone) {
    if (pNode == nullptr || pNode == pUnit || pNode->getType() != EQUIPMENT_IN) continue;
    auto* pZoneUnit = static_cast<CInUnitMap*>(pNode);
    pZoneUnit->m_szControlModel.Empty();
    pZoneUnit->m_bDrawControlModel = 0;
    pZoneUnit->ControllAr.RemoveAll();
  }
  RebuildUnitGrid();
  m_Grid.Refresh();
  ResetControllerStepMarks();
}

// Returns 0 as soon as a zone's controller unit without a control model is found, and 1 when there
// is none or no project. Units that do not control a zone may lack a model.
int CElectricSelectionDlg::JusticeUnitSystemRight() {
  if (g_pProject == nullptr) return 1;
  for (int s = 0; s < static_cast<int>(g_pProject->m_ArrayUnitSystem.GetSize()); s++) {
    CUnitSystem* pSystem = g_pProject->m_ArrayUnitSystem[s];
    if (pSystem == nullptr) continue;
    CStringArray arZones;
    pSystem->FindAllZoneNo(arZones);
    for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
      CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
      if (pNode == nullptr || pNode->getType() != EQUIPMENT_IN) continue;
      auto* pUnit = static_cast<CInUnitMap*>(pNode);
      if (pUnit->m_bZoneController && pUnit->m_szControlModel.IsEmpty()) return 0;
    }
  }
  return 1;
}
