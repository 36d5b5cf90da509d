// Plain windows: life-cycle messages, placement, scroll bars, capture, input state,
// the application's main window, popup menus and grabbing a dialog to PNG.
#include "sample_dialog.h"
#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WriterFaults.h"

namespace {

class WindowTest : public testsupport::ModalTest {};

class CRecordingWnd : public CWnd {
 public:
  std::vector<UINT> m_messages;
  CSize m_lastSize;
  int m_nCaptureLost = 0;
  int m_nSaves = 0;
  bool* m_pbFinal = nullptr;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    m_messages.push_back(WM_CREATE);
    return CWnd::OnCreate(lpCreateStruct);
  }
  afx_msg void OnSize(UINT, int cx, int cy) {
    m_messages.push_back(WM_SIZE);
    m_lastSize = CSize(cx, cy);
  }
  afx_msg void OnShowWindow(BOOL bShow, UINT) { m_messages.push_back(bShow ? WM_SHOWWINDOW : 0); }
  afx_msg void OnDestroy() { m_messages.push_back(WM_DESTROY); }
  afx_msg void OnCaptureChanged(CWnd*) { ++m_nCaptureLost; }
  afx_msg LRESULT OnSaveNow(WPARAM, LPARAM) {
    ++m_nSaves;
    return 1;
  }
  void PostNcDestroy() override {
    if (m_pbFinal) *m_pbFinal = true;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
  ON_WM_DESTROY()
  ON_WM_CAPTURECHANGED()
  ON_MESSAGE(WM_USER + 100, &CRecordingWnd::OnSaveNow)
END_MESSAGE_MAP()

TEST_F(WindowTest, LifeCycleMessagesComeInWindowsOrder) {
  bool bFinal = false;
  {
    CRecordingWnd wnd;
    wnd.m_pbFinal = &bFinal;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"Top", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, nullptr));
    EXPECT_EQ(wnd.m_messages, (std::vector<UINT>{WM_CREATE, WM_SIZE}));
    EXPECT_EQ(wnd.m_lastSize, CSize(300, 200));
    wnd.MoveWindow(10, 20, 320, 240);  // hidden, still told at once
    EXPECT_EQ(wnd.m_lastSize, CSize(320, 240));
    EXPECT_FALSE(wnd.IsWindowVisible());
    wnd.ShowWindow(SW_SHOW);
    EXPECT_TRUE(wnd.IsWindowVisible());
    CString title;
    wnd.GetWindowText(title);
    EXPECT_EQ(title, L"Top");
    HWND h = wnd.m_hWnd;
    wnd.DestroyWindow();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
    EXPECT_EQ(wnd.m_messages.back(), static_cast<UINT>(WM_DESTROY));
  }
  EXPECT_TRUE(bFinal);
}

TEST_F(WindowTest, ChildPlacementAndRelations) {
  CRecordingWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, L"Top", WS_POPUP, 100, 50, 400, 300, nullptr, nullptr));
  CStatic label;
  ASSERT_TRUE(label.Create(L"Hello", WS_CHILD | WS_VISIBLE, CRect(20, 30, 120, 50), &top, 77));
  EXPECT_EQ(top.GetDlgItem(77), &label);
  EXPECT_EQ(label.GetParent(), &top);
  EXPECT_EQ(label.GetDlgCtrlID(), 77);
  CRect rc;
  label.GetWindowRect(&rc);
  top.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(20, 30, 120, 50));
  label.SetWindowPos(nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  label.GetWindowRect(&rc);
  top.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(5, 6, 105, 26));
  EXPECT_TRUE(label.ModifyStyle(0, WS_DISABLED));
  EXPECT_FALSE(label.IsWindowEnabled());
  EXPECT_TRUE(label.EnableWindow(TRUE));  // it was disabled
  EXPECT_TRUE(label.IsWindowEnabled());
}

// A dialog item is the first child, in the order they were made, with the ID
// asked for, whatever happens to the children between two look-ups: one made,
// destroyed, given another ID or moved to another parent.
TEST_F(WindowTest, ADialogItemIsTheFirstChildWithItsIdAsTheChildrenChange) {
  CWnd top, other;
  ASSERT_TRUE(top.CreateEx(0, nullptr, L"Top", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  ASSERT_TRUE(other.CreateEx(0, nullptr, L"Other", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  CStatic a, c, d;
  auto* b = new CStatic;
  ASSERT_TRUE(a.Create(L"A", WS_CHILD, CRect(0, 0, 10, 10), &top, 5));
  ASSERT_TRUE(b->Create(L"B", WS_CHILD, CRect(0, 0, 10, 10), &top, 5));
  ASSERT_TRUE(c.Create(L"C", WS_CHILD, CRect(0, 0, 10, 10), &top, 6));
  EXPECT_EQ(top.GetDlgItem(5), &a);
  EXPECT_EQ(top.GetDlgItem(6), &c);
  EXPECT_EQ(top.GetDlgItem(7), nullptr);

  ASSERT_TRUE(d.Create(L"D", WS_CHILD, CRect(0, 0, 10, 10), &top, 7));  // made after a look-up
  EXPECT_EQ(top.GetDlgItem(7), &d);
  EXPECT_EQ(top.GetDlgItem(5), &a);

  a.DestroyWindow();
  EXPECT_EQ(top.GetDlgItem(5), b);

  b->SetDlgCtrlID(8);
  EXPECT_EQ(top.GetDlgItem(5), nullptr);
  EXPECT_EQ(top.GetDlgItem(8), b);
  ::SetWindowLongPtrW(c.m_hWnd, GWL_ID, 8);  // comes after b
  EXPECT_EQ(top.GetDlgItem(8), b);
  EXPECT_EQ(top.GetDlgItem(6), nullptr);
  ::SetWindowLongPtrW(b->m_hWnd, GWL_ID, 5);
  EXPECT_EQ(top.GetDlgItem(8), &c);

  b->SetParent(&other);
  EXPECT_EQ(top.GetDlgItem(5), nullptr);
  EXPECT_EQ(other.GetDlgItem(5), b);
  EXPECT_EQ(::GetDlgItem(top.m_hWnd, 7), d.m_hWnd);
  b->DestroyWindow();
  delete b;
  EXPECT_EQ(other.GetDlgItem(5), nullptr);
}

TEST_F(WindowTest, WindowScrollBarsKeepTheirStateAndShrinkTheClientArea) {
  CCanvasWnd canvas;
  ASSERT_TRUE(canvas.CreateEx(0, nullptr, L"", WS_POPUP | WS_VSCROLL, 0, 0, 200, 100, nullptr, nullptr));
  CRect rc;
  canvas.GetClientRect(&rc);
  EXPECT_LT(rc.Width(), 200);
  EXPECT_EQ(rc.Height(), 100);
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 100, 10, 50, 0};
  canvas.SetScrollInfo(SB_VERT, &si);
  EXPECT_EQ(canvas.GetScrollPos(SB_VERT), 50);
  canvas.SetScrollPos(SB_VERT, 500);
  EXPECT_EQ(canvas.GetScrollPos(SB_VERT), 91);  // max - page + 1
  EXPECT_EQ(canvas.GetScrollLimit(SB_VERT), 91);
  SCROLLINFO got{sizeof(got), SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_TRUE(canvas.GetScrollInfo(SB_VERT, &got));
  EXPECT_EQ(got.nMax, 100);
  EXPECT_EQ(got.nPage, 10u);
}

TEST_F(WindowTest, CaptureFocusAndKeyStateFollowTheUser) {
  CRecordingWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, L"Top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CCanvasWnd canvas;
  ASSERT_TRUE(canvas.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &top, 5));
  canvas.SetCapture();
  EXPECT_EQ(CWnd::GetCapture(), &canvas);
  top.SetCapture();
  ReleaseCapture();
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_EQ(top.m_nCaptureLost, 1);

  port::user::Mouse(&canvas, WM_LBUTTONDOWN, POINT{10, 10}, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(canvas.m_nLastFlags, static_cast<UINT>(MK_LBUTTON | MK_SHIFT));
  EXPECT_TRUE(canvas.m_bShiftSeen);
  port::user::Mouse(&canvas, WM_LBUTTONDOWN, POINT{10, 10}, MK_LBUTTON);
  EXPECT_FALSE(canvas.m_bShiftSeen);
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);

  canvas.SetFocus();
  EXPECT_EQ(CWnd::GetFocus(), &canvas);
}

// Records the mouse buttons it is told of, with their client points.
class CClickWnd : public CWnd {
 public:
  std::vector<std::pair<UINT, CPoint>> m_clicks;

 protected:
  afx_msg void OnLButtonDown(UINT, CPoint point) { m_clicks.emplace_back(WM_LBUTTONDOWN, point); }
  afx_msg void OnLButtonUp(UINT, CPoint point) { m_clicks.emplace_back(WM_LBUTTONUP, point); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickWnd, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// A click on a plain child of a plain popup reaches the child alone, as a click
// in any window does; neither window handling it is no fault either.
TEST_F(WindowTest, ClickOnAChildOfAPopupReachesThatChildOnly) {
  {
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(20, 20, 120, 80), &popup, 7));
    EXPECT_TRUE(port::user::Click(&child));
    EXPECT_TRUE(port::user::Mouse(&child, WM_MOUSEMOVE, POINT{30, 30}, 0));
    EXPECT_TRUE(port::user::Click(&popup));
  }
  CClickWnd popup;
  ASSERT_TRUE(popup.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr));
  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(20, 20, 120, 80), &popup, 7));
  CClickWnd grandchild;
  ASSERT_TRUE(grandchild.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(5, 5, 50, 50), &child, 8));
  EXPECT_TRUE(port::user::Click(&child));
  EXPECT_TRUE(popup.m_clicks.empty());
  EXPECT_TRUE(port::user::Mouse(&grandchild, WM_LBUTTONDOWN, POINT{10, 12}, MK_LBUTTON));
  EXPECT_EQ(grandchild.m_clicks, (std::vector<std::pair<UINT, CPoint>>{{WM_LBUTTONDOWN, CPoint(10, 12)}}));
  EXPECT_TRUE(popup.m_clicks.empty());
  EXPECT_TRUE(port::user::Mouse(&popup, WM_LBUTTONUP, POINT{150, 100}, 0));
  EXPECT_EQ(popup.m_clicks, (std::vector<std::pair<UINT, CPoint>>{{WM_LBUTTONUP, CPoint(150, 100)}}));
}

TEST_F(WindowTest, UserMessagesReachTheApplicationsMainWindow) {
  CWinApp app(L"Selection");
  CRecordingWnd main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, L"Main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  app.m_pMainWnd = &main;
  EXPECT_EQ(AfxGetMainWnd(), &main);
  EXPECT_STREQ(AfxGetAppName(), L"Selection");
  EXPECT_EQ(AfxGetMainWnd()->SendMessage(WM_USER + 100), 1);
  EXPECT_EQ(main.m_nSaves, 1);
  ::PostMessageW(main.m_hWnd, WM_USER + 100, 0, 0);
  EXPECT_TRUE(port::PumpUntil([&] { return main.m_nSaves == 2; }, 2000));
  app.m_pMainWnd = nullptr;
}

TEST_F(WindowTest, PopupMenuCommandComesFromTheScript) {
  CSampleDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, ID_SAMPLE_FIRST, L"First");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | MF_GRAYED, ID_SAMPLE_SECOND, L"Second");
  menu.CheckMenuItem(ID_SAMPLE_FIRST, MF_BYCOMMAND | MF_CHECKED);
  port::CScriptedResponder script;
  script.OnPopupMenu(ID_SAMPLE_FIRST).OnPopupMenu(ID_SAMPLE_FIRST).OnPopupMenu(ID_SAMPLE_SECOND);
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 10, 10, &dlg), static_cast<BOOL>(ID_SAMPLE_FIRST));
  EXPECT_TRUE(dlg.m_commands.empty());
  menu.TrackPopupMenu(TPM_LEFTBUTTON, 10, 10, &dlg);
  EXPECT_EQ(dlg.m_commands, std::vector<UINT>{ID_SAMPLE_FIRST});
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &dlg), 0);  // grayed: refused
  EXPECT_EQ(TakeFailures().size(), 1u);
  const auto& items = script.Shown()[0].menu;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].strText, L"First");
  EXPECT_TRUE(items[0].nFlags & MF_CHECKED);
  EXPECT_TRUE(items[1].nFlags & MF_SEPARATOR);
  dlg.DestroyWindow();
}

// The grabbed picture shows the template's black rectangle where its dialog units
// put it, and a child window's own painting.
TEST_F(WindowTest, GrabbedDialogShowsControlsWhereTheTemplatePutsThem) {
  CSampleDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
  CCanvasWnd canvas;
  ASSERT_TRUE(canvas.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(10, 240, 40, 260), &dlg, IDC_CANVAS));
  dlg.ShowWindow(SW_SHOW);

  CRect rcClient;
  dlg.GetClientRect(&rcClient);
  EXPECT_EQ(rcClient, CRect(0, 0, port::DluToPixelX(240), port::DluToPixelY(170)));  // the menu bar comes on top
  EXPECT_FALSE(dlg.GetDlgItem(IDC_SECRET)->IsWindowVisible());
  CRect rcMark;
  dlg.GetDlgItem(IDC_MARK)->GetWindowRect(&rcMark);
  dlg.ScreenToClient(&rcMark);
  EXPECT_EQ(rcMark, CRect(port::DluToPixelX(180), port::DluToPixelY(45), port::DluToPixelX(220), port::DluToPixelY(65)));

  const CString png = testsupport::WinPath(testsupport::OutputPath("sample.png"));
  ASSERT_TRUE(port::GrabWindow(&dlg, png));  // twice: what one paint sets up must last
  ASSERT_TRUE(port::GrabWindow(&dlg, png));
  EXPECT_GT(canvas.m_nPaints, 0);

  // Where the client area starts inside the grabbed frame (below the menu bar).
  CRect rcFrame;
  dlg.GetWindowRect(&rcFrame);
  CPoint origin(0, 0);
  dlg.ClientToScreen(&origin);
  CPoint offset = origin - rcFrame.TopLeft();
  EXPECT_GT(offset.y, 0);  // the menu bar

  HBITMAP hbm = static_cast<HBITMAP>(LoadImageW(nullptr, png, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(hbm, nullptr);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap* pOld = dc.SelectObject(CBitmap::FromHandle(hbm));
  BITMAP bm{};
  CBitmap::FromHandle(hbm)->GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidth, rcFrame.Width());
  EXPECT_EQ(bm.bmHeight, rcFrame.Height());
  CPoint markCenter = rcMark.CenterPoint() + offset;
  EXPECT_EQ(dc.GetPixel(markCenter), RGB(0, 0, 0));
  EXPECT_NE(dc.GetPixel(rcMark.left + offset.x - 3, markCenter.y), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(CPoint(25, 250) + offset), RGB(255, 0, 0));
  // The hidden edit is not drawn: its place shows the dialog's face.
  CRect rcSecret;
  dlg.GetDlgItem(IDC_SECRET)->GetWindowRect(&rcSecret);
  dlg.ScreenToClient(&rcSecret);
  EXPECT_EQ(dc.GetPixel(rcSecret.CenterPoint() + offset), GetSysColor(COLOR_BTNFACE));
  dc.SelectObject(pOld);
  DeleteObject(hbm);
  dlg.DestroyWindow();
}

}  // namespace

namespace {

// The same template id in two modules: the resource module decides which one a
// dialog is built from, and the others are searched when it has none.
TEST_F(WindowTest, ResourceHandleChoosesWhoseTemplateIsUsed) {
  using namespace port::rc;
  HMODULE hA = reinterpret_cast<HMODULE>(0x7A000);
  HMODULE hB = reinterpret_cast<HMODULE>(0x7B000);
  port::ResourceModule a(hA, {DIALOG(9300, 0, 0, 100, 40, L"From A", WS_POPUP | WS_CAPTION, {})});
  port::ResourceModule b(hB, {DIALOG(9300, 0, 0, 100, 40, L"From B", WS_POPUP | WS_CAPTION, {}),
                              DIALOG(9301, 0, 0, 100, 40, L"Only B", WS_POPUP | WS_CAPTION, {})});
  HINSTANCE hOld = AfxGetResourceHandle();
  struct Case {
    HMODULE hResource;
    UINT nID;
    const wchar_t* caption;
  };
  for (Case c : {Case{hA, 9300, L"From A"}, Case{hB, 9300, L"From B"}, Case{hA, 9301, L"Only B"}}) {
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(c.hResource));
    port::CScriptedResponder script;
    script.OnDialog(c.nID, IDCANCEL);
    CDialog dlg(c.nID);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Shown()[0].strCaption, c.caption);
  }
  AfxSetResourceHandle(hOld);
}

class CColouredDlg : public CDialog {
 public:
  CColouredDlg() : CDialog(IDD_SAMPLE) { m_brush.CreateSolidBrush(RGB(0, 0, 255)); }
  int m_nAsked = 0;
  int m_nErased = 0;  // one for each paint of the dialog

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
    ++m_nErased;
    return CDialog::OnEraseBkgnd(pDC);
  }
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_STATIC && pWnd->GetDlgCtrlID() == IDC_MARK) {
      ++m_nAsked;
      pDC->SetTextColor(RGB(255, 255, 0));
      return static_cast<HBRUSH>(m_brush.GetSafeHandle());
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  }
  DECLARE_MESSAGE_MAP()
  CBrush m_brush;
};

BEGIN_MESSAGE_MAP(CColouredDlg, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// A window's picture replaces an older one only when it is written whole.
TEST_F(WindowTest, AWindowPictureKeepsTheOldFileUnderFaults) {
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
  dlg.ShowWindow(SW_SHOW);
  testsupport::ExpectWriterKeepsOldFile(
      {"window picture", "window.png",
       [&](const std::filesystem::path& target) { return port::GrabWindow(&dlg, testsupport::WinPath(target)) != FALSE; },
       [](const std::string& bytes) { return bytes.compare(1, 3, "PNG") == 0; }});
  dlg.DestroyWindow();
}

TEST_F(WindowTest, ControlsAskTheirParentForColours) {
  CColouredDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
  dlg.ShowWindow(SW_SHOW);
  dlg.GetDlgItem(IDC_MARK)->ModifyStyle(SS_TYPEMASK, SS_LEFT);
  dlg.GetDlgItem(IDC_MARK)->SetWindowText(L"");
  const std::string file = testsupport::OutputPath("colour.png").string();
  ASSERT_TRUE(port::GrabWindow(&dlg, CString(port::WindowsPath(file))));
  EXPECT_GT(dlg.m_nAsked, 0);
  CRect rcFrame, rcMark;
  dlg.GetWindowRect(&rcFrame);
  dlg.GetDlgItem(IDC_MARK)->GetWindowRect(&rcMark);
  HBITMAP hbm = static_cast<HBITMAP>(LoadImageW(nullptr, CString(port::WindowsPath(file)), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(hbm, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* pOld = dc.SelectObject(CBitmap::FromHandle(hbm));
  EXPECT_EQ(dc.GetPixel(rcMark.CenterPoint().x - rcFrame.left, rcMark.CenterPoint().y - rcFrame.top), RGB(0, 0, 255));
  dc.SelectObject(pOld);
  DeleteObject(hbm);
}

// A dialog whose controls take their colours from it is painted once when it
// shows: the colours its controls take at that paint ask no second paint of
// them, nor of the dialog under them.
TEST_F(WindowTest, ADialogWithColouredControlsIsPaintedOnceWhenItShows) {
  CColouredDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
  dlg.GetDlgItem(IDC_MARK)->ModifyStyle(SS_TYPEMASK, SS_LEFT);
  dlg.GetDlgItem(IDC_MARK)->SetWindowText(L"");
  dlg.ShowWindow(SW_SHOW);
  port::PumpMessages();
  port::PumpMessages();
  EXPECT_EQ(dlg.m_nErased, 1);
  EXPECT_GT(dlg.m_nAsked, 0);
  // Asked again at a later paint, the same colours change nothing and ask
  // for nothing more.
  dlg.Invalidate();
  port::PumpMessages();
  port::PumpMessages();
  EXPECT_EQ(dlg.m_nErased, 2);
}

}  // namespace

namespace {

// A window whose top band (client y < 30) answers HTCAPTION to the hit test.
class CBandDragWnd : public CWnd {
 public:
  int m_nClientDowns = 0;
  int m_nMoves = 0;

 protected:
  afx_msg LRESULT OnNcHitTest(CPoint point) {
    ScreenToClient(&point);
    return point.y < 30 ? HTCAPTION : HTCLIENT;
  }
  afx_msg void OnLButtonDown(UINT, CPoint) { ++m_nClientDowns; }
  afx_msg void OnMove(int, int) { ++m_nMoves; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBandDragWnd, CWnd)
  ON_WM_NCHITTEST()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOVE()
END_MESSAGE_MAP()

// Dragging where the hit test says "caption" moves the window (a top-level one on
// the screen, a child inside its parent) and is no click; elsewhere a press is a click.
TEST_F(WindowTest, DraggingWhereTheHitTestSaysCaptionMovesTheWindow) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  struct Case {
    bool bChild;
    CPoint ptStart;  // top-left where the window is made (screen, or parent client)
  };
  for (Case c : {Case{false, CPoint(100, 80)}, Case{true, CPoint(40, 50)}}) {
    SCOPED_TRACE(c.bChild ? "child" : "top-level");
    CBandDragWnd wnd;
    if (c.bChild)
      ASSERT_TRUE(wnd.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(c.ptStart, CSize(200, 150)), &parent, 3));
    else
      ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, c.ptStart.x, c.ptStart.y, 200, 150, nullptr,
                               nullptr));
    auto position = [&] {
      CRect rc;
      wnd.GetWindowRect(&rc);
      if (c.bChild) parent.ScreenToClient(&rc);
      return rc.TopLeft();
    };
    ASSERT_EQ(position(), c.ptStart);
    EXPECT_TRUE(port::user::Mouse(&wnd, WM_LBUTTONDOWN, POINT{50, 10}, MK_LBUTTON));
    EXPECT_TRUE(port::user::Mouse(&wnd, WM_MOUSEMOVE, POINT{60, 14}, MK_LBUTTON));
    EXPECT_EQ(position(), c.ptStart + CSize(10, 4));
    // The window went with the pointer, which is at (50, 10) of it again; it goes on by (20, 16).
    EXPECT_TRUE(port::user::Mouse(&wnd, WM_MOUSEMOVE, POINT{70, 26}, MK_LBUTTON));
    EXPECT_TRUE(port::user::Mouse(&wnd, WM_LBUTTONUP, POINT{70, 26}, 0));
    EXPECT_EQ(position(), c.ptStart + CSize(30, 20));
    EXPECT_GT(wnd.m_nMoves, 0);
    EXPECT_EQ(wnd.m_nClientDowns, 0);
    // Released: moving the mouse moves nothing, and a press below the band is a click.
    EXPECT_TRUE(port::user::Mouse(&wnd, WM_MOUSEMOVE, POINT{120, 60}, 0));
    EXPECT_TRUE(port::user::Mouse(&wnd, WM_LBUTTONDOWN, POINT{50, 100}, MK_LBUTTON));
    EXPECT_TRUE(port::user::Mouse(&wnd, WM_MOUSEMOVE, POINT{90, 120}, MK_LBUTTON));
    EXPECT_TRUE(port::user::Mouse(&wnd, WM_LBUTTONUP, POINT{90, 120}, 0));
    EXPECT_EQ(position(), c.ptStart + CSize(30, 20));
    EXPECT_EQ(wnd.m_nClientDowns, 1);
  }
}

// A window that records the mouse messages it receives.
class CMouseLogWnd : public CWnd {
 public:
  std::vector<std::pair<UINT, CPoint>> m_log;
  std::vector<UINT> m_flags;

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt) {
    m_log.push_back({WM_MOUSEMOVE, pt});
    m_flags.push_back(nFlags);
  }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt) {
    m_log.push_back({WM_LBUTTONDOWN, pt});
    m_flags.push_back(nFlags);
  }
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt) {
    m_log.push_back({WM_LBUTTONUP, pt});
    m_flags.push_back(nFlags);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMouseLogWnd, CWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

class CStaticLog : public CStatic {
 public:
  int m_nDowns = 0;
  int m_nUps = 0;

 protected:
  afx_msg void OnLButtonDown(UINT, CPoint) { ++m_nDowns; }
  afx_msg void OnLButtonUp(UINT, CPoint) { ++m_nUps; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStaticLog, CStatic)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// A drag from a static window onto another window: while no window holds the
// capture the moves and the release go to the window under the cursor, in
// its own client coordinates, as on Windows. A push button pressed and
// released elsewhere keeps them (it does not click).
// A parent that counts its buttons' clicks.
class CClickCountWnd : public CWnd {
 public:
  int m_nClicks = 0;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) ++m_nClicks;
    return CWnd::OnCommand(wParam, lParam);
  }
};

TEST_F(WindowTest, DragGoesToTheWindowUnderTheCursor) {
  CClickCountWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  CStaticLog source;
  ASSERT_TRUE(source.Create(L"drag me", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 110, 60), &parent, 11));
  CMouseLogWnd target;
  ASSERT_TRUE(target.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(200, 100, 500, 350), &parent, 12));
  ASSERT_TRUE(port::user::Drag(&source, POINT{20, 20}, &target, POINT{150, 120}));
  EXPECT_EQ(source.m_nDowns, 1);
  EXPECT_EQ(source.m_nUps, 0);
  ASSERT_GE(target.m_log.size(), 2u);
  EXPECT_EQ(target.m_log.back(), (std::pair<UINT, CPoint>{WM_LBUTTONUP, CPoint(150, 120)}));
  EXPECT_EQ(target.m_log[target.m_log.size() - 2], (std::pair<UINT, CPoint>{WM_MOUSEMOVE, CPoint(150, 120)}));
  EXPECT_TRUE(target.m_flags[target.m_log.size() - 2] & MK_LBUTTON);
  for (const auto& entry : target.m_log) EXPECT_NE(entry.first, static_cast<UINT>(WM_LBUTTONDOWN));

  CButton button;
  ASSERT_TRUE(button.Create(L"Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 300, 110, 330), &parent, 13));
  ASSERT_TRUE(port::user::Click(&button));
  ASSERT_EQ(parent.m_nClicks, 1);
  const size_t nBefore = target.m_log.size();
  ASSERT_TRUE(port::user::Drag(&button, POINT{20, 10}, &target, POINT{40, 40}));
  EXPECT_EQ(parent.m_nClicks, 1);
  EXPECT_EQ(target.m_log.size(), nBefore);
}

// The desktop window exists: its rectangle is the screen, it owns message boxes,
// windows centre on it, and it cannot be destroyed.
TEST_F(WindowTest, TheDesktopWindowIsTheScreen) {
  CWnd* pDesktop = CWnd::GetDesktopWindow();
  ASSERT_NE(pDesktop, nullptr);
  EXPECT_EQ(pDesktop->m_hWnd, ::GetDesktopWindow());
  EXPECT_EQ(CWnd::GetDesktopWindow(), pDesktop);
  const CRect rcScreen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  CRect rc;
  pDesktop->GetWindowRect(&rc);
  EXPECT_EQ(rc, rcScreen);
  pDesktop->GetClientRect(&rc);
  EXPECT_EQ(rc, rcScreen);
  CPoint pt(12, 34);
  pDesktop->ClientToScreen(&pt);
  EXPECT_EQ(pt, CPoint(12, 34));
  EXPECT_TRUE(pDesktop->IsWindowVisible());

  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  wnd.CenterWindow(pDesktop);
  wnd.GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint((rcScreen.Width() - 200) / 2, (rcScreen.Height() - 100) / 2));

  port::CScriptedResponder script;
  script.OnMessageBox(IDYES);
  EXPECT_EQ(pDesktop->MessageBox(L"Replace the file?", L"Save", MB_YESNO), IDYES);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText, L"Replace the file?");
  EXPECT_TRUE(pDesktop->IsWindowEnabled());

  EXPECT_FALSE(pDesktop->DestroyWindow());
  EXPECT_TRUE(IsWindow(::GetDesktopWindow()));
}

// Scroll bars that are not needed stay hidden: the window keeps its whole client
// area and its own painting shows everywhere, the top-left corner too.
TEST_F(WindowTest, ScrollBarsThatAreNotNeededStayHidden) {
  CCanvasWnd canvas;
  ASSERT_TRUE(canvas.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 50, 100, 0, 0};  // the page holds the whole range
  canvas.SetScrollInfo(SB_HORZ, &si);
  canvas.SetScrollInfo(SB_VERT, &si);
  canvas.ShowWindow(SW_SHOW);
  EXPECT_EQ(canvas.GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
  CRect rcClient;
  canvas.GetClientRect(&rcClient);
  EXPECT_EQ(rcClient, CRect(0, 0, 200, 100));

  const std::string file = testsupport::OutputPath("bars.png").string();
  ASSERT_TRUE(port::GrabWindow(&canvas, CString(port::WindowsPath(file))));
  HBITMAP hbm = static_cast<HBITMAP>(LoadImageW(nullptr, CString(port::WindowsPath(file)), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(hbm, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* pOld = dc.SelectObject(CBitmap::FromHandle(hbm));
  for (CPoint pt : {CPoint(3, 3), CPoint(60, 20), CPoint(195, 50), CPoint(100, 95)})
    EXPECT_EQ(dc.GetPixel(pt), RGB(255, 0, 0)) << pt.x << "," << pt.y;
  dc.SelectObject(pOld);
  DeleteObject(hbm);

  // Needed later, a bar shows and takes its room.
  SCROLLINFO wide{sizeof(wide), SIF_RANGE | SIF_PAGE, 0, 500, 100, 0, 0};
  canvas.SetScrollInfo(SB_VERT, &wide);
  EXPECT_NE(canvas.GetStyle() & WS_VSCROLL, 0u);
  canvas.GetClientRect(&rcClient);
  EXPECT_LT(rcClient.Width(), 200);
}

// The colour of a pixel of an icon's picture, and whether its mask shows it.
struct IconPixel {
  COLORREF cr;
  bool bShown;
};
IconPixel PixelOfIcon(HICON hIcon, int x, int y) {
  ICONINFO info{};
  if (!GetIconInfo(hIcon, &info)) return {CLR_INVALID, false};
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = dc.SelectObject(info.hbmColor);
  COLORREF cr = dc.GetPixel(x, y);
  dc.SelectObject(info.hbmMask);
  bool bShown = dc.GetPixel(x, y) == RGB(0, 0, 0);
  dc.SelectObject(hOld);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return {cr, bShown};
}

// A module's cursor resources: found through the resource module (then the
// others), one handle per resource, and shown with their picture and hot spot.
TEST_F(WindowTest, CursorResourcesAreLoadedAndShownWithTheirPicture) {
  using namespace port::rc;
  HMODULE hA = reinterpret_cast<HMODULE>(0x7C000);
  HMODULE hB = reinterpret_cast<HMODULE>(0x7D000);
  port::ResourceModule a(hA, {}, {},
                         {CURSOR(9400, 1, 2,
                                 {
                                     L"#o..",
                                     L"##o.",
                                     L"###o",
                                     L"....",
                                 })});
  port::ResourceModule b(hB, {}, {},
                         {CURSOR(9400, 3, 0, {L"oooo", L"####", L"oooo", L"####"}),
                          CURSOR(9401, 0, 3, {L"#...", L"#...", L"#...", L"####"})});
  CWinApp app(L"Cursors");
  HINSTANCE hOld = AfxGetResourceHandle();

  CCanvasWnd canvas;
  ASSERT_TRUE(canvas.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
  canvas.SetCapture();  // the cursor shows over the window that has the mouse

  struct Case {
    HMODULE hResource;
    UINT nID;
    POINT ptHot;
    POINT ptBlack, ptWhite, ptClear;
  };
  for (Case c : {Case{hA, 9400, {1, 2}, {0, 2}, {1, 0}, {3, 0}}, Case{hB, 9400, {3, 0}, {2, 1}, {2, 2}, {-1, -1}},
                 Case{hA, 9401, {0, 3}, {0, 0}, {-1, -1}, {2, 1}}}) {
    SCOPED_TRACE(c.nID);
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(c.hResource));
    HCURSOR h = app.LoadCursor(c.nID);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h, ::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(app.LoadCursor(c.nID), h);  // the same handle every time
    ::SetCursor(h);
    EXPECT_EQ(::GetCursor(), h);
    HICON hPicture = nullptr;
    POINT ptHot{-1, -1};
    EXPECT_EQ(port::ShownCursor(&canvas, &hPicture, &ptHot), nullptr);  // a picture, not a standard cursor
    ASSERT_NE(hPicture, nullptr);
    EXPECT_EQ(ptHot.x, c.ptHot.x);
    EXPECT_EQ(ptHot.y, c.ptHot.y);
    IconPixel black = PixelOfIcon(hPicture, c.ptBlack.x, c.ptBlack.y);
    EXPECT_TRUE(black.bShown);
    EXPECT_EQ(black.cr, RGB(0, 0, 0));
    if (c.ptWhite.x >= 0) {
      IconPixel white = PixelOfIcon(hPicture, c.ptWhite.x, c.ptWhite.y);
      EXPECT_TRUE(white.bShown);
      EXPECT_EQ(white.cr, RGB(255, 255, 255));
    }
    if (c.ptClear.x >= 0) {
      EXPECT_FALSE(PixelOfIcon(hPicture, c.ptClear.x, c.ptClear.y).bShown);
    }
    DestroyIcon(hPicture);
  }
  // The module given to LoadCursor is asked before the resource module.
  AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(hB));
  HCURSOR hFromA = ::LoadCursor(reinterpret_cast<HINSTANCE>(hA), MAKEINTRESOURCE(9400));
  EXPECT_NE(hFromA, app.LoadCursor(9400));
  AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(hA));
  EXPECT_EQ(app.LoadCursor(9400), hFromA);

  // Standard cursors still show as themselves.
  ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
  EXPECT_EQ(port::ShownCursor(&canvas), ::LoadCursor(nullptr, IDC_CROSS));
  ReleaseCapture();
  AfxSetResourceHandle(hOld);
}

}  // namespace
