// Drawing outside a paint (a client DC) shows at once and stays until the
// window, or that part of it, is invalidated: on a window of the program and on
// a static control that Qt paints itself (with a child over it).
#include <QImage>
#include <string>

#include "sample_dialog.h"
#include "testsupport/Modals.h"
#include "testsupport/Pictures.h"
#include "testsupport/TempFolder.h"

namespace {

class OutsidePaintTest : public testsupport::ModalTest {};

// The window as the grab shows it (the picture is kept for people to look at).
QImage Grabbed(CWnd* pWnd, const std::string& name) {
  EXPECT_TRUE(testsupport::SavePicture(pWnd, name));
  return QImage(QString::fromStdString(testsupport::OutputPath(name).string()));
}

COLORREF At(const QImage& img, int x, int y) {
  const QRgb c = img.pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

constexpr COLORREF kRed = RGB(255, 0, 0);  // the canvas paints itself red
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kOrange = RGB(249, 177, 25);

void FillOutside(CWnd* pWnd, const CRect& rc, COLORREF cr) {
  CClientDC dc(pWnd);
  dc.FillSolidRect(&rc, cr);
}

// A frame as the palette draws it: a 2-pixel pen round the client area.
void FrameOutside(CWnd* pWnd, COLORREF cr) {
  CRect rc;
  pWnd->GetClientRect(&rc);
  CClientDC dc(pWnd);
  CPen pen(PS_SOLID, 2, cr);
  CPen* pOldPen = dc.SelectObject(&pen);
  CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(&rc);
  dc.SelectObject(pOldBrush);
  dc.SelectObject(pOldPen);
}

HBITMAP SolidBitmap(int cx, int cy, COLORREF cr) {
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  HDC hScreen = ::GetDC(nullptr);
  HBITMAP hbm = CreateCompatibleBitmap(hScreen, cx, cy);
  ::ReleaseDC(nullptr, hScreen);
  CBitmap* pOld = mem.SelectObject(CBitmap::FromHandle(hbm));
  mem.FillSolidRect(0, 0, cx, cy, cr);
  mem.SelectObject(pOld);
  return hbm;
}

// On a window of the program the drawing shows without a WM_PAINT, survives
// paints that nothing asked for, and goes where the window is invalidated.
TEST_F(OutsidePaintTest, OwnWindowKeepsItUntilInvalidated) {
  struct Case {
    const char* name;
    void (*wipe)(CCanvasWnd&);
    bool bLeftGone, bRightGone;
  };
  const Case cases[] = {
      {"left half invalidated", [](CCanvasWnd& w) { w.InvalidateRect(CRect(0, 0, 100, 100)); }, true, false},
      {"all invalidated", [](CCanvasWnd& w) { w.Invalidate(); }, true, true},
      {"redrawn now", [](CCanvasWnd& w) { w.RedrawWindow(); }, true, true},
      {"resized", [](CCanvasWnd& w) { w.SetWindowPos(nullptr, 0, 0, 210, 100, SWP_NOMOVE | SWP_NOZORDER); }, true, true},
      {"hidden and shown", [](CCanvasWnd& w) { w.ShowWindow(SW_HIDE); w.ShowWindow(SW_SHOW); }, true, true},
      {"paint without invalidation", [](CCanvasWnd& w) { w.UpdateWindow(); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCanvasWnd canvas;
    ASSERT_TRUE(canvas.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    canvas.ShowWindow(SW_SHOW);
    EXPECT_EQ(At(Grabbed(&canvas, "outside_own_before.png"), 20, 50), kRed);
    const int nPaints = canvas.m_nPaints;
    FillOutside(&canvas, CRect(10, 40, 30, 60), kBlue);
    FillOutside(&canvas, CRect(170, 40, 190, 60), kBlue);
    QImage shown = Grabbed(&canvas, "outside_own_drawn.png");
    EXPECT_EQ(At(shown, 20, 50), kBlue);
    EXPECT_EQ(At(shown, 180, 50), kBlue);
    EXPECT_EQ(At(shown, 100, 50), kRed);
    EXPECT_EQ(canvas.m_nPaints, nPaints) << "showing the drawing is no WM_PAINT";
    c.wipe(canvas);
    QImage after = Grabbed(&canvas, "outside_own_after.png");
    EXPECT_EQ(At(after, 20, 50), c.bLeftGone ? kRed : kBlue);
    EXPECT_EQ(At(after, 180, 50), c.bRightGone ? kRed : kBlue);
    EXPECT_EQ(At(after, 100, 50), kRed);
    canvas.DestroyWindow();
  }
}

// A paint that redraws part of the window is told that part.
TEST_F(OutsidePaintTest, PartialRepaintIsClippedToWhatWasInvalidated) {
  CCanvasWnd canvas;
  ASSERT_TRUE(canvas.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  canvas.ShowWindow(SW_SHOW);
  Grabbed(&canvas, "outside_clip.png");
  const int nPaints = canvas.m_nPaints;
  FillOutside(&canvas, CRect(0, 0, 200, 100), kBlue);
  canvas.InvalidateRect(CRect(50, 20, 70, 40));
  canvas.UpdateWindow();
  EXPECT_EQ(canvas.m_nPaints, nPaints + 1);
  QImage img = Grabbed(&canvas, "outside_clip.png");
  EXPECT_EQ(At(img, 60, 30), kRed);
  EXPECT_EQ(At(img, 45, 30), kBlue);
  EXPECT_EQ(At(img, 60, 45), kBlue);
}

// A paint that comes while a context draws (the view scrolled during a rubber
// band) paints, and the context's later drawing still lands; a resize waits
// for the context to close.
TEST_F(OutsidePaintTest, PaintWhileAContextDraws) {
  CCanvasWnd canvas;
  ASSERT_TRUE(canvas.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  canvas.ShowWindow(SW_SHOW);
  Grabbed(&canvas, "outside_during.png");
  const int nPaints = canvas.m_nPaints;
  {
    CClientDC dc(&canvas);
    dc.FillSolidRect(0, 0, 200, 100, kBlue);
    canvas.RedrawWindow(CRect(0, 0, 100, 100));
    EXPECT_EQ(canvas.m_nPaints, nPaints + 1);
    dc.FillSolidRect(10, 10, 20, 20, kGreen);
    QImage during = Grabbed(&canvas, "outside_during.png");
    EXPECT_EQ(At(during, 50, 50), kRed) << "the part the paint redrew";
    EXPECT_EQ(At(during, 150, 50), kBlue) << "drawn before the paint, outside its part";
    EXPECT_EQ(At(during, 20, 20), kGreen) << "drawn after the paint";
    canvas.SetWindowPos(nullptr, 0, 0, 220, 100, SWP_NOMOVE | SWP_NOZORDER);
    dc.FillSolidRect(150, 10, 20, 20, kGreen);
  }
  QImage img = Grabbed(&canvas, "outside_during.png");
  ASSERT_EQ(img.width(), 220);
  EXPECT_EQ(At(img, 210, 50), kRed) << "the new part painted";
  EXPECT_EQ(At(img, 50, 50), kRed) << "after the resize all of it";
  canvas.DestroyWindow();
}

// A static control showing a bitmap: Qt paints the bitmap, the frame drawn
// outside a paint shows over it and over the control's child, and goes when
// the control is invalidated, alone or with its parent's RDW_ALLCHILDREN; an
// invalidation of the parent alone keeps it.
TEST_F(OutsidePaintTest, StaticControlShowsTheFrameOverItsBitmapAndChild) {
  CCanvasWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 200, 120, nullptr, nullptr));
  CStatic picture, child;
  ASSERT_TRUE(picture.Create(L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(20, 20, 80, 80), &host, 1));
  ASSERT_TRUE(child.Create(L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(0, 0, 60, 30), &picture, 2));
  HBITMAP hBlue = SolidBitmap(60, 60, kBlue);
  HBITMAP hGreen = SolidBitmap(60, 30, kGreen);
  picture.SetBitmap(hBlue);
  child.SetBitmap(hGreen);
  host.ShowWindow(SW_SHOW);

  struct Case {
    const char* name;
    void (*wipe)(CCanvasWnd&, CStatic&);
    bool bGone;
  };
  const Case cases[] = {
      {"nothing", [](CCanvasWnd&, CStatic&) {}, false},
      {"parent repainted", [](CCanvasWnd& h, CStatic&) { h.RedrawWindow(); }, false},
      {"control invalidated", [](CCanvasWnd&, CStatic& p) { p.Invalidate(); }, true},
      {"parent with its children",
       [](CCanvasWnd& h, CStatic&) { h.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameOutside(&picture, kOrange);
    QImage shown = Grabbed(&host, "outside_static_drawn.png");
    EXPECT_EQ(At(shown, 50, 65), kBlue) << "the control's own bitmap";
    EXPECT_EQ(At(shown, 50, 35), kGreen) << "the child's bitmap";
    EXPECT_EQ(At(shown, 20, 65), kOrange) << "the frame on the control";
    EXPECT_EQ(At(shown, 20, 30), kOrange) << "the frame over the child";
    c.wipe(host, picture);
    QImage after = Grabbed(&host, "outside_static_after.png");
    EXPECT_EQ(At(after, 20, 65), c.bGone ? kBlue : kOrange);
    EXPECT_EQ(At(after, 20, 30), c.bGone ? kGreen : kOrange);
    EXPECT_EQ(At(after, 50, 65), kBlue);
    EXPECT_EQ(At(after, 10, 10), kRed) << "the parent";
    picture.Invalidate();
  }
  // A context that only measures leaves the control as it was.
  {
    CClientDC dc(&picture);
    EXPECT_GT(dc.GetTextExtent(L"Wide").cx, 0);
  }
  EXPECT_EQ(At(Grabbed(&host, "outside_static_measured.png"), 20, 65), kBlue);
  host.DestroyWindow();
  DeleteObject(hBlue);
  DeleteObject(hGreen);
}

// A dialog that paints a red band along its top and counts its paints.
class CBandDlg : public CSampleDlg {
 public:
  int m_nPaints = 0;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ++m_nPaints;
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(0, 0, rc.Width(), 12, kRed);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBandDlg, CSampleDlg)
  ON_WM_PAINT()
END_MESSAGE_MAP()

// A dialog drawn on outside a paint, before it was ever shown or after it was
// painted: the drawing shows over what its paint drew, an inverting pen turns
// what is shown, a paint nobody asked for keeps the drawing and an
// invalidation ends it.
TEST_F(OutsidePaintTest, DialogDrawnOnOutsideAPaint) {
  for (bool bShownFirst : {true, false}) {
    SCOPED_TRACE(bShownFirst ? "after its paint" : "before it was shown");
    CBandDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    // The grab shows the menu bar above the client area.
    CRect rcWindow;
    dlg.GetWindowRect(&rcWindow);
    CPoint origin(0, 0);
    dlg.ClientToScreen(&origin);
    const CSize offset = origin - rcWindow.TopLeft();
    auto pixel = [&offset](const QImage& img, int x, int y) { return At(img, x + offset.cx, y + offset.cy); };
    if (bShownFirst) {
      dlg.ShowWindow(SW_SHOW);
      ASSERT_EQ(pixel(Grabbed(&dlg, "outside_dialog_before.png"), 2, 5), kRed);
    }
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    {
      CClientDC dc(&dlg);
      dc.FillSolidRect(0, 0, 4, 4, kBlue);
      dc.PatBlt(300, 0, 4, 16, DSTINVERT);
    }
    if (!bShownFirst) {
      // Its first paint paints all of it, over what was drawn before.
      dlg.ShowWindow(SW_SHOW);
      QImage first = Grabbed(&dlg, "outside_dialog_first.png");
      EXPECT_EQ(pixel(first, 2, 2), kRed);
      EXPECT_EQ(pixel(first, 302, 5), kRed);
      EXPECT_EQ(pixel(first, 302, 14), face);
      dlg.DestroyWindow();
      continue;
    }
    const int nPaints = dlg.m_nPaints;
    QImage shown = Grabbed(&dlg, "outside_dialog_drawn.png");
    EXPECT_EQ(pixel(shown, 2, 2), kBlue);
    EXPECT_EQ(pixel(shown, 2, 8), kRed) << "the dialog's own paint beside the drawing";
    EXPECT_EQ(pixel(shown, 302, 5), RGB(0, 255, 255)) << "red inverted";
    EXPECT_EQ(pixel(shown, 302, 14), RGB(255 - GetRValue(face), 255 - GetGValue(face), 255 - GetBValue(face)));
    EXPECT_EQ(dlg.m_nPaints, nPaints) << "showing the drawing is no WM_PAINT";
    dlg.UpdateWindow();
    EXPECT_EQ(pixel(Grabbed(&dlg, "outside_dialog_kept.png"), 2, 2), kBlue);
    dlg.Invalidate();
    QImage after = Grabbed(&dlg, "outside_dialog_after.png");
    EXPECT_EQ(pixel(after, 2, 2), kRed);
    EXPECT_EQ(pixel(after, 302, 5), kRed);
    EXPECT_EQ(pixel(after, 302, 14), face);
    dlg.DestroyWindow();
  }
}

// A context on a window not shown yet (a grid measuring its texts while its
// page is built) measures as on a shown one; its drawing is gone at the first
// paint, and a context opened after the window shows draws where it is seen.
TEST_F(OutsidePaintTest, WindowNotShownYetMeasuresAndThenDraws) {
  CCanvasWnd shown;
  ASSERT_TRUE(shown.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  shown.ShowWindow(SW_SHOW);
  Grabbed(&shown, "outside_hidden_reference.png");
  CSize wide;
  {
    CClientDC dc(&shown);
    wide = dc.GetTextExtent(L"Outdoor wet bulb");
  }
  for (bool bDialog : {false, true}) {
    SCOPED_TRACE(bDialog ? "dialog" : "window");
    CCanvasWnd canvas;
    CBandDlg dlg;
    if (bDialog)
      ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    else
      ASSERT_TRUE(canvas.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    CWnd* pWnd = bDialog ? static_cast<CWnd*>(&dlg) : &canvas;
    {
      CClientDC dc(pWnd);
      CClientDC inner(pWnd);
      EXPECT_EQ(dc.GetTextExtent(L"Outdoor wet bulb"), wide);
      CRect rcClip;
      dc.GetClipBox(&rcClip);
      CRect rcClient;
      pWnd->GetClientRect(&rcClient);
      EXPECT_EQ(rcClip, rcClient);
      dc.FillSolidRect(0, 0, 60, 60, kBlue);
      inner.FillSolidRect(60, 0, 60, 60, kBlue);
    }
    pWnd->ShowWindow(SW_SHOW);
    CRect rcWindow;
    pWnd->GetWindowRect(&rcWindow);
    CPoint origin(0, 0);
    pWnd->ClientToScreen(&origin);
    const CSize offset = origin - rcWindow.TopLeft();
    QImage first = Grabbed(pWnd, "outside_hidden_first.png");
    EXPECT_EQ(At(first, 30 + offset.cx, 5 + offset.cy), kRed);
    EXPECT_EQ(At(first, 90 + offset.cx, 5 + offset.cy), kRed);
    FillOutside(pWnd, CRect(0, 0, 4, 4), kGreen);
    EXPECT_EQ(At(Grabbed(pWnd, "outside_hidden_drawn.png"), 2 + offset.cx, 2 + offset.cy), kGreen);
    pWnd->DestroyWindow();
  }
}

// A window destroyed while a context draws on it: the drawing is lost, nothing
// breaks, and the context is given back as usual.
TEST_F(OutsidePaintTest, WindowDestroyedWhileDrawing) {
  for (int nCase = 0; nCase < 3; ++nCase) {
    const bool bControl = nCase == 1;
    SCOPED_TRACE(nCase == 0 ? "window" : bControl ? "control" : "window never shown");
    CCanvasWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    CStatic label;
    ASSERT_TRUE(label.Create(L"x", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &host, 1));
    if (nCase != 2) host.ShowWindow(SW_SHOW);
    CWnd* pTarget = bControl ? static_cast<CWnd*>(&label) : &host;
    HDC hdc = ::GetDC(pTarget->GetSafeHwnd());
    ASSERT_NE(hdc, nullptr);
    {
      CClientDC dc(pTarget);
      host.DestroyWindow();
      dc.FillSolidRect(0, 0, 20, 20, kBlue);
      dc.MoveTo(0, 0);
      dc.LineTo(40, 40);
    }
    CDC::FromHandle(hdc)->FillSolidRect(0, 0, 20, 20, kBlue);
    EXPECT_EQ(::ReleaseDC(nullptr, hdc), 1);
  }
}

}  // namespace
