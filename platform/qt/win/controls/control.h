// One control kind of the window layer: the Windows class it stands for, the MFC
// object a template makes for it, the Qt widget that shows it and the window
// procedure that answers its messages (BM_, CB_, LB_, EM_, ...).
//
// Every kind lives in one file of this folder and defines one ControlClass; the
// table in table.cpp lists them all. A new control kind is a new file here and
// one entry in that table.
#pragma once

#include <QPalette>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>

class QLineEdit;

#include "afxcmn.h"
#include "win/wndrecord.h"

namespace port::qt {

// How a control tells its parent that it got or lost the focus: a WM_COMMAND
// notification with nSet / nKill (sent only when the control's style has every
// bit of dwStyleNeeded), or, when both codes are 0, a WM_NOTIFY with
// NM_SETFOCUS / NM_KILLFOCUS.
struct FocusCodes {
  UINT nSet = 0;
  UINT nKill = 0;
  DWORD dwStyleNeeded = 0;
};

// The MFC object of a control kind, for ControlClass::newObject.
template <class T>
CWnd* NewObject() {
  return new T;
}

struct ControlClass {
  const wchar_t* className;  // the Windows class, compared without regard to case
  CWnd* (*newObject)();      // the MFC object of a template item of this class
  // Creates the peer widget for a record whose style, text and parent are set.
  QWidget* (*createPeer)(WndRecord* rec, QWidget* parent);
  // The control's own messages; false sends the message on to the default procedure.
  bool (*proc)(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) = nullptr;
  FocusCodes focus{};
  int nBackground = COLOR_BTNFACE;  // the system colour of the client area
  void (*applyStyle)(WndRecord* rec) = nullptr;                    // after a style change
  void (*setText)(WndRecord* rec, const CString& text) = nullptr;  // WM_SETTEXT
  CString (*getText)(WndRecord* rec) = nullptr;                    // WM_GETTEXT; null: the record's text
  void (*applyColors)(WndRecord* rec) = nullptr;                   // asks the parent, before painting
  // Finishes a control made from a dialog template (its items, its size).
  void (*fromTemplate)(CWnd* pCtrl, const port::DlgItem& item) = nullptr;
  bool bOwnContextMenu = false;  // the peer shows its own context menu
  // The person is done with the control (it loses the focus, or Enter goes
  // to it): a value it kept back while they typed shows now.
  void (*finishTyping)(WndRecord* rec) = nullptr;
};

// Shared by the control kinds (table.cpp)

// Guards programmatic changes so that Qt's signals do not pose as user actions.
using Quiet = QSignalBlocker;

// A control's kind has finished the person's typing (ControlClass::finishTyping).
void FinishTyping(WndRecord* rec);

// Sets the result of a message the control answered.
inline bool Answer(LRESULT* pResult, LRESULT value) {
  if (pResult) *pResult = value;
  return true;
}

// Windows shows "&x" as an underlined x; a label shows the text without the marks.
QString WithoutMnemonics(const CString& s);

// A one-line text field (an edit's, or an editable combo box's) keeps no
// control character: a line break (CR LF as one), a tab or another control
// character typed, pasted or dropped into it becomes a space, as the desktop's
// one-line fields keep one line. SetProgramText sets a text of the program's
// as it is (a name read from an older file shows as stored).
void KeepOneLine(QLineEdit* pEdit);
void SetProgramText(QLineEdit* pEdit, const QString& text);

// Item lists of combo and list boxes: the sorted insertion position (without
// regard to case, as the sorted Windows lists compare), the search of
// CB_FINDSTRING / LB_FINDSTRING (the first item after nStart that begins with,
// or equals, the text, searching on from the start), and the copy of an item's
// text into the caller's buffer (its length is returned).
int SortedIndex(const QStringList& items, const QString& text);
int FindItem(const QStringList& items, int nStart, const QString& text, bool bExact);
int CopyText(const QString& text, LPARAM lParam);

// The palette roles that the colours a control asks its parent for go to.
struct ColourRoles {
  QPalette::ColorRole text;
  QPalette::ColorRole back;
  bool bButtonText = false;  // the text colour also goes to the button text
};
inline constexpr ColourRoles kFaceRoles{QPalette::WindowText, QPalette::Window};
inline constexpr ColourRoles kWindowRoles{QPalette::Text, QPalette::Base};
// Asks the parent for the control's colours (message: WM_CTLCOLORxxx) and puts
// them into the peer's palette.
void ApplyParentColors(WndRecord* rec, UINT message, const ColourRoles& roles);

// Sets one colour of a peer's palette (SetBkColor and the like); returns the
// colour it had.
COLORREF SetPaletteColor(QWidget* w, QPalette::ColorRole role, COLORREF cr);

// An owner-drawn control's WM_PAINT: the parent draws it (WM_DRAWITEM).
void SendOwnerDraw(WndRecord* rec, UINT nCtlType, UINT nItemState);

// NM_CLICK, NM_DBLCLK and NM_RCLICK of a list or tree control for a mouse
// message; a right click the parent leaves unanswered goes on to WM_CONTEXTMENU.
bool NotifyClick(WndRecord* rec, UINT message, NMHDR* pHdr, LRESULT* pResult);

// The state a control kind keeps beside its peer (rec->pExtra), made on first
// use; null when the window keeps the state of another kind.
template <class T>
void FreeExtra(void* p) {
  delete static_cast<T*>(p);
}
template <class T>
T* ExtraOf(WndRecord* rec) {
  if (rec == nullptr) return nullptr;
  if (rec->pExtra == nullptr) {
    rec->pExtra = new T;
    rec->pfnFreeExtra = &FreeExtra<T>;
  }
  return rec->pfnFreeExtra == &FreeExtra<T> ? static_cast<T*>(rec->pExtra) : nullptr;
}

// The record of an MFC object's window when it is a control of the given kind;
// null for a window of another kind.
inline WndRecord* RecOfKind(const CWnd* pWnd, const ControlClass& kind) {
  WndRecord* rec = Rec(pWnd);
  return rec && rec->control == &kind ? rec : nullptr;
}

// The peer of an MFC object's window as the widget class of its kind, or null.
template <class W>
W* PeerOf(const CWnd* pWnd) {
  WndRecord* rec = Rec(pWnd);
  return rec ? qobject_cast<W*>(rec->widget.data()) : nullptr;
}

}  // namespace port::qt
