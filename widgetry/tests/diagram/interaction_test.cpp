// The editing window under the mouse and the keyboard: picking, moving, resizing,
// rubber band, drawing, restraints, keys, wheel, popups and panning.
#include <vector>

#include "DiagramResources.h"
#include "diagram_fixture.h"
#include "testsupport/Pictures.h"

namespace {

using namespace diagramtest;

// Simulated mouse, wheel and key events go to a live editor window, and the tests then read the
// entities, selection, mode, scroll position or undo state that result. The fixture supplies the
// editor and its container, and both are shared by all steps of a test, so later coordinates
// depend on where earlier drags left things. A gesture runs as press, moves and release; Drag does
// all of it, while separate calls let a test look at the state in between. Entity pointers stay
// usable only until an undo or a delete, after which the tests fetch them again by index.
class InteractionTest : public EditorFixture<CTestEditor> {};
class DrawEditorTest : public EditorFixture<CTestDrawEditor> {};

TEST_F(InteractionTest, APressPicksAndADragMovesWithOneUndoStep) {
  CEntity* box = Add(Box(20, 20, 80, 60));
  // The press lands inside the box and selects it, and the drag shifts it by (100, 50), so left 20
  // becomes 120 and top 20 becomes 70.
  Drag(CPoint(30, 30), CPoint(130, 80));
  EXPECT_TRUE(box->IsSelected());
  EXPECT_EQ(box->GetRect(), CRect(120, 70, 180, 110));
  EXPECT_EQ(m_editor.GetInteractMode(), INTERACT_NONE);
  EXPECT_TRUE(m_editor.IsModified());
  m_editor.Undo();
  // The entity is fetched again because undo may put other objects in the container, which would
  // leave box pointing at a deleted one.
  EXPECT_EQ(m_editor.GetObjectW(0)->GetRect(), CRect(20, 20, 80, 60));
  EXPECT_EQ(m_data.IsUndoPossible(), 0);
}

TEST_F(InteractionTest, SnappingMovesInGridStepsAndEndsOnTheGrid) {
  m_editor.SetSnapToGrid(TRUE);
  CEntity* box = Add(Box(20, 20, 60, 60));
  // The press is 5 units in from the corner, and that distance is kept during the drag: at (44,
  // 38) the corner would be (39, 33), which goes to the nearest multiples of 8, 40 and 32.
  Press(25, 25);
  MoveTo(37, 30);  // left/top 32, 25 snap to 32, 24
  EXPECT_EQ(box->GetRect(), CRect(32, 24, 72, 64));
  MoveTo(44, 38);
  EXPECT_EQ(box->GetRect(), CRect(40, 32, 80, 72));
  Release(44, 38);
  EXPECT_EQ(box->GetLeft(), 40);
  EXPECT_EQ(box->GetTop(), 32);
}

TEST_F(InteractionTest, DraggingAGroupMemberMovesTheGroup) {
  CEntity* a = Add(Box(20, 20, 60, 60, 7));
  CEntity* b = Add(Box(100, 20, 140, 60, 7));
  CEntity* c = Add(Box(200, 20, 240, 60));
  // Only a is pressed. Its group mate b is selected with it and moves by the same (20, 30), while
  // c stays.
  Drag(CPoint(30, 30), CPoint(50, 60));
  EXPECT_TRUE(b->IsSelected());
  EXPECT_EQ(a->GetRect(), CRect(40, 50, 80, 90));
  EXPECT_EQ(b->GetRect(), CRect(120, 50, 160, 90));
  EXPECT_EQ(c->GetRect(), CRect(200, 20, 240, 60));
}

TEST_F(InteractionTest, ControlClickTogglesWithoutDragging) {
  CEntity* a = Add(Box(20, 20, 60, 60));
  CEntity* b = Add(Box(100, 20, 140, 60));
  a->Select(TRUE);
  b->Select(TRUE);
  // As b is still selected after the toggle, no gesture starts, and the move that follows must
  // leave everything in place.
  Press(30, 30, MK_CONTROL);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  EXPECT_EQ(m_editor.GetInteractMode(), INTERACT_NONE);
  MoveTo(60, 60, MK_CONTROL);
  Release(60, 60, MK_CONTROL);
  EXPECT_EQ(a->GetRect(), CRect(20, 20, 60, 60));

  // The only selected entity: unselected, and as nothing is selected a band starts.
  Press(110, 30, MK_CONTROL);
  EXPECT_FALSE(b->IsSelected());
  EXPECT_EQ(m_editor.GetInteractMode(), INTERACT_RUBBERBAND);
  Release(110, 30, MK_CONTROL);

  // On empty paper a Ctrl press keeps the selection.
  a->Select(TRUE);
  Click(300, 200, MK_CONTROL);
  EXPECT_TRUE(a->IsSelected());
}

TEST_F(InteractionTest, TheRubberBandSelectsWhatItTouches) {
  CEntity* a = Add(Box(20, 20, 60, 60));
  CEntity* b = Add(Box(100, 20, 140, 60));
  CDiagramLine* line = new CDiagramLine;
  line->SetRect(CRect(200, 200, 300, 100));
  Add(line);
  // The band ends at x 110 and so covers only a strip of b, which is enough to select it.
  Drag(CPoint(10, 10), CPoint(110, 90));
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(line->IsSelected());
  // The line runs from (200, 200) to (300, 100), so it enters this band at (240, 160) and leaves
  // it at (250, 150).
  Drag(CPoint(240, 150), CPoint(260, 180));  // crosses the line only
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(line->IsSelected());
  Click(380, 280);  // a click on empty paper selects nothing there
  EXPECT_EQ(m_editor.GetSelectCount(), 0);
}

// The pixels of a row of a grab of the window, from x0 up to x1.
std::vector<COLORREF> GrabbedRow(CWnd* pWnd, int y, int x0, int x1) {
  std::vector<COLORREF> row;
  // EXPECT is used because ASSERT returns without a value and would not compile in a function that
  // returns one.
  EXPECT_TRUE(testsupport::SavePicture(pWnd, "rubber_band.png"));
  HBITMAP hbm = static_cast<HBITMAP>(LoadImageW(nullptr, testsupport::WinPath(testsupport::OutputPath("rubber_band.png")),
                                                IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  // An empty row reports the failure to the caller, since Differing counts the missing pixels as
  // differences.
  if (hbm == nullptr) return row;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* pOld = dc.SelectObject(CBitmap::FromHandle(hbm));
  for (int x = x0; x < x1; x++) row.push_back(dc.GetPixel(x, y));
  // The bitmap has to be out of the device context before it can be deleted.
  dc.SelectObject(pOld);
  DeleteObject(hbm);
  return row;
}

// Pixels are compared up to the shorter length and the surplus is added, so an empty row against
// one of 170 pixels gives 170 and not a false match.
int Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); i++) n += a[i] != b[i];
  return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

// The rubber band shows on the screen while the button is held, follows the
// mouse (the band drawn before is taken away), and goes with the release.
TEST_F(InteractionTest, TheRubberBandShowsWhileItIsDragged) {
  // This reference is taken before the press, so any later difference in the row comes from the
  // band.
  const std::vector<COLORREF> paper = GrabbedRow(&m_editor, 10, 20, 190);  // the band's top edge
  Press(10, 10);
  MoveTo(200, 150);
  ASSERT_EQ(m_editor.GetInteractMode(), INTERACT_RUBBERBAND);
  // The row has 170 pixels, all along the band's top edge. Asking for more than 40 leaves room for
  // a band with gaps or with pixels that match the paper.
  EXPECT_GT(Differing(GrabbedRow(&m_editor, 10, 20, 190), paper), 40) << "the band's top edge";
  MoveTo(100, 80);
  const std::vector<COLORREF> shorter = GrabbedRow(&m_editor, 10, 20, 190);
  EXPECT_GT(Differing(std::vector<COLORREF>(shorter.begin(), shorter.begin() + 70),
                      std::vector<COLORREF>(paper.begin(), paper.begin() + 70)), 20);
  // The row starts at x 20, so index 90 is x 110, beyond the new right edge at 100. The first band
  // reached 200 and would still show here if it had not been removed.
  EXPECT_EQ(Differing(std::vector<COLORREF>(shorter.begin() + 90, shorter.end()),
                      std::vector<COLORREF>(paper.begin() + 90, paper.end())), 0) << "the earlier band is gone";
  Release(100, 80);
  EXPECT_EQ(Differing(GrabbedRow(&m_editor, 10, 20, 190), paper), 0);
}

TEST_F(InteractionTest, MarkersResizeWithinTheSizeLimitsAndTheRestraints) {
  CEntity* box = Add(Box(20, 20, 80, 60));
  box->SetConstraints(CSize(40, 30), CSize(-1, -1));
  box->Select(TRUE);
  Drag(CPoint(80, 60), CPoint(150, 120));
  EXPECT_EQ(box->GetRect(), CRect(20, 20, 150, 120));
  // The drag asks for a box 10 wide and 5 high. The minimum of 40 by 30 applies from the fixed
  // top-left corner (20, 20), which puts the other corner at (60, 50).
  Drag(CPoint(150, 120), CPoint(30, 25));  // below the minimum
  EXPECT_EQ(box->GetRect(), CRect(20, 20, 60, 50));
  Drag(CPoint(20, 20), CPoint(5, 8));  // the top-left marker
  EXPECT_EQ(box->GetRect(), CRect(5, 8, 60, 50));

  m_editor.SetRestraints(RESTRAIN_PAPER);  // paper 400 x 300
  Drag(CPoint(60, 50), CPoint(600, 500));
  EXPECT_EQ(box->GetRect(), CRect(5, 8, 400, 300));
}

TEST_F(InteractionTest, ASelectionStopsAtThePaperEdgeKeepingItsDistances) {
  m_editor.SetRestraints(RESTRAIN_PAPER);
  CEntity* a = Add(Box(20, 20, 60, 60));
  CEntity* b = Add(Box(100, 30, 140, 70));
  a->Select(TRUE);
  b->Select(TRUE);
  // The pointer moves 50 to the left, but a has only 20 to the edge. The whole selection therefore
  // moves by 20, which keeps b 80 units to the right of a.
  Drag(CPoint(30, 30), CPoint(-20, 30));
  EXPECT_EQ(a->GetRect(), CRect(0, 20, 40, 60));
  EXPECT_EQ(b->GetRect(), CRect(80, 30, 120, 70));

  // The margins bound a single move too: margins 8, 8, 8, 16 on 400 x 300.
  m_editor.SetRestraints(RESTRAIN_MARGINS);
  // Otherwise the press would drag both boxes, and the limit would come from their common extent.
  m_editor.UnselectAll();
  Drag(CPoint(90, 40), CPoint(500, 400));
  // The right limit is 400 - 8 = 392 and the bottom limit 300 - 16 = 284; the box keeps its size
  // of 40 by 40 and ends with its far corner there.
  EXPECT_EQ(b->GetRect(), CRect(352, 244, 392, 284));
}

TEST_F(InteractionTest, DrawingCreatesObjectsFromTheTemplate) {
  m_editor.StartDrawingObject(new CEntity);
  EXPECT_TRUE(m_editor.IsDrawing());
  // The drag gives the new object its two corners. Without multidraw the editor leaves drawing
  // mode after this one object.
  Drag(CPoint(50, 50), CPoint(120, 90));
  ASSERT_EQ(m_editor.GetObjectCount(), 1);
  EXPECT_EQ(m_editor.GetObjectW(0)->GetRect(), CRect(50, 50, 120, 90));
  EXPECT_TRUE(m_editor.GetObjectW(0)->IsSelected());
  EXPECT_FALSE(m_editor.IsDrawing());

  m_editor.SetMultidraw(TRUE);  // disarms; arm again
  m_editor.StartDrawingObject(new CDiagramLine);
  // The second corner is left of the first, and the line keeps that order instead of sorting its
  // edges.
  Drag(CPoint(200, 200), CPoint(150, 260));
  Drag(CPoint(300, 100), CPoint(320, 140));
  ASSERT_EQ(m_editor.GetObjectCount(), 3);
  EXPECT_EQ(m_editor.GetObjectW(1)->GetType(), L"line");
  EXPECT_EQ(m_editor.GetObjectW(1)->GetRect(), CRect(200, 200, 150, 260));
  EXPECT_EQ(m_editor.GetInteractMode(), INTERACT_DRAW);

  // A press outside the restraints ends drawing without an object.
  m_editor.SetMultidraw(FALSE);
  m_editor.StartDrawingObject(new CEntity);
  m_editor.SetRestraints(RESTRAIN_MARGINS);
  // The left and top margins are 8, so (3, 3) is on the paper but outside the permitted area.
  Press(3, 3);
  Release(3, 3);
  EXPECT_EQ(m_editor.GetObjectCount(), 3);
  EXPECT_EQ(m_editor.GetInteractMode(), INTERACT_NONE);
  EXPECT_FALSE(m_editor.IsDrawing());
}

TEST_F(InteractionTest, TheResizeBandOfAResizablePaper) {
  m_editor.SetResize(TRUE);
  // The bottom-right paper marker at (400, 300) lies outside the window: use a
  // smaller paper whose corner is visible.
  m_data.SetVirtualSize(CSize(200, 150));
  Drag(CPoint(200, 150), CPoint(260, 190));
  EXPECT_EQ(m_data.GetVirtualSize(), CSize(260, 190));
  // The marker sits halfway down the height of 190, and dragging it changes the width alone.
  Drag(CPoint(260, 95), CPoint(240, 95));  // the right-middle marker
  EXPECT_EQ(m_data.GetVirtualSize(), CSize(240, 190));
}

TEST_F(InteractionTest, ThePaperCannotShrinkBelowItsContents) {
  m_editor.SetResize(TRUE);
  m_editor.SetRestraints(RESTRAIN_PAPER);
  m_data.SetVirtualSize(CSize(200, 150));
  Add(Box(20, 20, 150, 120));
  // The drag asks for 100 by 100, but the box reaches to (150, 120), so the paper stops there.
  Drag(CPoint(200, 150), CPoint(100, 100));
  EXPECT_EQ(m_data.GetVirtualSize(), CSize(150, 120));
  m_editor.SetRestraints(RESTRAIN_MARGINS);  // plus the right and bottom margins
  Drag(CPoint(150, 60), CPoint(100, 60));     // the right-middle paper marker
  // The contents plus margins need 150 + 8 by 120 + 16. The height grows too, although only the
  // right side was dragged.
  EXPECT_EQ(m_data.GetVirtualSize(), CSize(158, 136));
}

TEST_F(InteractionTest, DraggingPastTheWindowEdgeScrolls) {
  m_data.SetVirtualSize(CSize(2000, 2000));
  m_editor.SetZoom(1.0);
  Add(Box(20, 20, 60, 60));
  Press(30, 30);
  MoveTo(450, 30);
  EXPECT_EQ(m_editor.GetScrollPos(SB_HORZ), 10);
  // Repeating the same position scrolls another 10 units: each move event beyond the edge counts,
  // not the distance travelled.
  MoveTo(450, 30);
  EXPECT_EQ(m_editor.GetScrollPos(SB_HORZ), 20);
  Release(450, 30);
  m_editor.SendMessage(WM_HSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(m_editor.GetScrollPos(SB_HORZ), 19);
  m_editor.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 300), 0);
  EXPECT_EQ(m_editor.GetScrollPos(SB_HORZ), 300);
  m_editor.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
  // The exact end depends on the height of the window, so only a lower bound is checked.
  EXPECT_GT(m_editor.GetScrollPos(SB_VERT), 1500);
}

TEST_F(InteractionTest, TheCursorShowsWhatAMarkerWouldDo) {
  CEntity* box = Add(Box(20, 20, 80, 60));
  box->Select(TRUE);
  // The move is sent with no button down, so it can only update the cursor and cannot start a
  // gesture.
  auto hover = [this](int x, int y) {
    port::user::Mouse(&m_editor, WM_MOUSEMOVE, POINT{x, y}, 0);
    return ::GetCursor();
  };
  EXPECT_EQ(hover(80, 60), LoadCursor(nullptr, IDC_SIZENWSE));
  EXPECT_EQ(hover(50, 20), LoadCursor(nullptr, IDC_SIZENS));
  EXPECT_EQ(hover(80, 40), LoadCursor(nullptr, IDC_SIZEWE));
  EXPECT_EQ(hover(80, 20), LoadCursor(nullptr, IDC_SIZENESW));
  m_editor.StartDrawingObject(new CEntity);
  EXPECT_EQ(hover(200, 200), LoadCursor(nullptr, IDC_CROSS));
}

TEST_F(InteractionTest, ArrowKeysMoveByOnePixelButAtLeastOneUnit) {
  CEntity* box = Add(Box(20, 20, 60, 60));
  box->Select(TRUE);
  // At zoom 0.5 one pixel is two units, so the box moves from 20 to 22. At zoom 2 a pixel is half
  // a unit, and the step is raised to one.
  m_editor.SetZoom(0.5);
  Key(VK_RIGHT);
  EXPECT_EQ(box->GetRect(), CRect(22, 20, 62, 60));
  m_editor.SetZoom(2.0);
  Key(VK_DOWN);
  EXPECT_EQ(box->GetRect(), CRect(22, 21, 62, 61));
  Key(VK_LEFT, MK_SHIFT);  // with Shift: resize
  EXPECT_EQ(box->GetRect(), CRect(22, 21, 61, 61));
  m_editor.SetZoom(1.0);
  m_editor.SetSnapToGrid(TRUE);
  // The left edge goes from 22 by a grid step of 8 to 30 and then onto 32, and the top goes from
  // 21 onto 24. The size of 39 by 40 is kept.
  Key(VK_RIGHT);  // a grid step, onto the grid
  EXPECT_EQ(box->GetRect(), CRect(32, 24, 71, 64));
  m_editor.SetKeyboardInterface(0);
  Key(VK_RIGHT);
  EXPECT_EQ(box->GetRect(), CRect(32, 24, 71, 64));
}

TEST_F(InteractionTest, KeyboardCommands) {
  CEntity* box = Add(Box(20, 20, 60, 60));
  Add(Box(100, 20, 140, 60));
  Key('A', MK_CONTROL);
  EXPECT_EQ(m_editor.GetSelectCount(), 2);
  Key(VK_DELETE);
  EXPECT_EQ(m_editor.GetObjectCount(), 0);
  Key('Z', MK_CONTROL);
  ASSERT_EQ(m_editor.GetObjectCount(), 2);
  m_editor.UnselectAll();
  // Delete and undo have passed since box was set, so the pointer is taken anew from the
  // container.
  box = m_editor.GetObjectW(0);
  box->Select(TRUE);
  Key(VK_INSERT);  // duplicate
  ASSERT_EQ(m_editor.GetObjectCount(), 3);
  EXPECT_EQ(m_editor.GetObjectW(2)->GetRect(), CRect(30, 30, 70, 70));
  Key('C', MK_CONTROL);
  Key('V', MK_CONTROL);
  EXPECT_EQ(m_editor.GetObjectCount(), 4);
  Key(VK_DELETE, MK_SHIFT);  // cut
  EXPECT_EQ(m_editor.GetObjectCount(), 3);
  Key(VK_INSERT, MK_SHIFT);  // paste
  EXPECT_EQ(m_editor.GetObjectCount(), 4);

  // Page keys change the z-order of the one selected entity.
  m_editor.UnselectAll();
  CEntity* first = m_editor.GetObjectW(0);
  first->Select(TRUE);
  // Page Up moves the entity one index higher; with Ctrl, Page Up and Page Down go straight to the
  // last and the first index.
  Key(VK_PRIOR);
  EXPECT_EQ(m_editor.GetObjectW(1), first);
  Key(VK_PRIOR, MK_CONTROL);
  EXPECT_EQ(m_editor.GetObjectW(3), first);
  Key(VK_NEXT, MK_CONTROL);
  EXPECT_EQ(m_editor.GetObjectW(0), first);

  const double zoom = m_editor.GetZoom();
  Key(VK_ADD);
  EXPECT_NEAR(m_editor.GetZoom(), zoom + 0.01, 1e-9);
  // The layer's key events cannot tell the numeric-pad minus from the other one.
  m_editor.SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
  EXPECT_NEAR(m_editor.GetZoom(), zoom, 1e-9);

  m_editor.StartDrawingObject(new CEntity);
  Key(VK_ESCAPE);
  EXPECT_FALSE(m_editor.IsDrawing());
  EXPECT_EQ(m_editor.GetInteractMode(), INTERACT_NONE);
}

TEST_F(InteractionTest, TheWheelZoomsInWhenTurnedTowardsTheUser) {
  m_editor.SetZoom(1.0);
  port::user::Wheel(&m_editor, POINT{100, 100}, -120);
  EXPECT_NEAR(m_editor.GetZoom(), 1.01, 1e-9);
  EXPECT_EQ(::GetCursor(), LoadDiagramCursor(IDC_DIAGRAM_ZOOM_IN));
  port::user::Wheel(&m_editor, POINT{100, 100}, 120);
  port::user::Wheel(&m_editor, POINT{100, 100}, 120);
  EXPECT_NEAR(m_editor.GetZoom(), 0.99, 1e-9);
  EXPECT_EQ(::GetCursor(), LoadDiagramCursor(IDC_DIAGRAM_ZOOM_OUT));
  // One rebuild per notch: one for zooming in and two for zooming out.
  EXPECT_EQ(m_editor.m_nRebuilds, 3);
  // Two null cursors would also compare equal, so the cursor checks above mean something only if
  // loading succeeds.
  EXPECT_NE(LoadDiagramCursor(IDC_DIAGRAM_ZOOM_IN), nullptr);
  EXPECT_NE(LoadDiagramCursor(IDC_DIAGRAM_ZOOM_IN), LoadDiagramCursor(IDC_DIAGRAM_ZOOM_OUT));
}

TEST_F(InteractionTest, TheScrollingWheelMovesOneLinePerNotch) {
  m_data.SetVirtualSize(CSize(400, 3000));
  m_editor.SetZoom(1.0);
  m_editor.SetScrollWheelMode(0);
  m_editor.SetScrollPos(SB_VERT, 100);
  // Turns of less than a full notch add up: 40 + 40 is below 120 and moves nothing, and the third
  // 40 completes one line.
  port::user::Wheel(&m_editor, POINT{100, 100}, 40);
  port::user::Wheel(&m_editor, POINT{100, 100}, 40);
  EXPECT_EQ(m_editor.GetScrollPos(SB_VERT), 100);
  port::user::Wheel(&m_editor, POINT{100, 100}, 40);
  EXPECT_EQ(m_editor.GetScrollPos(SB_VERT), 99);
  EXPECT_DOUBLE_EQ(m_editor.GetZoom(), 1.0);
}

TEST_F(InteractionTest, RightClickOnTheSelectedEntityOpensItsPopup) {
  CEntity* box = Add(Box(20, 20, 80, 60));
  port::CScriptedResponder script;
  // The answer must be queued before the click, because the popup is modal and is answered while
  // the button-up message is being handled.
  script.OnPopupMenu(CMD_DUPLICATE);
  port::user::Mouse(&m_editor, WM_RBUTTONDOWN, POINT{40, 40}, MK_RBUTTON);
  EXPECT_TRUE(box->IsSelected());
  port::user::Mouse(&m_editor, WM_RBUTTONUP, POINT{40, 40}, 0);
  ASSERT_EQ(script.Shown().size(), 1u);
  std::vector<UINT> ids;
  for (const port::CModalMenuItem& item : script.Shown()[0].menu) ids.push_back(item.nID);
  // The zeros are the separators, so they count as positions: index 7 in the next check is
  // CMD_BOTTOM.
  EXPECT_EQ(ids, (std::vector<UINT>{CMD_CUT, CMD_COPY, CMD_DUPLICATE, 0, CMD_UP, CMD_DOWN, CMD_FRONT, CMD_BOTTOM, 0,
                                    CMD_PROPERTIES}));
  EXPECT_EQ(script.Shown()[0].menu[7].strText, L"To back");
  ASSERT_EQ(m_editor.GetObjectCount(), 2);
  EXPECT_EQ(m_editor.GetObjectW(1)->GetRect(), CRect(30, 30, 90, 70));
  m_editor.Undo();
  EXPECT_EQ(m_editor.GetObjectCount(), 1);
}

TEST_F(DrawEditorTest, RightClickOnEmptyPaperOpensNothing) {
  CEntity* box = Add(Box(20, 20, 80, 60));
  port::CScriptedResponder script;  // any popup would be an unexpected modal
  port::user::Mouse(&m_editor, WM_RBUTTONDOWN, POINT{300, 200}, MK_RBUTTON);
  port::user::Mouse(&m_editor, WM_RBUTTONUP, POINT{300, 200}, 0);
  EXPECT_TRUE(script.Shown().empty());
  // With an answer queued, the same click on the box opens one popup, and the cut chosen from it
  // removes the box.
  script.OnPopupMenu(CMD_CUT);
  port::user::Mouse(&m_editor, WM_RBUTTONDOWN, POINT{40, 40}, MK_RBUTTON);
  port::user::Mouse(&m_editor, WM_RBUTTONUP, POINT{40, 40}, 0);
  EXPECT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(m_editor.GetObjectCount(), 0);
  (void)box;
}

TEST_F(DrawEditorTest, KeysAndDragsWorkThroughTheQuietRedraw) {
  CEntity* box = Add(Box(20, 20, 80, 60));
  Drag(CPoint(30, 30), CPoint(40, 50));
  EXPECT_EQ(box->GetRect(), CRect(30, 40, 90, 80));
  Key(VK_RIGHT);
  EXPECT_EQ(box->GetRect(), CRect(31, 40, 91, 80));
  m_editor.RemoveAt(box);
  EXPECT_EQ(m_editor.GetObjectCount(), 0);
  // This entity lives on the stack and was never added, so RemoveAt must neither find it nor
  // delete it.
  CEntity stranger;
  m_editor.RemoveAt(&stranger);  // absent: ignored
  EXPECT_FALSE(m_editor.IsHave(&stranger));
}

TEST_F(InteractionTest, TheMiddleButtonPansUntilPressedAgainOrTheFocusGoes) {
  m_data.SetVirtualSize(CSize(3000, 3000));
  m_editor.SetZoom(1.0);
  port::user::Mouse(&m_editor, WM_MBUTTONDOWN, POINT{100, 100}, MK_MBUTTON);
  ASSERT_TRUE(m_editor.GetPanning());
  EXPECT_EQ(m_editor.GetPanningOrigin(), CPoint(100, 100));
  // The pointer 64 pixels right of and below the origin: 4 units per tick.
  CPoint screen(164, 164);
  // SetCursorPos takes screen coordinates, while the panning origin is kept in window coordinates.
  m_editor.ClientToScreen(&screen);
  SetCursorPos(screen.x, screen.y);
  // Panning advances on a timer, so messages have to be pumped for up to two seconds. Reaching 8
  // takes at least two ticks of 4, and the position stays a multiple of 4.
  ASSERT_TRUE(port::PumpUntil([this] { return m_editor.GetScrollPos(SB_HORZ) >= 8; }, 2000));
  EXPECT_EQ(m_editor.GetScrollPos(SB_HORZ) % 4, 0);
  port::user::Mouse(&m_editor, WM_MBUTTONDOWN, POINT{100, 100}, MK_MBUTTON);
  EXPECT_FALSE(m_editor.GetPanning());
  const int stopped = m_editor.GetScrollPos(SB_HORZ);
  // A timer left running would get the chance to fire in these 50 milliseconds and move the
  // position.
  port::PumpMessages(50);
  EXPECT_EQ(m_editor.GetScrollPos(SB_HORZ), stopped);

  port::user::Mouse(&m_editor, WM_MBUTTONDOWN, POINT{100, 100}, MK_MBUTTON);
  ASSERT_TRUE(m_editor.GetPanning());
  m_editor.SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(m_editor.GetPanning());
}

}  // namespace
