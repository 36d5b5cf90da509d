// Device contexts of windows: they draw on the window's backing picture, which
// the window shows on every paint (and inside a paint, through the paint's painter).
// A dialog has no backing until something draws on it outside a paint: its
// paints draw straight on its widget, so a dialog the size of the screen costs
// no picture of that size beside what Qt keeps of the window.
//
// Drawing outside a paint (GetDC, CClientDC) behaves as on Windows: it shows at
// once and stays until the window, or that part of it, is invalidated
// (InvalidateRect, RedrawWindow, a resize, showing the window). A window of the
// program draws straight into its backing (so that inverting pens see what is
// shown) and is marked; its paints then send WM_PAINT only for what was
// invalidated, clipped to it, and otherwise just show the backing. A control,
// which Qt paints itself, draws into a transparent overlay that a child widget
// shows over the control and its children; invalidating the control clears the
// overlay there.
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "gdi/qtdc.h"
#include "win/wndrecord.h"

namespace port::qt {
namespace {

// The painter that device contexts outside a paint share on one window (a
// picture takes one painter at a time; each context sets its own state for
// every drawing).
struct OutsidePainter {
  std::unique_ptr<QPainter> painter;
  int nOpen = 0;
  QImage scratch;  // takes the drawing once the window has gone, or while it is hidden (bNowhere)
  bool bGone = false;     // the window has gone
  bool bNowhere = false;  // the window was hidden and never painted: the drawing goes nowhere
  QSize size;             // the window's size, with bNowhere
};

std::map<HWND, std::shared_ptr<OutsidePainter>>& Painters() {
  static std::map<HWND, std::shared_ptr<OutsidePainter>> s_painters;
  return s_painters;
}

// The device contexts open outside a paint, with their window and painter.
struct OpenDC {
  HWND hWnd = nullptr;
  std::shared_ptr<OutsidePainter> shared;
};
std::map<const CDC*, OpenDC>& OpenDCs() {
  static std::map<const CDC*, OpenDC> s_dcs;
  return s_dcs;
}

// Shows a control's overlay over the control and its children; the mouse
// passes through it.
class OverlayWidget : public QWidget {
 public:
  OverlayWidget(HWND hWnd, QWidget* parent) : QWidget(parent), m_hWnd(hWnd) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parent->rect());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    WndRecord* rec = Rec(m_hWnd);
    if (rec == nullptr || rec->overlay.isNull()) return;
    // (while a context draws on the overlay, it is cleared at a later paint)
    if (!rec->invalid.isEmpty() && rec->pOutsidePainter == nullptr) {
      // What was invalidated since the last paint loses its drawing.
      QPainter clear(&rec->overlay);
      clear.setCompositionMode(QPainter::CompositionMode_Source);
      clear.setClipRegion(rec->invalid);
      clear.fillRect(rec->overlay.rect(), Qt::transparent);
      rec->invalid = QRegion();
    }
    QPainter p(this);
    p.drawImage(0, 0, rec->overlay);
  }

 private:
  HWND m_hWnd;
};

bool IsTransparent(const QImage& img) {
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(line[x]) != 0) return false;
  }
  return true;
}

// The control's overlay is empty again: its widget hides (it may be painting
// now, so it stays until the control goes).
void DropOverlay(WndRecord* rec) {
  if (rec->pOutsidePainter)
    rec->overlay.fill(Qt::transparent);  // a context draws on it now: emptied in place
  else
    rec->overlay = QImage();
  rec->invalid = QRegion();
  if (rec->pOverlay) rec->pOverlay->hide();
}

// The control's overlay at the control's size, with its widget.
void EnsureOverlay(WndRecord* rec) {
  QSize size = rec->widget->size().expandedTo(QSize(1, 1));
  if (rec->overlay.size() != size) {
    rec->overlay = QImage(size, QImage::Format_ARGB32_Premultiplied);
    rec->overlay.fill(Qt::transparent);
    rec->invalid = QRegion();
  }
  if (!rec->pOverlay) rec->pOverlay = new OverlayWidget(rec->hWnd, rec->widget);
  if (rec->pOverlay->geometry() != rec->widget->rect()) rec->pOverlay->setGeometry(rec->widget->rect());
}

// Paints the window's WM_PAINT with the painter given (begun on the backing
// or on the widget). False when the window went away in its paint.
bool SendPaint(HWND hWnd, QPainter* painter, bool* pbDefaulted) {
  WndRecord* rec = Rec(hWnd);
  rec->pPaintPainter = painter;
  port::win::CallWndProc(rec->pWnd, WM_PAINT, 0, 0, pbDefaulted);
  if ((rec = Rec(hWnd)) == nullptr) return false;
  rec->pPaintPainter = nullptr;
  return true;
}

// A dialog that painted straight on its widget is about to be drawn on outside
// a paint: its backing is made now and painted as the widget shows it, so that
// the drawing lands on (and inverting pens see) what is shown. False when the
// window went away in its paint.
bool MakeBackingOfDirectDialog(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  EnsureBacking(rec);
  if (!rec->bPaintedDirect) return true;  // (not shown yet: its first paint paints all)
  rec->bPaintedDirect = false;
  bool bDefaulted = true;
  {
    QPainter own(&rec->backing);
    if (!SendPaint(hWnd, &own, &bDefaulted)) return false;
  }
  Rec(hWnd)->invalid = QRegion();
  return true;
}

void Open(CDC& dc, HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || !rec->widget) {
    // No window: a screen context, as GetDC(NULL) gives.
    dc.Attach(CreateScreenDC());
    return;
  }
  if (QPainter* painter = PaintPainter(rec)) {
    AttachPainter(dc, painter, QSize(painter->device()->width(), painter->device()->height()));
    return;
  }
  // Outside a paint: a window of the program draws on its backing, a control
  // on its overlay.
  const bool bShared = Painters().count(hWnd) != 0;
  if (!bShared && rec->control == nullptr && rec->backing.isNull() && !rec->bPaintedDirect &&
      !rec->widget->isVisible()) {
    // A window not shown that has never been painted: its first paint paints
    // all of it, so what is drawn now would never be seen (Windows drops
    // drawing on a hidden window). A context to measure text costs no backing.
    auto nowhere = std::make_shared<OutsidePainter>();
    nowhere->bNowhere = true;
    nowhere->size = rec->widget->size().expandedTo(QSize(1, 1));
    nowhere->scratch = QImage(1, 1, QImage::Format_RGB32);
    nowhere->painter = std::make_unique<QPainter>(&nowhere->scratch);
    Painters()[hWnd] = nowhere;
  } else if (!bShared && rec->control == nullptr && rec->backing.isNull() && rec->bDialog) {
    if (!MakeBackingOfDirectDialog(hWnd) || (rec = Rec(hWnd)) == nullptr || !rec->widget) {
      dc.Attach(CreateScreenDC());  // (the window went away in its paint)
      return;
    }
  }
  std::shared_ptr<OutsidePainter>& shared = Painters()[hWnd];
  if (rec->control == nullptr && !(shared && shared->bNowhere)) EnsureBacking(rec);
  if (!shared) {
    QImage* target = &rec->backing;
    if (rec->control != nullptr) {
      EnsureOverlay(rec);
      target = &rec->overlay;
    }
    shared = std::make_shared<OutsidePainter>();
    shared->painter = std::make_unique<QPainter>(target);
    rec->pOutsidePainter = shared->painter.get();
    // Paints from now on keep what is drawn outside them (see PaintWindow).
    if (rec->control == nullptr) rec->bOutsideDrawn = true;
  }
  shared->nOpen++;
  QPaintDevice* device = shared->painter->device();
  AttachPainter(dc, shared->painter.get(), shared->bNowhere ? shared->size : QSize(device->width(), device->height()));
  OpenDCs()[&dc] = OpenDC{hWnd, shared};
}

void Close(CDC& dc, HWND hWnd) {
  if (dc.m_hDC == nullptr) return;
  auto it = OpenDCs().find(&dc);
  if (it == OpenDCs().end()) {
    WndRecord* rec = Rec(hWnd);
    if (rec == nullptr || !rec->widget || rec->pPaintPainter == nullptr)
      ::DeleteDC(dc.Detach());
    else
      DetachPainter(dc);
    return;
  }
  DetachPainter(dc);
  std::shared_ptr<OutsidePainter> shared = std::move(it->second.shared);
  OpenDCs().erase(it);
  if (--shared->nOpen > 0) return;
  shared->painter->end();
  if (shared->bGone) return;
  Painters().erase(hWnd);
  if (shared->bNowhere) return;
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || !rec->widget) return;
  rec->pOutsidePainter = nullptr;
  if (rec->control == nullptr) {
    EnsureBacking(rec);  // (a resize while the context drew)
    // Shown at once, kept until invalidated.
    rec->widget->update();
    return;
  }
  // A control: nothing drawn (a context to measure text) leaves no overlay.
  if (rec->overlay.isNull() || !rec->pOverlay) return;
  if (IsTransparent(rec->overlay)) {
    DropOverlay(rec);
    return;
  }
  rec->pOverlay->show();
  rec->pOverlay->raise();
  rec->pOverlay->update();
}

std::map<HDC, CDC*>& HandleDCs() {
  static std::map<HDC, CDC*> s_dcs;
  return s_dcs;
}

}  // namespace

void InvalidateClient(WndRecord* rec, const QRect* pRect) {
  if (rec == nullptr || !rec->widget) return;
  const QRect all = rec->widget->rect();
  const QRect rc = pRect ? (*pRect & all) : all;
  if (rec->control == nullptr) {
    rec->invalid += rc;
    if (rec->invalid.rectCount() > 32) rec->invalid = rec->invalid.boundingRect();
  } else if (!rec->overlay.isNull()) {
    // A control's overlay goes where the control is invalidated (at its next
    // paint; all of it at once).
    if (rc == all)
      DropOverlay(rec);
    else
      rec->invalid += rc;
    if (rec->invalid.rectCount() > 32) DropOverlay(rec);
  }
  if (rec->bNoRedraw) return;
  if (pRect)
    rec->widget->update(rc);
  else
    rec->widget->update();
}

QPainter* PaintPainter(WndRecord* rec) {
  QPainter* painter = rec->pPaintPainter;
  if (painter != nullptr && !painter->isActive()) {
    EnsureBacking(rec);
    painter->begin(&rec->backing);
  }
  return painter;
}

namespace {

// While it lives, the widget and the widgets inside it ask for no paint:
// colours given to a control that this very paint goes on to draw need no
// second paint of it (nor of the window under it) afterwards.
class CNoRepaint {
 public:
  explicit CNoRepaint(QWidget* w) { Hold(w); }
  ~CNoRepaint() {
    for (QWidget* w : m_held)
      if (w != nullptr) w->setAttribute(Qt::WA_UpdatesDisabled, false);
  }
  CNoRepaint(const CNoRepaint&) = delete;
  CNoRepaint& operator=(const CNoRepaint&) = delete;

 private:
  void Hold(QWidget* w) {
    if (w->testAttribute(Qt::WA_UpdatesDisabled)) return;  // held already, by Qt or by its owner
    w->setAttribute(Qt::WA_UpdatesDisabled, true);
    m_held.push_back(w);
    for (QObject* child : w->children())
      if (auto* c = qobject_cast<QWidget*>(child); c != nullptr && !c->isWindow()) Hold(c);
  }
  std::vector<QPointer<QWidget>> m_held;
};

// The control's colours, asked from its parent. A control that lies wholly in
// the region its parent is painting now is painted after the parent in the
// same pass, with the colours it has then: changing them asks no paint.
void ApplyColorsBeforePaint(WndRecord* c, const QRegion& parentRegion) {
  if (c->widget && QRegion(c->widget->geometry()).subtracted(parentRegion).isEmpty()) {
    CNoRepaint quiet(c->widget);
    ApplyControlColors(c);
    return;
  }
  ApplyControlColors(c);
}

// Copies the backing onto the widget where the paint goes, one rectangle of
// its region at a time. Clipped to a region of several rectangles, Qt copies
// row by row and spreads a large copy over worker threads it then waits for;
// clipped to one rectangle it copies the rows at once in this thread.
void ShowBacking(QWidget* w, const QImage& backing, const QRegion& region) {
  QPainter p(w);
  for (const QRect& rc : region) {
    p.setClipRect(rc);
    p.drawImage(rc.topLeft(), backing, rc);
  }
}

}  // namespace

void PaintWindow(WndRecord* rec, QWidget* w, const QRegion& region, bool* pbHandled) {
  HWND hWnd = rec->hWnd;
  bool bOwnWindow = rec->control == nullptr;
  // A dialog without a backing paints straight on its widget.
  const bool bDirect = bOwnWindow && rec->bDialog && rec->backing.isNull() && rec->pOutsidePainter == nullptr;
  // A control's backing is made (and its painter begun) only when its own
  // painting draws (PaintPainter): most controls are painted by Qt, and a
  // picture of each at every first paint cost the start its memory.
  if (bOwnWindow && !bDirect) EnsureBacking(rec);
  // A window that holds drawing made outside a paint repaints only what was
  // invalidated since; with nothing invalidated it shows its backing as it is.
  QRegion clip;
  if (bDirect) {
    rec->invalid = QRegion();
    rec->bPaintedDirect = true;
  } else if (bOwnWindow) {
    const QRegion all(rec->backing.rect());
    if (rec->bOutsideDrawn) {
      clip = rec->invalid & all;
      if (clip.isEmpty()) {
        ShowBacking(w, rec->backing, region);
        *pbHandled = true;
        return;
      }
      if (clip == all) {
        rec->bOutsideDrawn = false;
        clip = QRegion();
      }
    }
    rec->invalid = QRegion();
  }
  // Controls ask their parent for colours (WM_CTLCOLORxxx) before they draw; the
  // parent paints first, so its controls get theirs in the same pass.
  std::vector<HWND> controls = bOwnWindow ? rec->children : std::vector<HWND>{hWnd};
  for (HWND h : controls)
    if (WndRecord* c = Rec(h); c && c->control && (c->dwStyle & WS_VISIBLE)) {
      if (bOwnWindow)
        ApplyColorsBeforePaint(c, region);
      else
        ApplyControlColors(c);
    }
  if ((rec = Rec(hWnd)) == nullptr) return;
  bool bDefaulted = true;
  {
    // A context open outside a paint holds the backing's painter (a paint
    // while it draws, as scrolling during a rubber band): the paint borrows it.
    QPainter own;
    QPainter* painter = bOwnWindow ? rec->pOutsidePainter : nullptr;
    if (painter != nullptr) {
      painter->save();
      painter->resetTransform();
      painter->setClipping(false);
    } else if (bDirect) {
      // What a new backing holds before the paint: the class's background.
      own.begin(w);
      own.fillRect(w->rect(), ToQColor(ClassBackground(rec)));
      painter = &own;
    } else {
      if (bOwnWindow) own.begin(&rec->backing);
      painter = &own;
    }
    if (!clip.isEmpty()) painter->setClipRegion(clip);
    const bool bStays = SendPaint(hWnd, painter, &bDefaulted);
    if (painter != &own && painter->isActive()) painter->restore();
    if (!bStays) return;
    rec = Rec(hWnd);
  }
  if (bDirect) {
    *pbHandled = true;
  } else if (bOwnWindow || !bDefaulted) {
    if (!bOwnWindow) EnsureBacking(rec);  // (a control that answered its paint without drawing)
    ShowBacking(w, rec->backing, region);
    *pbHandled = true;
  } else {
    *pbHandled = false;
  }
}

void EndOutsideDrawing(WndRecord* rec) {
  rec->pOutsidePainter = nullptr;
  auto it = Painters().find(rec->hWnd);
  if (it == Painters().end()) return;
  OutsidePainter& own = *it->second;
  own.bGone = true;
  if (own.bNowhere) {
    // (its painter draws on a scratch picture already)
    Painters().erase(it);
    return;
  }
  QPaintDevice* device = own.painter->device();
  own.scratch = QImage(QSize(device->width(), device->height()).expandedTo(QSize(1, 1)),
                       QImage::Format_ARGB32_Premultiplied);
  for (int i = 0; i < own.nOpen; i++) own.painter->restore();
  own.painter->end();
  own.painter->begin(&own.scratch);
  // Each open context restores at its close what it saved when it opened.
  for (int i = 0; i < own.nOpen; i++) own.painter->save();
  // The open contexts keep the painter; the handle may serve a new window.
  Painters().erase(it);
}

}  // namespace port::qt

using namespace port::qt;

// The run-time classes of the window device contexts live with their constructors.
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(CWnd::GetSafeHwnd(pWnd)) {
  Open(*this, m_hWnd);
  ::GetClientRect(m_hWnd, &m_ps.rcPaint);
  // A paint that redraws only what was invalidated says where.
  if (WndRecord* rec = Rec(m_hWnd); rec && rec->pPaintPainter && rec->pPaintPainter->hasClipping()) {
    const QRect rc = rec->pPaintPainter->clipBoundingRect().toAlignedRect();
    m_ps.rcPaint = RECT{rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1};
  }
  m_ps.hdc = m_hDC;
  m_ps.fErase = TRUE;
  // BeginPaint erases the background first.
  if (m_hDC && IsWindow(m_hWnd)) m_ps.fErase = SendMessageW(m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_hDC), 0) == 0;
}

CPaintDC::~CPaintDC() { Close(*this, m_hWnd); }

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(CWnd::GetSafeHwnd(pWnd)) { Open(*this, m_hWnd); }
CClientDC::~CClientDC() { Close(*this, m_hWnd); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(CWnd::GetSafeHwnd(pWnd)) { Open(*this, m_hWnd); }
CWindowDC::~CWindowDC() { Close(*this, m_hWnd); }

HDC GetDC(HWND hWnd) {
  if (hWnd == nullptr) return CreateScreenDC();
  if (!IsWindow(hWnd)) return nullptr;
  auto* dc = new CClientDC(CWnd::FromHandle(hWnd));
  HandleDCs()[dc->m_hDC] = dc;
  return dc->m_hDC;
}

HDC GetWindowDC(HWND hWnd) { return GetDC(hWnd); }

int ReleaseDC(HWND hWnd, HDC hDC) {
  auto& dcs = HandleDCs();
  auto it = dcs.find(hDC);
  if (it != dcs.end()) {
    CDC* dc = it->second;
    dcs.erase(it);
    delete dc;
    return 1;
  }
  if (hWnd == nullptr && hDC) return DeleteDC(hDC);
  return 0;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (!IsWindow(hWnd)) return nullptr;
  auto* dc = new CPaintDC(CWnd::FromHandle(hWnd));
  HandleDCs()[dc->m_hDC] = dc;
  if (lpPaint) *lpPaint = dc->m_ps;
  return dc->m_hDC;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  return lpPaint ? ReleaseDC(hWnd, lpPaint->hdc) != 0 : FALSE;
}

CDC* CWnd::GetDC() {
  if (m_hWnd == nullptr) return nullptr;
  auto* dc = new CClientDC(this);
  return dc;
}

CDC* CWnd::GetWindowDC() { return GetDC(); }

int CWnd::ReleaseDC(CDC* pDC) {
  delete pDC;
  return 1;
}
