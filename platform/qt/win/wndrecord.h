// The window layer's Qt side: the record behind every window handle and the
// helpers that the Qt sources share.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

#include "../../mfc/src/win/winimpl.h"

class QComboBox;
class QScrollBar;
class QTimer;
class QMenuBar;
class QPainter;

namespace port::qt {

enum class Kind {
  Generic,
  Dialog,
  Button,
  Static,
  Edit,
  Combo,
  ListBox,
  ScrollBar,
  ListView,
  TreeView,
  Tab,
  DateTime,
  Progress,
  Trackbar,
  UpDown
};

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
  Kind kind = Kind::Generic;
  CString strClass;
  UINT nID = 0;
  DWORD dwStyle = 0;
  DWORD dwExStyle = 0;
  HWND hParent = nullptr;  // parent of a child window, owner of a top-level one
  std::vector<HWND> children;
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
  QPainter* pPaintPainter = nullptr;  // during WM_PAINT from a paint event
  QSize lastSize;  // the client size last reported with WM_SIZE
  QPoint lastPos;  // the position last reported with WM_MOVE
  std::map<UINT_PTR, TimerRec> timers;
  // Control data: list-view columns (format, width) and the common-control state
  void* pExtra = nullptr;
  void (*pfnFreeExtra)(void*) = nullptr;
};

// Internal control message: brings a scroll-bar control's peer up to date.
const UINT SBM_SYNC_ = 0x10001;

WndRecord* Rec(HWND hWnd);
WndRecord* Rec(const CWnd* pWnd);
HWND NewHandle(WndRecord* rec);
void DropHandle(HWND hWnd);
WndRecord* RecOfWidget(const QWidget* w);

// Converts texts.
QString Q(const CString& s);
QString Q(LPCTSTR s);
CString C(const QString& s);

// The window-class kind of a class name.
Kind KindOfClass(LPCTSTR lpszClass);
// Creates the Qt peer of a record (after its style, rectangle, text and parent are set).
void CreatePeer(WndRecord* rec, int x, int y, int cx, int cy);
// Peer creation of one control kind (controls.cpp / commctrl.cpp).
QWidget* CreateControlWidget(WndRecord* rec, QWidget* parent);
// The control's window procedure for its own messages (BM_, CB_, LB_, EM_, ...).
bool ControlProc(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
// Applies style changes of a control to its peer.
void ApplyControlStyle(WndRecord* rec);
void SetControlText(WndRecord* rec, const CString& text);
CString GetControlText(WndRecord* rec);
void ApplyControlColors(WndRecord* rec);

// Events of peers become window messages (events.cpp).
void InstallEventFilter(WndRecord* rec, QWidget* w);
// Lets the combo box see the input of its open list first (port::WM_COMBOLISTINPUT).
void WatchComboList(HWND hCombo, QComboBox* pCombo);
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
bool IsTopLevel(const WndRecord* rec);
// The desktop window (GetDesktopWindow): no peer, the screen's rectangle.
bool IsDesktop(const WndRecord* rec);

// Painting
void EnsureBacking(WndRecord* rec);
COLORREF ClassBackground(WndRecord* rec);

// Menus on the Qt side (menuqt.cpp)
void RebuildMenuBar(WndRecord* rec);
UINT RunPopupMenu(HMENU hMenu, const QPoint& global, CWnd* pOwner);

// The modal dialog loop depth (for the Qt-side of DoModal and message boxes).
void RunModalLoop(WndRecord* rec, const BOOL* pbEnded);
void WakeModalLoops();
// The dialog font (8 points, the face "MS Shell Dlg" stands for).
HFONT DefaultDialogFont();
void LayoutScrollBarsOf(WndRecord* rec);

// Cursors: the shape of a standard cursor, and what a window shows for any
// cursor (a standard shape, or the picture of a cursor resource with its hot spot).
Qt::CursorShape CursorShape(HCURSOR hCursor, bool* pbKnown = nullptr);
QCursor CursorOf(HCURSOR hCursor);

}  // namespace port::qt
