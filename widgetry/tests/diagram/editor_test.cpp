// The editing window: paper, zoom, coordinates, painting, view, editing commands,
// the popup menu, saving and the property dialog.
#include <cmath>

#include "diagram_fixture.h"
#include "win/paths.h"

namespace {

using namespace diagramtest;

class EditorTest : public EditorFixture<CTestEditor> {};

// A paper size of 0 is stored as it is and only replaced when the editor is asked, each direction
// by itself. The container goes on reporting 0 while the editor's answer changes with the window.
TEST(EditorPaper, AZeroPaperFollowsTheClientArea) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, L"Diagram", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  CContainer data;
  CTestEditor editor;
  ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &frame, &data));
  EXPECT_EQ(data.GetVirtualSize(), CSize(0, 0));
  EXPECT_EQ(editor.GetVirtualSize(), CSize(300, 200));
  editor.MoveWindow(0, 0, 250, 150);
  EXPECT_EQ(editor.GetVirtualSize(), CSize(250, 150));
  data.SetVirtualSize(CSize(0, 500));  // a width of 0 reads as the client width
  EXPECT_EQ(editor.GetVirtualSize(), CSize(250, 500));

  // Without a container of its own the editor makes one and owns it.
  CTestEditor own;
  // No container is passed here, unlike above, so the editor has to supply one before AddObject
  // can work.
  ASSERT_TRUE(own.Create(WS_CHILD, CRect(0, 0, 100, 100), &frame));
  ASSERT_NE(own.GetDiagramEntityContainer(), nullptr);
  own.AddObject(Box(0, 0, 10, 10));
  EXPECT_EQ(own.GetObjectCount(), 1);
}

// The editor is never created, so it has neither a window nor a container. Each call must cope
// with that: queries give 0, null or false, and commands return without effect.
TEST(EditorPaper, WithoutAContainerNothingHappens) {
  CTestEditor editor;
  EXPECT_EQ(editor.GetObjectCount(), 0);
  EXPECT_EQ(editor.GetObjectW(0), nullptr);
  EXPECT_EQ(editor.GetSelectedObject(), nullptr);
  EXPECT_FALSE(editor.IsModified());
  EXPECT_FALSE(editor.FromString(L"paper:1,2;"));
  CStringArray lines;
  editor.Save(lines);
  EXPECT_EQ(lines.GetSize(), 0);
  editor.Cut();
  editor.Paste();
  editor.Undo();
  EXPECT_FALSE(editor.ZoomToFit(CSize(100, 100)));
}

TEST(EditorZoom, TheZoomStaysWithinItsLimitsAndPositive) {
  CTestEditor editor;
  struct Case {
    double asked;
    double expected;
  };
  // 20 is cut to the upper limit of 10, while -1 and 0 are raised to the smallest zoom. 2.5 lies
  // between the limits and stays.
  for (const Case& c : {Case{20, 10.0}, Case{-1, kDiagramSmallestZoom}, Case{0, kDiagramSmallestZoom}, Case{2.5, 2.5}}) {
    editor.SetZoom(c.asked);
    EXPECT_DOUBLE_EQ(editor.GetZoom(), c.expected) << c.asked;
  }
  editor.SetZoomMin(-5);
  EXPECT_GT(editor.GetZoomMin(), 0.0);
  editor.SetZoomMax(-3);
  EXPECT_DOUBLE_EQ(editor.GetZoomMax(), 0.0);
  // The maximum is now 0 and lies below the minimum. The zoom must still come out above 0, because
  // the conversion from window to paper divides by it.
  editor.SetZoom(5);
  EXPECT_GT(editor.GetZoom(), 0.0);  // a maximum of 0 cannot make the zoom 0
  CPoint p(10, 10);
  editor.ScreenToVirtual(p);  // no division by zero
  EXPECT_GT(p.x, 0);
}

TEST_F(EditorTest, ConvertsBetweenWindowAndPaper) {
  m_data.SetVirtualSize(CSize(1000, 1000));
  // Set after the paper size, because this call fits the scroll bars to the paper; the positions
  // set next need that range.
  m_editor.SetZoom(2.0);
  m_editor.SetScrollPos(SB_HORZ, 30);
  m_editor.SetScrollPos(SB_VERT, 40);
  CPoint window(10, 10);
  m_editor.ScreenToVirtual(window);
  // Window to paper adds the scroll position and then divides by the zoom: (10 + 30) / 2 = 20 and
  // (10 + 40) / 2 = 25.
  EXPECT_EQ(window, CPoint(20, 25));
  CRect corner(20, 25, 20, 25);
  m_editor.VirtualToScreen(corner);
  // The way back for a rectangle multiplies first and then takes the scroll position off: 20 * 2 -
  // 30 = 10 and 25 * 2 - 40 = 10.
  EXPECT_EQ(corner.TopLeft(), CPoint(10, 10));
  CPoint paper(20, 25);
  m_editor.VirtualToScreen(paper);
  // For a point only the zoom is applied: 20 * 2 = 40 and 25 * 2 = 50. The scroll position is not
  // taken off, so a caller who wants window coordinates in a scrolled editor cannot swap this
  // overload for the rectangle one.
  EXPECT_EQ(paper, CPoint(40, 50));
  CRect band(30, 40, 10, 10);  // reversed: normalised first
  m_editor.ScreenToVirtual(band);
  // Normalised, the band is (10, 10, 30, 40). Its corners become (40 / 2, 50 / 2) and (60 / 2, 80
  // / 2).
  EXPECT_EQ(band, CRect(20, 25, 30, 40));
}

TEST_F(EditorTest, PaintsTheGridLinesOfThePaper) {
  m_data.SetVirtualSize(CSize(100, 50));
  m_editor.SetBackgroundColor(RGB(255, 255, 255));
  HDC screen = port::CreateDisplayDC();
  CDC dc;
  dc.Attach(CreateCompatibleDC(screen));
  CBitmap bmp;
  // Made to match the screen DC: a fresh memory DC holds a monochrome bitmap, and one made to
  // match it would lose the grid's grey.
  bmp.Attach(CreateCompatibleBitmap(screen, 120, 70));
  CBitmap* old = dc.SelectObject(&bmp);
  // Black is neither the background nor the grid colour, so pixels the editor leaves unpainted
  // cannot be counted as lines.
  dc.FillSolidRect(0, 0, 120, 70, RGB(0, 0, 0));
  m_editor.Draw(&dc, CRect(0, 0, 101, 51));
  int columns = 0;
  // Row 20 is no multiple of the grid step of 8, so no horizontal line runs along it and each grey
  // pixel is one vertical line. Column 3 serves the same way for the rows below.
  for (int x = 0; x < 120; ++x)
    if (dc.GetPixel(x, 20) == RGB(192, 192, 192)) ++columns;
  int rows = 0;
  for (int y = 0; y < 70; ++y)
    if (dc.GetPixel(3, y) == RGB(192, 192, 192)) ++rows;
  EXPECT_EQ(columns, 13);  // 0, 8, ..., 96
  EXPECT_EQ(rows, 7);      // 0, 8, ..., 48
  EXPECT_EQ(dc.GetPixel(4, 20), RGB(255, 255, 255));
  // The old bitmap goes back in first, since a bitmap should not be deleted while a DC still has
  // it selected.
  dc.SelectObject(old);
  DeleteDC(dc.Detach());
  DeleteDC(screen);
}

TEST_F(EditorTest, ZoomToFitLeavesAnEmptyDiagramAlone) {
  m_editor.SetZoom(1.5);
  EXPECT_FALSE(m_editor.ZoomToFit(CSize(200, 200)));
  EXPECT_DOUBLE_EQ(m_editor.GetZoom(), 1.5);
  Add(Box(10, 20, 110, 70));
  // The extent 100 x 50 plus two markers of 8 on each side: 116 x 66.
  EXPECT_TRUE(m_editor.ZoomToFit(CSize(232, 264)));
  // The smaller of the two ratios is taken: 232 / 116 = 2 for the width against 264 / 66 = 4 for
  // the height. A zoom of 4 would make the drawing 464 wide.
  EXPECT_DOUBLE_EQ(m_editor.GetZoom(), 2.0);
}

TEST_F(EditorTest, ScrollIntoViewScrollsInWindowPixels) {
  m_data.SetVirtualSize(CSize(2000, 2000));
  m_editor.SetZoom(2.0);
  CEntity* e = Add(Box(500, 600, 540, 620));
  m_editor.ScrollIntoView();  // nothing selected: nothing happens
  EXPECT_EQ(m_editor.GetScrollPos(SB_HORZ), 0);
  e->Select(TRUE);
  m_editor.ScrollIntoView();
  CRect client;
  m_editor.GetClientRect(&client);
  // At zoom 2 the entity starts at 500 * 2 = 1000 and is 40 * 2 = 80 wide. Half of the room left
  // beside it goes in front, which puts it in the centre. The vertical line does the same with 600
  // * 2 = 1200 and 20 * 2 = 40.
  EXPECT_EQ(m_editor.GetScrollPos(SB_HORZ), 1000 - (client.Width() - 80) / 2);
  EXPECT_EQ(m_editor.GetScrollPos(SB_VERT), 1200 - (client.Height() - 40) / 2);
  // The entity is in the middle of the window.
  CRect shown = e->GetRect();
  m_editor.VirtualToScreen(shown);
  // Halving and scaling whole numbers can lose a pixel or so, hence the tolerance.
  EXPECT_NEAR(shown.CenterPoint().x, client.CenterPoint().x, 2);
  EXPECT_NEAR(shown.CenterPoint().y, client.CenterPoint().y, 2);
}

// A paper larger than the window both ways: each bar's page is the client
// area the other bar leaves, so the end of the paper can be scrolled to.
TEST_F(EditorTest, EachScrollBarsPageIsTheClientAreaTheOtherLeaves) {
  m_data.SetVirtualSize(CSize(1000, 800));
  m_editor.SetZoom(1.0);
  CRect client;
  m_editor.GetClientRect(&client);
  // Both bars must be showing for the test to mean anything; each takes its strip from the 400 x
  // 300 window.
  ASSERT_LT(client.Width(), 400);
  ASSERT_LT(client.Height(), 300);
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  ASSERT_TRUE(m_editor.GetScrollInfo(SB_HORZ, &si, SIF_ALL));
  EXPECT_EQ(static_cast<int>(si.nPage), client.Width());
  ASSERT_TRUE(m_editor.GetScrollInfo(SB_VERT, &si, SIF_ALL));
  EXPECT_EQ(static_cast<int>(si.nPage), client.Height());
  m_editor.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0));
  // The last position of a scroll bar is its maximum minus the page plus 1. With the maximum at
  // 1000 that is 1000 - width + 1.
  EXPECT_EQ(m_editor.GetScrollPos(SB_HORZ), 1000 - client.Width() + 1);
}

// An entity that writes a text right of and below its rectangle.
class CLabelled : public CEntity {
 public:
  void Draw(CDC* dc, CRect rect) override {
    CEntity::Draw(dc, rect);
    // The text starts well away from the rectangle, so an extent worked out from the entities'
    // rectangles alone would miss it.
    dc->TextOut(rect.right + 300, rect.bottom + 200, CString(L"a label beyond the box"));
  }
};

// Scrolling to the drawing: the bars cover the entities and the texts they
// write, found at the paint, plus the margin, and no paper; a drawing that
// fits the window has none.
TEST_F(EditorTest, ScrollBarsOverTheDrawingReachItsTexts) {
  m_data.SetVirtualSize(CSize(15000, 15000));
  auto* pLabelled = new CLabelled;
  pLabelled->SetRect(10, 10, 50, 30);
  Add(pLabelled);
  m_editor.SetScrollToDrawing(TRUE, CSize(20, 10));
  // Forces the paint now. The extent of the texts is only found while drawing, so the checks below
  // depend on it.
  m_editor.UpdateWindow();
  CClientDC dc(&m_editor);
  // Measured here and not written as a number, because the size of the text depends on the font.
  const CSize text = dc.GetTextExtent(CString(L"a label beyond the box"));
  // The text starts at 50 + 300 = 350 and 30 + 200 = 230, and its own size comes on top. The
  // scroll size then adds the margin of 20 and 10.
  EXPECT_EQ(m_editor.GetDrawnRect(), CRect(10, 10, 350 + text.cx, 230 + text.cy));
  EXPECT_EQ(m_editor.GetScrollSize(), CSize(370 + text.cx, 240 + text.cy));
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  ASSERT_TRUE(m_editor.GetScrollInfo(SB_HORZ, &si, SIF_ALL));
  EXPECT_EQ(si.nMax, 370 + text.cx);
  // Moved near the origin and without its text, the drawing fits: no bars.
  m_data.RemoveAll();
  Add(Box(10, 10, 50, 30));
  // The extent is taken anew at a paint, so the smaller drawing has to be painted before the bars
  // can go.
  m_editor.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // 50 + 20 = 70 and 30 + 10 = 40, which fits the window both ways.
  EXPECT_EQ(m_editor.GetScrollSize(), CSize(70, 40));
  EXPECT_FALSE(m_editor.GetStyle() & WS_HSCROLL);
  EXPECT_FALSE(m_editor.GetStyle() & WS_VSCROLL);
}

// One Cut leaves two snapshots, its own and that of the copy inside it, both taken while the two
// entities were there. The first Undo brings the entity back; the second uses up the other
// snapshot without a visible change.
TEST_F(EditorTest, CutThenUndoRestoresTwice) {
  CEntity* a = Add(Box(10, 10, 50, 50));
  Add(Box(100, 10, 150, 50));
  a->Select(TRUE);
  // The entity behind a is deleted here, so the checks below fetch entities by index and leave the
  // old pointer alone.
  m_editor.Cut();
  ASSERT_EQ(m_editor.GetObjectCount(), 1);
  m_editor.Undo();
  ASSERT_EQ(m_editor.GetObjectCount(), 2);
  EXPECT_EQ(m_editor.GetObjectW(0)->GetRect(), CRect(10, 10, 50, 50));
  m_editor.Undo();  // the snapshot before the copy holds the same state
  EXPECT_EQ(m_editor.GetObjectCount(), 2);
  EXPECT_EQ(m_data.IsUndoPossible(), 0);
}

TEST_F(EditorTest, PastingTwiceSelectsOnlyTheNewestCopy) {
  Add(Box(10, 10, 50, 50))->Select(TRUE);
  m_editor.Copy();
  m_editor.Paste();
  ASSERT_EQ(m_editor.GetObjectCount(), 2);
  EXPECT_TRUE(m_editor.GetObjectW(1)->IsSelected());
  EXPECT_FALSE(m_editor.GetObjectW(0)->IsSelected());
  m_editor.Paste();
  ASSERT_EQ(m_editor.GetObjectCount(), 3);
  EXPECT_FALSE(m_editor.GetObjectW(1)->IsSelected());
  EXPECT_TRUE(m_editor.GetObjectW(2)->IsSelected());
  // Both pastes start from the same buffered copy and get the same offset of 10, so the second
  // lies exactly over the first.
  EXPECT_EQ(m_editor.GetObjectW(1)->GetRect(), m_editor.GetObjectW(2)->GetRect());
  EXPECT_EQ(m_editor.GetObjectW(2)->GetRect(), CRect(20, 20, 60, 60));
}

TEST_F(EditorTest, AlignAndSameSizeFollowTheLastSelectedInTheList) {
  Add(Box(10, 10, 30, 30))->Select(TRUE);
  Add(Box(50, 60, 100, 80))->Select(TRUE);
  Add(Box(200, 5, 220, 45))->Select(TRUE);
  // The third box, (200, 5, 220, 45), is the model. The others move to its left edge and keep
  // their widths: 20 gives 220 and 50 gives 250.
  m_editor.LeftAlignSelected();
  EXPECT_EQ(m_editor.GetObjectW(0)->GetRect(), CRect(200, 10, 220, 30));
  EXPECT_EQ(m_editor.GetObjectW(1)->GetRect(), CRect(200, 60, 250, 80));
  m_editor.BottomAlignSelected();
  // The bottom moves to 45 and the height of 20 stays, so the top becomes 25.
  EXPECT_EQ(m_editor.GetObjectW(1)->GetRect(), CRect(200, 25, 250, 45));
  m_editor.MakeSameSizeSelected();
  // Takes the model's 20 x 40 and keeps the top left corner: from (200, 25) the bottom becomes 25
  // + 40 = 65.
  EXPECT_EQ(m_editor.GetObjectW(0)->GetRect(), CRect(200, 25, 220, 65));
  // One snapshot for each of the three commands. The call with a single entity selected must not
  // add a fourth.
  EXPECT_EQ(m_data.IsUndoPossible(), 3);

  m_editor.UnselectAll();
  m_editor.GetObjectW(0)->Select(TRUE);
  m_editor.RightAlignSelected();  // one selected: nothing
  EXPECT_EQ(m_data.IsUndoPossible(), 3);
}

// The entries of a shown popup menu: text and whether grayed, separators as "-".
std::vector<std::pair<std::string, bool>> Entries(const port::CModalRequest& request) {
  std::vector<std::pair<std::string, bool>> v;
  for (const port::CModalMenuItem& item : request.menu) {
    // A separator has no text and its state means nothing, so it is entered the same way each
    // time.
    if (item.nFlags & MF_SEPARATOR)
      v.emplace_back("-", false);
    else
      v.emplace_back(port::WideToMultiByte(item.strText.str(), CP_UTF8), (item.nFlags & MF_GRAYED) != 0);
  }
  return v;
}

TEST_F(EditorTest, PopupMenuEntriesFollowTheEditorState) {
  CEntity* a = Add(Box(10, 10, 50, 50));
  CEntity* b = Add(Box(100, 10, 150, 50));
  port::CScriptedResponder script;
  // The answers are queued before the first click, because showing a popup menu waits for one.
  // Each 0 closes the menu without choosing a command.
  script.OnPopupMenu(0).OnPopupMenu(0).OnPopupMenu(0);
  // The point lies outside both boxes. The click keeps the selection, or Cut and Copy would be
  // gray in the later menus.
  auto rightClickOnPaper = [this] {
    port::user::Mouse(&m_editor, WM_RBUTTONDOWN, POINT{300, 250}, MK_RBUTTON);
    port::user::Mouse(&m_editor, WM_RBUTTONUP, POINT{300, 250}, 0);
  };
  using E = std::vector<std::pair<std::string, bool>>;
  rightClickOnPaper();
  a->Select(TRUE);
  rightClickOnPaper();
  b->Select(TRUE);
  m_editor.Copy();
  rightClickOnPaper();
  ASSERT_EQ(script.Shown().size(), 3u);
  // Nothing is selected and nothing copied, so every command is gray.
  EXPECT_EQ(Entries(script.Shown()[0]),
            (E{{"Cut", true}, {"Copy", true}, {"Paste", true}, {"-", false}, {"Group", true}, {"Ungroup", true}}));
  // One selected entity is enough for Cut and Copy, but not for Group or Ungroup.
  EXPECT_EQ(Entries(script.Shown()[1]),
            (E{{"Cut", false}, {"Copy", false}, {"Paste", true}, {"-", false}, {"Group", true}, {"Ungroup", true}}));
  // Two are selected and the buffer is filled. Ungroup is offered too, although neither entity has
  // a group: the menu goes by the number selected.
  EXPECT_EQ(Entries(script.Shown()[2]),
            (E{{"Cut", false}, {"Copy", false}, {"Paste", false}, {"-", false}, {"Group", false}, {"Ungroup", false}}));
}

TEST_F(EditorTest, PopupCommandsReachTheEditor) {
  CEntity* a = Add(Box(10, 10, 50, 50));
  CEntity* b = Add(Box(100, 10, 150, 50));
  a->Select(TRUE);
  b->Select(TRUE);
  port::CScriptedResponder script;
  script.OnPopupMenu(ID_EDIT_GROUP);
  port::user::Mouse(&m_editor, WM_RBUTTONDOWN, POINT{300, 250}, MK_RBUTTON);
  port::user::Mouse(&m_editor, WM_RBUTTONUP, POINT{300, 250}, 0);
  EXPECT_NE(a->GetGroup(), 0);
  EXPECT_EQ(a->GetGroup(), b->GetGroup());
  // Sent straight to the window, the way a menu choice arrives, so no further popup has to be
  // scripted.
  m_editor.SendMessage(WM_COMMAND, ID_EDIT_UNGROUP, 0);
  EXPECT_EQ(a->GetGroup(), 0);
  // Both entities are deleted here, so a and b are not used after it.
  m_editor.SendMessage(WM_COMMAND, ID_EDIT_CUT, 0);
  EXPECT_EQ(m_editor.GetObjectCount(), 0);
  m_editor.SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
  EXPECT_EQ(m_editor.GetObjectCount(), 2);
}

TEST_F(EditorTest, SavedLinesLoadIntoAnotherDiagram) {
  m_data.SetVirtualSize(CSize(640, 480));
  // The title contains the comma that also separates the fields of a saved line, so it only comes
  // back whole if saving and loading treat it specially.
  Add(Box(10, 20, 60, 70, 5))->SetTitle(L"A, B");
  CDiagramLine* line = new CDiagramLine;
  // Right to left and bottom to top; the loaded line must keep this direction.
  line->SetRect(CRect(200, 100, 120, 40));
  Add(line);
  CStringArray lines;
  m_editor.Save(lines);
  EXPECT_FALSE(m_editor.IsModified());
  // The paper header comes first, then one line per entity in list order. The loading below relies
  // on that when it starts its loop at 1.
  ASSERT_EQ(lines.GetSize(), 3);
  EXPECT_EQ(lines.GetAt(0), L"paper:640,480;");

  CContainer other;
  CTestEditor reader;
  ASSERT_TRUE(reader.Create(WS_CHILD, CRect(0, 0, 100, 100), &m_frame, &other));
  ASSERT_TRUE(reader.FromString(lines.GetAt(0)));
  for (int i = 1; i < lines.GetSize(); ++i) {
    CEntity* e = CEntity::CreateFromString(lines.GetAt(i));
    // CreateFromString gives null for a line of another type, so the types are tried in turn. A
    // new entity type would need its own attempt here.
    if (e == nullptr) e = CDiagramLine::CreateFromString(lines.GetAt(i));
    ASSERT_NE(e, nullptr);
    reader.AddObject(e);
  }
  EXPECT_EQ(other.GetVirtualSize(), CSize(640, 480));
  ASSERT_EQ(reader.GetObjectCount(), 2);
  EXPECT_EQ(reader.GetObjectW(0)->GetTitle(), L"A, B");
  EXPECT_EQ(reader.GetObjectW(0)->GetGroup(), 5);
  EXPECT_EQ(reader.GetObjectW(1)->GetRect(), CRect(200, 100, 120, 40));
  reader.DestroyWindow();
}

// ---------------------------------------------------------------------------
// The property dialog

const UINT IDD_TEST_PROPERTIES = 9100;

const port::ResourceModule& TestResources() {
  using namespace port::rc;
  // Built at the first call and kept until the program ends. A test that shows the dialog calls
  // this function beforehand, so that the template can be found.
  static const port::ResourceModule s_resources(
      port::ThisModule(),
      {DIALOG(IDD_TEST_PROPERTIES, 0, 0, 120, 60, L"Properties", WS_POPUP | WS_CAPTION,
              {DEFPUSHBUTTON(L"OK", IDOK, 35, 40, 50, 14)})});
  return s_resources;
}

class CCountingDlg : public CPropertyDlg {
 public:
  CCountingDlg() : CPropertyDlg(IDD_TEST_PROPERTIES, nullptr) {}
  // Counts how often the entity tells its dialog to refresh the values.
  void SetValues() override { ++m_nValues; }
  int m_nValues = 0;
};

class CEditableBox : public CEntity {
 public:
  // The dialog stays with the caller; the entity only gets its address, so the dialog has to
  // outlive the entity.
  explicit CEditableBox(CCountingDlg* dlg) { SetPropertyDialog(dlg, IDD_TEST_PROPERTIES); }
};

TEST(PropertyDialog, RedrawWithoutAWindowDoesNothing) {
  CCountingDlg dlg;
  dlg.Redraw();
  EXPECT_EQ(dlg.GetRedrawWnd(), nullptr);
  CEditableBox box(&dlg);
  EXPECT_EQ(dlg.GetEntity(), &box);
  // A change of the rectangle makes the entity call SetValues on its dialog, once for this one
  // call.
  box.SetRect(0, 0, 10, 10);  // the dialog is told although it has no window
  EXPECT_EQ(dlg.m_nValues, 1);
}

TEST_F(EditorTest, DoubleClickShowsThePropertiesAndAPressElsewhereHidesThem) {
  TestResources();
  CCountingDlg dlg;
  CEntity* box = Add(new CEditableBox(&dlg));
  box->SetRect(20, 20, 80, 60);
  // SetRect has already raised the count, so the check after the double click compares with this
  // value and not with 0.
  const int before = dlg.m_nValues;
  box->Select(TRUE);
  // Inside the box. The dialog's window is expected only after this, with the editor set as the
  // window that Redraw repaints.
  port::user::Mouse(&m_editor, WM_LBUTTONDBLCLK, POINT{50, 40}, MK_LBUTTON);
  ASSERT_NE(dlg.m_hWnd, nullptr);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.GetRedrawWnd(), &m_editor);
  EXPECT_GT(dlg.m_nValues, before);
  dlg.Redraw();

  Click(300, 250);  // empty paper: the entity is unselected, its dialog hides
  EXPECT_FALSE(box->IsSelected());
  EXPECT_FALSE(dlg.IsWindowVisible());
  dlg.DestroyWindow();
  m_data.RemoveAll();  // the entity goes before its dialog
}

}  // namespace
