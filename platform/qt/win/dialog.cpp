// The Qt side of dialogs: creation from a template (placed over the owner or the
// screen), the modal event loop, focus moves between controls, and message
// boxes built as dialogs. The rest of CDialog is in mfc/src/win/dialog.cpp.
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QLabel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "gdi/qtdc.h"
#include "afxcmn.h"
#include "win/controls/control.h"
#include "port/inputhold.h"
#include "port/pointscope.h"
#include "win/wndrecord.h"

namespace port::qt {
namespace {

// The running modal loops, the outermost first.
struct ModalFrame {
  HWND hWnd;
  QEventLoop* pLoop;
  bool bClosed;  // an outer modal ended while this one ran: it ends too
};
std::vector<ModalFrame>& Frames() {
  static std::vector<ModalFrame> s_frames;
  return s_frames;
}

}  // namespace

bool RunModalLoop(HWND hWnd, const BOOL* pbEnded) {
  const port::PointNumbersSuspended language;
  QEventLoop loop;
  Frames().push_back({hWnd, &loop, false});
  const size_t nMine = Frames().size() - 1;
  while (!*pbEnded && Rec(hWnd) && !Frames()[nMine].bClosed) loop.exec(QEventLoop::DialogExec);
  const bool bClosed = Frames()[nMine].bClosed && !*pbEnded;
  Frames().pop_back();
  return bClosed;
}

void WakeModalLoops() {
  for (const ModalFrame& f : Frames()) f.pLoop->quit();
}

void EndModalLoopsAbove(HWND hWnd) {
  std::vector<ModalFrame>& frames = Frames();
  const auto it = std::find_if(frames.begin(), frames.end(), [hWnd](const ModalFrame& f) { return f.hWnd == hWnd; });
  if (it != frames.end())
    for (auto above = it + 1; above != frames.end(); ++above) above->bClosed = true;
  WakeModalLoops();
}

bool WaitsForOwnModal(HWND hTop) {
  const std::vector<ModalFrame>& frames = Frames();
  return hTop != nullptr && std::any_of(frames.begin(), frames.end(), [hTop](const ModalFrame& f) {
           const WndRecord* rec = Rec(f.hWnd);
           return rec != nullptr && TopLevelOf(rec->hParent) == hTop;
         });
}

bool ModalLoopsClosing() {
  const std::vector<ModalFrame>& frames = Frames();
  return std::any_of(frames.begin(), frames.end(), [](const ModalFrame& f) { return f.bClosed; });
}

namespace {

// A window that shows work under way (port::HoldInputFor), with the modal
// loops that ran already when the work began: those begun since (a question
// the work asks) lie over it and take input too.
struct InputHold {
  HWND hWnd;
  size_t nFramesBefore;
};
std::vector<InputHold>& Holds() {
  static std::vector<InputHold> s_holds;
  return s_holds;
}

// The person's input (not the program's own messages, painting or timers).
bool IsPersonsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::InputMethod:  // text an input method commits or composes
    case QEvent::Gesture:
    case QEvent::GestureOverride:
    case QEvent::NativeGesture:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// The top-level Qt window of a window of the layer.
QWidget* TopOf(HWND hWnd) {
  const WndRecord* rec = Rec(hWnd);
  return rec != nullptr && rec->frame != nullptr ? rec->frame->window() : nullptr;
}

// Whether the innermost hold lets input reach the top-level window: the
// window of the work, a modal begun over it, or a popup (a list, a menu)
// that one of those opened.
bool HoldLetsReach(QWidget* top) {
  const InputHold& hold = Holds().back();
  for (int n = 0; top != nullptr && n < 16; ++n) {
    if (top == TopOf(hold.hWnd)) return true;
    const std::vector<ModalFrame>& frames = Frames();
    for (size_t i = hold.nFramesBefore; i < frames.size(); ++i)
      if (top == TopOf(frames[i].hWnd)) return true;
    if (!(top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)) return false;
    // A popup without an owner was opened by the work itself (no input
    // reached anything else that could open it).
    if (top->parentWidget() == nullptr) return true;
    top = top->parentWidget()->window();
  }
  return false;
}

void BringHoldForward() {
  WndRecord* rec = Rec(Holds().back().hWnd);
  if (rec == nullptr) return;
  ActivateTopLevel(rec);
  if ((rec = Rec(Holds().back().hWnd)) != nullptr) RaiseFrame(rec);
}

// Sees every event of the application before its receiver does: while a
// hold stands, the person's input to any other window is dropped, as under
// a modal dialog; a click or a close asked of another window brings the
// window of the work forward.
class CInputHoldFilter : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (Holds().empty()) return false;
    const QEvent::Type type = e->type();
    // The window system's close (the close box, a window manager's keys);
    // the program's own closes go on.
    const bool bClose = type == QEvent::Close && e->spontaneous();
    if (!bClose && !IsPersonsInput(type)) return false;
    // A shortcut goes to the object that registered it (an action, a
    // shortcut object): it counts as input to the window that object is in.
    QObject* pIn = obj;
    while (pIn != nullptr && !pIn->isWidgetType()) pIn = pIn->parent();
    if (pIn == nullptr) return false;
    if (HoldLetsReach(static_cast<QWidget*>(pIn)->window())) return false;
    // A key meant for another window brings it forward too: the keyboard is
    // the work's window's (its Escape cancels), as a modal dialog's.
    if (bClose || type == QEvent::MouseButtonPress || type == QEvent::TouchBegin || type == QEvent::TabletPress ||
        type == QEvent::KeyPress)
      BringHoldForward();
    if (type == QEvent::ShortcutOverride) {
      // Taken by the window it was meant for, so that no shortcut fires; the
      // key itself is dropped next.
      e->accept();
      return true;
    }
    e->ignore();
    return true;
  }
};

}  // namespace

bool InputHeldFrom(HWND hWnd) {
  if (Holds().empty()) return false;
  const WndRecord* rec = Rec(hWnd);
  return rec != nullptr && rec->frame != nullptr && !HoldLetsReach(rec->frame->window());
}

}  // namespace port::qt

using namespace port::qt;

void port::HoldInputFor(HWND hWnd) {
  EnsureApplication();
  static auto* s_pFilter = [] {
    auto* pFilter = new CInputHoldFilter;
    qApp->installEventFilter(pFilter);
    return pFilter;
  }();
  (void)s_pFilter;
  Holds().push_back({hWnd, Frames().size()});
}

bool port::InputHeld() { return !Holds().empty(); }

bool port::HoldsInputFor(HWND hWnd) {
  const std::vector<InputHold>& holds = Holds();
  return hWnd != nullptr &&
         std::any_of(holds.begin(), holds.end(), [hWnd](const InputHold& h) { return h.hWnd == hWnd; });
}

void port::ReleaseInputFor(HWND hWnd) {
  std::vector<InputHold>& holds = Holds();
  const auto it = std::find_if(holds.rbegin(), holds.rend(), [hWnd](const InputHold& h) { return h.hWnd == hWnd; });
  if (it != holds.rend()) holds.erase(std::next(it).base());
}

// ---------------------------------------------------------------------------
// CDialog

BOOL CDialog::CreateFromTemplate_(CWnd* pParentWnd, BOOL bModal) {
  const port::DialogTemplate* tmpl = m_pInlineTemplate_;
  if (tmpl == nullptr) {
    LPCTSTR name = m_lpszTemplateName ? m_lpszTemplateName : MAKEINTRESOURCEW(m_nIDTemplate);
    tmpl = port::FindDialogTemplate(name);
  }
  if (tmpl == nullptr) return FALSE;
  DWORD dwStyle = tmpl->dwStyle & ~static_cast<DWORD>(WS_VISIBLE);
  bool bChild = (dwStyle & WS_CHILD) != 0;
  if (bChild && pParentWnd == nullptr) return FALSE;
  if (bModal) dwStyle &= ~static_cast<DWORD>(WS_CHILD);
  int cx = port::DluToPixelX(tmpl->cx), cy = port::DluToPixelY(tmpl->cy);
  int x = port::DluToPixelX(tmpl->x), y = port::DluToPixelY(tmpl->y);
  if (!(dwStyle & WS_CHILD)) {
    // A top-level dialog opens centred over the window it belongs to (or the
    // screen), as DS_CENTER places it, and inside the screen.
    const QPoint at = CentredPosition(GetSafeHwnd(pParentWnd), nullptr, QSize(cx, cy));
    x = at.x();
    y = at.y();
  }
  HWND hParent = GetSafeHwnd(pParentWnd);
  if (!CreateFromRecord_(tmpl->dwExStyle, L"#32770", tmpl->strCaption, dwStyle, x, y, cx, cy, hParent, 0, nullptr))
    return FALSE;
  HWND hWnd = m_hWnd;
  if (tmpl->nMenuID) {
    CMenu menu;
    if (menu.LoadMenu(tmpl->nMenuID)) {
      SetMenu(&menu);
      menu.Detach();
      // The template gives the client area: the window grows by the menu bar.
      CRect rcClient, rcWindow;
      GetClientRect(&rcClient);
      GetWindowRect(&rcWindow);
      int extra = cy - rcClient.Height();
      if (extra > 0) MoveWindow(rcWindow.left, rcWindow.top, rcWindow.Width(), rcWindow.Height() + extra);
    }
  }
  m_nDefID = IDOK;
  for (const port::DlgItem& item : tmpl->items) {
    CWnd* pCtrl = NewControlObject(item.strClass);
    int ix = port::DluToPixelX(item.x), iy = port::DluToPixelY(item.y);
    int icx = port::DluToPixelX(item.cx), icy = port::DluToPixelY(item.cy);
    DWORD dwItemStyle = item.dwStyle | WS_CHILD;
    if (!pCtrl->CreateEx(item.dwExStyle, item.strClass, item.strText, dwItemStyle & ~static_cast<DWORD>(WS_VISIBLE), ix,
                         iy, icx, icy, hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<UINT>(item.nID))))) {
      delete pCtrl;
      continue;
    }
    WndRecord* c = Rec(pCtrl->m_hWnd);
    c->bOwnsObject = true;
    if (IsControlClass(c, L"Button") && (dwItemStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON) m_nDefID = static_cast<UINT>(item.nID);
    FinishTemplateControl(pCtrl, item);
    if (dwItemStyle & WS_VISIBLE) pCtrl->ShowWindow(SW_SHOWNA);
    if (!Rec(hWnd)) return FALSE;
  }
  CWnd* pFirst = GetNextDlgTabItem(nullptr);
  LRESULT bSetFocus = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(GetSafeHwnd(pFirst)), 0);
  if (!Rec(hWnd)) return FALSE;
  if (bSetFocus && !m_bEnded) {
    CWnd* pCtl = GetNextDlgTabItem(nullptr);
    if (pCtl) ChangeFocus(pCtl->m_hWnd);
  }
  if (!bModal && (tmpl->dwStyle & WS_VISIBLE) && Rec(hWnd)) ShowWindow(SW_SHOW);
  return Rec(hWnd) != nullptr;
}

void CDialog::NextDlgCtrl() const {
  CWnd* pNext = GetNextDlgTabItem(CWnd::GetFocus(), FALSE);
  if (pNext) ChangeFocus(pNext->m_hWnd);
}

void CDialog::PrevDlgCtrl() const {
  CWnd* pPrev = GetNextDlgTabItem(CWnd::GetFocus(), TRUE);
  if (pPrev) ChangeFocus(pPrev->m_hWnd);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl == nullptr) return;
  ChangeFocus(pWndCtrl->m_hWnd);
  if (pWndCtrl->IsKindOf(RUNTIME_CLASS(CEdit))) pWndCtrl->SendMessage(EM_SETSEL, 0, -1);
}

// ---------------------------------------------------------------------------
// Message boxes: a dialog built for the text and buttons, so hooks and the
// responder see a window with the Windows button ids.

namespace {

// The id of a message box's text.
constexpr int kBoxTextID = 0xFFFF;

class CMessageBoxDlg : public CDialog {
 public:
  CMessageBoxDlg(CWnd* pParent, UINT uType) : m_uType(uType) { m_pParentWnd = pParent; }
  port::DialogTemplate m_tmpl;
  UINT m_uType;
  UINT m_nEscapeID = IDCANCEL;
  CString m_strText;

  // Ctrl+C copies what is selected of the text, else all of it, as Windows'
  // boxes copy theirs (a path the box names can be pasted elsewhere).
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == 'C' || pMsg->wParam == VK_INSERT) && GetKeyState(VK_CONTROL) < 0) {
      auto* label = PeerOf<QLabel>(GetDlgItem(kBoxTextID));
      const QString selected = label != nullptr ? label->selectedText() : QString();
      QGuiApplication::clipboard()->setText(selected.isEmpty() ? Q(m_strText) : selected);
      return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The text can be selected with the mouse; the keyboard stays with the buttons.
    if (auto* label = PeerOf<QLabel>(GetDlgItem(kBoxTextID))) {
      label->setTextInteractionFlags(Qt::TextSelectableByMouse);
      label->setFocusPolicy(Qt::NoFocus);
    }
    UINT icon = m_uType & MB_ICONMASK;
    if (icon) {
      QStyle::StandardPixmap sp = icon == MB_ICONHAND          ? QStyle::SP_MessageBoxCritical
                                  : icon == MB_ICONQUESTION    ? QStyle::SP_MessageBoxQuestion
                                  : icon == MB_ICONEXCLAMATION ? QStyle::SP_MessageBoxWarning
                                                               : QStyle::SP_MessageBoxInformation;
      QImage img = QApplication::style()->standardIcon(sp).pixmap(32, 32).toImage();
      if (CWnd* pIcon = GetDlgItem(0x14)) static_cast<CStatic*>(pIcon)->SetIcon(CreateIconFromImage(img));
    }
    return TRUE;
  }
  void OnCancel() override {
    // Escape or closing gives the box's cancel answer, only when it has one.
    if (::GetDlgItem(m_hWnd, static_cast<int>(m_nEscapeID)) || m_nEscapeID == IDOK) EndDialog(static_cast<int>(m_nEscapeID));
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    UINT id = LOWORD(wParam);
    if (id == IDCANCEL && ::GetDlgItem(m_hWnd, IDCANCEL) == nullptr) {
      OnCancel();
      return TRUE;
    }
    if (id >= IDOK && id <= IDCONTINUE && ::GetDlgItem(m_hWnd, static_cast<int>(id))) {
      EndDialog(static_cast<int>(id));
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
};

struct BoxButton {
  int id;
  const wchar_t* text;
};

std::vector<BoxButton> ButtonsOf(UINT uType) {
  switch (uType & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, L"&Abort"}, {IDRETRY, L"&Retry"}, {IDIGNORE, L"&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, L"&Yes"}, {IDNO, L"&No"}, {IDCANCEL, L"Cancel"}};
    case MB_YESNO: return {{IDYES, L"&Yes"}, {IDNO, L"&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, L"&Retry"}, {IDCANCEL, L"Cancel"}};
    case MB_CANCELTRYCONTINUE: return {{IDCANCEL, L"Cancel"}, {IDTRYAGAIN, L"&Try Again"}, {IDCONTINUE, L"&Continue"}};
    default: return {{IDOK, L"OK"}};
  }
}

}  // namespace

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  port::qt::EnsureApplication();
  CString text = lpText ? lpText : L"";
  CString caption = lpCaption ? lpCaption : L"Error";
  std::vector<BoxButton> buttons = ButtonsOf(uType);
  CWnd* pOwner = CWnd::FromHandle(hWnd);
  CMessageBoxDlg dlg(pOwner, uType);
  if ((uType & MB_TYPEMASK) == MB_OK) dlg.m_nEscapeID = IDOK;
  if ((uType & MB_TYPEMASK) == MB_YESNO || (uType & MB_TYPEMASK) == MB_ABORTRETRYIGNORE) dlg.m_nEscapeID = 0;

  // Lay the box out in dialog units from the measured text.
  QFontMetrics fm(FontOf(DefaultDialogFont()));
  QRect textRect = fm.boundingRect(QRect(0, 0, 420, 2000), Qt::TextWordWrap, Q(text));
  int iconW = (uType & MB_ICONMASK) ? 32 + 12 : 0;
  int textDluW = (textRect.width() * 4 + port::kDialogBaseUnitX - 1) / port::kDialogBaseUnitX + 4;
  int textDluH = (textRect.height() * 8 + port::kDialogBaseUnitY - 1) / port::kDialogBaseUnitY + 2;
  int iconDlu = (iconW * 4 + port::kDialogBaseUnitX - 1) / port::kDialogBaseUnitX;
  int nButtons = static_cast<int>(buttons.size());
  int buttonsW = nButtons * 50 + (nButtons - 1) * 4;
  // As wide as its caption needs too: the title bar shows it whole.
  const int captionW = CaptionWidthNeeded(QApplication::font(), caption, WS_CAPTION | WS_SYSMENU);
  const int captionDlu = (captionW * 4 + port::kDialogBaseUnitX - 1) / port::kDialogBaseUnitX;
  int cx = std::max({7 + iconDlu + textDluW + 7, buttonsW + 14, captionDlu});
  int bodyH = std::max(textDluH, iconW ? 20 : 0);
  int cy = 7 + bodyH + 7 + 14 + 7;
  using namespace port::rc;
  dlg.m_tmpl = DIALOG(0, 0, 0, cx, cy, caption, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {});
  if (uType & MB_ICONMASK) dlg.m_tmpl.items.push_back(ICON(L"", 0x14, 7, 7, 21, 20));
  dlg.m_tmpl.items.push_back(LTEXT(text, kBoxTextID, 7 + iconDlu, 7, textDluW, textDluH, SS_NOPREFIX));
  dlg.m_strText = text;
  int nDefault = static_cast<int>((uType & MB_DEFMASK) >> 8);
  if (nDefault >= nButtons) nDefault = 0;
  int bx = (cx - buttonsW) / 2;
  for (int i = 0; i < nButtons; ++i) {
    const BoxButton& b = buttons[static_cast<size_t>(i)];
    dlg.m_tmpl.items.push_back(i == nDefault ? DEFPUSHBUTTON(b.text, b.id, bx + i * 54, cy - 21, 50, 14)
                                             : PUSHBUTTON(b.text, b.id, bx + i * 54, cy - 21, 50, 14));
  }
  dlg.m_pInlineTemplate_ = &dlg.m_tmpl;

  // Shown as a dialog; the CBT hook sees the activation, then the responder (or the
  // user) answers.
  struct BoxResponder : port::CModalResponder {
    port::CModalResponder* pInner = nullptr;
    CString text;
    UINT uType = 0;
    port::CModalReply Answer(port::CModalRequest& request) override {
      request.kind = port::ModalKind::MessageBox;
      request.strText = text;
      request.nType = uType;
      request.nIcon = uType & MB_ICONMASK;
      port::CModalReply reply;
      if (pInner) {
        reply = pInner->Answer(request);
      } else {
        port::ReportModalFailure(L"unexpected " + request.Describe() + L" (no responder installed and no user)");
        reply = port::CModalReply::Cancel();
      }
      if (!request.HasButton(static_cast<int>(reply.nResult))) {
        if (pInner && reply.nResult != IDCANCEL) {
          CString s;
          s.Format(L"the answer %d is not a button of ", static_cast<int>(reply.nResult));
          port::ReportModalFailure(s + request.Describe());
        }
        // The box's own escape answer, else its first button.
        reply.nResult = request.HasButton(IDCANCEL) ? IDCANCEL : request.buttons.empty() ? IDOK : request.buttons.back().first;
      }
      return reply;
    }
  };
  port::CModalResponder* pInner = port::GetModalResponder();
  bool bScripted = pInner != nullptr || port::win::NoUserCanAnswer();
  BoxResponder box;
  box.pInner = pInner;
  box.text = text;
  box.uType = uType;
  if (bScripted) port::SetModalResponder(&box);
  INT_PTR nResult = dlg.DoModal();
  if (bScripted) port::SetModalResponder(pInner);
  return nResult < 0 ? IDCANCEL : static_cast<int>(nResult);
}
