// The table of control kinds, and the calls of the window layer that reach a
// control through it: peer creation, the window procedure, text, style, colours,
// the objects and finishing of template items. Also the helpers the kinds share.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QValidator>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "gdi/qtdc.h"
#include "win/controls/control.h"

namespace port::qt {

// Each defined in the file of its kind.
extern const ControlClass kStaticControl, kButtonControl, kEditControl, kComboBoxControl, kListBoxControl,
    kScrollBarControl, kListViewControl, kTreeViewControl, kTabControl, kDateTimeControl, kProgressControl,
    kTrackbarControl, kUpDownControl;
// Finds the ControlClass entry for a window class name and sends the window layer's calls through
// that entry's function pointers. A new peer is created, entered in the record and then styled;
// later messages, texts and colours reach it through the record. Most hooks may be null, and their
// callers test for that, while newObject and createPeer are required. The rest is shared by the
// kinds: parent notifications, one-line text cleaning, list searches, and palette colours taken
// from the parent's answers.
extern const ControlClass kBrowserControl, kRichEditControl;

// Every control kind of the layer; a window of another class is the program's own.
const ControlClass* const kControlClasses[] = {
    &kStaticControl,    &kButtonControl,   &kEditControl,     &kComboBoxControl, &kListBoxControl,
    &kScrollBarControl, &kListViewControl, &kTreeViewControl, &kTabControl,      &kDateTimeControl,
    &kProgressControl,  &kTrackbarControl, &kUpDownControl,
    &kBrowserControl,   &kRichEditControl,
};

const ControlClass* ControlClassOf(LPCTSTR lpszClass) {
  // A class may be given as an atom packed in the pointer, which must not be read as a string.
  if (lpszClass == nullptr || IS_INTRESOURCE(lpszClass)) return nullptr;
  for (const ControlClass* c : kControlClasses)
    if (_wcsicmp(c->className, lpszClass) == 0) return c;
  return nullptr;
}

bool IsControlClass(const WndRecord* rec, LPCTSTR lpszClass) {
  return rec && rec->control && _wcsicmp(rec->control->className, lpszClass) == 0;
}

CWnd* NewControlObject(LPCTSTR lpszClass) {
  const ControlClass* c = ControlClassOf(lpszClass);
  // An unknown class gets a plain CWnd, so the result is a new object in either case.
  return c ? c->newObject() : new CWnd;
}

void FinishTemplateControl(CWnd* pCtrl, const port::DlgItem& item) {
  WndRecord* rec = Rec(pCtrl);
  if (rec && rec->control && rec->control->fromTemplate) rec->control->fromTemplate(pCtrl, item);
}

QWidget* CreateControlWidget(WndRecord* rec, QWidget* parent) {
  QWidget* w = rec->control->createPeer(rec, parent);
  // ApplyControlStyle does nothing without a widget in the record, so this comes first.
  rec->widget = w;
  ApplyControlStyle(rec);
  // Mouse moves are then delivered with no button held as well.
  w->setMouseTracking(true);
  return w;
}

bool ControlProc(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const ControlClass* c = rec->control;
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
    const bool bSet = message == WM_SETFOCUS;
    HWND hWnd = rec->hWnd;
    // Typing is completed before the parent hears of the lost focus, so its handler finds the
    // final value. This may run program code, hence the new lookup.
    if (!bSet) FinishTyping(rec);
    if ((rec = Rec(hWnd)) == nullptr) return Answer(pResult, 0);
    // A kind without focus codes of its own reports through WM_NOTIFY, the others through
    // WM_COMMAND.
    if (c->focus.nSet == 0) {
      NMHDR hdr{};
      NotifyParent(rec, &hdr, static_cast<UINT>(bSet ? NM_SETFOCUS : NM_KILLFOCUS));
    } else if ((rec->dwStyle & c->focus.dwStyleNeeded) == c->focus.dwStyleNeeded) {
      NotifyParent(rec, bSet ? c->focus.nSet : c->focus.nKill);
    }
    return Answer(pResult, 0);
  }
  // False leaves the message to the caller, as for a kind without a procedure.
  return c->proc != nullptr && c->proc(rec, message, wParam, lParam, pResult);
}

void FinishTyping(WndRecord* rec) {
  if (rec && rec->control && rec->widget && rec->control->finishTyping) rec->control->finishTyping(rec);
}

void ApplyControlStyle(WndRecord* rec) {
  if (rec->widget && rec->control->applyStyle) rec->control->applyStyle(rec);
}

void SetControlText(WndRecord* rec, const CString& text) {
  if (rec->widget && rec->control->setText) rec->control->setText(rec, text);
}

CString GetControlText(WndRecord* rec) {
  // Kinds without getText, and windows without a widget, answer with the record's text.
  if (rec->widget && rec->control->getText) return rec->control->getText(rec);
  return rec->strText;
}

void ApplyControlColors(WndRecord* rec) {
  if (rec->control->applyColors) rec->control->applyColors(rec);
}

COLORREF ControlBackground(const WndRecord* rec) { return GetSysColor(rec->control->nBackground); }

bool HasOwnContextMenu(const WndRecord* rec) { return rec->control && rec->control->bOwnContextMenu; }

void NotifyParent(WndRecord* rec, UINT nCode) {
  // Just child windows report by WM_COMMAND; the WM_NOTIFY form below does not ask for that style.
  if (rec == nullptr || rec->hParent == nullptr || !(rec->dwStyle & WS_CHILD)) return;
  SendMessageW(rec->hParent, WM_COMMAND, MAKEWPARAM(rec->nID, nCode), reinterpret_cast<LPARAM>(rec->hWnd));
}

LRESULT NotifyParent(WndRecord* rec, NMHDR* pHdr, UINT nCode) {
  if (rec == nullptr || rec->hParent == nullptr) return 0;
  // Fills the common header alone. Larger structures, such as the NMUPDOWN of the spin button, are
  // filled by the caller and pass their first member here, so the parent can cast the pointer
  // back.
  pHdr->hwndFrom = rec->hWnd;
  pHdr->idFrom = rec->nID;
  pHdr->code = nCode;
  return SendMessageW(rec->hParent, WM_NOTIFY, rec->nID, reinterpret_cast<LPARAM>(pHdr));
}

// ---------------------------------------------------------------------------
// Helpers of the kinds

QString WithoutMnemonics(const CString& s) {
  QString in = Q(s);
  // Most texts have no marker: they are shown as they are.
  qsizetype i = in.indexOf(QLatin1Char('&'));
  if (i < 0) return in;
  QString out;
  out.reserve(in.size());
  out.append(QStringView(in).left(i));
  for (; i < in.size(); ++i) {
    // A marker is dropped and the next character is kept as it is: "Save &As" gives "Save As",
    // "R&&D" gives "R&D". A marker at the very end has nothing to mark and stays.
    if (in[i] == QLatin1Char('&') && i + 1 < in.size()) {
      ++i;
    }
    out += in[i];
  }
  return out;
}

namespace {

bool IsControlChar(QChar ch) {
  // The two separators are not in Unicode's control category, so they are named separately.
  return ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator;
}

// Cleans what reaches a one-line field, keeping the caret where it was.
class OneLineValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& nPos) const override {
    // The input is repaired, not refused, so the answer is Acceptable in both cases. Text set by
    // the program passes unchanged.
    if (m_bProgram || std::none_of(input.cbegin(), input.cend(), IsControlChar)) return Acceptable;
    QString out;
    out.reserve(input.size());
    int nNewPos = nPos;
    for (qsizetype i = 0; i < input.size(); ++i) {
      // A "\r\n" pair becomes one blank: "a\r\nb" with the caret at 4 becomes "a b" with the caret
      // at 3.
      const bool bPair = input[i] == QLatin1Char('\r') && i + 1 < input.size() && input[i + 1] == QLatin1Char('\n');
      out += IsControlChar(input[i]) ? QChar(u' ') : input[i];
      if (bPair) {
        // The caret moves back just for a dropped "\n" that lay before it. It is counted in
        // nNewPos, since the test needs the original position.
        if (i + 1 < nPos) --nNewPos;
        ++i;
      }
    }
    input = out;
    nPos = nNewPos;
    return Acceptable;
  }
  // Mutable because QLineEdit hands its validator out as const, and SetProgramText has to set this
  // flag.
  mutable bool m_bProgram = false;
};

}  // namespace

void KeepOneLine(QLineEdit* pEdit) {
  // The type test makes repeated calls harmless. The edit is the validator's parent and deletes
  // it.
  if (pEdit != nullptr && dynamic_cast<const OneLineValidator*>(pEdit->validator()) == nullptr)
    pEdit->setValidator(new OneLineValidator(pEdit));
}

void SetProgramText(QLineEdit* pEdit, const QString& text) {
  const auto* pValidator = dynamic_cast<const OneLineValidator*>(pEdit->validator());
  // setText runs the validator before it returns, so the flag is needed just around that call.
  if (pValidator) pValidator->m_bProgram = true;
  pEdit->setText(text);
  if (pValidator) pValidator->m_bProgram = false;
}

int SortedIndex(const QStringList& items, const QString& text) {
  // The list must already be sorted without regard to case. Equal texts are passed over, so a new
  // one goes after them: "c" in {"a", "C"} gives 2, "B" gives 1.
  int i = 0;
  while (i < items.size() && QString::compare(items[i], text, Qt::CaseInsensitive) <= 0) ++i;
  return i;
}

int FindItem(const QStringList& items, int nStart, const QString& text, bool bExact) {
  int n = items.size();
  if (n == 0) return -1;
  // The search begins after nStart and wraps round, testing that item last: 4 items from 1 are
  // tried as 2, 3, 0, 1. A start outside the list begins at 0.
  int first = (nStart < 0 || nStart >= n) ? 0 : nStart + 1;
  for (int k = 0; k < n; ++k) {
    int i = (first + k) % n;
    bool match = bExact ? QString::compare(items[i], text, Qt::CaseInsensitive) == 0
                        : items[i].startsWith(text, Qt::CaseInsensitive);
    if (match) return i;
  }
  return -1;
}

int CopyText(const QString& text, LPARAM lParam) {
  auto* buf = reinterpret_cast<LPWSTR>(lParam);
  // The length leaves out the closing zero, so the buffer needs one character more. With a null
  // buffer the caller just learns the length.
  std::wstring w = text.toStdWString();
  if (buf) {
    wmemcpy(buf, w.c_str(), w.size());
    buf[w.size()] = 0;
  }
  return static_cast<int>(w.size());
}

namespace {

// The parent's colours apply to a control that is enabled itself, also while a
// modal dialog disables its window (Windows keeps drawing such a control as
// it was). A control disabled itself is drawn greyed, as Windows draws it
// whatever its parent's WM_CTLCOLOR answer says: its disabled group keeps the
// style's colours.
bool SetColorOfState(QPalette& pal, QWidget* w, bool bOwnDisabled, QPalette::ColorRole role, const QColor& color) {
  const QColor disabled = bOwnDisabled ? QApplication::palette(w).color(QPalette::Disabled, role) : color;
  // Tells the caller whether the palette really changed, so an unchanged one need not be set
  // again.
  if (pal.color(QPalette::Active, role) == color && pal.color(QPalette::Inactive, role) == color &&
      pal.color(QPalette::Disabled, role) == disabled)
    return false;
  pal.setColor(QPalette::Active, role, color);
  pal.setColor(QPalette::Inactive, role, color);
  pal.setColor(QPalette::Disabled, role, disabled);
  return true;
}

}  // namespace

void ApplyParentColors(WndRecord* rec, UINT message, const ColourRoles& roles) {
  if (!rec->widget || rec->hParent == nullptr) return;
  // The parent answers on a context of one pixel. Every paint asks for each
  // control it shows, so the picture (and the paint engine Qt keeps with it)
  // is made once; a question asked while another is answered gets its own.
  static QImage s_probe(1, 1, QImage::Format_RGB32);
  static bool s_bProbeInUse = false;
  QImage ownProbe;
  QImage* pProbe = &s_probe;
  // A paint device takes one painter at a time, so a nested question cannot draw on the shared
  // image.
  if (s_bProbeInUse) {
    ownProbe = QImage(1, 1, QImage::Format_RGB32);
    pProbe = &ownProbe;
  }
  const bool bShared = pProbe == &s_probe;
  s_bProbeInUse = true;
  QPainter painter(pProbe);
  CDC dc;
  AttachPainter(dc, &painter, QSize(1, 1));
  HWND hWnd = rec->hWnd;
  HBRUSH hbr = reinterpret_cast<HBRUSH>(SendMessageW(rec->hParent, message, reinterpret_cast<WPARAM>(dc.m_hDC),
                                                      reinterpret_cast<LPARAM>(hWnd)));
  // Has to be read while the painter is still attached, since the parent's handler sets the colour
  // on this context.
  COLORREF crText = dc.GetTextColor();
  DetachPainter(dc);
  painter.end();
  // The call that took the shared image releases it. A nested call must not, because the outer one
  // is still using it.
  if (bShared) s_bProbeInUse = false;
  // The parent's handler may have destroyed the control.
  if ((rec = Rec(hWnd)) == nullptr) return;
  QWidget* w = rec->widget;
  QPalette pal = w->palette();
  bool bChanged = false;
  QColor text = ToQColor(crText);
  const bool bOwnDisabled = (rec->dwStyle & WS_DISABLED) != 0;
  if (SetColorOfState(pal, w, bOwnDisabled, roles.text, text)) bChanged = true;
  if (roles.bButtonText && SetColorOfState(pal, w, bOwnDisabled, QPalette::ButtonText, text)) bChanged = true;
  LOGBRUSH lb{};
  bool bFill = false;
  QColor back;
  // No brush, or a hollow one, means no background of its own.
  if (hbr && CBrush::FromHandle(hbr)->GetLogBrush(&lb) && lb.lbStyle != BS_NULL) {
    bool bWindow = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    COLORREF crDefault = GetSysColor(bWindow ? COLOR_WINDOW : COLOR_BTNFACE);
    if (lb.lbColor != crDefault || bWindow) {
      back = ToQColor(lb.lbColor);
      // The default colour needs no fill: a WM_CTLCOLORSTATIC answer with the button face colour
      // leaves bFill false.
      bFill = lb.lbColor != crDefault;
    }
  }
  if (bFill && SetColorOfState(pal, w, bOwnDisabled, roles.back, back)) bChanged = true;
  // Setting a palette can cause another paint, and each paint asks again, so an unchanged palette
  // is left alone.
  if (bChanged) w->setPalette(pal);
  if (bFill != w->autoFillBackground() && roles.back == QPalette::Window) w->setAutoFillBackground(bFill);
}

COLORREF SetPaletteColor(QWidget* w, QPalette::ColorRole role, COLORREF cr) {
  QPalette pal = w->palette();
  const COLORREF old = FromQColor(pal.color(role));
  // Sets the active, inactive and disabled groups alike; the colour returned is that of the
  // widget's current group.
  pal.setColor(role, ToQColor(cr));
  w->setPalette(pal);
  return old;
}

void SendOwnerDraw(WndRecord* rec, UINT nCtlType, UINT nItemState) {
  // Begins the paint, and ends it when the function returns, so the parent may use the handle just
  // while it answers WM_DRAWITEM. Needs a window object in rec->pWnd.
  CPaintDC dc(rec->pWnd);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = nCtlType;
  dis.CtlID = rec->nID;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = nItemState;
  dis.hwndItem = rec->hWnd;
  dis.hDC = dc.m_hDC;
  ::GetClientRect(rec->hWnd, &dis.rcItem);
  SendMessageW(rec->hParent, WM_DRAWITEM, rec->nID, reinterpret_cast<LPARAM>(&dis));
  port::win::ClearDefaulted(rec->hWnd, WM_PAINT);
}

bool NotifyClick(WndRecord* rec, UINT message, NMHDR* pHdr, LRESULT* pResult) {
  UINT code = message == WM_LBUTTONUP ? NM_CLICK : message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RCLICK;
  LRESULT r = NotifyParent(rec, pHdr, code);
  // Left clicks go on to their usual handling whatever the parent answers; a right click can be
  // claimed with a nonzero answer.
  if (message != WM_RBUTTONUP) return false;
  return r == 0 ? false : Answer(pResult, 0);  // unanswered: then WM_CONTEXTMENU
}

}  // namespace port::qt
