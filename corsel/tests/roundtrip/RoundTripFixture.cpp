/*
 * Drives a piping editor with simulated mouse, keyboard and scripted dialog answers, then checks
 * that the project drawn that way reads back the same from its file. The free functions work on an
 * editor passed to them; fixture methods of similar name pass their own page's editor, and larger
 * steps such as dropping a unit are built from the smaller ones. Paper positions become window
 * points after the editor has scrolled to them, so a point holds only until the next scroll. A
 * system has to be created or opened before the steps that click on its nodes. ExpectRoundTrip
 * replaces the project, so node and system pointers taken before it must be fetched again.
 */
#include "RoundTripFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "EditPipeDlg.h"
#include "EquipmentLinks.h"
#include "Floor.h"
#include "IDPEx.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "OutUnitMap.h"
#include "PipeEditorRes.h"
#include "PipeLineEntity.h"
#include "ResultFiles.h"
#include "RowData.h"
#include "SystemManagerDlg.h"
#include "TreeEdit.h"
#include "Unit.h"
#include "testsupport/Output.h"
#include "testsupport/Text.h"
#include "testsupport/Typing.h"
#include "win/paths.h"

namespace fs = std::filesystem;
using testsupport::Utf8;

namespace {

CString PathText(const fs::path& path) { return CString(port::WindowsPath(path.string()).c_str()); }

// The indoor-unit dialog as a person fills it: the model clicked in its list
// (where one is given), then the name and room typed.
void FillIndoorDialog(CEditInUnit& dlg, const wchar_t* szModel, const CString& szName, const CString& szRoom) {
  // With a null model the list is left alone and the unit keeps the row the dialog opened with;
  // EditUnit relies on this to change only the texts.
  if (szModel != nullptr) {
    EXPECT_TRUE(ClickRow(dlg.m_ListUnit, szModel)) << Utf8(szModel);
  }
  Retype(dlg.GetDlgItem(IDC_INUNIT_EDIT_NAME), szName);
  Retype(dlg.GetDlgItem(IDC_INUNIT_EDIT_ROOM), szRoom);
}

// The quotes make an empty text visible and keep neighbouring texts apart, as in the pipe sizes
// and prefixes that Describe writes without a space between them.
std::string Text(const CString& sz) { return "\"" + Utf8(sz) + "\""; }

// Null gives "none", so a unit record that was lost in the file reads differently from one whose
// texts are all empty.
std::string UnitText(const CUnit* pUnit) {
  if (pUnit == nullptr) return "none";
  const CUnit& u = *pUnit;
  std::ostringstream s;
  s << Text(u.m_szModel) << " " << Text(u.m_szProductName) << " " << Text(u.m_szSeries) << " "
    << Text(u.m_szContents) << " " << Text(u.m_szRefrigerant) << " style " << u.m_nStyle << " fan " << u.m_nFanSpeed
    << " cap " << Text(u.m_szCapacityTH) << "/" << Text(u.m_szCapacitySH) << "/" << Text(u.m_szCapacityHC)
    << " design " << Text(u.m_szCoolDBT) << "/" << Text(u.m_szCoolWBT) << "/" << Text(u.m_szCoolRH) << "/"
    << Text(u.m_szHeatDBT) << " safety " << u.m_nCoolSafelyFactor << "/" << u.m_nHeatSafelyFactor;
  return s.str();
}

// Written in list order, so the same controllers in another order count as a difference in the
// round trip.
std::string Controllers(const HArrayController& list) {
  std::string s = "[";
  for (const HController& c : list) s += Utf8(c.m_szModel) + ";";
  return s + "]";
}

// A unit's own controller list: model, drawn flag, note and quantity of each.
std::string OwnControllers(const CArray<Controller, const Controller&>& list) {
  std::string s = "[";
  for (const Controller& c : list)
    s += Utf8(c.m_szControlModel) + "/" + std::to_string(c.m_bDrawControlModel) + "/" + Utf8(c.m_szControlDesc) + "#" +
         std::to_string(c.m_nNum) + ";";
  return s + "]";
}

// The place in the project's row list; -1 for none.
int RowPlace(CProject& project, CRowData* pRow) { return project.GetRowDataIndex(pRow); }

// The fixed format sets how finely two projects are compared: with "%.3f" both 4 and 4.0001 read
// "4.000". The result must fit in 63 characters, as snprintf cuts off the rest.
std::string Format(const char* szFormat, double db) {
  char sz[64];
  std::snprintf(sz, sizeof(sz), szFormat, db);
  return sz;
}

// The dialog the symbol of a kind keeps, once it shows; null otherwise.
template <class CSymbol>
auto ShownDialogOf(CEntity* pEntity) -> decltype(CSymbol::m_pDlg) {
  // The tests run from the outside in, each one needing the one before: a null entity makes the
  // cast null, a null dialog stops the visibility question. The first that fails gives the
  // message.
  auto* pSymbol = dynamic_cast<CSymbol*>(pEntity);
  const char* szMissing = pSymbol == nullptr                    ? "the node has no symbol of its kind"
                          : pSymbol->m_pDlg == nullptr          ? "the double click opened no dialog"
                          : !pSymbol->m_pDlg->IsWindowVisible() ? "the dialog does not show"
                                                                : nullptr;
  if (szMissing == nullptr) return pSymbol->m_pDlg;
  // This failure does not end the test, so callers have to check the returned pointer before they
  // use it.
  ADD_FAILURE() << szMissing;
  return nullptr;
}

}  // namespace

// A missing control is a fatal failure, but that only returns from this helper; a caller that must
// stop has to check for it.
void Retype(CWnd* pEdit, const CString& szText) {
  ASSERT_NE(pEdit, nullptr);
  port::user::SetFocus(pEdit);
  // Emptied first, because typing adds to what the edit already holds.
  pEdit->SetWindowText(L"");
  port::user::Type(pEdit, szText);
}

// "%g" drops trailing zeros, so 4.0 is typed as "4" and 4.5 as "4.5". It keeps six significant
// digits, which is enough for the lengths and zone numbers typed here.
CString Number(double db) {
  CString sz;
  sz.Format(L"%g", db);
  return sz;
}

// The whole text of the first column has to match, and the first such row is taken. A missing row
// is only reported through the result, so callers wrap the call in an expectation.
bool ClickRow(CListCtrl& list, const CString& szText) {
  for (int i = 0; i < list.GetItemCount(); i++) {
    if (list.GetItemText(i, 0) != szText) continue;
    // Scrolled before the rectangle is asked for, since scrolling moves the row and an earlier
    // rectangle would point at another one.
    list.EnsureVisible(i, FALSE);
    CRect rc;
    list.GetItemRect(i, &rc, LVIR_BOUNDS);
    // The bounds rectangle covers the whole row with all its columns and can be wider than the
    // window, so the click goes 20 pixels in from the left edge instead of the middle.
    const POINT pt{rc.left + 20, rc.CenterPoint().y};
    port::user::Mouse(&list, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(&list, WM_LBUTTONUP, pt, 0);
    return true;
  }
  return false;
}

int RowOf(CGridCtrl& grid, int nCol, const CString& szText) {
  // Row 0 is the heading, so the search starts at 1.
  for (int r = 1; r < grid.GetRowCount(); r++)
    if (grid.GetItemText(r, nCol) == szText) return r;
  ADD_FAILURE() << "no row " << Utf8(szText);
  // The failure does not stop the test; -1 must not be passed on as a row.
  return -1;
}

void DoubleClickCell(CGridCtrl& grid, int nRow, int nCol) {
  CRect rc;
  ASSERT_TRUE(grid.GetCellRect(nRow, nCol, &rc));
  const POINT pt{rc.CenterPoint().x, rc.CenterPoint().y};
  // Windows sends a double click as down, up, double-click, up. The first pair is needed because
  // the grid handles it as an ordinary click on the cell before the double click arrives.
  port::user::Mouse(&grid, WM_LBUTTONDOWN, pt, MK_LBUTTON);
  port::user::Mouse(&grid, WM_LBUTTONUP, pt);
  port::user::Mouse(&grid, WM_LBUTTONDBLCLK, pt, MK_LBUTTON);
  port::user::Mouse(&grid, WM_LBUTTONUP, pt);
}

void TypeQuantity(CGridCtrl& grid, int nRow, const wchar_t* szText) {
  // The quantity is typed in column 3. A fatal failure inside DoubleClickCell only returns to this
  // point; the checks below then stop the helper if no editor came up.
  DoubleClickCell(grid, nRow, 3);
  CWnd* pEdit = grid.GetDlgItem(IDC_INPLACE_CONTROL);
  ASSERT_NE(pEdit, nullptr);
  ASSERT_TRUE(pEdit->IsWindowVisible());
  pEdit->SetWindowText(L"");
  port::user::Type(pEdit, szText);
  // The edit ends as the grid is clicked elsewhere (its heading).
  ASSERT_TRUE(port::user::ClickCell(&grid, 0, 2));
  EXPECT_FALSE(grid.IsEditing());
}

CPoint EditorPointInView(CDrawEquipmentEditor* pEditor, CPoint ptPaper) {
  // The scroll bars' thumbs moved as a person moves them, the point in the
  // middle of the window.
  CRect rcClient;
  pEditor->GetClientRect(&rcClient);
  const double dbZoom = pEditor->GetZoom();
  // Scroll position that puts the point in the middle, never below 0. Paper x 1000 at zoom 0.5 in
  // a window 600 wide gives 500 - 300 = 200, and the point then shows at 500 - 200 = 300. Paper x
  // 200 would give -200, so the bar stays at 0 and the point shows at 100, left of the middle.
  const int x = std::max(0, static_cast<int>(ptPaper.x * dbZoom) - rcClient.Width() / 2);
  const int y = std::max(0, static_cast<int>(ptPaper.y * dbZoom) - rcClient.Height() / 2);
  pEditor->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, x), 0);
  pEditor->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, y), 0);
  // The point is worked out from the positions the bars really took, not from x and y, so it stays
  // right when a bar stops short of the position asked for.
  return EditorPointInWindow(pEditor, ptPaper);
}

// Does not scroll: it answers for the scroll positions as they are, so the result can lie outside
// the window. Zoom comes before the scroll offset because the bars count in zoomed units.
CPoint EditorPointInWindow(CDrawEquipmentEditor* pEditor, CPoint ptPaper) {
  CPoint pt = ptPaper;
  pEditor->VirtualToScreen(pt);  // the zoom
  pt.x -= pEditor->GetScrollPos(SB_HORZ);
  pt.y -= pEditor->GetScrollPos(SB_VERT);
  return pt;
}

CPoint SymbolCentre(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode) {
  CEntity* pSymbol = pNode != nullptr ? TranslateDiagramEntity(pNode) : nullptr;
  EXPECT_NE(pSymbol, nullptr);
  // The null case is a failure that lets the test run on, and callers then click at 0,0.
  if (pSymbol == nullptr) return CPoint();
  CRect rc = pSymbol->GetRect();
  // A symbol's rectangle may have its sides swapped; the search loops below need left less than
  // right and top less than bottom.
  rc.NormalizeRect();
  const CPoint pt = EditorPointInView(pEditor, rc.CenterPoint());
  // The editor's own hit test decides whether the middle belongs to the symbol. If it does not,
  // the loops try every second paper unit inside the border, top row first, and take the first
  // hit; sides at 100 and 140 give x = 101, 103 and so on to 139. The view stays where it was
  // scrolled for the middle, so all the points tried share one scroll position.
  if (pEditor->GetDiagramEntity(pt) == pSymbol) return pt;
  // A label drawn over the middle: another point of the symbol that shows.
  for (int y = rc.top + 1; y < rc.bottom; y += 2)
    for (int x = rc.left + 1; x < rc.right; x += 2)
      if (pEditor->GetDiagramEntity(EditorPointInWindow(pEditor, CPoint(x, y))) == pSymbol)
        return EditorPointInWindow(pEditor, CPoint(x, y));
  ADD_FAILURE() << "no point of the symbol shows";
  return pt;
}

// The point is in window coordinates for the present scroll position, so it has to be computed
// after the last scroll, as EditorPointInView and SymbolCentre do.
void DoubleClickEditor(CDrawEquipmentEditor* pEditor, CPoint pt) {
  // The first click selects; the double click opens the dialog.
  port::user::Mouse(pEditor, WM_LBUTTONDOWN, pt, MK_LBUTTON);
  port::user::Mouse(pEditor, WM_LBUTTONUP, pt);
  port::user::Mouse(pEditor, WM_LBUTTONDBLCLK, pt, MK_LBUTTON);
  port::user::Mouse(pEditor, WM_LBUTTONUP, pt);
}

void RoundTripTest::SetUp() {
  // The base goes first: the main window and the working folder used below come from it.
  ProductDbTest::SetUp();
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  fs::create_directories(m_folder.Path() / ResultPath("image"));
  // Linked, not copied, from the current directory, so the tests have to be started in the folder
  // that holds "pic".
  fs::create_directory_symlink(fs::current_path() / "pic", m_folder.Path() / "pic");
  m_pProject = std::make_unique<CProject>();
  ASSERT_TRUE(m_host.Make());
  // Host and page get the same fixed size, so that the editor's window, and with it the points
  // reached by scrolling, do not vary between tests.
  m_host.SetWindowPos(nullptr, 0, 0, 1400, 900, SWP_NOZORDER);
  m_pPage = std::make_unique<CDrawingDlg>(&m_host);
  ASSERT_TRUE(m_pPage->Create(IDD_DRAWING, &m_host));
  m_pPage->SetWindowPos(nullptr, 0, 0, 1400, 900, SWP_NOZORDER);
  m_output = testsupport::OutputFolderPath();
  fs::create_directories(m_output);
}

void RoundTripTest::TearDown() {
  // The page goes before the project because it holds a pointer to one of the project's systems;
  // the base, set up first, is taken down last.
  m_pPage.reset();
  m_pProject.reset();
  ProductDbTest::TearDown();
}

// ---- Starting points ----

void RoundTripTest::NewProject(const CString& szSystem, const wchar_t* szContents, const wchar_t* szSeries,
                               const wchar_t* szOutdoor) {
  // What the main window's New does to the selection method.
  m_pProject->m_nSelection = 1;
  // The project and the main window each hold a selection method. Both are set, so that the
  // project and the page start from the same one.
  m_pMain->SetSelectionMark(1);
  {
    // The script lives only in this block, so its answer for the system's name is gone before the
    // outdoor unit's dialog is opened below.
    port::CScriptedResponder script;
    script.OnDialog(IDD_SYSTEM_NAME, [&](port::CModalRequest& r) {
      Retype(r.pWnd->GetDlgItem(IDC_EDIT_SYSTEM_NAME), szSystem);
      auto* pContents = static_cast<CComboBox*>(r.pWnd->GetDlgItem(IDC_COMBO_CONTENTS));
      // FindStringExact with -1 searches the whole list for the full text, so a longer entry that
      // merely starts with the same words is not taken.
      EXPECT_TRUE(port::user::SelectItem(pContents, pContents->FindStringExact(-1, szContents)));
      auto* pSeries = static_cast<CComboBox*>(r.pWnd->GetDlgItem(IDC_COMBO_SERIES));
      EXPECT_TRUE(port::user::SelectItem(pSeries, pSeries->FindStringExact(-1, szSeries)));
      return IDOK;
    });
    // Showing the page is what raises the name dialog, so the script has to be ready by now. The
    // host comes first, as a child window is not visible while its parent is hidden.
    m_host.ShowWindow(SW_SHOW);
    m_pPage->ShowWindow(SW_SHOW);
  }
  ASSERT_NE(System(), nullptr);
  ASSERT_EQ(System()->m_szSystemName, szSystem);
  // The outdoor unit by its dialog: a double click on its box, the model, OK.
  CEquipmentMap* pOdu = System()->GetOutUnitMap();
  ASSERT_NE(pOdu, nullptr);
  CEditOutUnit* pDlg = OpenOutdoorDialog(pOdu);
  ASSERT_NE(pDlg, nullptr);
  EXPECT_TRUE(ClickRow(pDlg->m_List, szOutdoor)) << Utf8(szOutdoor);
  port::user::Click(pDlg->GetDlgItem(IDOK));
  // Checked on the system, not in the dialog, so it shows that OK carried the chosen model over.
  ASSERT_EQ(System()->m_OutUnit.m_szModel, CString(szOutdoor));
}

void RoundTripTest::OpenDemo(int nSelection) {
  const fs::path demo = fs::current_path() / "Projects" / "Demo.vrf";
  ASSERT_TRUE(fs::exists(demo)) << "build the data first";
  ASSERT_EQ(m_pProject->OpenProjectData(PathText(demo)), 1);
  // The project's own method; the piping page works with the main window's
  // copy, which its palette sets to 1.
  m_pProject->m_nSelection = nSelection;
  // Given to the page before it is shown; the check at the end reads the editor's pointer, which
  // proves that showing passed the system on.
  m_pPage->m_pUnitSystem = m_pProject->m_ArrayUnitSystem[0];
  m_host.ShowWindow(SW_SHOW);
  m_pPage->ShowWindow(SW_SHOW);
  ASSERT_NE(System(), nullptr);
}

void RoundTripTest::DoubleClick(CPoint pt) { DoubleClickEditor(Editor(), pt); }

void RoundTripTest::ShowSystem(int nIndex) {
  ASSERT_LT(nIndex, m_pProject->m_ArrayUnitSystem.GetSize());
  // The page takes up its system as it is shown, so it is hidden, given the other one and shown
  // again. The last check confirms that the editor followed.
  m_pPage->ShowWindow(SW_HIDE);
  m_pPage->m_pUnitSystem = m_pProject->m_ArrayUnitSystem[nIndex];
  m_pPage->ShowWindow(SW_SHOW);
  ASSERT_EQ(System(), m_pProject->m_ArrayUnitSystem[nIndex]);
}

// ---- The person's roads ----

CEntity* RoundTripTest::Symbol(CEquipmentMap* pNode) { return pNode != nullptr ? TranslateDiagramEntity(pNode) : nullptr; }

CPoint RoundTripTest::Centre(CEquipmentMap* pNode) { return SymbolCentre(Editor(), pNode); }

CPoint RoundTripTest::InView(CPoint ptPaper) { return EditorPointInView(Editor(), ptPaper); }

CPoint RoundTripTest::ToWindow(CPoint ptPaper) { return EditorPointInWindow(Editor(), ptPaper); }

std::vector<UINT> OfferedOnSymbol(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode) {
  port::CScriptedResponder script;
  // Answering 0 closes the menu without a command, so looking at what is offered changes nothing
  // in the drawing.
  script.OnPopupMenu(0);
  const CPoint pt = SymbolCentre(pEditor, pNode);
  port::user::Mouse(pEditor, WM_RBUTTONDOWN, pt, MK_RBUTTON);
  port::user::Mouse(pEditor, WM_RBUTTONUP, pt);
  std::vector<UINT> items;
  if (script.Shown().empty()) {
    // No menu came and its scripted answer is still waiting, so it is withdrawn before the script
    // goes.
    script.Clear();
    return items;
  }
  // The last menu shown is the one read. Only separators are left out; an item's other flags play
  // no part.
  for (const auto& item : script.Shown().back().menu)
    if (!(item.nFlags & MF_SEPARATOR)) items.push_back(item.nID);
  return items;
}

bool ChooseOnSymbol(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode, UINT nCommand,
                    const std::function<void(port::CScriptedResponder&)>& answers) {
  // Looks first and chooses afterwards, so the symbol is right-clicked twice. The looking script
  // has ended by the time the second one is made, so the two never answer the same menu.
  const std::vector<UINT> items = OfferedOnSymbol(pEditor, pNode);
  if (std::find(items.begin(), items.end(), nCommand) == items.end()) return false;
  // The menu again, the item chosen this time; then what it asks.
  port::CScriptedResponder script;
  script.OnPopupMenu(nCommand);
  // Added before the click, because the command's questions come up while the mouse messages are
  // still being handled.
  if (answers) answers(script);
  const CPoint pt = SymbolCentre(pEditor, pNode);
  port::user::Mouse(pEditor, WM_RBUTTONDOWN, pt, MK_RBUTTON);
  port::user::Mouse(pEditor, WM_RBUTTONUP, pt);
  // True means that the item was on the menu and was picked; whether the command did its work is
  // for the caller to check.
  return true;
}

std::vector<UINT> RoundTripTest::Offered(CEquipmentMap* pNode) { return OfferedOnSymbol(Editor(), pNode); }

bool RoundTripTest::Choose(CEquipmentMap* pNode, UINT nCommand,
                           const std::function<void(port::CScriptedResponder&)>& answers) {
  return ChooseOnSymbol(Editor(), pNode, nCommand, answers);
}

CDrawPictureStatic* RoundTripTest::Picture(int nKind, const wchar_t* szProduct, const wchar_t* szModel) {
  // The first picture that fits is taken. Pictures marked as layered are passed over, and one
  // without a unit can never match when a product or model is named.
  for (CDrawPictureStatic* p : m_pPage->m_PicAr) {
    if (p->m_nStyle != nKind || p->m_bLayered) continue;
    if (szProduct != nullptr && (p->m_pUnit == nullptr || p->m_pUnit->m_szProductName != szProduct)) continue;
    if (szModel != nullptr && (p->m_pUnit == nullptr || p->m_pUnit->m_szModel != szModel)) continue;
    return p;
  }
  return nullptr;
}

void RoundTripTest::Drag(CDrawPictureStatic* pPicture, CEquipmentMap* pTarget, port::CScriptedResponder& script) {
  ASSERT_NE(pPicture, nullptr);
  // An EQUIPMENT_NIL node is an empty place, so the question comes only for another kind. It is
  // scripted before the drag because it is asked during the drop.
  if (pTarget->getType() != EQUIPMENT_NIL) script.OnMessageBox(IDOK);  // "Delete, Confirm?"
  ASSERT_TRUE(port::user::Drag(pPicture, POINT{10, 10}, Editor(), Centre(pTarget)));
  // A page still in its dragging state would mean that the drop was not finished.
  EXPECT_EQ(m_pPage->m_bDragging, 0);
}

void RoundTripTest::DropBox(int nKind, CEquipmentMap* pTarget) {
  port::CScriptedResponder script;
  ASSERT_NO_FATAL_FAILURE(Drag(Picture(nKind), pTarget, script));
}

void RoundTripTest::DropUnit(CEquipmentMap* pTarget, const wchar_t* szModel, const CString& szName,
                             const CString& szRoom, double dbLength, const wchar_t* szProduct) {
  port::CScriptedResponder script;
  // With method 1 the drop itself opens the unit's dialog, where the model, name and room are
  // given. Otherwise the palette picture already stands for one model and no dialog is scripted
  // for the drop.
  const bool bChosen = SelectionMethodInForce() == 1;
  if (pTarget->getType() != EQUIPMENT_NIL) script.OnMessageBox(IDOK);  // "Delete, Confirm?"
  if (bChosen)
    script.OnDialog(IDD_EDIT_INUNIT, [&](port::CModalRequest& r) {
      FillIndoorDialog(*static_cast<CEditInUnit*>(r.pWnd), szModel, szName, szRoom);
      return IDOK;
    });
  // With method 1 any picture of the product will do, since the model is chosen in the dialog;
  // with the other method the picture has to carry the model itself.
  CDrawPictureStatic* pPicture = Picture(PICTURE_INDOOR, szProduct, bChosen ? nullptr : szModel);
  ASSERT_NE(pPicture, nullptr) << Utf8(szModel);
  CEquipmentMap* pHolder = pTarget->m_pParent;
  // The drop puts a new node in the target's place, so the target pointer cannot be used to find
  // it. The address of the parent's outlet stays the same and is read again after the drop. The
  // target must therefore hang on an outlet of a parent.
  CEquipmentMap** pSlot = OutletHolding(pHolder, pTarget);
  ASSERT_NE(pSlot, nullptr);
  const CPoint ptDrop = Centre(pTarget);
  ASSERT_TRUE(port::user::Drag(pPicture, POINT{10, 10}, Editor(), ptDrop));
  // Reads the outlet again: it has to hold an indoor unit now. The message gives the drop point,
  // whether the target was hit there and the scroll positions, to tell a missed drop from a
  // refused one.
  ASSERT_EQ((*pSlot)->getType(), EQUIPMENT_IN)
      << "drop at " << ptDrop.x << "," << ptDrop.y << " on " << (Editor()->GetDiagramEntity(ptDrop) == Symbol(pTarget))
      << " parent type " << pHolder->getType() << " scroll " << Editor()->GetScrollPos(SB_HORZ) << ","
      << Editor()->GetScrollPos(SB_VERT);
  CEquipmentMap* pPlaced = *pSlot;
  // The rooms' units are named in their own dialog, opened by a double click;
  // the pipe's length in the pipe's dialog.
  if (!bChosen) {
    ASSERT_NO_FATAL_FAILURE(EditUnit(static_cast<CInUnitMap*>(pPlaced), szName, szRoom));
  }
  // A length of 0 or less leaves the pipe as the drop made it; otherwise it gets the length and
  // one bend.
  if (dbLength > 0) {
    ASSERT_NO_FATAL_FAILURE(EditPipe(pPlaced, dbLength, 1));
  }
}

// The symbol is looked up again after the double click. The symbol class named in ShownDialogOf
// decides both which node kind is accepted and which dialog type is returned.
CEditOutUnit* OpenOutdoorDialogIn(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode) {
  DoubleClickEditor(pEditor, SymbolCentre(pEditor, pNode));
  return ShownDialogOf<CDrawOutMap>(pNode != nullptr ? TranslateDiagramEntity(pNode) : nullptr);
}

CEditInUnit* OpenIndoorDialogIn(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode) {
  DoubleClickEditor(pEditor, SymbolCentre(pEditor, pNode));
  return ShownDialogOf<CDrawInMap>(pNode != nullptr ? TranslateDiagramEntity(pNode) : nullptr);
}

CEditOutUnit* RoundTripTest::OpenOutdoorDialog(CEquipmentMap* pNode) { return OpenOutdoorDialogIn(Editor(), pNode); }

CEditInUnit* RoundTripTest::OpenIndoorDialog(CEquipmentMap* pNode) { return OpenIndoorDialogIn(Editor(), pNode); }

void RoundTripTest::EditUnit(CInUnitMap* pUnit, const CString& szName, const CString& szRoom, int nZone) {
  CEditInUnit* pDlg = OpenIndoorDialog(pUnit);
  ASSERT_NE(pDlg, nullptr);
  CEditInUnit& dlg = *pDlg;
  FillIndoorDialog(dlg, nullptr, szName, szRoom);
  // Zone 0 is typed like any other; only a negative number, the default, leaves the zone as it is.
  if (nZone >= 0) Retype(dlg.GetDlgItem(IDC_INUNIT_COMBO_ZONE), Number(nZone));
  port::user::Click(dlg.GetDlgItem(IDOK));
  EXPECT_FALSE(dlg.IsWindowVisible());
}

CPropertyDlg* OpenNodeDialogIn(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode) {
  DoubleClickEditor(pEditor, SymbolCentre(pEditor, pNode));
  CEntity* pSymbol = pNode != nullptr ? TranslateDiagramEntity(pNode) : nullptr;
  CPropertyDlg* pDlg = pSymbol != nullptr ? pSymbol->GetPropertyDialog() : nullptr;
  // Unlike the indoor and outdoor openers, this adds no failure of its own when a dialog stays
  // away, so a test can also check that none opens. The window handle is tested first, since the
  // dialog object may exist before its window does.
  return pDlg != nullptr && pDlg->GetSafeHwnd() != nullptr && pDlg->IsWindowVisible() ? pDlg : nullptr;
}

CPropertyDlg* RoundTripTest::OpenNodeDialog(CEquipmentMap* pNode) { return OpenNodeDialogIn(Editor(), pNode); }

// Only the list is touched, so the name, room and zone stay as the dialog showed them.
void RoundTripTest::ChooseModel(CInUnitMap* pUnit, const wchar_t* szModel) {
  CEditInUnit* pDlg = OpenIndoorDialog(pUnit);
  ASSERT_NE(pDlg, nullptr);
  EXPECT_TRUE(ClickRow(pDlg->m_ListUnit, szModel)) << Utf8(szModel);
  port::user::Click(pDlg->GetDlgItem(IDOK));
  EXPECT_FALSE(pDlg->IsWindowVisible());
}

CPropertyDlg* RoundTripTest::OpenPipeDialog(CEquipmentMap* pNode) { return OpenPipeDialogIn(Editor(), pNode); }

CPropertyDlg* OpenPipeDialogIn(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode) {
  CPipeLineEntity* pLine = nullptr;
  // A node can have several lines; the one of kind 0 is wanted, and the last match is kept.
  for (CPipeLineEntity* p : pEditor->m_PipeLineEntityAr)
    if (p->m_pMap == pNode && p->m_nPipeKind == 0) pLine = p;
  EXPECT_NE(pLine, nullptr);
  if (pLine == nullptr) return nullptr;
  // Where a person aims: the middle of the pipe's length label as it is
  // drawn at the editor's zoom, scrolled to.
  const double z = pEditor->GetZoom();
  const CPoint ptDrawn = pLine->GetLabelLayout(z).rcLength.CenterPoint();
  // The label's rectangle is in zoomed units while EditorPointInView takes paper units, so it is
  // divided by the zoom and rounded to the nearest: 301 at zoom 1.5 is 200.67, which gives 201.
  const CPoint pt =
      EditorPointInView(pEditor, CPoint(static_cast<int>(ptDrawn.x / z + 0.5), static_cast<int>(ptDrawn.y / z + 0.5)));
  // Makes sure that the line itself is hit and not a symbol drawn over the label, which would open
  // another dialog.
  EXPECT_EQ(pEditor->GetDiagramEntity(pt), pLine);
  DoubleClickEditor(pEditor, pt);
  EXPECT_NE(pLine->m_pDlg, nullptr);
  if (pLine->m_pDlg == nullptr || !pLine->m_pDlg->IsWindowVisible()) {
    ADD_FAILURE() << "the pipe's dialog did not show";
    return nullptr;
  }
  return pLine->m_pDlg;
}

void RoundTripTest::EditPipe(CEquipmentMap* pNode, double dbLength, int nBends) {
  CPropertyDlg* pDlg = OpenPipeDialog(pNode);
  ASSERT_NE(pDlg, nullptr);
  Retype(pDlg->GetDlgItem(IDC_PIPE_EDIT_LENGTH), Number(dbLength));
  Retype(pDlg->GetDlgItem(IDC_PIPE_EDIT_BOW), Number(nBends));
  port::user::Click(pDlg->GetDlgItem(IDOK));
}

CMP2Map* RoundTripTest::DropJointChain(int nJoints, const wchar_t* szModel, const wchar_t* szName) {
  auto* pOdu = static_cast<COutUnitMap*>(System()->GetOutUnitMap());
  CMP2Map* pParent = nullptr;
  // Read afresh at each call, because a drop replaces what the outlet holds: before the drop it
  // gives the empty place, after it the new joint.
  auto outlet = [&]() -> CEquipmentMap* { return pParent == nullptr ? pOdu->NEXTEQUIPMENT : pParent->RIGHT_EQUIPMENT; };
  for (int i = 0; i < nJoints; i++) {
    // The macro asks about the whole test, so a fatal failure from before this call ends the chain
    // too.
    RETURN_NULL_ON_FATAL_FAILURE(DropBox(PICTURE_JOINT, outlet()));
    pParent = dynamic_cast<CMP2Map*>(outlet());
    EXPECT_NE(pParent, nullptr);
    if (pParent == nullptr) return nullptr;
    CString szUnit;
    szUnit.Format(L"%s %d", szName, i + 1);
    // The unit goes on the left outlet, and the right one carries the next joint. With three
    // joints the units are numbered 1, 2, 3 and their pipes are 4, 5 and 6 long.
    RETURN_NULL_ON_FATAL_FAILURE(DropUnit(pParent->LEFT_EQUIPMENT, szModel, szUnit, L"R", 4 + i));
  }
  // With no joints asked for this is null without any failure.
  return pParent;
}

void RoundTripTest::CalculateShown() {
  ASSERT_NE(g_pSystemManagerDlg, nullptr);
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  port::user::Click(&g_pSystemManagerDlg->m_btnCalculation);
  // The notice need not come; an answer that was not used is dropped here.
  script.Clear();
}

void RoundTripTest::ConfirmAhuDialogs(const wchar_t* szCapacity) {
  // The kits are confirmed before the units. Nodes returns a list of its own, so the inner loop
  // does not run over the system's live array while the dialogs' OK is handled.
  for (int nType : {EQUIPMENT_AHUBOX, EQUIPMENT_AHU})
    for (CEquipmentMap* pNode : Nodes(nType)) {
      CPropertyDlg* pDlg = OpenNodeDialog(pNode);
      ASSERT_NE(pDlg, nullptr);
      if (nType == EQUIPMENT_AHU)
        testsupport::TypeThenLeave(pDlg->GetDlgItem(IDC_AHU_EDIT_CAPACITY), szCapacity, pDlg->GetDlgItem(IDOK));
      port::user::Click(pDlg->GetDlgItem(IDOK));
    }
}

void RoundTripTest::Delete(CEquipmentMap* pNode, UINT nChoice) {
  // The node's kind and the caller's choice decide which questions get an answer: the choice
  // dialog only for a nonzero choice, the message box only for an EQUIPMENT_MS node.
  const bool bBox = pNode->getType() == EQUIPMENT_MS;
  ASSERT_TRUE(Choose(pNode, ID_MENU_DEL, [&](port::CScriptedResponder& script) {
    if (nChoice != 0) script.OnDialog(IDD_DELETE_ASK, static_cast<INT_PTR>(nChoice));
    if (bBox) script.OnMessageBox(IDOK);  // "Do you want to delete MS?"
  }));
}

void RoundTripTest::CopyPaste(CEquipmentMap* pSource, CEquipmentMap* pTarget, UINT nPaste) {
  ASSERT_TRUE(Choose(pSource, ID_MENU_COPY));
  // Read before the paste, which may put another node in the target's place.
  const bool bUnit = pTarget->getType() == EQUIPMENT_IN;
  ASSERT_TRUE(Choose(pTarget, nPaste, [&](port::CScriptedResponder& script) {
    if (bUnit) script.OnMessageBox(IDOK);  // "Delete, Confirm?"
  }));
}

// ---- The round trip ----

std::string RoundTripTest::Describe(CProject& p) {
  // What is written here is what the round trip compares; a member left out could change in the
  // file unnoticed. A new field that has to survive saving belongs here. Links are written as
  // positions in their lists, since addresses differ between the project and its reopened copy.
  std::ostringstream s;
  s << "project " << Text(p.m_szProjectName) << " " << Text(p.m_szProjectSite) << " " << Text(p.m_szSurName) << " "
    << Text(p.m_szCountry) << " " << Text(p.m_szJobTitle) << " " << Text(p.m_szLabel) << " " << Text(p.m_szCity)
    << " " << Text(p.m_szState) << " " << Text(p.m_szRevision) << " " << Text(p.m_szReference) << " prefixes "
    << Text(p.m_szIndoorUnitPrefix) << Text(p.m_szOutdoorUnitPrefix) << Text(p.m_szRoomPrefix) << " selection "
    << p.m_nSelection << "\n";
  for (int f = 0; f < p.GetFloorCount(); f++) {
    CFloor* pFloor = p.GetFloor(f);
    s << "floor " << f << " " << Text(pFloor->m_szName) << " " << pFloor->m_nFloorNo << "\n";
    for (int r = 0; r < pFloor->GetRoomCount(); r++) {
      CRoom* pRoom = pFloor->GetRoom(r);
      s << " room " << r << " " << Text(pRoom->m_szRoomNo) << " " << Text(pRoom->m_szRoomName) << " rows "
        << pRoom->m_ListLinkedRow.GetCount() << "\n";
    }
  }
  int nRow = 0;
  for (POSITION pos = p.m_ListRowData.GetHeadPosition(); pos != nullptr; nRow++) {
    CRowData* pRow = p.m_ListRowData.GetNext(pos);
    s << "row " << nRow << " " << Text(pRow->m_szSystemName) << " " << Text(pRow->m_szFloorName) << " "
      << Text(pRow->m_szRoomName) << " linked " << (pRow->m_pRoom != nullptr ? Text(pRow->m_pRoom->m_szRoomNo) : "-")
      << " " << Text(pRow->m_szIUStyle) << " loads " << Text(pRow->m_szCoolLoad) << "/" << Text(pRow->m_szHeatLoad)
      << " unit " << UnitText(&pRow->m_Unit) << "\n";
  }
  for (CUnitSystem* pSystem : p.m_ArrayUnitSystem) {
    CUnitSystem& sys = *pSystem;
    s << "system " << Text(sys.m_szSystemName) << " style " << sys.m_nSystemStyle << " " << Text(sys.m_szSeries) << " "
      << Text(sys.m_szContents) << " " << Text(sys.m_szRefrigerant) << " pipes " << sys.GetConnectPipeStyle()
      << " outdoor " << Text(sys.m_OutUnit.m_szModel) << " " << Text(sys.m_OutUnit.m_szNo) << " rows";
    // The system's rows appear as places in the project's list, so the check covers which rows
    // belong to the system and their order.
    for (int i = 0; i < sys.GetRowDataCount(); i++) s << " " << RowPlace(p, sys.GetRowData(i));
    s << "\n";
    for (int i = 0; i < sys.GetEquipmentMapCount(); i++) {
      CEquipmentMap* pNode = sys.GetEquipmentMap(i);
      // Stays -1 for a node without a parent, and for one whose parent does not hold it in an
      // outlet, so a broken link shows up in the text.
      int nSlot = -1;
      if (pNode->m_pParent != nullptr) {
        CEquipmentMap** arSlots[MAX_OUTLET_SLOTS];
        const int nSlots = GetOutletSlots(pNode->m_pParent, arSlots);
        // The slots are addresses of the parent's outlet pointers; comparing what they hold with
        // the node gives its place. A node that moved from one outlet to another thus differs even
        // though its parent is the same.
        for (int k = 0; k < nSlots; k++)
          if (*arSlots[k] == pNode) nSlot = k;
      }
      const PIPE& pipe = pNode->pipe;
      s << "node " << i << " type " << pNode->getType() << " no " << pNode->GetNo() << " parent "
        << sys.GetEquipmentMapIndex(pNode->m_pParent) << " slot " << nSlot << " length "
        << Format("%.3f", pipe.m_dbLength) << " bends " << pipe.m_nBowCount << " sizes " << Text(pipe.m_szGasPipe)
        << Text(pipe.m_szGasPipe1) << Text(pipe.m_szLiquitPipe) << " height " << Format("%.3f", pNode->m_Coordinate.z);
      // The kinds with data of their own add it to the line; the other kinds are compared by the
      // common part only.
      if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode)) {
        s << " unit " << Text(pIn->m_szNo) << " room " << Text(pIn->RoomName) << " zone " << pIn->m_nControlZoneNo
          << " controller " << Text(pIn->m_szControlModel) << " " << pIn->m_bDrawControlModel << " groups "
          << Controllers(pIn->m_ArrayGroupController) << " standard " << Controllers(pIn->m_ArrayStandardController)
          << " own " << OwnControllers(pIn->ControllAr) << " default " << pIn->m_bIsSetedDefaultStandardControl
          << " override " << pIn->m_bCheckOverrideProjectDesignPara << " by " << pIn->m_bSelectByRTC
          << pIn->m_bSelectByRSC << " row " << sys.GetUnitIndex(pIn->m_pUnit) << " record " << UnitText(pIn->m_pUnit);
      } else if (auto* pJoint = dynamic_cast<CMP2Map*>(pNode)) {
        s << " model " << Text(pJoint->Model);
      } else if (auto* pBox = dynamic_cast<CMP4Map*>(pNode)) {
        s << " model " << Text(pBox->Model) << " count " << pBox->Count;
      } else if (auto* pMs = dynamic_cast<CMSMap*>(pNode)) {
        s << " model " << Text(pMs->Model) << " count " << pMs->GetCount() << " main " << pMs->MAIN_MS;
      }
      s << "\n";
    }
  }
  return s.str();
}

std::string RoundTripTest::DescribeForDrafting(CProject& p) {
  // This text is compared whole with the drafting reader's output, so words, spaces and order have
  // to follow that output exactly. Unlike Describe it writes texts without quotes.
  std::ostringstream s;
  for (CUnitSystem* pSystem : p.m_ArrayUnitSystem) {
    CUnitSystem& sys = *pSystem;
    s << "system " << Utf8(sys.m_szSystemName) << " nodes " << sys.GetEquipmentMapCount() << "\n";
    for (int i = 0; i < sys.GetEquipmentMapCount(); i++) {
      CEquipmentMap* pNode = sys.GetEquipmentMap(i);
      CEquipmentMap** arSlots[MAX_OUTLET_SLOTS];
      int nSlots = GetOutletSlots(pNode, arSlots);
      if (pNode->getType() == EQUIPMENT_MS) nSlots = 6;  // the drafting program draws no main outlet
      std::string links;
      for (int k = 0; k < nSlots; k++) {
        // The links are places in the system's node list, separated by commas, with "-" for an
        // outlet whose node has no place there. Outlets holding node 3 and nothing give "3,-".
        const int nPlace = sys.GetEquipmentMapIndex(*arSlots[k]);
        links += (k > 0 ? "," : "") + (nPlace >= 0 ? std::to_string(nPlace) : std::string("-"));
      }
      s << "node " << i << " type " << pNode->getType() << " length " << Format("%.3f", pNode->pipe.m_dbLength)
        << " bends " << pNode->pipe.m_nBowCount << " links " << links << "\n";
      if (auto* pOut = dynamic_cast<COutUnitMap*>(pNode))
        s << "outdoor " << i << " model " << Utf8(pOut->GetOutUnit() != nullptr ? pOut->GetOutUnit()->m_szModel : CString())
          << "\n";
      if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode))
        s << "unit " << i << " name " << Utf8(pIn->m_szNo) << " room " << Utf8(pIn->RoomName) << " model "
          << Utf8(pIn->m_pUnit != nullptr ? pIn->m_pUnit->m_szModel : CString()) << " zone " << pIn->m_nControlZoneNo
          << "\n";
    }
  }
  return s.str();
}

void RoundTripTest::ExpectRoundTrip(const std::string& name) {
  SCOPED_TRACE("round trip " + name);
  // A unit placed on the diagram has no control zone until the controller
  // page numbers the zones (FindAllZoneNo), which the reader does for a unit
  // stored without one: they are numbered first, so that both sides agree.
  for (CUnitSystem* pSystem : m_pProject->m_ArrayUnitSystem) {
    // The zone names found are not needed; the call is made for the numbering it does along the
    // way.
    CStringArray zones;
    pSystem->FindAllZoneNo(zones);
  }
  // Taken after the numbering and before saving, so it describes just what goes into the file.
  const std::string before = Describe(*m_pProject);
  const fs::path file = m_output / (name + ".vrf");
  ASSERT_EQ(m_pProject->SaveProjectToFile(PathText(file)), 1);
  // Remembered as a position, because the reopened project has system objects of its own. It stays
  // -1 when no shown system is found in the project.
  int nShown = -1;
  for (int i = 0; i < m_pProject->m_ArrayUnitSystem.GetSize(); i++)
    if (m_pProject->m_ArrayUnitSystem[i] == System()) nShown = i;
  // Kept aside because opening a project may change the main window's method; it is put back once
  // both comparisons are done.
  const int nSelection = m_pMain->GetSelectionMark();
  // The picture lets go of the nodes it shows; the fresh project's open empties it.
  m_pPage->ShowWindow(SW_HIDE);
  // Editor and page must both let go before the old project is destroyed below, or they would keep
  // pointers to systems that no longer exist.
  Editor()->SetUnitSystem(nullptr);
  m_pPage->m_pUnitSystem = nullptr;
  auto pFresh = std::make_unique<CProject>();
  ASSERT_EQ(pFresh->OpenProjectData(PathText(file)), 1);
  // The old project is destroyed here, only after the file has opened well in the fresh one. The
  // global pointer is set afterwards, so that it ends up on the project that lives on.
  m_pProject = std::move(pFresh);
  g_pProject = m_pProject.get();
  const std::string after = Describe(*m_pProject);
  // An expectation rather than an assertion, so the drafting reader is still tried when this
  // comparison fails.
  EXPECT_EQ(after, before);

  // The drafting program's reader: its systems, units and links.
  const fs::path dump = m_output / (name + ".drafting.txt");
  // Both paths stand in single quotes for the shell, so spaces are fine but the name given must
  // not contain a single quote. The reader's standard output becomes the dump file.
  const std::string command =
      "'" + std::string(DRAWMILL_READ_DUMP) + "' '" + file.string() + "' > '" + dump.string() + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  // Opened as binary so that the bytes are compared as written. If the dump is missing, the text
  // read is empty and the comparison below fails.
  std::ifstream in(dump, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  // The expected side is built from the project as reopened, so both readers are compared on the
  // same file.
  EXPECT_EQ(read.str(), DescribeForDrafting(*m_pProject));

  // The work goes on in the project as opened, the same system shown.
  m_pMain->SetSelectionMark(nSelection);
  if (nShown >= 0) ShowSystem(nShown);
}

bool RoundTripTest::FileKeepsText(const CString& szText) {
  // Through the project's own writer and reader, in a project of its own.
  CProject* pBefore = g_pProject;
  bool bKept = false;
  {
    CProject probe;
    probe.m_szProjectName = szText;
    // One file per process: the cases run side by side.
    const fs::path file = m_output / ("text-probe-" + std::to_string(::getpid()) + ".vrf");
    if (probe.SaveProjectToFile(PathText(file)) == 1) {
      CProject read;
      // A failed save or open also counts as not kept; the name has to come back exactly equal.
      bKept = read.OpenProjectData(PathText(file)) == 1 && read.m_szProjectName == szText;
    }
    // With an error code the removal does not throw, for instance when the save never made a file.
    std::error_code ec;
    fs::remove(file, ec);
  }
  g_pProject = pBefore;
  return bKept;
}

// Returns a copy of the pointers, so the list stays as it was while the drawing changes; pointers
// to nodes deleted since then must not be used.
std::vector<CEquipmentMap*> RoundTripTest::Nodes(int nType) {
  std::vector<CEquipmentMap*> nodes;
  for (CEquipmentMap* p : System()->m_EquipmentAr)
    if (p->getType() == nType) nodes.push_back(p);
  return nodes;
}

// The first indoor unit with the name is returned, in list order. Null for an unknown name comes
// without a test failure, so callers have to check it.
CInUnitMap* RoundTripTest::UnitNamed(const CString& szName) {
  for (CEquipmentMap* p : System()->m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(p); pIn != nullptr && pIn->m_szNo == szName) return pIn;
  return nullptr;
}
