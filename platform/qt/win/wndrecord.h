// The window layer's Qt side: the record behind every window handle and the
// helpers that the Qt sources share.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <map>
#include <unordered_map>
#include <vector>

#include "mfclayer.h"

class QScrollBar;
class QTimer;
class QMenuBar;
class QPainter;

namespace port::qt {

struct ControlClass;

// The scroll-bar code (SB_LINEDOWN ...) of a slider action; false for actions
// that send no scroll message.
bool ScrollCodeOfAction(int action, UINT& code);

struct TimerRec {
  QTimer* pTimer = nullptr;
  TIMERPROC pfn = nullptr;
};

// Everything a window handle stands for. CWnd objects only point at it (m_hWnd),
// so that subclassing moves a window to another object without losing its state.
struct WndRecord {
  HWND hWnd = nullptr;
  CWnd* pWnd = nullptr;        // the object that receives the messages
  bool bOwnsObject = false;    // the layer made the object (controls of templates)
  // The control kind (controls/table.cpp); null for the program's own windows and dialogs.
  const ControlClass* control = nullptr;
  bool bDialog = false;  // the dialog class (#32770)
  CString strClass;
  UINT nID = 0;
  DWORD dwStyle = 0;
  DWORD dwExStyle = 0;
  HWND hParent = nullptr;  // parent of a child window, owner of a top-level one
  std::vector<HWND> children;
  // The children by their IDs, the first in order for each ID (GetDlgItem).
  // Made when first asked; a new last child joins it, and a child removed or
  // given another ID drops it.
  std::unordered_map<UINT, HWND> dlgItems;
  bool bDlgItemsKnown = false;
  CString strText;
  HFONT hFont = nullptr;
  HICON hIconBig = nullptr;
  HICON hIconSmall = nullptr;
  HMENU hMenu = nullptr;
  HCURSOR hClassCursor = nullptr;
  LONG_PTR userData = 0;
  SCROLLINFO si[2]{};
  bool bScrollShown[2]{false, false};
  bool bDestroying = false;
  bool bNoRedraw = false;
  bool bDefaultButton = false;
  // Static and button pictures
  HBITMAP hBitmap = nullptr;
  HICON hImageIcon = nullptr;
  HENHMETAFILE hEnhMeta = nullptr;
  // Edit state
  bool bModify = false;
  UINT nLimitText = 0;
  // The Qt peer: frame is the top-level container (with the menu bar) or the
  // widget itself; widget is the client area that shows the window.
  QPointer<QWidget> frame;
  QPointer<QWidget> widget;
  QScrollBar* pScroll[2]{nullptr, nullptr};
  QMenuBar* pMenuBar = nullptr;
  QImage backing;             // what the window's own painting drew
  // A dialog paints straight on its widget, into what Qt keeps of the window,
  // until something draws on it outside a paint: only then does it get a
  // backing, which it keeps (see dc.cpp).
  bool bPaintedDirect = false;  // it has painted straight on its widget
  QPainter* pPaintPainter = nullptr;  // during WM_PAINT from a paint event (see PaintPainter)
  // Drawing outside a paint (GetDC, CClientDC) shows at once and stays until
  // the window, or that part of it, is invalidated (see dc.cpp).
  QRegion invalid;              // invalidated since the window last painted
  bool bOutsideDrawn = false;   // the backing holds drawing made outside a paint
  QImage overlay;               // a control's drawing outside a paint (transparent elsewhere)
  QPointer<QWidget> pOverlay;   // the child widget that shows it over the control
  // The painter of the contexts open outside a paint: on the backing (a window
  // of the program) or on the overlay (a control). While it is open, those
  // pictures are changed in place, never replaced.
  QPainter* pOutsidePainter = nullptr;
  QSize lastSize;  // the client size last reported with WM_SIZE
  QPoint lastPos;  // the position last reported with WM_MOVE
  QRect rcRestore;  // a maximised top-level window's rectangle before it was maximised
  // The placement (maximised, minimised, full screen) the layer last gave a
  // top-level window: a change the window system reports to another one is
  // the window manager's own (its title bar, its keys).
  Qt::WindowStates stateGiven;
  std::map<UINT_PTR, TimerRec> timers;
  // Control data: list-view columns (format, width) and the common-control state
  void* pExtra = nullptr;
  void (*pfnFreeExtra)(void*) = nullptr;
};

// The property of a peer widget that holds its window handle.
inline constexpr const char* kHandleProperty = "portHwnd";

// The window layer's global handles: keyboard focus, mouse capture, active window.
struct WindowState {
  HWND hFocus = nullptr;
  HWND hCapture = nullptr;
  HWND hActive = nullptr;
};
WindowState& Windows();

// The desktop window (no peer; the primary screen's rectangle) and that rectangle.
HWND DesktopHandle();
RECT ScreenRect();
// Sends WM_SIZE with the window's client size.
void SendSizeMessages(WndRecord* rec);

// The scroll bars a window of the program shows for WS_HSCROLL / WS_VSCROLL
// (scrollbars.cpp): made on first need, laid out along the client area's edges,
// showing the window's scroll information.
void EnsureScrollBar(WndRecord* rec, int nBar);
void LayoutScrollBars(WndRecord* rec);
void SyncScrollBar(WndRecord* rec, int nBar);

// Internal control message: brings a scroll-bar control's peer up to date.
const UINT SBM_SYNC_ = 0x10001;

WndRecord* Rec(HWND hWnd);
WndRecord* Rec(const CWnd* pWnd);
HWND NewHandle(WndRecord* rec);
void DropHandle(HWND hWnd);
// A child joins or leaves its parent's list (which keeps its ID index in step).
void AddChild(WndRecord* parent, HWND hChild);
void RemoveChild(WndRecord* parent, HWND hChild);
WndRecord* RecOfWidget(const QWidget* w);
// A child window that shows its parent's font without holding it takes its
// own font (its hFont) as it is: before the parent's font changes, or before
// it moves to another parent. A window's font is its own, as in Windows.
void KeepOwnFont(WndRecord* rec);
void KeepChildrenFonts(WndRecord* rec);

// Converts texts.
QString Q(const CString& s);
QString Q(LPCTSTR s);
CString C(const QString& s);

// The control kind of a window class, or null (controls/table.cpp).
const ControlClass* ControlClassOf(LPCTSTR lpszClass);
// True for a control of the given window class.
bool IsControlClass(const WndRecord* rec, LPCTSTR lpszClass);
// The MFC object a dialog template makes for an item of the class.
CWnd* NewControlObject(LPCTSTR lpszClass);
// Finishes a control that a dialog template made (its items, its size).
void FinishTemplateControl(CWnd* pCtrl, const port::DlgItem& item);
// Creates the Qt peer of a record (after its style, rectangle, text and parent are set).
void CreatePeer(WndRecord* rec, int x, int y, int cx, int cy);
// The control's peer widget, made by its kind.
QWidget* CreateControlWidget(WndRecord* rec, QWidget* parent);
// The control's window procedure for its own messages (BM_, CB_, LB_, EM_, ...).
bool ControlProc(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
// Applies style changes of a control to its peer.
void ApplyControlStyle(WndRecord* rec);
void SetControlText(WndRecord* rec, const CString& text);
CString GetControlText(WndRecord* rec);
// Asks the parent for the control's colours (WM_CTLCOLORxxx) before it paints.
void ApplyControlColors(WndRecord* rec);
// The system colour behind the control's client area.
COLORREF ControlBackground(const WndRecord* rec);
// True when the control's peer shows its own context menu.
bool HasOwnContextMenu(const WndRecord* rec);

// Events of peers become window messages (events.cpp).
void InstallEventFilter(WndRecord* rec, QWidget* w);
// Sends a notification (WM_COMMAND with the code) to the control's parent.
void NotifyParent(WndRecord* rec, UINT nCode);
// Sends a WM_NOTIFY with the header filled in.
LRESULT NotifyParent(WndRecord* rec, NMHDR* pHdr, UINT nCode);

// Focus as the layer tracks it; moves it and sends the focus messages.
void ChangeFocus(HWND hNew);
HWND FocusHandle();

// Input state
void NoteModifiers(Qt::KeyboardModifiers mods);
void NoteKey(int vk, bool bDown);
void NoteCursorPos(const QPoint& global);
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
UINT VirtualKey(int qtKey, const QString& text);
int QtKey(UINT vk);

// Top-level windows
void ActivateTopLevel(WndRecord* rec);  // shows it and runs the HCBT_ACTIVATE hooks
// The Qt window kind of a top-level window from its styles: a title bar with the
// buttons the style asks for, or a bare frame; tips are tool windows.
Qt::WindowFlags TopLevelFlags(const WndRecord* rec);
// A top-level window with a title bar but no sizing frame (and no maximise
// box): only the program sizes it. The window system is given its size as
// its smallest and largest, so no window manager sizes or maximises it (a
// double-click on its title bar leaves it as it is).
bool HasFixedSize(const WndRecord* rec);
// Sizes a top-level window; a window of fixed size takes the size as its fixed one.
void SizeFrame(WndRecord* rec, const QSize& size);
// A top-level window that is shown without taking the activation or the focus
// (a frameless tool window: a tip).
bool NeverActivated(const WndRecord* rec);
// Notes that a top-level window became the active one (for LastActivePopup).
void NoteActivated(HWND hWnd);
// The window system reports a top-level window active (a click, the window
// manager, a late report of an earlier change). Nothing is activated from
// inside the report: an enabled window is noted as the active one; for a
// disabled one (a modal waits over it) one bringing of its modal to the front
// is posted, which happens only if the disabled window is still active then.
void NoteWindowActivated(HWND hWnd);
// The top-level window a window lies in (the window itself when it is one).
HWND TopLevelOf(HWND hWnd);
// True for a top-level window that can be the active one: shown, enabled,
// not the desktop and no tip.
bool CanBeActive(HWND hTop);
// A person pressed a mouse button on a window: its top-level window is the
// active one from then on, as the window system activates it for the press
// (noted before the press is told, as Windows activates before the click).
void NoteClickActivation(HWND hWnd);
// True while a modal loop runs for a window owned by the top-level window (a
// question the window asked, which it waits for).
bool WaitsForOwnModal(HWND hTop);
// Whether the window stays out of the person's reach while work holds the
// input for its own window (port::HoldInputFor).
bool InputHeldFrom(HWND hWnd);
// The top-level window of the window when a modal waits over it (it is
// disabled): such a window takes no mouse input. Null otherwise.
HWND WaitingTopLevel(HWND hWnd);
// A person pressed a mouse button on a window a modal waits over: its modal is
// brought to the front once, after the press.
void NoteClickOnWaitingWindow(HWND hTop);
// Where a top-level window of the size opens for its owner: centred on the
// owner when it is visible, else on the main window (or the window the owner's
// last modal runs in), else on the screen's available area; always inside the
// screen. hOwner may be null.
QPoint CentredPosition(HWND hOwner, HWND hSelf, QSize size);
// The Qt window that Qt's own dialogs of the owner belong to: the window the
// owner stands for on screen (see CentredPosition); null for none.
QWidget* SeenOwnerWindow(HWND hOwner);
// Raises a top-level window to the top of the stacking order (where there is one).
void RaiseFrame(WndRecord* rec);
// Makes the window's visible owner its transient parent (it stays above it).
void SetTransientOwner(WndRecord* rec);
bool IsTopLevel(const WndRecord* rec);
// The desktop window (GetDesktopWindow): no peer, the screen's rectangle.
bool IsDesktop(const WndRecord* rec);

// Painting
void EnsureBacking(WndRecord* rec);
// Invalidates the rectangle of the client area (null: all of it) and asks
// for a paint: what was drawn there outside a paint goes at that paint.
void InvalidateClient(WndRecord* rec, const QRect* pRect);
// A paint of the window's widget (region: what the paint covers, in the
// widget's coordinates): sends WM_PAINT for what was invalidated (see dc.cpp)
// and shows the backing. pbHandled: false when Qt paints the control.
void PaintWindow(WndRecord* rec, QWidget* w, const QRegion& region, bool* pbHandled);
// The painter of the paint in progress on the window (null outside a paint).
// A control's paint begins it on the control's backing when first asked for:
// a control that Qt paints itself needs no backing.
QPainter* PaintPainter(WndRecord* rec);
// The window is going away: device contexts still open on it draw into a
// scratch picture from now on.
void EndOutsideDrawing(WndRecord* rec);
COLORREF ClassBackground(WndRecord* rec);

// Menus on the Qt side (menuqt.cpp)
void RebuildMenuBar(WndRecord* rec);
UINT RunPopupMenu(HMENU hMenu, const QPoint& global, CWnd* pOwner);

// The dialog font (8 points, the face "MS Shell Dlg" stands for).
HFONT DefaultDialogFont();
// The width in pixels a top-level window's frame needs to show its caption
// whole: the caption in the title bar's (bold) font of the frame's font, and
// the window menu's icon and the buttons the style gives the title bar.
int CaptionWidthNeeded(const QFont& frameFont, const CString& strCaption, DWORD dwStyle);
// Shows a scroll information (range, page, position) on a scroll bar peer.
void ShowScrollInfo(QScrollBar* sb, const SCROLLINFO& si);

// Cursors: the shape of a standard cursor, and what a window shows for any
// cursor (a standard shape, or the picture of a cursor resource with its hot spot).
Qt::CursorShape CursorShape(HCURSOR hCursor, bool* pbKnown = nullptr);
QCursor CursorOf(HCURSOR hCursor);

}  // namespace port::qt
