// Where dialogs and message boxes open, which commands a child dialog passes to
// its parent, and a modal loop that sleeps while nothing happens.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "mfclayer.h"
#include "port/inputhold.h"
#include "testsupport/Modals.h"

namespace {

using namespace port::rc;

constexpr UINT IDD_PLACED = 7301;
constexpr UINT IDD_PAGE = 7302;
constexpr UINT ID_CMD_PARENT = 0x8101;  // a menu command of the parent
constexpr UINT ID_CMD_CHILD = 0x8102;   // a menu command the child handles itself
constexpr UINT IDC_PAGE_BUTTON = 1201;  // a control of the child

const port::ResourceModule s_placementResources(
    port::ThisModule(),
    {
        DIALOG(IDD_PLACED, 0, 0, 200, 100, L"Placed", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {DEFPUSHBUTTON(L"OK", IDOK, 140, 80, 50, 14)}),
        DIALOG(IDD_PAGE, 0, 0, 100, 60, L"", WS_CHILD | DS_CONTROL,
               {PUSHBUTTON(L"Go", IDC_PAGE_BUTTON, 10, 10, 50, 14)}),
    });

QRect Available() {
  port::qt::EnsureApplication();
  return QGuiApplication::primaryScreen()->availableGeometry();
}

CRect WindowRect(CWnd* pWnd) {
  CRect rc;
  pWnd->GetWindowRect(&rc);
  return rc;
}

// A top-level window standing for an owner, at a place and visible or not.
class COwner : public CWnd {
 public:
  COwner(const CRect& rc, bool bVisible) {
    CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_CAPTION | WS_SYSMENU, rc.left, rc.top, rc.Width(), rc.Height(), nullptr,
             nullptr);
    if (bVisible) ShowWindow(SW_SHOW);
  }
};

class PlacementTest : public testsupport::ModalTest {};

// The rectangle a dialog and a message box get, each opened for the owner.
struct Opened {
  CRect dialog;
  CRect box;
};

Opened OpenFor(CWnd* pOwner) {
  Opened opened;
  port::CScriptedResponder script;
  script.OnDialog(IDD_PLACED, [&](port::CModalRequest& r) {
    opened.dialog = WindowRect(r.pWnd);
    return IDCANCEL;
  });
  script.OnMessageBox([&](port::CModalRequest& r) {
    opened.box = WindowRect(r.pWnd);
    return IDOK;
  });
  CDialog dlg(IDD_PLACED, pOwner);
  dlg.DoModal();
  MessageBoxW(CWnd::GetSafeHwnd(pOwner), L"Placed?", L"Box", MB_OK);
  return opened;
}

bool Inside(const CRect& rc, const QRect& area) {
  return rc.left >= area.left() && rc.top >= area.top() && rc.right <= area.left() + area.width() &&
         rc.bottom <= area.top() + area.height();
}

CPoint Centre(const CRect& rc) { return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2); }

void ExpectCentredOn(const CRect& rc, const CRect& on, const char* what) {
  const CPoint a = Centre(rc), b = Centre(on);
  EXPECT_LE(std::abs(a.x - b.x), 1) << what;
  EXPECT_LE(std::abs(a.y - b.y), 1) << what;
}

TEST_F(PlacementTest, DialogsAndBoxesCentreOnTheOwnerASeesElseTheScreenAndStayInside) {
  const QRect area = Available();
  const CRect screen(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
  {
    SCOPED_TRACE("owner visible");
    COwner owner(CRect(100, 80, 600, 480), true);
    const Opened o = OpenFor(&owner);
    ExpectCentredOn(o.dialog, WindowRect(&owner), "dialog");
    ExpectCentredOn(o.box, WindowRect(&owner), "box");
  }
  {
    // A hidden owner (the host's bridge window at 0,0) is no place to open at.
    SCOPED_TRACE("owner hidden");
    COwner owner(CRect(0, 0, 1, 1), false);
    const Opened o = OpenFor(&owner);
    ExpectCentredOn(o.dialog, screen, "dialog");
    ExpectCentredOn(o.box, screen, "box");
  }
  {
    SCOPED_TRACE("no owner");
    const Opened o = OpenFor(nullptr);
    ExpectCentredOn(o.dialog, screen, "dialog");
    ExpectCentredOn(o.box, screen, "box");
  }
  {
    SCOPED_TRACE("owner partly off-screen");
    COwner owner(CRect(area.left() - 300, area.top() - 200, area.left() + 200, area.top() + 150), true);
    const Opened o = OpenFor(&owner);
    EXPECT_TRUE(Inside(o.dialog, area));
    EXPECT_TRUE(Inside(o.box, area));
    // Pushed in only as far as needed: its corner on the screen's corner.
    EXPECT_EQ(o.dialog.TopLeft(), CPoint(area.left(), area.top()));
  }
}

TEST_F(PlacementTest, WithAHiddenOwnerTheDialogBelongsToTheWindowItsLastModalRunsIn) {
  // The host's hidden window owns the main window; a box for the host opens over
  // the main window and disables it while it waits.
  COwner host(CRect(0, 0, 1, 1), false);
  CDialog main(IDD_PLACED, &host);
  port::CScriptedResponder script;
  CRect rcMain, rcBox;
  bool bMainEnabledDuringBox = true;
  script.OnDialog(IDD_PLACED, [&](port::CModalRequest& r) {
    r.pWnd->MoveWindow(150, 120, 400, 300);
    rcMain = WindowRect(r.pWnd);
    MessageBoxW(host.m_hWnd, L"Over the main window?", L"Box", MB_OK);
    return IDCANCEL;
  });
  script.OnMessageBox([&](port::CModalRequest& r) {
    rcBox = WindowRect(r.pWnd);
    bMainEnabledDuringBox = main.IsWindowEnabled() != FALSE;
    return IDOK;
  });
  main.DoModal();
  ExpectCentredOn(rcBox, rcMain, "box over the main window");
  EXPECT_FALSE(bMainEnabledDuringBox);
}

// A box asked for by a modeless dialog of the main window (a property dialog
// saying a value is no number) belongs to that dialog: it opens over it and
// keeps it and the main window from a person's clicks until it is answered.
TEST_F(PlacementTest, ABoxOverAModelessDialogBelongsToItAndKeepsItAndTheMainWindowWaiting) {
  COwner host(CRect(0, 0, 1, 1), false);
  CDialog main(IDD_PLACED, &host);
  CDialog property(IDD_PLACED, nullptr);
  port::CScriptedResponder script;
  CRect rcProperty, rcBox;
  bool bPropertyEnabled = true, bMainEnabled = true;
  script.OnDialog(IDD_PLACED, [&](port::CModalRequest& r) {
    r.pWnd->MoveWindow(0, 0, 800, 600);
    EXPECT_TRUE(property.Create(IDD_PLACED, r.pWnd));
    property.MoveWindow(500, 300, 200, 120);
    property.ShowWindow(SW_SHOW);
    rcProperty = WindowRect(&property);
    // (asked for without an owner: the program's main window, the host's hidden one)
    MessageBoxW(host.m_hWnd, L"Pipe length is not a number.", L"Box", MB_OK);
    // Answered: both take clicks again.
    EXPECT_TRUE(property.IsWindowEnabled());
    EXPECT_TRUE(r.pWnd->IsWindowEnabled());
    property.DestroyWindow();
    return IDCANCEL;
  });
  script.OnMessageBox([&](port::CModalRequest& r) {
    rcBox = WindowRect(r.pWnd);
    bPropertyEnabled = property.IsWindowEnabled() != FALSE;
    bMainEnabled = main.IsWindowEnabled() != FALSE;
    return IDOK;
  });
  main.DoModal();
  ExpectCentredOn(rcBox, rcProperty, "box over the property dialog");
  EXPECT_FALSE(bPropertyEnabled);
  EXPECT_FALSE(bMainEnabled);
}

// A box over a modal dialog gives back, when it ends, only what it took: the
// dialog takes input again, while the windows the dialog waits over (the
// main window, and a property dialog of it the dialog belongs to) stay
// disabled until the dialog itself ends.
TEST_F(PlacementTest, ABoxOverAModalDialogLeavesTheWindowsTheDialogWaitsOverDisabled) {
  COwner main(CRect(10, 10, 600, 400), true);
  CDialog property(IDD_PLACED, nullptr);
  ASSERT_TRUE(property.Create(IDD_PLACED, &main));
  property.MoveWindow(200, 150, 220, 140);
  property.ShowWindow(SW_SHOW);
  const struct Case {
    const char* what;
    CWnd* pOwner;                   // the modal dialog's owner
    std::vector<CWnd*> waitedOver;  // the windows the dialog keeps from input
  } cases[] = {
      {"a dialog over the main window", &main, {&main}},
      {"a dialog over a property dialog of the main window", &property, {&property, &main}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDialog dialog(IDD_PLACED, c.pOwner);
    std::vector<bool> enabledDuringBox, enabledAfterBox;
    bool bDialogDuringBox = true, bDialogAfterBox = false;
    auto enabled = [&c]() {
      std::vector<bool> states;
      for (CWnd* p : c.waitedOver) states.push_back(p->IsWindowEnabled() != FALSE);
      return states;
    };
    port::CScriptedResponder script;
    script.OnDialog(IDD_PLACED, [&](port::CModalRequest& r) {
      MessageBoxW(r.pWnd->m_hWnd, L"Over the dialog", L"Box", MB_OK);
      enabledAfterBox = enabled();
      bDialogAfterBox = r.pWnd->IsWindowEnabled() != FALSE;
      return IDOK;
    });
    script.OnMessageBox([&](port::CModalRequest&) {
      enabledDuringBox = enabled();
      bDialogDuringBox = dialog.IsWindowEnabled() != FALSE;
      return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::vector<bool> none(c.waitedOver.size(), false);
    EXPECT_EQ(enabledDuringBox, none);
    EXPECT_FALSE(bDialogDuringBox);
    EXPECT_EQ(enabledAfterBox, none);
    EXPECT_TRUE(bDialogAfterBox);
    EXPECT_EQ(enabled(), std::vector<bool>(c.waitedOver.size(), true));
  }
  property.DestroyWindow();
}

// A modal that ends while modals opened inside it still wait (the main window
// closed while a box waits over one of its dialogs) ends them too, so that its
// own loop returns; while they end, a new modal ends at once, unseen.
TEST_F(PlacementTest, AModalThatEndsEndsTheModalsWaitingInsideIt) {
  COwner outer(CRect(10, 10, 400, 300), true);
  COwner inner(CRect(60, 60, 200, 100), true);
  BOOL bOuterEnded = FALSE, bInnerEnded = FALSE;
  bool bInnerClosed = false, bInnerReturned = false;
  INT_PTR nLateModal = 0;
  port::CScriptedResponder script;  // a modal that showed would fail the test
  QTimer::singleShot(0, [&]() {
    QTimer::singleShot(0, [&]() {
      // The person closes the outer window from inside the inner loop.
      bOuterEnded = TRUE;
      port::qt::EndModalLoopsAbove(outer.m_hWnd);
      CDialog late(IDD_PLACED, &inner);
      nLateModal = late.DoModal();
    });
    bInnerClosed = port::qt::RunModalLoop(inner.m_hWnd, &bInnerEnded);
    bInnerReturned = true;
  });
  EXPECT_FALSE(port::qt::RunModalLoop(outer.m_hWnd, &bOuterEnded));
  EXPECT_TRUE(bInnerReturned);
  EXPECT_TRUE(bInnerClosed);
  EXPECT_FALSE(bInnerEnded);
  EXPECT_EQ(nLateModal, IDCANCEL);
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_FALSE(port::qt::ModalLoopsClosing());
}

// A modal that ends gives the activation back while it still shows: the windows
// it waited over take input again and the window it was over is the active one
// before it leaves the screen. Were it hidden first, the window system would
// hand the keyboard to a window of its own choosing (a window manager's last
// focused window, or none) before the window it was over asked for it, and
// under a window manager that asking can come too late to count.
TEST_F(PlacementTest, AModalThatEndsActivatesTheWindowItWasOverBeforeItLeavesTheScreen) {
  struct CWatchedModal : CDialog {
    explicit CWatchedModal(CWnd* pOwner) : CDialog(IDD_PLACED, pOwner) {}
    std::function<void()> onHide;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_SHOWWINDOW && !wParam && onHide) onHide();
      return CDialog::WindowProc(message, wParam, lParam);
    }
  };
  COwner main(CRect(10, 10, 600, 400), true);
  CDialog property(IDD_PLACED, nullptr);
  ASSERT_TRUE(property.Create(IDD_PLACED, &main));
  property.MoveWindow(200, 150, 220, 140);
  property.ShowWindow(SW_SHOW);
  struct Case {
    const char* what;
    CWnd* pOwner;                   // the window the modal is over
    std::vector<CWnd*> waitedOver;  // the windows it keeps from input
  };
  const Case cases[] = {
      {"a dialog over the main window", &main, {&main}},
      {"a box over a property dialog of the main window", &property, {&property, &main}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CWatchedModal modal(c.pOwner);
    bool bHidden = false, bWaitedOverEnabled = false;
    HWND hActiveAtHide = nullptr;
    modal.onHide = [&]() {
      bHidden = true;
      bWaitedOverEnabled = std::all_of(c.waitedOver.begin(), c.waitedOver.end(),
                                       [](CWnd* p) { return p->IsWindowEnabled() != FALSE; });
      hActiveAtHide = ::GetActiveWindow();
    };
    port::CScriptedResponder script;
    script.OnDialog(IDD_PLACED, [&](port::CModalRequest&) {
      for (CWnd* p : c.waitedOver) EXPECT_FALSE(p->IsWindowEnabled());
      EXPECT_EQ(::GetActiveWindow(), modal.m_hWnd);
      return IDOK;
    });
    EXPECT_EQ(modal.DoModal(), IDOK);
    ASSERT_TRUE(bHidden);
    EXPECT_TRUE(bWaitedOverEnabled);
    EXPECT_EQ(hActiveAtHide, c.pOwner->m_hWnd);
    port::PumpMessages();
    EXPECT_EQ(::GetActiveWindow(), c.pOwner->m_hWnd);
  }
  property.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Window kinds

// The Qt window that stands for a top-level window.
QWidget* FrameOf(HWND hWnd) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->property("portHwnd").toULongLong() == reinterpret_cast<uintptr_t>(hWnd)) return w;
  return nullptr;
}

// A window without a sizing frame (a dialog) is sized by the program alone:
// the window system is given its size as the smallest and the largest, so no
// window manager sizes or maximises it (a double-click on the title bar).
// The program still sizes, maximises and restores it.
TEST_F(PlacementTest, AWindowWithoutASizingFrameIsSizedByTheProgramAlone) {
  CDialog dlg(IDD_PLACED);
  ASSERT_TRUE(dlg.Create(IDD_PLACED, nullptr));
  CWnd sizable, maximisable;
  ASSERT_TRUE(sizable.CreateEx(0, nullptr, L"Sizable", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 10, 10, 300,
                               200, nullptr, nullptr));
  ASSERT_TRUE(maximisable.CreateEx(0, nullptr, L"Maximisable", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, 10,
                                   10, 300, 200, nullptr, nullptr));
  struct Case {
    const char* what;
    CWnd* pWnd;
    bool bFixed;
  };
  const Case cases[] = {{"dialog", &dlg, true}, {"sizing frame", &sizable, false}, {"maximise box", &maximisable, false}};
  const QRect area = Available();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.pWnd->ShowWindow(SW_SHOW);
    const QWidget* w = FrameOf(c.pWnd->m_hWnd);
    ASSERT_NE(w, nullptr);
    const auto fixedAt = [w](const CRect& rc) {
      return w->minimumSize() == QSize(rc.Width(), rc.Height()) && w->maximumSize() == w->minimumSize();
    };
    EXPECT_EQ(fixedAt(WindowRect(c.pWnd)), c.bFixed);
    c.pWnd->MoveWindow(40, 30, 260, 150);
    EXPECT_EQ(WindowRect(c.pWnd), CRect(40, 30, 300, 180));
    EXPECT_EQ(fixedAt(WindowRect(c.pWnd)), c.bFixed);
    c.pWnd->ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_EQ(WindowRect(c.pWnd).Size(), CSize(area.width(), area.height()));
    c.pWnd->ShowWindow(SW_RESTORE);
    EXPECT_EQ(WindowRect(c.pWnd), CRect(40, 30, 300, 180));
    EXPECT_EQ(fixedAt(WindowRect(c.pWnd)), c.bFixed);
  }
  dlg.DestroyWindow();
}

TEST_F(PlacementTest, DialogsHaveATitleAndACloseButtonAndTipsAreToolWindowsThatTakeNoFocus) {
  CDialog dlg(IDD_PLACED);
  ASSERT_TRUE(dlg.Create(IDD_PLACED, nullptr));
  dlg.ShowWindow(SW_SHOW);
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 80, 25), &dlg, 1301));
  edit.SetFocus();
  CWnd frame;  // a main window that asks for every box of the title bar
  ASSERT_TRUE(frame.CreateEx(0, nullptr, L"Main", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                             0, 0, 300, 200, nullptr, nullptr));
  CWnd tip;  // a hint beside a control: a bordered pop-up tool window
  ASSERT_TRUE(tip.CreateEx(WS_EX_TOOLWINDOW, nullptr, nullptr, WS_POPUP | WS_BORDER, 0, 0, 10, 10, dlg.m_hWnd, nullptr));
  struct Case {
    const char* what;
    HWND hWnd;
    bool bTitle, bClose, bMinMax, bFrameless, bTool;
  };
  const Case cases[] = {
      {"dialog", dlg.m_hWnd, true, true, false, false, false},
      {"main window", frame.m_hWnd, true, true, true, false, false},
      {"tip", tip.m_hWnd, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    QWidget* w = FrameOf(c.hWnd);
    ASSERT_NE(w, nullptr) << c.what;
    const Qt::WindowFlags f = w->windowFlags();
    EXPECT_EQ(f.testFlag(Qt::WindowTitleHint), c.bTitle) << c.what;
    EXPECT_EQ(f.testFlag(Qt::WindowCloseButtonHint), c.bClose) << c.what;
    EXPECT_EQ(f.testFlag(Qt::WindowMinimizeButtonHint), c.bMinMax) << c.what;
    EXPECT_EQ(f.testFlag(Qt::WindowMaximizeButtonHint), c.bMinMax) << c.what;
    EXPECT_EQ(f.testFlag(Qt::FramelessWindowHint), c.bFrameless) << c.what;
    EXPECT_EQ((f & Qt::WindowType_Mask) == Qt::Tool, c.bTool) << c.what;
  }
  EXPECT_TRUE(FrameOf(tip.m_hWnd)->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  // Shown beside the edit as the tip shows itself: the dialog stays active and
  // the edit keeps the keys.
  ::SetWindowPos(tip.m_hWnd, HWND_TOPMOST, 40, 40, 60, 20, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  EXPECT_TRUE(tip.IsWindowVisible());
  EXPECT_EQ(::GetActiveWindow(), dlg.m_hWnd);
  EXPECT_EQ(::GetFocus(), edit.m_hWnd);
  tip.ShowWindow(SW_HIDE);
  tip.ShowWindow(SW_SHOW);
  EXPECT_EQ(::GetActiveWindow(), dlg.m_hWnd);
  tip.DestroyWindow();
  frame.DestroyWindow();
  dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Commands from a child dialog

class CParentDlg : public CDialog {
 public:
  CParentDlg() : CDialog(IDD_PLACED) {}
  std::vector<UINT> handled;
  void OnParentCommand() { handled.push_back(ID_CMD_PARENT); }
  void OnChildCommand() { handled.push_back(ID_CMD_CHILD); }
  void OnPageButton() { handled.push_back(IDC_PAGE_BUTTON); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentDlg, CDialog)
  ON_COMMAND(ID_CMD_PARENT, &CParentDlg::OnParentCommand)
  ON_COMMAND(ID_CMD_CHILD, &CParentDlg::OnChildCommand)
  ON_BN_CLICKED(IDC_PAGE_BUTTON, &CParentDlg::OnPageButton)
END_MESSAGE_MAP()

class CPageDlg : public CDialog {
 public:
  CPageDlg() : CDialog(IDD_PAGE) {}
  std::vector<UINT> handled;
  void OnChildCommand() { handled.push_back(ID_CMD_CHILD); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPageDlg, CDialog)
  ON_COMMAND(ID_CMD_CHILD, &CPageDlg::OnChildCommand)
END_MESSAGE_MAP()

// A bordered pop-up of no height (a list with nothing in it) shows nothing,
// as on Windows, and shows again once it has a height.
TEST_F(PlacementTest, APopupOfNoHeightShowsNothing) {
  CWnd list;
  ASSERT_TRUE(list.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_BORDER, 20, 20, 80, 60, nullptr, nullptr));
  list.ShowWindow(SW_SHOWNA);
  list.SetWindowPos(nullptr, 0, 0, 80, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  QWidget* w = FrameOf(list.m_hWnd);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(list.IsWindowVisible());  // shown, as Windows says, but with nothing to see
  EXPECT_TRUE((w->mask() & QRegion(w->rect())).isEmpty() && !w->mask().isEmpty());
  list.SetWindowPos(nullptr, 0, 0, 80, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(w->mask().isEmpty());  // the whole window shows
  list.DestroyWindow();
}

// A window that answers WM_GETMINMAXINFO with a smallest size.
class CAtLeast : public CWnd {
 public:
  CSize m_minimum;
  int m_nAsked = 0;

 protected:
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    m_nAsked++;
    lpMMI->ptMinTrackSize.x = m_minimum.cx;
    lpMMI->ptMinTrackSize.y = m_minimum.cy;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAtLeast, CWnd)
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

// A top-level window keeps the smallest size its WM_GETMINMAXINFO answers,
// asked whenever it is sized or shown: a smaller size asked for is enlarged
// to it, a larger one kept; the window's frame carries it for a window
// manager. A window that does not answer keeps none.
TEST_F(PlacementTest, ATopLevelWindowKeepsTheSmallestSizeItAnswers) {
  CAtLeast window;
  window.m_minimum = CSize(300, 200);
  ASSERT_TRUE(window.CreateEx(0, nullptr, L"At least", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 10, 10, 400,
                              300, nullptr, nullptr));
  window.ShowWindow(SW_SHOWNA);
  EXPECT_GT(window.m_nAsked, 0);
  const struct {
    CSize asked, got;
  } cases[] = {{{100, 50}, {300, 200}}, {{500, 150}, {500, 200}}, {{250, 400}, {300, 400}}, {{640, 480}, {640, 480}}};
  for (const auto& c : cases) {
    window.MoveWindow(10, 10, c.asked.cx, c.asked.cy);
    EXPECT_EQ(WindowRect(&window).Size(), c.got) << c.asked.cx << " x " << c.asked.cy;
  }
  QWidget* w = FrameOf(window.m_hWnd);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->minimumSize(), QSize(300, 200));
  // A smaller answer lets the window be smaller from its next sizing on.
  window.m_minimum = CSize(120, 90);
  window.MoveWindow(10, 10, 100, 50);
  EXPECT_EQ(WindowRect(&window).Size(), CSize(120, 90));
  window.DestroyWindow();

  CWnd plain;
  ASSERT_TRUE(plain.CreateEx(0, nullptr, L"Plain", WS_POPUP | WS_CAPTION, 10, 10, 400, 300, nullptr, nullptr));
  plain.ShowWindow(SW_SHOWNA);
  plain.MoveWindow(10, 10, 40, 20);
  EXPECT_EQ(WindowRect(&plain).Size(), CSize(40, 20));
  plain.DestroyWindow();
}

// Minimised while maximised, a window comes back maximised over the
// available area, as on Windows; restored then, it takes the rectangle it had
// before it was maximised.
TEST_F(PlacementTest, AMaximisedWindowMinimisedComesBackMaximised) {
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, L"Main", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 30, 40, 400,
                              300, nullptr, nullptr));
  window.ShowWindow(SW_SHOWMAXIMIZED);
  const QRect area = Available();
  const CRect maximised(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
  EXPECT_EQ(WindowRect(&window), maximised);
  window.ShowWindow(SW_MINIMIZE);
  EXPECT_TRUE(window.IsIconic());
  window.ShowWindow(SW_RESTORE);
  EXPECT_FALSE(window.IsIconic());
  EXPECT_TRUE(window.IsZoomed());
  EXPECT_EQ(WindowRect(&window), maximised);
  window.ShowWindow(SW_RESTORE);
  EXPECT_FALSE(window.IsZoomed());
  EXPECT_EQ(WindowRect(&window), CRect(30, 40, 430, 340));
  window.DestroyWindow();
}

TEST_F(PlacementTest, AChildDialogPassesTheCommandsItDoesNotHandleToItsParent) {
  CParentDlg parent;
  ASSERT_TRUE(parent.Create(IDD_PLACED, nullptr));
  CPageDlg page;
  ASSERT_TRUE(page.Create(IDD_PAGE, &parent));
  struct Case {
    UINT nID;
    std::vector<UINT> parent;  // what the parent handled
    std::vector<UINT> page;    // what the page handled
  };
  const Case cases[] = {
      {ID_CMD_PARENT, {ID_CMD_PARENT}, {}},  // unhandled by the page: the parent's handler
      {ID_CMD_CHILD, {}, {ID_CMD_CHILD}},    // the page's own handler only
  };
  for (const Case& c : cases) {
    parent.handled.clear();
    page.handled.clear();
    page.SendMessage(WM_COMMAND, MAKEWPARAM(c.nID, 0), 0);
    EXPECT_EQ(parent.handled, c.parent) << c.nID;
    EXPECT_EQ(page.handled, c.page) << c.nID;
  }
  // A control's notification is no command: it stays with the page.
  parent.handled.clear();
  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PAGE_BUTTON, BN_CLICKED),
                   reinterpret_cast<LPARAM>(page.GetDlgItem(IDC_PAGE_BUTTON)->m_hWnd));
  EXPECT_TRUE(parent.handled.empty());
  page.DestroyWindow();
  parent.DestroyWindow();
}

// ---------------------------------------------------------------------------
// The modal loop

// The window system's reports of the active window (a click, the window
// manager, late reports of earlier changes) activate nothing while they are
// told; a report of a window a modal waits over brings that modal to the front
// once, after the report, and only while no other window was reported since.
TEST_F(PlacementTest, ActivationReportsBringAWaitingModalToTheFrontOnceAndActivateNothingElse) {
  COwner main(CRect(10, 10, 400, 300), true);
  COwner other(CRect(450, 10, 200, 200), true);
  // The modal of the main window: owned by it, shown (the active window), the
  // main window disabled while it waits.
  CWnd modal;
  ASSERT_TRUE(modal.CreateEx(0, nullptr, L"Modal", WS_POPUP | WS_CAPTION, 100, 100, 150, 100, main.m_hWnd, nullptr));
  modal.ShowWindow(SW_SHOW);
  main.EnableWindow(FALSE);
  const auto report = [](CWnd& window) {
    QEvent activated(QEvent::WindowActivate);
    QCoreApplication::sendEvent(FrameOf(window.m_hWnd), &activated);
  };
  struct Step {
    const char* what;
    std::vector<CWnd*> reported;  // in this order, before anything else runs
    HWND hActiveAfter;            // once the posted work has run
  };
  const Step steps[] = {
      {"the other window reported: noted as the active one", {&other}, other.m_hWnd},
      {"three clicks on the waiting main window: its modal, once", {&main, &main, &main}, modal.m_hWnd},
      {"the other window again", {&other}, other.m_hWnd},
      {"a late report of the main window, then the other's", {&main, &other}, other.m_hWnd},
      {"the main window, then its modal reported", {&main, &modal}, modal.m_hWnd},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (CWnd* pWnd : step.reported) {
      const HWND hBefore = ::GetActiveWindow();
      report(*pWnd);
      // Nothing is activated while a report is told: an enabled window is
      // only noted, a disabled one changes nothing yet.
      EXPECT_EQ(::GetActiveWindow(), pWnd->IsWindowEnabled() ? pWnd->m_hWnd : hBefore);
    }
    port::PumpMessages();
    EXPECT_EQ(::GetActiveWindow(), step.hActiveAfter);
  }
  main.EnableWindow(TRUE);
  modal.DestroyWindow();
}

// A window a modal waits over takes no mouse input, as on Windows (a
// double-click on the piping diagram behind a modal opens no dialog); a press
// there brings the modal to the front.
// The program's own maximise and restore are no window manager's changes: the
// clicks right after them (within the double-click time) reach the window,
// as no burst on a title bar can have begun.
TEST_F(PlacementTest, ClicksRightAfterTheProgramsOwnMaximiseAndRestoreReachTheWindow) {
  struct CCountingWnd : CWnd {
    int nPresses = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) ++nPresses;
      return CWnd::WindowProc(message, wParam, lParam);
    }
  };
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, L"Main", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 30, 40, 400,
                              300, nullptr, nullptr));
  window.ShowWindow(SW_SHOW);
  CCountingWnd diagram;
  ASSERT_TRUE(diagram.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 150, window.m_hWnd, nullptr));
  int nExpected = 0;
  for (int nShow : {SW_SHOWMAXIMIZED, SW_RESTORE, SW_MAXIMIZE, SW_MINIMIZE, SW_RESTORE}) {
    SCOPED_TRACE(nShow);
    window.ShowWindow(nShow);
    port::PumpMessages();
    if (nShow == SW_MINIMIZE) continue;
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP})
      port::user::Mouse(&diagram, message, POINT{20, 20}, message == WM_LBUTTONUP ? 0 : MK_LBUTTON);
    port::PumpMessages();
    EXPECT_EQ(diagram.nPresses, ++nExpected);
  }
  window.DestroyWindow();
}

TEST_F(PlacementTest, AWindowAModalWaitsOverTakesNoMouseInputAndAPressBringsTheModal) {
  struct CCountingWnd : CWnd {
    int nPresses = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) ++nPresses;
      return CWnd::WindowProc(message, wParam, lParam);
    }
  };
  COwner main(CRect(10, 10, 400, 300), true);
  COwner other(CRect(450, 10, 200, 200), true);
  CCountingWnd diagram;
  ASSERT_TRUE(diagram.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 150, main.m_hWnd, nullptr));
  CWnd modal;
  ASSERT_TRUE(modal.CreateEx(0, nullptr, L"Modal", WS_POPUP | WS_CAPTION, 100, 100, 150, 100, main.m_hWnd, nullptr));
  modal.ShowWindow(SW_SHOW);
  other.SetActiveWindow();
  const auto click = [&]() {
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
      port::user::Mouse(&diagram, message, POINT{20, 20}, message == WM_LBUTTONUP ? 0 : MK_LBUTTON);
    port::PumpMessages();
  };
  main.EnableWindow(FALSE);
  click();
  EXPECT_EQ(diagram.nPresses, 0);
  EXPECT_EQ(::GetActiveWindow(), modal.m_hWnd);
  main.EnableWindow(TRUE);
  click();
  EXPECT_EQ(diagram.nPresses, 2);
  modal.DestroyWindow();
}

// A window that counts the closes and Cancels that reach it.
struct CCountingDlg : CDialog {
  explicit CCountingDlg(CWnd* pOwner = nullptr) : CDialog(IDD_PLACED, pOwner) {}
  int nCloses = 0, nCancels = 0;
  void OnCancel() override { ++nCancels; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) ++nCloses;
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

// Quick clicks on a symbol of the main window: the double-click shows its
// property dialog, a click after it activates the main window (as the window
// system does for a press) and the next double-click shows the dialog again
// and gives it the focus, which, as on Windows, activates it: the dialog has
// the keyboard, not the window clicked.
TEST_F(PlacementTest, FocusGivenToAnotherWindowActivatesItWhateverClicksCameBefore) {
  struct CDiagram : CWnd {
    CDialog* pProperty = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_LBUTTONDBLCLK) {
        pProperty->ShowWindow(SW_SHOW);
        pProperty->SetFocus();
      }
      return CWnd::WindowProc(message, wParam, lParam);
    }
  };
  COwner main(CRect(10, 10, 600, 400), true);
  CDialog property(IDD_PLACED, nullptr);
  ASSERT_TRUE(property.Create(IDD_PLACED, &main));
  CDiagram diagram;
  diagram.pProperty = &property;
  ASSERT_TRUE(diagram.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, 10, 10, 300, 200, main.m_hWnd, nullptr));
  main.SetActiveWindow();
  for (int nClick = 0; nClick < 4; ++nClick) {
    const UINT down = nClick % 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    port::user::Mouse(&diagram, down, POINT{40, 40}, MK_LBUTTON);
    port::user::Mouse(&diagram, WM_LBUTTONUP, POINT{40, 40}, 0);
    // A press activates the window pressed; a double-click gives the dialog the keyboard.
    EXPECT_EQ(::GetActiveWindow(), nClick % 2 ? property.m_hWnd : main.m_hWnd) << "click " << nClick + 1;
  }
  EXPECT_EQ(::GetFocus(), property.m_hWnd);
  property.DestroyWindow();
}

// Escape on a window reaches it only while no dialog of it is open: one that
// lost the keyboard to a click on the window comes to the front instead of
// the window being cancelled (the main window's Cancel asks whether to leave
// the program).
TEST_F(PlacementTest, EscapeReachesAWindowOnlyWhileNoDialogOfItIsOpen) {
  CCountingDlg main;
  ASSERT_TRUE(main.Create(IDD_PLACED, nullptr));
  main.ShowWindow(SW_SHOW);
  CDialog property(IDD_PLACED, nullptr);
  ASSERT_TRUE(property.Create(IDD_PLACED, &main));
  property.ShowWindow(SW_SHOW);
  CWnd* pOk = main.GetDlgItem(IDOK);
  pOk->SetFocus();
  ASSERT_EQ(::GetActiveWindow(), main.m_hWnd);
  port::user::Key(pOk, VK_ESCAPE);
  EXPECT_EQ(main.nCancels, 0);
  EXPECT_EQ(::GetActiveWindow(), property.m_hWnd);
  property.ShowWindow(SW_HIDE);
  pOk->SetFocus();
  port::user::Key(pOk, VK_ESCAPE);
  EXPECT_EQ(main.nCancels, 1);
  property.DestroyWindow();
  main.DestroyWindow();
}

// One question at a time: a close asked for (the close box) while the window
// waits for its own question brings that question to the front instead of
// reaching the window, which would ask again; with no question open, or while
// only a box over another window waits, the close reaches the window.
TEST_F(PlacementTest, ACloseWhileTheWindowsOwnQuestionWaitsBringsTheQuestion) {
  CCountingDlg main;
  ASSERT_TRUE(main.Create(IDD_PLACED, nullptr));
  main.ShowWindow(SW_SHOW);
  COwner other(CRect(450, 10, 200, 200), true);
  const auto closeBox = [&]() {
    QCloseEvent close;
    QCoreApplication::sendEvent(FrameOf(main.m_hWnd), &close);
    port::PumpMessages();
  };
  struct Case {
    const char* what;
    CWnd* pOwner;    // the question's owner, null for none
    int nCloses;     // the closes that reached the main window
  };
  const Case cases[] = {
      {"no question", nullptr, 1},
      {"the main window's question", &main, 0},
      {"a box over another window", &other, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main.nCloses = 0;
    if (c.pOwner == nullptr) {
      closeBox();
      EXPECT_EQ(main.nCloses, c.nCloses);
      continue;
    }
    CWnd question;
    ASSERT_TRUE(question.CreateEx(0, nullptr, L"Warning", WS_POPUP | WS_CAPTION, 100, 100, 150, 80,
                                  c.pOwner->m_hWnd, nullptr));
    question.ShowWindow(SW_SHOW);
    c.pOwner->EnableWindow(FALSE);  // as a modal keeps its owner from input
    BOOL bEnded = FALSE;
    HWND hActive = nullptr;
    QTimer::singleShot(0, [&]() {
      other.SetActiveWindow();
      closeBox();
      hActive = ::GetActiveWindow();
      bEnded = TRUE;
      port::qt::WakeModalLoops();
    });
    port::qt::RunModalLoop(question.m_hWnd, &bEnded);
    c.pOwner->EnableWindow(TRUE);
    EXPECT_EQ(main.nCloses, c.nCloses);
    if (c.nCloses == 0) {
      EXPECT_EQ(hActive, question.m_hWnd);
    }
    question.DestroyWindow();
  }
  main.DestroyWindow();
}

// A close as the window system asks for it (the close box, a window
// manager's Alt+F4): given to the Qt window, whose own handling of it decides
// whether the window stays on the screen.
void CloseFromWindowSystem(HWND hWnd) {
  QWidget* frame = FrameOf(hWnd);
  if (frame == nullptr || frame->windowHandle() == nullptr) {
    ADD_FAILURE() << "the window has no window of the window system to close";
    return;
  }
  QCloseEvent close;
  QCoreApplication::sendEvent(frame->windowHandle(), &close);
  port::PumpMessages();
}

// The window is shown by a window of the window system (not taken off the screen).
bool OnScreen(HWND hWnd) {
  QWidget* frame = FrameOf(hWnd);
  return frame != nullptr && frame->isVisible() && frame->windowHandle() != nullptr &&
         frame->windowHandle()->handle() != nullptr;
}

// A window that asks whether to save when it is closed, as the main window
// does: No ends it, Cancel keeps it.
struct CAskingDlg : CDialog {
  CAskingDlg() : CDialog(IDD_PLACED, nullptr) {}
  void OnCancel() override {
    if (::MessageBoxW(m_hWnd, L"Do you want to save?", L"Warning", MB_YESNOCANCEL | MB_ICONQUESTION) == IDNO)
      DestroyWindow();
  }
};

// Closes asked for, two quickly, while a question of the window waits (the
// one its close asked, a box, a dialog): the question comes to the front and
// nothing else happens; the window stays on the screen, and once the question
// is answered a close asks again.
TEST_F(PlacementTest, ClosesWhileAQuestionOfTheWindowWaitsBringItAndTheWindowStays) {
  struct Case {
    const char* what;
    std::function<void(CWnd&)> open;  // opens the question (which the script answers)
  };
  const Case cases[] = {
      {"the question its close asked", [](CWnd& main) { CloseFromWindowSystem(main.m_hWnd); }},
      {"a box", [](CWnd& main) { MessageBoxW(main.m_hWnd, L"Replace the file?", L"Box", MB_OKCANCEL); }},
      {"a dialog", [](CWnd& main) { CDialog(IDD_PLACED, &main).DoModal(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAskingDlg main;
    ASSERT_TRUE(main.Create(IDD_PLACED, nullptr));
    main.ShowWindow(SW_SHOW);
    COwner other(CRect(450, 10, 200, 200), true);
    port::CScriptedResponder script;
    HWND hActive = nullptr;
    bool bOnScreen = false;
    const auto closeTwice = [&](port::CModalRequest& r) {
      other.SetActiveWindow();
      CloseFromWindowSystem(main.m_hWnd);
      CloseFromWindowSystem(main.m_hWnd);
      hActive = ::GetActiveWindow();
      bOnScreen = OnScreen(main.m_hWnd);
      EXPECT_EQ(hActive, r.pWnd->m_hWnd) << "the question did not come to the front";
      return IDCANCEL;
    };
    script.On(port::ModalKind::Any, closeTwice);
    c.open(main);
    EXPECT_TRUE(bOnScreen) << "a close took the window off the screen while the question waited";
    EXPECT_EQ(script.Shown().size(), 1u) << "a close asked a second question";
    // Answered, the window takes a close again: it asks once.
    ASSERT_TRUE(OnScreen(main.m_hWnd));
    script.OnMessageBox(IDCANCEL);
    CloseFromWindowSystem(main.m_hWnd);
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown().back().strText, CString(L"Do you want to save?"));
    EXPECT_TRUE(OnScreen(main.m_hWnd));
    script.OnMessageBox(IDNO);
    CloseFromWindowSystem(main.m_hWnd);
    EXPECT_FALSE(::IsWindow(main.m_hWnd));
  }
}

TEST_F(PlacementTest, TheModalLoopSleepsUntilSomethingHappens) {
  COwner window(CRect(10, 10, 200, 200), true);
  BOOL bEnded = FALSE;
  // Nothing happens for a while, then the window ends its loop.
  QTimer::singleShot(400, [&]() {
    bEnded = TRUE;
    port::qt::WakeModalLoops();
  });
  int nWakeUps = 0;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  ASSERT_NE(dispatcher, nullptr);
  const QMetaObject::Connection counting =
      QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&]() { ++nWakeUps; });
  port::qt::RunModalLoop(window.m_hWnd, &bEnded);
  QObject::disconnect(counting);
  EXPECT_TRUE(bEnded);
  // A loop that waits wakes for the timer and a few posted events; one that
  // polls wakes thousands of times in that span.
  EXPECT_LT(nWakeUps, 50);
}

}  // namespace

namespace {

// A window that counts the presses and keys that reach it, and its closes.
struct CCountingWnd : CWnd {
  int nPresses = 0, nKeys = 0, nCloses = 0;
  explicit CCountingWnd(const CRect& rc) {
    CreateEx(0, nullptr, L"Counting", WS_POPUP | WS_CAPTION | WS_SYSMENU, rc.left, rc.top, rc.Width(), rc.Height(),
             nullptr, nullptr);
    ShowWindow(SW_SHOW);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN) ++nPresses;
    if (message == WM_KEYDOWN) ++nKeys;
    if (message == WM_CLOSE) {
      ++nCloses;
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

}  // namespace

// While work holds the person's input for its own window, the presses, keys
// and closes of the window system reach that window (and a question it opens
// over itself) and no other; a press or a close asked of another brings the
// work's window forward; a button of another window cannot be clicked by
// port::user either. Released, the input reaches every window again.
TEST_F(PlacementTest, AHoldLetsThePersonsInputReachOnlyTheWindowOfTheWork) {
  CCountingWnd other(CRect(10, 10, 310, 210));
  CCountingWnd work(CRect(400, 10, 600, 110));
  CButton button;
  ASSERT_TRUE(button.Create(L"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 80, 34), &other, 1234));
  const auto closeBox = [](CWnd& wnd) {
    QCloseEvent close;
    QCoreApplication::sendEvent(FrameOf(wnd.m_hWnd)->windowHandle(), &close);
    port::PumpMessages();
  };
  const auto act = [&](CWnd& wnd) {
    port::user::Mouse(&wnd, WM_LBUTTONDOWN, POINT{50, 50}, MK_LBUTTON);
    port::user::Mouse(&wnd, WM_LBUTTONUP, POINT{50, 50});
    port::user::Key(&wnd, VK_DOWN);
    closeBox(wnd);
  };
  port::HoldInputFor(work.m_hWnd);
  EXPECT_TRUE(port::InputHeld());
  act(other);
  act(work);
  EXPECT_EQ(other.nPresses + other.nKeys + other.nCloses, 0);
  EXPECT_EQ(work.nPresses, 1);
  EXPECT_GT(work.nKeys, 0);
  EXPECT_EQ(work.nCloses, 1);
  EXPECT_FALSE(port::user::Click(&button));
  other.SetActiveWindow();
  port::user::Mouse(&other, WM_LBUTTONDOWN, POINT{50, 50}, MK_LBUTTON);
  port::PumpMessages();
  EXPECT_EQ(::GetActiveWindow(), work.m_hWnd) << "a press on another window brings the work's window forward";
  other.SetActiveWindow();
  closeBox(other);
  EXPECT_EQ(::GetActiveWindow(), work.m_hWnd) << "a close asked of another window brings the work's window forward";
  EXPECT_EQ(other.nCloses, 0);
  {
    // A question the work asks over its window takes the person's input.
    CCountingWnd question(CRect(420, 30, 560, 90));
    BOOL bEnded = FALSE;
    QTimer::singleShot(0, [&]() {
      act(question);
      bEnded = TRUE;
      port::qt::WakeModalLoops();
    });
    port::qt::RunModalLoop(question.m_hWnd, &bEnded);
    EXPECT_EQ(question.nPresses, 1);
    EXPECT_EQ(question.nCloses, 1);
    question.DestroyWindow();
  }
  port::ReleaseInputFor(work.m_hWnd);
  EXPECT_FALSE(port::InputHeld());
  act(other);
  EXPECT_EQ(other.nPresses, 1);
  EXPECT_GT(other.nKeys, 0);
  EXPECT_EQ(other.nCloses, 1);
  EXPECT_TRUE(port::user::Click(&button));
  button.DestroyWindow();
  work.DestroyWindow();
  other.DestroyWindow();
}

namespace {

// Counts the events of the given kinds that reach an object past every
// filter of the application (an object's own filters run after those).
struct CArrivals : QObject {
  std::vector<QEvent::Type> seen;
  bool eventFilter(QObject*, QEvent* e) override {
    seen.push_back(e->type());
    return false;
  }
  int Of(QEvent::Type type) const { return static_cast<int>(std::count(seen.begin(), seen.end(), type)); }
};

}  // namespace

// A hold treats every kind of the person's input alike: keys, an input
// method's committed text, the wheel, touch, a tablet's pen, a shortcut (its
// override asked of the focused window, and the shortcut itself, which goes to
// the object that registered it) reach the window of the work and no other
// window; released, they reach every window again. The acts of port::user
// (a key, an input method's text, the mouse, the wheel, a click, the focus,
// typing) are refused alike under the hold and answer FALSE, and change
// nothing.
TEST_F(PlacementTest, AHoldTreatsEveryKindOfInputAlike) {
  CCountingWnd other(CRect(10, 10, 310, 210));
  CCountingWnd work(CRect(400, 10, 600, 110));
  CEdit edit, workEdit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 34), &other, 1235));
  ASSERT_TRUE(workEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 150, 34), &work, 1236));
  QLineEdit* pLine = FrameOf(other.m_hWnd)->findChild<QLineEdit*>();
  QLineEdit* pWorkLine = FrameOf(work.m_hWnd)->findChild<QLineEdit*>();
  ASSERT_NE(pLine, nullptr);
  ASSERT_NE(pWorkLine, nullptr);
  pLine->setAttribute(Qt::WA_AcceptTouchEvents);
  pWorkLine->setAttribute(Qt::WA_AcceptTouchEvents);
  QObject shortcutOwner(pLine), workShortcutOwner(pWorkLine);  // as a shortcut object sits in its window

  const struct Kind {
    const char* szWhat;
    QEvent::Type type;
    std::function<void(QWidget*, QObject*)> give;
  } kinds[] = {
      {"a key", QEvent::KeyPress,
       [](QWidget* w, QObject*) {
         QKeyEvent e(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
         QCoreApplication::sendEvent(w, &e);
       }},
      {"an input method's text", QEvent::InputMethod,
       [](QWidget* w, QObject*) {
         QInputMethodEvent e;
         e.setCommitString(QStringLiteral("\u00e4"));
         QCoreApplication::sendEvent(w, &e);
       }},
      {"the wheel", QEvent::Wheel,
       [](QWidget* w, QObject*) {
         QWheelEvent e(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
         QCoreApplication::sendEvent(w, &e);
       }},
      {"touch", QEvent::TouchBegin,
       [](QWidget* w, QObject*) {
         QTouchEvent e(QEvent::TouchBegin, QPointingDevice::primaryPointingDevice());
         QCoreApplication::sendEvent(w, &e);
       }},
      {"a tablet's pen", QEvent::TabletPress,
       [](QWidget* w, QObject*) {
         QTabletEvent e(QEvent::TabletPress, QPointingDevice::primaryPointingDevice(), QPointF(5, 5),
                        QPointF(w->mapToGlobal(QPoint(5, 5))), 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                        Qt::LeftButton);
         QCoreApplication::sendEvent(w, &e);
       }},
      {"a shortcut's override", QEvent::ShortcutOverride,
       [](QWidget* w, QObject*) {
         QKeyEvent e(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier);
         e.ignore();
         QCoreApplication::sendEvent(w, &e);
       }},
      {"a shortcut", QEvent::Shortcut,
       [](QWidget*, QObject* owner) {
         QShortcutEvent e(QKeySequence(Qt::CTRL | Qt::Key_K), 1);
         QCoreApplication::sendEvent(owner, &e);
       }},
  };
  CArrivals arrivals, workArrivals;
  pLine->installEventFilter(&arrivals);
  shortcutOwner.installEventFilter(&arrivals);
  pWorkLine->installEventFilter(&workArrivals);
  workShortcutOwner.installEventFilter(&workArrivals);
  const auto giveAll = [&](QWidget* w, QObject* owner) {
    for (const Kind& k : kinds) k.give(w, owner);
  };

  port::HoldInputFor(work.m_hWnd);
  const CString strBefore = L"12.5";
  edit.SetWindowText(strBefore);
  giveAll(pLine, &shortcutOwner);
  giveAll(pWorkLine, &workShortcutOwner);
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.szWhat);
    EXPECT_EQ(arrivals.Of(k.type), 0) << "it reached a window the work holds the input from";
    EXPECT_GE(workArrivals.Of(k.type), 1) << "it did not reach the window of the work";
  }
  {
    // The override is taken where it is held, so that no shortcut fires in
    // its place.
    QKeyEvent e(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier);
    e.ignore();
    QCoreApplication::sendEvent(pLine, &e);
    EXPECT_TRUE(e.isAccepted());
  }
  const struct Act {
    const char* szWhat;
    std::function<BOOL()> act;
  } acts[] = {
      {"Key", [&] { return port::user::Key(&edit, VK_BACK); }},
      {"Compose", [&] { return port::user::Compose(&edit, L"\u00e4"); }},
      {"Type", [&] { return port::user::Type(&edit, L"7"); }},
      {"Mouse", [&] { return port::user::Mouse(&edit, WM_LBUTTONDOWN, POINT{5, 5}, MK_LBUTTON); }},
      {"Wheel", [&] { return port::user::Wheel(&edit, POINT{5, 5}, 120); }},
      {"SetFocus", [&] { return port::user::SetFocus(&edit); }},
      {"Click", [&] { return port::user::Click(&edit); }},
  };
  for (const Act& a : acts) EXPECT_FALSE(a.act()) << a.szWhat << " under the hold";
  CString strAfter;
  edit.GetWindowText(strAfter);
  EXPECT_EQ(strAfter, strBefore) << "the held window's text changed";
  port::ReleaseInputFor(work.m_hWnd);

  arrivals.seen.clear();
  giveAll(pLine, &shortcutOwner);
  for (const Kind& k : kinds) EXPECT_GE(arrivals.Of(k.type), 1) << k.szWhat << " once released";
  edit.SetWindowText(strBefore);
  EXPECT_TRUE(port::user::Compose(&edit, L"\u00e4"));
  edit.GetWindowText(strAfter);
  EXPECT_NE(strAfter, strBefore) << "an input method's text does not reach the window once released";
  for (const Act& a : acts) EXPECT_TRUE(a.act()) << a.szWhat << " once released";
  pLine->removeEventFilter(&arrivals);
  pWorkLine->removeEventFilter(&workArrivals);
  edit.DestroyWindow();
  workEdit.DestroyWindow();
  work.DestroyWindow();
  other.DestroyWindow();
}

// What stood before the work began holds no input while it runs: a dialog
// that waited modally when the work started (the work began inside it) takes
// none of the person's presses, keys or closes, as any other window; a close
// asked of a window just before the work began, which the window system would
// deliver after the request returned, does not reach it while the work holds
// the input.
TEST_F(PlacementTest, WhatStoodBeforeTheWorkBeganTakesNoInputWhileItRuns) {
  CCountingWnd other(CRect(10, 10, 310, 210));
  CCountingWnd work(CRect(400, 10, 600, 110));
  const auto closeBox = [](CWnd& wnd) {
    QCloseEvent close;
    QCoreApplication::sendEvent(FrameOf(wnd.m_hWnd)->windowHandle(), &close);
  };
  const auto act = [&](CWnd& wnd) {
    port::user::Mouse(&wnd, WM_LBUTTONDOWN, POINT{50, 50}, MK_LBUTTON);
    port::user::Mouse(&wnd, WM_LBUTTONUP, POINT{50, 50});
    port::user::Key(&wnd, VK_DOWN);
    closeBox(wnd);
    port::PumpMessages();
  };

  // The close asked, then the work begins before the close is delivered.
  closeBox(other);
  port::HoldInputFor(work.m_hWnd);
  port::PumpMessages();
  EXPECT_EQ(other.nCloses, 0) << "a close asked before the work reached its window during the work";
  port::ReleaseInputFor(work.m_hWnd);
  port::PumpMessages();
  EXPECT_EQ(other.nCloses, 0) << "the close came after the work: the person asks again";

  {
    // A dialog waits modally; the work begins inside it.
    CCountingWnd dialog(CRect(20, 240, 220, 340));
    BOOL bEnded = FALSE;
    QTimer::singleShot(0, [&]() {
      port::HoldInputFor(work.m_hWnd);
      act(dialog);
      act(work);
      EXPECT_EQ(dialog.nPresses + dialog.nKeys + dialog.nCloses, 0)
          << "the dialog open before the work took input while it ran";
      EXPECT_EQ(work.nPresses, 1);
      port::ReleaseInputFor(work.m_hWnd);
      act(dialog);
      EXPECT_EQ(dialog.nPresses, 1) << "once the work is done the dialog takes input again";
      bEnded = TRUE;
      port::qt::WakeModalLoops();
    });
    port::qt::RunModalLoop(dialog.m_hWnd, &bEnded);
    dialog.DestroyWindow();
  }
  work.DestroyWindow();
  other.DestroyWindow();
}

// A data file's writer keeps the point while it formats (port::PointNumbers);
// the event loop it lets run meanwhile (a pass, a box's modal loop) is the
// person's: what it shows formats with the language's mark, and the writer's
// scope stands again after.
TEST_F(PlacementTest, TheEventLoopRunFromInsideADataFilesWritingFormatsWithTheLanguagesMark) {
  const wchar_t cBefore = port::LanguageDecimalMark();
  port::SetDecimalMark(L',');
  CString strInPass, strInModal, strWriter;
  {
    const port::PointNumbers points;
    QTimer::singleShot(0, [&]() { strInPass.Format(L"%.1f", 2.5); });
    EXPECT_TRUE(port::PumpUntil([&] { return !strInPass.IsEmpty(); }, 60000));
    CCountingWnd box(CRect(20, 20, 120, 80));
    BOOL bEnded = FALSE;
    QTimer::singleShot(0, [&]() {
      strInModal.Format(L"%.1f", 0.7);
      bEnded = TRUE;
      port::qt::WakeModalLoops();
    });
    port::qt::RunModalLoop(box.m_hWnd, &bEnded);
    box.DestroyWindow();
    strWriter.Format(L"%.1f", 2.5);
  }
  port::SetDecimalMark(cBefore);
  EXPECT_EQ(strInPass, L"2,5");
  EXPECT_EQ(strInModal, L"0,7");
  EXPECT_EQ(strWriter, L"2.5");
}
