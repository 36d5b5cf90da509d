// CWnd and the Win32 calls on window handles: the handle table, creation of
// peers, creation and destruction, styles and relations, text, window longs and
// classes. Placement, focus and painting are in placement.cpp, scroll bars in
// scrollbars.cpp, sending messages and DefWindowProc in messages.cpp.
#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <unordered_map>

#include "gdi/qtdc.h"
#include "win/wndrecord.h"

namespace port::qt {

namespace {
// Maps each live handle to its record. An entry lasts from NewHandle to DropHandle, and the record
// must leave the table before it is deleted, because callers rely on a failed look-up to learn
// that a window is gone. Being a local static, the table is built on first use, even from another
// file's static constructors. There is no lock around it.
std::unordered_map<HWND, WndRecord*>& Table() {
  static std::unordered_map<HWND, WndRecord*> s_table;
  return s_table;
}
uintptr_t g_nextHandle = 0x10000;
// Null until DesktopHandle is first called; until then IsDesktop answers false for every record.
HWND g_hDesktop = nullptr;

// What a registered class gives its windows: CreateFromRecord_ takes the cursor and
// ClassBackground the brush. The handles are only noted here, and nothing in this file frees them.
struct ClassInfo {
  HCURSOR hCursor = nullptr;
  HBRUSH hBrush = nullptr;
  HICON hIcon = nullptr;
};
// Has to be a container whose keys stay put: AfxRegisterWndClass hands out a pointer into the key
// itself, which later insertions must not move.
std::map<std::wstring, ClassInfo>& Classes() {
  static std::map<std::wstring, ClassInfo> s_classes;
  return s_classes;
}

}  // namespace

// The one shared note of which window has the focus, the activation and the mouse capture.
// DestroyWindow clears each entry that names the dying window.
WindowState& Windows() {
  static WindowState s_state;
  return s_state;
}

// Made on the first call and then shared by every window that has no font from its parent. It is
// kept for the life of the process.
HFONT DefaultDialogFont() {
  static HFONT s_hFont = nullptr;
  if (s_hFont == nullptr) {
    LOGFONT lf{};
    // 8 * 96 / 72 is 10.67, rounded to 11; the minus sign asks for the height of the characters
    // rather than of the whole cell.
    lf.lfHeight = -11;  // 8 points at 96 pixels per inch
    lf.lfWeight = 400;
    wcscpy(lf.lfFaceName, L"MS Shell Dlg");
    CFont font;
    font.CreateFontIndirect(&lf);
    // Detached because the CFont on the stack would otherwise delete the font on leaving the
    // block.
    s_hFont = static_cast<HFONT>(font.Detach());
  }
  return s_hFont;
}

// Doubles as the test whether a window still exists. Any call that runs a message handler may
// destroy windows, so the code here keeps the handle and asks again afterwards instead of holding
// on to the record.
WndRecord* Rec(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  auto it = Table().find(hWnd);
  return it == Table().end() ? nullptr : it->second;
}

WndRecord* Rec(const CWnd* pWnd) {
  const void* p = pWnd;
  // The empty asm makes the compiler forget what it has assumed about the pointer. Callers may
  // pass a null object, even a null this, and the test below must not be optimised away.
  asm("" : "+r"(p));
  return p ? Rec(static_cast<const CWnd*>(p)->m_hWnd) : nullptr;
}

// Handles grow by 4 and are not handed out again, so one kept after its window died does not come
// to name a newer window. The record learns its handle here, which has to happen before AddChild
// or CreatePeer uses it.
HWND NewHandle(WndRecord* rec) {
  HWND h = reinterpret_cast<HWND>(g_nextHandle);
  g_nextHandle += 4;
  Table()[h] = rec;
  rec->hWnd = h;
  return h;
}

// Only the table entry goes; deleting the record is left to the caller.
void DropHandle(HWND hWnd) { Table().erase(hWnd); }

// The child must already be in the table, since its ID is read from its record. An index that is
// already built is kept up to date; try_emplace leaves the first child with an ID in place, just
// as a fresh build would.
void AddChild(WndRecord* parent, HWND hChild) {
  parent->children.push_back(hChild);
  if (WndRecord* c = Rec(hChild); c && parent->bDlgItemsKnown) parent->dlgItems.try_emplace(c->nID, hChild);
}

void RemoveChild(WndRecord* parent, HWND hChild) {
  auto& v = parent->children;
  v.erase(std::remove(v.begin(), v.end(), hChild), v.end());
  // The whole index is given up rather than one entry: of two children with ID 5 the index knows
  // only the first, and once that is removed the second must be found. The next GetDlgItem
  // rebuilds it.
  parent->bDlgItemsKnown = false;
}

namespace {

void SetChildID(WndRecord* rec, UINT nID) {
  rec->nID = nID;
  if (WndRecord* parent = Rec(rec->hParent)) parent->bDlgItemsKnown = false;
}

}  // namespace

// Climbs to the nearest widget that carries a handle, so an inner part of a control, such as a
// list's viewport, leads to the control's record. The first handle found decides, even if its
// window is gone and the answer is null.
WndRecord* RecOfWidget(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    QVariant v = w->property(kHandleProperty);
    if (v.isValid()) return Rec(reinterpret_cast<HWND>(v.value<qulonglong>()));
  }
  return nullptr;
}

namespace {

// Every character as it stands. Qt's conversions from UTF-32 (and UTF-16)
// take a leading U+FEFF for a byte-order mark and drop it, so a name that
// begins with one would come back from its window without it.
QString QtText(const wchar_t* p, size_t n) {
  QString text;
  text.reserve(static_cast<qsizetype>(n));
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<char32_t>(p[i]);
    // A code point above 0xFFFF takes two UTF-16 units: U+1F600 becomes D83D DE00. Values beyond
    // 0x10FFFF are no characters at all and become U+FFFD.
    if (c > 0xFFFF && c <= 0x10FFFF) {
      text.append(QChar(QChar::highSurrogate(c)));
      text.append(QChar(QChar::lowSurrogate(c)));
    } else {
      text.append(QChar(c <= 0xFFFF ? static_cast<char16_t>(c) : char16_t{0xFFFD}));
    }
  }
  return text;
}

}  // namespace

QString Q(const CString& s) { return QtText(s.GetString(), static_cast<size_t>(s.GetLength())); }
// Reads up to the terminator, whereas the CString form goes by the stored length and keeps
// embedded nulls. A null pointer gives a null QString.
QString Q(LPCTSTR s) { return s ? QtText(s, wcslen(s)) : QString(); }
CString C(const QString& s) { return CString(s.toStdWString()); }

// Decided by WS_CHILD alone: a top-level window may well have hParent set, which is then its
// owner.
bool IsTopLevel(const WndRecord* rec) { return rec && !(rec->dwStyle & WS_CHILD); }

bool IsDesktop(const WndRecord* rec) { return rec && g_hDesktop && rec->hWnd == g_hDesktop; }

// The desktop: a window without a peer whose rectangle is the primary screen.
// Its object lives as long as the process.
HWND DesktopHandle() {
  if (g_hDesktop == nullptr) {
    auto* rec = new WndRecord;
    rec->strClass = L"#32769";
    rec->dwStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    HWND h = NewHandle(rec);
    auto* pWnd = new CWnd;
    pWnd->m_hWnd = h;
    rec->pWnd = pWnd;
    g_hDesktop = h;
  }
  return g_hDesktop;
}

RECT ScreenRect() {
  EnsureApplication();
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect g = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // RECT's right and bottom lie just past the edge, while QRect::right() is the last pixel. A
  // screen 1920 wide at 0 must give 1920, not 1919, so the size is added instead.
  return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

// The first that applies wins: a control's own colour, the dialog face, the brush of the
// registered class, then the system's window colour. The last also serves when the class brush
// cannot be read.
COLORREF ClassBackground(WndRecord* rec) {
  if (rec->control) return ControlBackground(rec);
  if (rec->bDialog) return GetSysColor(COLOR_BTNFACE);
  auto it = Classes().find(rec->strClass.str());
  if (it != Classes().end() && it->second.hBrush) {
    LOGBRUSH lb{};
    if (CBrush::FromHandle(it->second.hBrush)->GetLogBrush(&lb)) return lb.lbColor;
  }
  return GetSysColor(COLOR_WINDOW);
}

void EnsureBacking(WndRecord* rec) {
  if (!rec->widget) return;
  // At least one pixel each way, because an image of zero size is null and cannot be painted on.
  QSize size = rec->widget->size().expandedTo(QSize(1, 1));
  if (rec->backing.size() == size) return;
  // A context drawing on the backing keeps it as it is until it closes.
  if (rec->pOutsidePainter && rec->control == nullptr && !rec->backing.isNull()) return;
  QImage img(size, QImage::Format_RGB32);
  img.fill(ToQColor(ClassBackground(rec)));
  // The new image is invalid as a whole and will be repainted; the old picture is copied to its
  // top left corner to stand there meanwhile.
  rec->invalid = QRegion(img.rect());
  if (!rec->backing.isNull()) {
    QPainter p(&img);
    p.drawImage(0, 0, rec->backing);
  }
  rec->backing = img;
}

// Sends the client size, not the frame's. The width goes in the low word and the height in the
// high word, so each has 16 bits.
void SendSizeMessages(WndRecord* rec) {
  if (!rec || !rec->pWnd) return;
  CRect rc;
  rec->pWnd->GetClientRect(&rc);
  port::win::CallWndProc(rec->pWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
}

Qt::WindowFlags TopLevelFlags(const WndRecord* rec) {
  const DWORD dwStyle = rec->dwStyle;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so it is compared with the full mask: a
  // window with WS_BORDER alone has no title bar.
  if ((dwStyle & WS_CAPTION) != WS_CAPTION && !(dwStyle & WS_THICKFRAME)) {
    // No title bar: a bare frame. A tool window of that kind (a tip beside a
    // control) is a frameless tool window that never takes the focus.
    if (NeverActivated(rec)) return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    return (dwStyle & WS_POPUP) ? Qt::Window | Qt::FramelessWindowHint : Qt::Window;
  }
  // A title bar with what the style asks for: dialogs get the close button only
  // unless their template asks for the minimise and maximise boxes.
  // A dialog that belongs to a window on screen is a dialog; one that stands
  // alone (the main window, a dialog before any window shows) is a window of
  // its own, as an ownerless dialog is on Windows.
  const bool bOwnedDialog = rec->bDialog && SeenOwnerWindow(rec->hParent) != nullptr;
  // The tool window style wins over being an owned dialog. CustomizeWindowHint on the next line
  // switches off Qt's default buttons, so that only those added below appear.
  Qt::WindowFlags flags = (rec->dwExStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : bOwnedDialog ? Qt::Dialog : Qt::Window;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (dwStyle & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (dwStyle & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (dwStyle & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

bool HasFixedSize(const WndRecord* rec) {
  return IsTopLevel(rec) && (rec->dwStyle & WS_CAPTION) == WS_CAPTION &&
         !(rec->dwStyle & (WS_THICKFRAME | WS_MAXIMIZEBOX));
}

// All resizing of a frame has to come through here: setFixedSize pins the minimum and maximum, and
// a plain resize of a pinned frame would be held to the old size.
void SizeFrame(WndRecord* rec, const QSize& size) {
  if (!rec->frame) return;
  if (HasFixedSize(rec))
    rec->frame->setFixedSize(size);
  else
    rec->frame->resize(size);
}

// A tool window without a full caption. It gets flags that refuse the focus, is shown without
// activation, and ActivateTopLevel raises it but leaves the active window as it was.
bool NeverActivated(const WndRecord* rec) {
  return rec && (rec->dwExStyle & WS_EX_TOOLWINDOW) && (rec->dwStyle & WS_CAPTION) != WS_CAPTION;
}

namespace {

// The kinds whose peers only lay their text out again when told of a new font:
// one that shows the font already may inherit it. Composite peers (combo box,
// lists, date-time) hand their font on to their own parts and are always told.
bool ShowsInheritedFontAsItsOwn(const WndRecord* rec, QWidget* w) {
  return rec->control == nullptr || qobject_cast<QLabel*>(w) != nullptr || qobject_cast<QAbstractButton*>(w) != nullptr ||
         qobject_cast<QGroupBox*>(w) != nullptr || qobject_cast<QLineEdit*>(w) != nullptr;
}

}  // namespace

// CreatePeer may leave a child merely inheriting its parent's font. WA_SetFont is missing then,
// and the font is set outright so that a change above no longer alters it. A child that already
// has its own is left alone.
void KeepOwnFont(WndRecord* rec) {
  if (rec->frame && rec->hFont && (rec->dwStyle & WS_CHILD) && !rec->frame->testAttribute(Qt::WA_SetFont))
    rec->frame->setFont(FontOf(rec->hFont));
}

// The direct children are enough: once they hold their own font, what lies below goes on
// inheriting from them.
void KeepChildrenFonts(WndRecord* rec) {
  for (HWND h : rec->children)
    if (WndRecord* c = Rec(h)) KeepOwnFont(c);
}

// Builds the Qt side of a record that already has its handle. For a child, widget and frame are
// the same object; a top-level window's widget is the client area inside a separate frame. Which
// one it becomes depends on whether a parent widget was found, not on WS_CHILD alone.
void CreatePeer(WndRecord* rec, int x, int y, int cx, int cy) {
  EnsureApplication();
  WndRecord* parent = (rec->dwStyle & WS_CHILD) ? Rec(rec->hParent) : nullptr;
  QWidget* parentWidget = parent ? parent->widget.data() : nullptr;
  QWidget* w = nullptr;
  if (rec->control == nullptr) {
    w = new QWidget(parentWidget);
    // The window paints its whole area itself, so Qt need not clear it first. Mouse tracking
    // brings moves in even with no button down.
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    w->setMouseTracking(true);
  } else {
    w = CreateControlWidget(rec, parentWidget);
  }
  w->setProperty(kHandleProperty, QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<uintptr_t>(rec->hWnd))));
  rec->widget = w;
  if (parentWidget == nullptr) {
    // A top-level window: a frame holding the optional menu bar above the client.
    auto* frame = new QWidget(nullptr, Qt::Window);
    // The frame carries the same handle, so RecOfWidget finds the record from the frame as well as
    // from the client.
    frame->setProperty(kHandleProperty, w->property(kHandleProperty));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(w);
    rec->frame = frame;
    frame->setWindowTitle(Q(rec->strText));
    frame->setWindowFlags(TopLevelFlags(rec));
    if (NeverActivated(rec)) frame->setAttribute(Qt::WA_ShowWithoutActivating);
    // When nobody can answer, or a responder answers modal windows, the frame is laid out and
    // counts as shown to Qt but does not appear on the screen.
    if (port::win::NoUserCanAnswer() || port::GetModalResponder()) frame->setAttribute(Qt::WA_DontShowOnScreen);
    frame->setGeometry(x, y, std::max(cx, 1), std::max(cy, 1));
    // Comes after setGeometry, since it pins a fixed-size window at the size just given.
    SizeFrame(rec, frame->size());
    layout->activate();
  } else {
    rec->frame = w;
    w->setGeometry(x, y, std::max(cx, 0), std::max(cy, 0));
    // Shown only by ShowWindow (WS_VISIBLE), not along with its parent.
    w->hide();
  }
  w->setEnabled(!(rec->dwStyle & WS_DISABLED));
  if (rec->hFont) {
    // A control given its parent's font shows it already: setting it again
    // would only resolve it and tell the control so. It takes the font as its
    // own once its parent's font changes or it moves (KeepOwnFont).
    const QFont font = FontOf(rec->hFont);
    if (!(parentWidget && ShowsInheritedFontAsItsOwn(rec, w) && w->font() == font)) w->setFont(font);
  }
  InstallEventFilter(rec, w);
  // Only plain windows get bars made here for their style bits; a control's peer is left to deal
  // with its own.
  if (rec->dwStyle & WS_VSCROLL && rec->control == nullptr) {
    EnsureScrollBar(rec, SB_VERT);
    rec->bScrollShown[SB_VERT] = true;
  }
  if (rec->dwStyle & WS_HSCROLL && rec->control == nullptr) {
    EnsureScrollBar(rec, SB_HORZ);
    rec->bScrollShown[SB_HORZ] = true;
  }
  LayoutScrollBars(rec);
}

// Showing the frame and calling the hooks can both run code that destroys the window, so the
// record is checked by its handle after each. hActive is already set when the hooks run, so they
// see the new state.
void ActivateTopLevel(WndRecord* rec) {
  if (!rec || !rec->frame) return;
  HWND hWnd = rec->hWnd;
  SetTransientOwner(rec);
  rec->frame->show();
  if (!Rec(hWnd)) return;
  // A window shown comes to the top, as Windows' ShowWindow brings it there:
  // shown again, it would otherwise keep the place in the stacking order it
  // had when it was hidden (below a main window raised since).
  RaiseFrame(rec);
  if (NeverActivated(rec)) return;
  Windows().hActive = hWnd;
  NoteActivated(hWnd);
  CBTACTIVATESTRUCT cbt{FALSE, nullptr};
  port::win::CallCbtHooks(HCBT_ACTIVATE, reinterpret_cast<WPARAM>(hWnd), reinterpret_cast<LPARAM>(&cbt));
  if (Rec(hWnd)) rec->frame->activateWindow();
}

// Forgets a focus window that no longer exists, so callers get a live handle or null.
HWND FocusHandle() {
  if (Windows().hFocus && !Rec(Windows().hFocus)) Windows().hFocus = nullptr;
  return Windows().hFocus;
}

// Notes the new focus first, then tells the old window, and tells the new one only if no handler
// has moved the focus meanwhile. A null hNew takes the focus away with WM_KILLFOCUS alone; a dead
// handle is ignored.
void ChangeFocus(HWND hNew) {
  if (hNew && !Rec(hNew)) return;
  HWND hOld = FocusHandle();
  if (hOld == hNew) {
    // No messages when the window has the focus already; only Qt's own focus is brought back in
    // line if it has strayed.
    if (WndRecord* r = Rec(hNew); r && r->widget && !r->widget->hasFocus()) r->widget->setFocus(Qt::OtherFocusReason);
    return;
  }
  Windows().hFocus = hNew;
  if (WndRecord* r = Rec(hOld); r && r->pWnd) port::win::CallWndProc(r->pWnd, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hNew), 0);
  if (Windows().hFocus != hNew) return;  // a handler moved the focus elsewhere
  // Looked up again because the WM_KILLFOCUS handler may have destroyed it. Since hFocus is
  // already hNew, a nested call for the same window while Qt moves its focus takes the short
  // branch above and sends nothing.
  if (WndRecord* r = Rec(hNew); r && r->pWnd) {
    if (r->widget && !r->widget->hasFocus()) r->widget->setFocus(Qt::OtherFocusReason);
    port::win::CallWndProc(r->pWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(hOld), 0);
  }
}

// The handle is compared as a plain number and never used as a pointer. pbKnown, which may be
// null, tells a real arrow from the fallback: 32512 gives ArrowCursor and true, an unlisted handle
// ArrowCursor and false.
Qt::CursorShape CursorShape(HCURSOR hCursor, bool* pbKnown) {
  static const std::pair<uintptr_t, Qt::CursorShape> shapes[] = {
      {32512, Qt::ArrowCursor},      {32513, Qt::IBeamCursor},   {32514, Qt::WaitCursor},
      {32515, Qt::CrossCursor},      {32516, Qt::UpArrowCursor}, {32642, Qt::SizeFDiagCursor},
      {32643, Qt::SizeBDiagCursor},  {32644, Qt::SizeHorCursor}, {32645, Qt::SizeVerCursor},
      {32646, Qt::SizeAllCursor},    {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
      {32650, Qt::BusyCursor},       {32651, Qt::WhatsThisCursor}};
  uintptr_t v = reinterpret_cast<uintptr_t>(hCursor);
  for (const auto& s : shapes)
    if (s.first == v) {
      if (pbKnown) *pbKnown = true;
      return s.second;
    }
  if (pbKnown) *pbKnown = false;
  return Qt::ArrowCursor;
}

}  // namespace port::qt

using namespace port::qt;

// ---------------------------------------------------------------------------
// CWnd: handles and objects

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

CWnd::CWnd(HWND hWnd) { Attach(hWnd); }

// Only the object named in the record takes the window with it; a second one attached to the same
// handle goes alone. The derived parts are already gone here, so virtual calls made during the
// destruction reach CWnd's versions.
CWnd::~CWnd() {
  WndRecord* rec = Rec(m_hWnd);
  if (rec && rec->pWnd == this) {
    // The object dies first: the window goes with it (as in MFC).
    DestroyWindow();
  }
}

HWND CWnd::GetSafeHwnd() const {
  const void* p = this;
  asm("" : "+r"(p));
  return p ? static_cast<const CWnd*>(p)->m_hWnd : nullptr;
}

// Answers null for a live window that has no object: no temporary object is made for it.
CWnd* CWnd::FromHandle(HWND hWnd) { return FromHandlePermanent(hWnd); }

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  return rec ? rec->pWnd : nullptr;
}

// The first object attached stays the record's own, the one messages are sent to; a later one only
// learns the handle. An unknown handle leaves m_hWnd as it was.
BOOL CWnd::Attach(HWND hWndNew) {
  WndRecord* rec = Rec(hWndNew);
  if (rec == nullptr) return FALSE;
  m_hWnd = hWndNew;
  if (rec->pWnd == nullptr) rec->pWnd = this;
  return TRUE;
}

// The window lives on, without an object if this was the record's own. With m_hWnd null, the
// destructor no longer destroys it.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (WndRecord* rec = Rec(h); rec && rec->pWnd == this) rec->pWnd = nullptr;
  m_hWnd = nullptr;
  return h;
}

// This object takes the window over from the one it had, and must not have a window yet. An old
// object owned by the record is deleted, any other merely loses its handle.
BOOL CWnd::SubclassWindow(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || m_hWnd != nullptr) return FALSE;
  CWnd* pOld = rec->pWnd;
  bool bOwned = rec->bOwnsObject;
  rec->pWnd = this;
  rec->bOwnsObject = false;
  m_hWnd = hWnd;
  if (pOld && pOld != this) {
    // Cleared before the delete: without a handle the old object's destructor finds no record and
    // leaves the window standing.
    pOld->m_hWnd = nullptr;
    if (bOwned) delete pOld;
  }
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  CWnd* pItem = pParent ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
  return pItem ? SubclassWindow(pItem->m_hWnd) : FALSE;
}

// Leaves the window without an object; the one that SubclassWindow displaced is not brought back.
HWND CWnd::UnsubclassWindow() { return Detach(); }

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

// WS_CHILD is added whatever the caller passes, so without a live parent this fails.
BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext*) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, GetSafeHwnd(pParentWnd), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)),
                  lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  // For a child the menu argument carries its ID; a window without WS_CHILD gets ID 0.
  UINT nID = (dwStyle & WS_CHILD) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(nIDorHMenu)) : 0;
  return CreateFromRecord_(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent, nID,
                           lpParam);
}

// All creation ends up here: the record, its handle, the parent's list, the peer, then the
// messages. An object holds one window at a time, and a child needs a live parent.
BOOL CWnd::CreateFromRecord_(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                             int y, int cx, int cy, HWND hWndParent, UINT nID, LPVOID lpParam) {
  if (m_hWnd != nullptr) return FALSE;
  if ((dwStyle & WS_CHILD) && Rec(hWndParent) == nullptr) return FALSE;
  CString strClass = lpszClassName && !IS_INTRESOURCE(lpszClassName) ? CString(lpszClassName) : CString(L"AfxWnd");
  CString strName = lpszWindowName ? CString(lpszWindowName) : CString();
  CREATESTRUCT cs{};
  cs.lpCreateParams = lpParam;
  cs.hInstance = AfxGetInstanceHandle();
  cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID));
  cs.hwndParent = hWndParent;
  cs.x = x;
  cs.y = y;
  cs.cx = cx;
  cs.cy = cy;
  cs.style = static_cast<LONG>(dwStyle);
  // cs points into strName and strClass, which therefore have to live until WM_CREATE has been
  // handled.
  cs.lpszName = strName.GetString();
  cs.lpszClass = strClass.GetString();
  cs.dwExStyle = dwExStyle;
  if (!PreCreateWindow(cs)) return FALSE;

  // From here on class, styles, parent, text and geometry are read from cs, so that changes made
  // in PreCreateWindow count. The ID is the exception and stays as passed.
  auto* rec = new WndRecord;
  rec->control = ControlClassOf(cs.lpszClass);
  rec->bDialog = _wcsicmp(cs.lpszClass, L"#32770") == 0;
  rec->strClass = cs.lpszClass;
  rec->dwStyle = static_cast<DWORD>(cs.style);
  rec->dwExStyle = cs.dwExStyle;
  rec->nID = nID;
  rec->hParent = cs.hwndParent;
  rec->strText = cs.lpszName ? cs.lpszName : L"";
  rec->pWnd = this;
  if (rec->control == nullptr && !rec->bDialog) {
    auto it = Classes().find(rec->strClass.str());
    if (it != Classes().end()) rec->hClassCursor = it->second.hCursor;
  }
  if (WndRecord* parent = Rec(cs.hwndParent); parent && (rec->dwStyle & WS_CHILD)) rec->hFont = parent->hFont;
  if (rec->hFont == nullptr) rec->hFont = DefaultDialogFont();
  m_hWnd = NewHandle(rec);
  if (WndRecord* parent = Rec(cs.hwndParent); parent && (rec->dwStyle & WS_CHILD)) AddChild(parent, m_hWnd);
  CreatePeer(rec, cs.x, cs.y, cs.cx, cs.cy);
  rec->lastSize = rec->widget->size();
  rec->lastPos = rec->frame->pos();
  PreSubclassWindow();
  // Kept apart from the object: a handler may destroy the window, and PostNcDestroy may delete the
  // object along with it, after which m_hWnd cannot be read.
  HWND hWnd = m_hWnd;
  // A handler refuses the window by answering -1. It may have destroyed the window itself by then,
  // hence the look-up before destroying it.
  if (port::win::CallWndProc(this, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (Rec(hWnd)) ::DestroyWindow(hWnd);
    return FALSE;
  }
  if (!Rec(hWnd)) return FALSE;
  SendSizeMessages(rec);
  if (rec->dwStyle & WS_VISIBLE) {
    // The bit is taken off first, so that ShowWindow finds a window that is not shown yet.
    rec->dwStyle &= ~static_cast<DWORD>(WS_VISIBLE);
    ShowWindow(SW_SHOW);
  }
  return Rec(hWnd) != nullptr;
}

BOOL CWnd::DestroyWindow() { return ::DestroyWindow(m_hWnd); }

// Takes the window apart in a fixed order: WM_DESTROY goes from the parent down, WM_NCDESTROY from
// the children up. A dialog with one button sees its own WM_DESTROY, the button's two messages,
// then its own WM_NCDESTROY. bDestroying turns away a second call from a handler, and the desktop
// cannot be destroyed.
BOOL DestroyWindow(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || rec->bDestroying || IsDesktop(rec)) return FALSE;
  rec->bDestroying = true;
  if (rec->pWnd) port::win::CallWndProc(rec->pWnd, WM_DESTROY, 0, 0);
  // Works on a copy, because each child takes itself off rec->children as it goes.
  std::vector<HWND> children = rec->children;
  for (HWND h : children) DestroyWindow(h);
  for (auto& t : rec->timers) {
    t.second.pTimer->stop();
    // Deleted later, not now: this call may be running inside the timer's own timeout.
    t.second.pTimer->deleteLater();
  }
  rec->timers.clear();
  if (Windows().hCapture == hWnd) ReleaseCapture();
  if (Windows().hFocus == hWnd) Windows().hFocus = nullptr;
  if (Windows().hActive == hWnd) Windows().hActive = nullptr;
  if (rec->pWnd) port::win::CallWndProc(rec->pWnd, WM_NCDESTROY, 0, 0);
  if (WndRecord* parent = Rec(rec->hParent)) RemoveChild(parent, hWnd);
  if (rec->pfnFreeExtra) rec->pfnFreeExtra(rec->pExtra);
  if (rec->hMenu) {
    // The window's menu bar goes with it, as Windows destroys a window's menu.
    if (auto* m = port::win::Menu(rec->hMenu)) m->hOwnerBar = nullptr;
    ::DestroyMenu(rec->hMenu);
  }
  EndOutsideDrawing(rec);
  // Out of the table before the frame is hidden, so that events set off by the hiding find no
  // record.
  DropHandle(hWnd);
  if (rec->frame) {
    // Gone from the screen at once but deleted later, since the call may come from an event this
    // widget is still handling. Without the handle property, RecOfWidget no longer stops at it.
    rec->frame->hide();
    rec->frame->setProperty(kHandleProperty, QVariant());
    rec->frame->deleteLater();
  }
  if (rec->widget) rec->widget->setProperty(kHandleProperty, QVariant());
  // Taken out of the record before it is deleted. The object comes last because PostNcDestroy may
  // delete it; ownership is read beforehand and m_hWnd is already null by then.
  CWnd* pWnd = rec->pWnd;
  bool bOwned = rec->bOwnsObject;
  delete rec;
  if (pWnd) {
    pWnd->m_hWnd = nullptr;
    pWnd->PostNcDestroy();
    if (bOwned) delete pWnd;
  }
  return TRUE;
}

BOOL IsWindow(HWND hWnd) { return Rec(hWnd) != nullptr; }

// ---------------------------------------------------------------------------
// Styles and relations

DWORD CWnd::GetStyle() const {
  WndRecord* rec = Rec(m_hWnd);
  return rec ? rec->dwStyle : 0;
}

DWORD CWnd::GetExStyle() const {
  WndRecord* rec = Rec(m_hWnd);
  return rec ? rec->dwExStyle : 0;
}

// Bits named in both masks end up set: style 5 with 1 removed and 2 added gives 6. Only bits that
// really change are passed on to the peer, and FALSE also means that nothing changed.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  WndRecord* rec = Rec(m_hWnd);
  if (rec == nullptr || IsDesktop(rec)) return FALSE;
  DWORD dwOld = rec->dwStyle;
  DWORD dwNew = (dwOld & ~dwRemove) | dwAdd;
  if (dwNew == dwOld) return FALSE;
  rec->dwStyle = dwNew;
  if ((dwOld ^ dwNew) & WS_DISABLED) rec->widget->setEnabled(!(dwNew & WS_DISABLED));
  if ((dwOld ^ dwNew) & WS_VISIBLE) rec->frame->setVisible((dwNew & WS_VISIBLE) != 0);
  for (int nBar : {SB_HORZ, SB_VERT}) {
    DWORD bit = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    if (((dwOld ^ dwNew) & bit) && rec->control == nullptr) {
      EnsureScrollBar(rec, nBar);
      rec->bScrollShown[nBar] = (dwNew & bit) != 0;
    }
  }
  LayoutScrollBars(rec);
  if (rec->control) ApplyControlStyle(rec);
  // The caller's SWP flags are passed on without moving, sizing, restacking or activating the
  // window.
  if (nFlags) SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  InvalidateClient(rec, nullptr);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT) {
  WndRecord* rec = Rec(m_hWnd);
  if (rec == nullptr) return FALSE;
  DWORD dwNew = (rec->dwExStyle & ~dwRemove) | dwAdd;
  if (dwNew == rec->dwExStyle) return FALSE;
  rec->dwExStyle = dwNew;
  if (rec->control) ApplyControlStyle(rec);
  return TRUE;
}

int CWnd::GetDlgCtrlID() const {
  WndRecord* rec = Rec(m_hWnd);
  return rec ? static_cast<int>(rec->nID) : 0;
}

int CWnd::SetDlgCtrlID(int nID) {
  WndRecord* rec = Rec(m_hWnd);
  if (rec == nullptr) return 0;
  int nOld = static_cast<int>(rec->nID);
  SetChildID(rec, static_cast<UINT>(nID));
  return nOld;
}

// For a top-level window hParent is its owner, so this and GetOwner give the same answer.
CWnd* CWnd::GetParent() const {
  WndRecord* rec = Rec(m_hWnd);
  return rec ? FromHandle(rec->hParent) : nullptr;
}

// Returns the former parent, null if there was none. A window without WS_CHILD, or one given no
// new parent, only has its record changed; its peer stays where it is.
CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
  WndRecord* rec = Rec(m_hWnd);
  if (rec == nullptr) return nullptr;
  CWnd* pOld = GetParent();
  WndRecord* parent = Rec(GetSafeHwnd(pWndNewParent));
  if (WndRecord* old = Rec(rec->hParent)) RemoveChild(old, m_hWnd);
  rec->hParent = parent ? parent->hWnd : nullptr;
  if (parent && (rec->dwStyle & WS_CHILD)) {
    AddChild(parent, m_hWnd);
    QRect g = rec->frame->geometry();
    bool bVisible = (rec->dwStyle & WS_VISIBLE) != 0;
    // Before the move, or the peer would take up the font of its new parent. Qt's setParent also
    // hides the widget and loses its position, so geometry and visibility are put back afterwards.
    KeepOwnFont(rec);
    rec->frame->setParent(parent->widget);
    rec->frame->setGeometry(g);
    rec->frame->setVisible(bVisible);
  }
  return pOld;
}

CWnd* CWnd::GetOwner() const { return GetParent(); }
void CWnd::SetOwner(CWnd* pOwnerWnd) {
  // Ignored for a child, whose hParent is its real parent and must stay in step with the parent's
  // list.
  if (WndRecord* rec = Rec(m_hWnd); rec && !(rec->dwStyle & WS_CHILD)) rec->hParent = GetSafeHwnd(pOwnerWnd);
}

CWnd* CWnd::GetTopLevelParent() const {
  const CWnd* p = this;
  while (p && (p->GetStyle() & WS_CHILD) && p->GetParent()) p = p->GetParent();
  return const_cast<CWnd*>(p);
}

CWnd* CWnd::GetParentOwner() const { return GetTopLevelParent(); }

// True at any depth: a button on a page counts as a child of the dialog that holds the page. The
// climb ends at a window without WS_CHILD, so an owned window is no child of its owner.
BOOL CWnd::IsChild(const CWnd* pWnd) const {
  for (const CWnd* p = pWnd; p && (p->GetStyle() & WS_CHILD); p = p->GetParent())
    if (p->GetParent() == this) return TRUE;
  return FALSE;
}

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }

// Searches the direct children only. Where two share an ID the earlier one wins, as try_emplace
// does not replace an entry.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  WndRecord* rec = Rec(hDlg);
  if (rec == nullptr) return nullptr;
  // Pages are filled through many look-ups among many children: the index
  // answers each at once.
  if (!rec->bDlgItemsKnown) {
    rec->dlgItems.clear();
    for (HWND h : rec->children)
      if (WndRecord* c = Rec(h)) rec->dlgItems.try_emplace(c->nID, h);
    rec->bDlgItemsKnown = true;
  }
  auto it = rec->dlgItems.find(static_cast<UINT>(nIDDlgItem));
  return it == rec->dlgItems.end() ? nullptr : it->second;
}

int GetDlgCtrlID(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  return rec ? static_cast<int>(rec->nID) : 0;
}

HWND GetParent(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  return rec ? rec->hParent : nullptr;
}

// Siblings come in the order of the parent's list: with A, B, C the next after B is C, and A has
// none before it. Windows without WS_CHILD have an owner but no siblings here.
HWND GetWindow(HWND hWnd, UINT uCmd) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return nullptr;
  if (uCmd == GW_CHILD) return rec->children.empty() ? nullptr : rec->children.front();
  if (uCmd == GW_OWNER) return (rec->dwStyle & WS_CHILD) ? nullptr : rec->hParent;
  WndRecord* parent = Rec(rec->hParent);
  if (parent == nullptr || !(rec->dwStyle & WS_CHILD)) return nullptr;
  const auto& v = parent->children;
  auto it = std::find(v.begin(), v.end(), hWnd);
  switch (uCmd) {
    case GW_HWNDFIRST: return v.front();
    case GW_HWNDLAST: return v.back();
    case GW_HWNDNEXT: return it == v.end() || it + 1 == v.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == v.begin() || it == v.end() ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetNextWindow(UINT nFlag) const { return FromHandle(::GetWindow(m_hWnd, nFlag)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetWindow(m_hWnd, GW_CHILD)); }

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  WndRecord* rec = Rec(m_hWnd);
  if (rec == nullptr || rec->children.empty()) return nullptr;
  const auto& v = rec->children;
  int n = static_cast<int>(v.size());
  // Without a control the search starts just outside the list, so that the first
  // tab stop (or the last one, going back) is found; the control itself comes last.
  int start = bPrevious ? n : -1;
  if (pWndCtl) {
    auto it = std::find(v.begin(), v.end(), pWndCtl->m_hWnd);
    if (it != v.end()) start = static_cast<int>(it - v.begin());
  }
  for (int k = 1; k <= n; ++k) {
    // Walks round the list as a ring; adding n keeps the index from going negative. With four
    // children, forward from 3 gives 0 and backward from 0 gives 3; with no control the first step
    // gives 0 or 3.
    int i = ((start + (bPrevious ? -k : k)) % n + n) % n;
    WndRecord* c = Rec(v[static_cast<size_t>(i)]);
    if (c && (c->dwStyle & WS_TABSTOP) && (c->dwStyle & WS_VISIBLE) && !(c->dwStyle & WS_DISABLED)) return c->pWnd;
  }
  return nullptr;
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
  WndRecord* rec = Rec(m_hWnd);
  if (rec == nullptr || pWndCtl == nullptr) return nullptr;
  const auto& v = rec->children;
  auto it = std::find(v.begin(), v.end(), pWndCtl->m_hWnd);
  if (it == v.end()) return nullptr;
  size_t i = static_cast<size_t>(it - v.begin());
  // The group runs from the item with WS_GROUP up to the next one with WS_GROUP.
  size_t first = i;
  while (first > 0 && !(Rec(v[first])->dwStyle & WS_GROUP)) --first;
  size_t last = i + 1;
  while (last < v.size() && !(Rec(v[last])->dwStyle & WS_GROUP)) ++last;
  size_t n = last - first;
  size_t pos = i - first;
  // Wraps inside the group: in one of three, forward from place 2 leads to 0 and backward from 0
  // to 2. Adding n first keeps the unsigned value from dropping below zero. A group of one gives
  // the item itself.
  size_t next = bPrevious ? (pos + n - 1) % n : (pos + 1) % n;
  return FromHandle(v[first + next]);
}

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

BOOL IsWindowVisible(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return FALSE;
  // Each parent up to the top-level window must be visible too; the owner of a top-level window
  // does not count.
  for (; rec; rec = (rec->dwStyle & WS_CHILD) ? Rec(rec->hParent) : nullptr)
    if (!(rec->dwStyle & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL IsWindowEnabled(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  return rec && !(rec->dwStyle & WS_DISABLED);
}

BOOL CWnd::IsIconic() const {
  WndRecord* rec = Rec(m_hWnd);
  return rec && rec->frame && rec->frame->isMinimized();
}

BOOL CWnd::IsZoomed() const {
  WndRecord* rec = Rec(m_hWnd);
  return rec && rec->frame && rec->frame->isMaximized();
}

// ---------------------------------------------------------------------------
// Text

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowTextW(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
  int n = ::GetWindowTextLengthW(m_hWnd);
  // One more than the length, for the terminator. The buffer is then cut to what was really
  // copied, which leaves an empty string when there is no window.
  std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
  int got = ::GetWindowTextW(m_hWnd, buf.data(), n + 1);
  buf.resize(static_cast<size_t>(got));
  rString = CString(std::move(buf));
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

// Goes through WM_SETTEXT, so that a window handling the message sees the change. A null string is
// sent as an empty one.
BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  return Rec(hWnd) ? static_cast<BOOL>(SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : L"")))
                   : FALSE;
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  if (lpString == nullptr || nMaxCount <= 0 || !Rec(hWnd)) return 0;
  return static_cast<int>(SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthW(HWND hWnd) { return Rec(hWnd) ? static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0)) : 0; }

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemTextW(m_hWnd, nID, lpszString); }

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
  return static_cast<int>(::GetDlgItemTextW(m_hWnd, nID, lpStr, nMaxCount));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  // Emptied first, so that a missing item leaves an empty string and 0 instead of the caller's old
  // text.
  rString.Empty();
  CWnd* pItem = GetDlgItem(nID);
  if (pItem) pItem->GetWindowText(rString);
  return rString.GetLength();
}

BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  HWND h = GetDlgItem(hDlg, nIDDlgItem);
  return h ? SetWindowTextW(h, lpString) : FALSE;
}

UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  HWND h = GetDlgItem(hDlg, nIDDlgItem);
  if (h == nullptr) {
    // A missing item still leaves a terminated empty string when there is room for it.
    if (lpString && cchMax > 0) lpString[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(h, lpString, cchMax));
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

// The same bits read two ways: 0xFFFFFFFF is shown as -1 when signed and as 4294967295 when not.
BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  CString s;
  if (bSigned)
    s.Format(L"%d", static_cast<int>(uValue));
  else
    s.Format(L"%u", uValue);
  return SetDlgItemTextW(hDlg, nIDDlgItem, s);
}

// Accepts digits only, with blanks around them and, when signed, a minus in front; "12a" and an
// empty text fail. Failure returns 0, so only lpTranslated tells it from a real zero.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  if (lpTranslated) *lpTranslated = FALSE;
  HWND h = GetDlgItem(hDlg, nIDDlgItem);
  if (h == nullptr) return 0;
  CString s;
  CWnd::FromHandle(h)->GetWindowText(s);
  s.Trim();
  if (s.IsEmpty()) return 0;
  const wchar_t* p = s.GetString();
  bool bNeg = false;
  if (bSigned && *p == L'-') {
    bNeg = true;
    ++p;
  }
  if (*p < L'0' || *p > L'9') return 0;
  unsigned long long v = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    v = v * 10 + static_cast<unsigned>(*p - L'0');
    // Tested after every digit, so that a long row of digits is refused before v can overflow.
    if (v > (bSigned ? 0x80000000ULL : 0xFFFFFFFFULL)) return 0;
  }
  if (*p != 0) return 0;
  // The limit above lets 2147483648 through for the sake of -2147483648; without a minus it is one
  // too many.
  if (bSigned && !bNeg && v > 0x7FFFFFFFULL) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  return bNeg ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  return SendDlgItemMessageW(hDlg, nIDButton, BM_SETCHECK, uCheck, 0) == 0;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  return static_cast<UINT>(SendDlgItemMessageW(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

// The IDs are taken as a run of numbers, so the group's buttons must be numbered in sequence. An
// nIDCheckButton outside the run clears them all.
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) CheckDlgButton(id, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
}

// Returns the first whose state is not zero, and 0 when there is none.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    if (IsDlgButtonChecked(id)) return id;
  return 0;
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
}

LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND h = GetDlgItem(hDlg, nIDDlgItem);
  // A missing item answers 0, which looks the same as a real answer of 0.
  return h ? SendMessageW(h, Msg, wParam, lParam) : 0;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
  HFONT h = reinterpret_cast<HFONT>(const_cast<CWnd*>(this)->SendMessage(WM_GETFONT));
  return h ? CFont::FromHandle(h) : nullptr;
}

// Hands back the icon that was in the same slot. The frame shows a single icon, so the last one
// given is seen, whether big or small.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  WndRecord* rec = Rec(m_hWnd);
  if (rec == nullptr) return nullptr;
  HICON& slot = bBigIcon ? rec->hIconBig : rec->hIconSmall;
  HICON hOld = slot;
  slot = hIcon;
  if (rec->frame && IsTopLevel(rec) && hIcon) rec->frame->setWindowIcon(QIcon(QPixmap::fromImage(IconImage(hIcon))));
  return hOld;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
  WndRecord* rec = Rec(m_hWnd);
  return rec ? (bBigIcon ? rec->hIconBig : rec->hIconSmall) : nullptr;
}

// ---------------------------------------------------------------------------
// Window longs and classes

LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex) {
  // 0 stands for an unknown window and an unlisted index as well as for a value of 0.
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return 0;
  switch (nIndex) {
    case GWL_STYLE: return static_cast<LONG_PTR>(rec->dwStyle);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(rec->dwExStyle);
    case GWL_ID: return static_cast<LONG_PTR>(rec->nID);
    case GWLP_USERDATA: return rec->userData;
    default: return 0;
  }
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return 0;
  LONG_PTR old = GetWindowLongPtrW(hWnd, nIndex);
  CWnd* pWnd = rec->pWnd;
  switch (nIndex) {
    case GWL_STYLE: {
      DWORD dwNew = static_cast<DWORD>(dwNewLong);
      // The full new style is turned into bits to remove and bits to add, so the peer follows the
      // change: from 6 to 3 removes 4 and adds 1. The extended style below works the same way.
      if (pWnd) pWnd->ModifyStyle(rec->dwStyle & ~dwNew, dwNew & ~rec->dwStyle);
      break;
    }
    case GWL_EXSTYLE: {
      DWORD dwNew = static_cast<DWORD>(dwNewLong);
      if (pWnd) pWnd->ModifyStyleEx(rec->dwExStyle & ~dwNew, dwNew & ~rec->dwExStyle);
      break;
    }
    case GWL_ID: SetChildID(rec, static_cast<UINT>(dwNewLong)); break;
    case GWLP_USERDATA: rec->userData = dwNewLong; break;
    default: return 0;
  }
  return old;
}

LONG GetWindowLongW(HWND hWnd, int nIndex) { return static_cast<LONG>(GetWindowLongPtrW(hWnd, nIndex)); }
// Styles are widened through DWORD because the top bit (WS_POPUP) makes a LONG negative and would
// spread over the upper half. Other values keep their sign, so a user value of -1 stays -1.
LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  return static_cast<LONG>(SetWindowLongPtrW(hWnd, nIndex, nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE
                                                              ? static_cast<LONG_PTR>(static_cast<DWORD>(dwNewLong))
                                                              : dwNewLong));
}

int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || lpClassName == nullptr || nMaxCount <= 0) return 0;
  // Leaves room for the terminator: "Button" with nMaxCount 4 gives "But" and returns 3.
  const int n = std::min(rec->strClass.GetLength(), nMaxCount - 1);
  wmemcpy(lpClassName, rec->strClass.GetString(), static_cast<size_t>(n));
  lpClassName[n] = 0;
  return n;
}

// The name is made from the arguments, so the same ones give the same class again instead of a
// second entry. The pointer returned is the map's own key; entries are not removed, so it stays
// valid.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  CString name;
  name.Format(L"Afx:%x:%x:%p:%p:%p", 0x10000u, nClassStyle, static_cast<void*>(hCursor), static_cast<void*>(hbrBackground),
              static_cast<void*>(hIcon));
  auto& classes = Classes();
  auto it = classes.find(name.str());
  if (it == classes.end()) it = classes.emplace(name.str(), ClassInfo{hCursor, hbrBackground, hIcon}).first;
  return it->first.c_str();
}

