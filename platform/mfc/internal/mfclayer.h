// The platform layer's one internal interface: what the Qt-free behaviour of
// platform/mfc and the Qt peers of platform/qt offer each other. Neither the
// suite nor the public headers include it; platform/mfc and platform/win never
// include a header of platform/qt.
//
// - port::win, first part: the window behaviour of platform/mfc/src/win (message
//   routing, hooks, menus, data exchange), called by the Qt peers.
// - port::win, second part: what the Qt peers of platform/qt/win offer the MFC
//   behaviour (the application object, the modal loop).
// - port::gdi: the metafile writer of platform/mfc/src/gdi, which the Qt device
//   contexts record into.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afxwin.h"
#include "port/resources.h"
#include "port/responder.h"

namespace port::win {

// ---------------------------------------------------------------------------
// Offered by the MFC behaviour (platform/mfc/src/win)

// The message being handled on this thread (for CWnd::Default).
struct MsgFrame {
  HWND hWnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool bDefaulted;
};
// Calls pWnd->WindowProc with the message as the current one; *pbDefaulted (when
// given) tells whether it reached DefWindowProc.
LRESULT CallWndProc(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, bool* pbDefaulted = nullptr);
const MsgFrame* CurrentMsg();
void MarkDefaulted(HWND hWnd, UINT message);
// The control handled the message itself: its peer must not process the event.
void ClearDefaulted(HWND hWnd, UINT message);

// Calls the CBT hooks of the thread.
LRESULT CallCbtHooks(int nCode, WPARAM wParam, LPARAM lParam);

// Menu model
struct MenuItemRec {
  UINT nID = 0;
  UINT nFlags = 0;  // MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_DEFAULT
  CString strText;
  HMENU hSubMenu = nullptr;
};
struct MenuRec {
  bool bPopup = false;
  std::vector<MenuItemRec> items;
  HWND hOwnerBar = nullptr;  // the window whose menu bar shows it
};
MenuRec* Menu(HMENU hMenu);
// Builds a menu from a template (popups become sub-menus).
HMENU MenuFromTemplate(const MenuTemplate& tmpl);
// The request items of a menu (for the responder).
std::vector<CModalMenuItem> MenuRequestItems(HMENU hMenu);
// Runs the CCmdUI updates of a popup against the owner's command routing.
void UpdateMenuItems(HMENU hMenu, CWnd* pOwner);
// The menu item holding a command id (searching popups), or nullptr.
MenuItemRec* FindMenuCommand(HMENU hMenu, UINT nID);
// Called after every change of a menu (the menu bar that shows it is rebuilt).
void SetMenuChangedHook(void (*pfn)(HMENU));

// True while UpdateData runs on that window: control notifications are ignored.
bool NotificationsLockedOut(HWND hWnd);

// Texts of the MFC parse messages of DDX
extern const wchar_t* const kParseInt;
extern const wchar_t* const kParseReal;

}  // namespace port::win

// ---------------------------------------------------------------------------
// Offered by the Qt peers (platform/qt)

namespace port::win {
// True when no user can answer a modal window (offscreen or minimal platform).
bool NoUserCanAnswer();
}  // namespace port::win

namespace port::qt {
// Makes sure a Qt application object exists: through the factory the window
// layer registers (a QApplication, so widgets work), else a QGuiApplication.
// Returns false when none can be created.
bool EnsureApplication();
// Runs the event loop of a modal window until *pbEnded is set or the window is
// gone, or until a modal it runs inside ends (then it returns true: closed from
// outside, its own end flag not set).
bool RunModalLoop(HWND hWnd, const BOOL* pbEnded);
// Wakes every running modal loop so that it looks at its end flag.
void WakeModalLoops();
// The modal of the window ends (EndDialog): the modal loops that run inside
// its loop end too, so that its loop returns (closing the main window ends the
// program whatever modal waits over it); every loop is woken.
void EndModalLoopsAbove(HWND hWnd);
// True while modal loops end because a modal they run inside ended: a new
// modal then ends at once.
bool ModalLoopsClosing();
// The window a top-level window's new modal windows belong to, as Windows'
// GetLastActivePopup: the visible window it owns (directly or through others)
// that was active last, else the window itself.
HWND LastActivePopup(HWND hWnd);
// True when a person can see the window on screen: shown, not minimised, not
// the desktop and larger than a 1x1 stand-in.
bool SeenOnScreen(HWND hWnd);
// A dialog of the window's top-level window that is open (seen, enabled, with
// a title bar; owned by it, or without an owner and seen to belong to it),
// the one active last; null when none is.
HWND OpenDialogOf(HWND hWnd);
}  // namespace port::qt

// ---------------------------------------------------------------------------
// Offered by the metafile writer (platform/mfc/src/gdi)

namespace port::gdi {

// Writes an enhanced metafile file record by record (libuemf). Coordinates are
// the metafile DC's logical units; the caller reports the device-pixel bounds of
// what it draws so that the header gets the picture's bounds and frame.
class EmfWriter {
 public:
  EmfWriter();
  ~EmfWriter();
  EmfWriter(const EmfWriter&) = delete;
  EmfWriter& operator=(const EmfWriter&) = delete;

  // Opens a temporary beside the file (the last error says why not). pFrame
  // (0.01 mm) null means the frame follows what is drawn.
  // deviceSize in pixels and deviceMm in millimetres describe the reference device.
  bool Start(const std::string& nativePath, const RECT* pFrame, SIZE deviceSize, SIZE deviceMm,
             const std::wstring& description);
  // Writes the end record, fixes the header and puts the complete file in
  // place of the old one; the bytes written are returned in bytes. On failure
  // (and when abandoned) the old file stays as it was.
  bool Finish(std::vector<uint8_t>& bytes);
  void Abandon();

  // The metafile handle of a GDI object; created in the file on first use.
  uint32_t PenIndex(const void* key, const LOGPEN& lp);
  uint32_t BrushIndex(const void* key, const LOGBRUSH& lb);
  uint32_t FontIndex(const void* key, const LOGFONTW& lf);
  static uint32_t StockIndex(int nIndex) { return 0x80000000u | static_cast<uint32_t>(nIndex); }
  void Forget(const void* key);  // the object was deleted
  // A GDI object was deleted: no metafile being written takes an object made
  // later at the same handle for it (the new one is created in the file with
  // its own look). The file keeps the object it made, selected or not.
  static void ForgetEverywhere(const void* key);
  void Select(uint32_t ih);

  void SetTextColor(COLORREF cr);
  void SetBkColor(COLORREF cr);
  void SetBkMode(int mode);
  void SetROP2(int mode);
  void SetStretchBltMode(int mode);
  void SetTextAlign(UINT align);
  void SetMapMode(int mode);
  void SetWindowOrg(POINT pt);
  void SetWindowExt(SIZE sz);
  void SetViewportOrg(POINT pt);
  void SetViewportExt(SIZE sz);
  void SaveDC();
  void RestoreDC(int relative);
  void IntersectClipRect(const RECT& rc);
  void ExcludeClipRect(const RECT& rc);
  void SelectClipRect(const RECT* rc);  // null: no clipping

  void MoveTo(POINT pt);
  void LineTo(POINT pt);
  void Rectangle(const RECT& rc);
  void Ellipse(const RECT& rc);
  void RoundRect(const RECT& rc, SIZE corner);
  void Arc(const RECT& rc, POINT start, POINT end);
  void Pie(const RECT& rc, POINT start, POINT end);
  void Chord(const RECT& rc, POINT start, POINT end);
  void Polyline(const POINT* pts, int n, const RECT& bounds);
  void Polygon(const POINT* pts, int n, const RECT& bounds);
  void PolyBezier(const POINT* pts, int n, const RECT& bounds);
  void SetPixel(POINT pt, COLORREF cr);
  // Text in UTF-16 with the advance of each UTF-16 unit in logical units.
  void ExtTextOut(POINT ref, UINT options, const RECT* pRect, const std::u16string& text,
                  const std::vector<int32_t>& dx, const RECT& bounds);
  // A pattern operation without a source (PatBlt, FillRect).
  void PatBlt(const RECT& bounds, POINT dest, SIZE size, DWORD rop);
  // Pixels as a 32-bit bottom-up DIB.
  void StretchDIBits(const RECT& bounds, POINT dest, SIZE destSize, POINT src, SIZE srcSize,
                     const BITMAPINFOHEADER& bih, const void* bits, size_t cbBits, DWORD rop);

  // Device-pixel bounds of output, inclusive-exclusive.
  void AddBounds(const RECT& deviceRect);

 private:
  bool Append(char* rec);
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace port::gdi
