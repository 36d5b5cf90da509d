// Sending messages and the default window procedure: what a window does with a
// message its own procedure leaves (text, fonts, closing, erasing, colours,
// cursors, the mouse wheel, context menus); a control's own messages go to its
// kind's procedure first (controls/table.cpp).
#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "gdi/qtdc.h"
#include "win/wndrecord.h"

using namespace port::qt;

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return ::SendMessageW(m_hWnd, message, wParam, lParam); }

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) { return ::PostMessageW(m_hWnd, message, wParam, lParam); }

// Each child gets the message before its own descendants do; the window itself gets none.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
  WndRecord* rec = Rec(m_hWnd);
  if (rec == nullptr) return;
  // A copy, because a handler may create or destroy windows and so change the list during the
  // loop.
  std::vector<HWND> children = rec->children;
  for (HWND h : children) {
    ::SendMessageW(h, message, wParam, lParam);
    if (bDeep)
      if (CWnd* p = FromHandle(h)) p->SendMessageToDescendants(message, wParam, lParam, TRUE);
  }
}

// Runs the window's procedure before returning, so a handler may have destroyed windows by then:
// look records up again afterwards. A handle without a CWnd goes straight to the default handling,
// an unknown one gives 0.
LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return 0;
  if (rec->pWnd == nullptr) return DefWindowProcW(hWnd, Msg, wParam, lParam);
  return port::win::CallWndProc(rec->pWnd, Msg, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : DefWindowProcW(hWnd, Msg, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// The mark is set before the default handling runs. Calls made directly to the global
// DefWindowProcW leave no mark.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  port::win::MarkDefaulted(m_hWnd, message);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

namespace port::qt {
LRESULT DefaultProc(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam);
}

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return 0;
  LRESULT lResult = 0;
  // A control's procedure that returns true has settled the message, and its lResult is the
  // answer, even when that is 0. Otherwise the general defaults apply.
  if (rec->control && ControlProc(rec, Msg, wParam, lParam, &lResult)) return lResult;
  return DefaultProc(rec, Msg, wParam, lParam);
}

namespace port::qt {

LRESULT DefaultProc(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hWnd = rec->hWnd;
  switch (message) {
    case WM_SETTEXT: {
      rec->strText = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
      if (rec->control)
        SetControlText(rec, rec->strText);
      else if (IsTopLevel(rec) && rec->frame)
        rec->frame->setWindowTitle(Q(rec->strText));
      return TRUE;
    }
    case WM_GETTEXT: {
      // A control is asked for its text, as the user may have edited it since strText was set.
      CString text = rec->control ? GetControlText(rec) : rec->strText;
      int nMax = static_cast<int>(wParam);
      auto* buf = reinterpret_cast<LPWSTR>(lParam);
      if (buf == nullptr || nMax <= 0) return 0;
      // wParam counts the terminating null: "Hello" with room for 4 gives n = min(5, 3) = 3, so
      // "Hel" and a null are written and 3 is returned.
      int n = std::min(text.GetLength(), nMax - 1);
      wmemcpy(buf, text.GetString(), static_cast<size_t>(n));
      buf[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      return rec->control ? GetControlText(rec).GetLength()
                                                                     : rec->strText.GetLength();
    case WM_SETFONT:
      rec->hFont = reinterpret_cast<HFONT>(wParam);
      if (rec->widget) {
        // Qt passes a widget's font on to children that have set none, so the children are dealt
        // with before the font changes.
        KeepChildrenFonts(rec);
        rec->widget->setFont(rec->hFont ? FontOf(rec->hFont) : QApplication::font());
      }
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(rec->hFont);
    case WM_SETREDRAW:
      rec->bNoRedraw = wParam == 0;
      if (rec->widget) {
        rec->widget->setUpdatesEnabled(wParam != 0);
        // Changes made while updates were off were not painted, so the whole client area is
        // painted anew.
        if (wParam) InvalidateClient(rec, nullptr);
      }
      return 0;
    case WM_CLOSE:
      if (rec->bDialog) {
        // The dialog manager turns a close into Cancel.
        HWND hCancel = ::GetDlgItem(hWnd, IDCANCEL);
        // A disabled Cancel button keeps the dialog open. A dialog without that button still gets
        // the command, with a null lParam.
        if (hCancel == nullptr || IsWindowEnabled(hCancel))
          SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(hCancel));
      } else {
        DestroyWindow(hWnd);
      }
      return 0;
    case WM_ERASEBKGND: {
      CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      if (pDC == nullptr) return 0;
      CRect rc;
      ::GetClientRect(hWnd, &rc);
      COLORREF cr = ClassBackground(rec);
      if (rec->bDialog) {
        // The dialog may answer with a brush of its own. If it leaves the message, the
        // WM_CTLCOLORDLG case below supplies the button face brush.
        HBRUSH hbr = reinterpret_cast<HBRUSH>(SendMessageW(hWnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hWnd)));
        LOGBRUSH lb{};
        if (hbr && CBrush::FromHandle(hbr)->GetLogBrush(&lb)) {
          // A hollow brush means the background stays as it is, yet 1 is returned so that the
          // erasing counts as done.
          if (lb.lbStyle == BS_NULL) return 1;
          cr = lb.lbColor;
        }
      }
      pDC->FillSolidRect(&rc, cr);
      return 1;
    }
    case WM_PAINT:
      if (rec->control == nullptr && rec->widget) {
        // Nothing is drawn; the object only begins and ends the painting of a window that left
        // WM_PAINT unhandled.
        CPaintDC dc(rec->pWnd);
      }
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      // Edit fields and list boxes get the window colour, the rest the button face. The text
      // background in the DC matches the returned brush, so no patches show behind the text. The
      // brush belongs to the system and must not be deleted.
      bool bWindow = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
      if (CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) {
        pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        pDC->SetBkColor(GetSysColor(bWindow ? COLOR_WINDOW : COLOR_BTNFACE));
      }
      return reinterpret_cast<LRESULT>(GetSysColorBrush(bWindow ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_SETCURSOR: {
      // The parent may choose first; otherwise the class cursor.
      if (HWND hParent = (rec->dwStyle & WS_CHILD) ? rec->hParent : nullptr)
        if (SendMessageW(hParent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (LOWORD(lParam) == HTCLIENT && rec->widget) {
        if (rec->hClassCursor)
          rec->widget->setCursor(CursorOf(rec->hClassCursor));
        else
          rec->widget->unsetCursor();
      }
      // FALSE even when a cursor was set, so that a child that asked this window first goes on to
      // its own class cursor.
      return FALSE;
    }
    case WM_MOUSEWHEEL:
      // Unhandled wheel messages go to the parent.
      if ((rec->dwStyle & WS_CHILD) && rec->hParent) return SendMessageW(rec->hParent, message, wParam, lParam);
      return 0;
    case WM_RBUTTONUP: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ::ClientToScreen(hWnd, &pt);
      // The point is in screen coordinates, so it stays right as the message climbs from parent to
      // parent, and wParam keeps naming the window clicked. Coordinates can be negative left of or
      // above the primary screen: read them with GET_X_LPARAM and GET_Y_LPARAM.
      SendMessageW(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(pt.x, pt.y));
      return 0;
    }
    case WM_CONTEXTMENU:
      if ((rec->dwStyle & WS_CHILD) && rec->hParent) return SendMessageW(rec->hParent, message, wParam, lParam);
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_GETDLGCODE:
      return 0;
    case WM_CREATE:
      // 0 lets the creation go on; -1 would be a refusal.
      return 0;
    default:
      return 0;
  }
}

}  // namespace port::qt
