// The edit control ("Edit"): one line over QLineEdit (a framed one gets
// WM_NCPAINT after its own painting), several lines over QPlainTextEdit with
// Windows' CR LF line ends; selection, limits, read-only, undo and the clipboard.
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "win/controls/control.h"

namespace port::qt {
namespace {

// A one-line edit: after its own painting, a framed edit gets WM_NCPAINT, so
// that its owner may draw over the frame through a window DC.
class PortLineEdit : public QLineEdit {
 public:
  PortLineEdit(HWND hWnd, const QString& text, QWidget* parent) : QLineEdit(text, parent), m_hWnd(hWnd) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    QLineEdit::paintEvent(e);
    WndRecord* rec = Rec(m_hWnd);
    if (rec == nullptr || rec->pWnd == nullptr || rec->bDestroying || !hasFrame()) return;
    QPainter painter(this);
    QPainter* pOld = rec->pPaintPainter;
    rec->pPaintPainter = &painter;
    SendMessageW(m_hWnd, WM_NCPAINT, 1, 0);
    if ((rec = Rec(m_hWnd)) != nullptr) rec->pPaintPainter = pOld;
  }

 private:
  HWND m_hWnd;
};

// What a one-line edit keeps while the person types into it. A handler of
// its EN_CHANGE that sets its text (a page showing every value again in its
// own format) does not take the text from under the person's fingers: the
// edit keeps what they typed and shows the text set last once they are done
// with it (it loses the focus, or Enter goes to it).
struct Typing {
  int nNotices = 0;      // inside the EN_UPDATE/EN_CHANGE of a change the person made
  bool bPending = false;  // a text set meanwhile, shown when the person is done
  QString strPending;
};

// Made at the person's first change; null for an edit never typed into.
Typing* TypingOf(WndRecord* rec, bool bMake = false) {
  if (rec->pExtra == nullptr && !bMake) return nullptr;
  return qobject_cast<QLineEdit*>(rec->widget.data()) ? ExtraOf<Typing>(rec) : nullptr;
}

// A change the user typed: EN_UPDATE, then EN_CHANGE.
void NotifyEdited(HWND hWnd) {
  WndRecord* r = Rec(hWnd);
  if (r == nullptr) return;
  r->bModify = true;
  Typing* t = TypingOf(r, true);
  if (t) {
    // What the person typed now replaces what a handler set before.
    t->bPending = false;
    t->nNotices++;
  }
  NotifyParent(r, EN_UPDATE);
  if ((r = Rec(hWnd))) NotifyParent(r, EN_CHANGE);
  if ((r = Rec(hWnd)) && (t = TypingOf(r))) t->nNotices--;
}

void SetEditText(WndRecord* rec, const CString& text);

// Shows the text a handler set while the person typed, as a new text of the
// edit (with its EN_CHANGE).
void ShowKeptText(WndRecord* rec) {
  Typing* t = TypingOf(rec);
  if (t == nullptr || !t->bPending || t->nNotices > 0) return;
  t->bPending = false;
  SetEditText(rec, C(t->strPending));
}

QWidget* CreateEdit(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  if (rec->dwStyle & ES_MULTILINE) {
    auto* e = new QPlainTextEdit(parent);
    e->setLineWrapMode((rec->dwStyle & ES_AUTOHSCROLL) && !(rec->dwStyle & WS_HSCROLL) ? QPlainTextEdit::NoWrap
                                                                                       : QPlainTextEdit::WidgetWidth);
    if (rec->dwStyle & ES_AUTOHSCROLL) e->setLineWrapMode(QPlainTextEdit::NoWrap);
    e->setVerticalScrollBarPolicy((rec->dwStyle & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy((rec->dwStyle & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    e->setPlainText(Q(rec->strText));
    QObject::connect(e, &QPlainTextEdit::textChanged, [hWnd]() { NotifyEdited(hWnd); });
    return e;
  }
  auto* e = new PortLineEdit(hWnd, Q(rec->strText), parent);
  KeepOneLine(e);
  e->setFrame((rec->dwStyle & WS_BORDER) || (rec->dwExStyle & WS_EX_CLIENTEDGE));
  QObject::connect(e, &QLineEdit::textEdited, [hWnd](const QString&) { NotifyEdited(hWnd); });
  return e;
}

void ApplyEditStyle(WndRecord* rec) {
  DWORD s = rec->dwStyle;
  if (auto* e = qobject_cast<QLineEdit*>(rec->widget.data())) {
    e->setReadOnly((s & ES_READONLY) != 0);
    e->setEchoMode((s & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
    Qt::Alignment a = (s & ES_RIGHT) ? Qt::AlignRight : (s & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    e->setAlignment(a | Qt::AlignVCenter);
    e->setMaxLength(rec->nLimitText ? static_cast<int>(rec->nLimitText) : 32767);
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(rec->widget.data())) {
    m->setReadOnly((s & ES_READONLY) != 0);
  }
}

// EN_CHANGE follows a new text of a single-line edit, as in Windows.
void SetEditText(WndRecord* rec, const CString& text) {
  QWidget* w = rec->widget;
  HWND hWnd = rec->hWnd;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    const QString strNew = Q(text);
    if (Typing* t = TypingOf(rec); t && t->nNotices > 0) {
      // Set during the notice of the person's own change: kept for later,
      // unless it is what the edit shows already.
      t->bPending = e->text() != strNew;
      t->strPending = strNew;
      return;
    }
    if (Typing* t = TypingOf(rec)) t->bPending = false;
    // The text it holds, with the caret at its end and nothing selected, to
    // undo or modified, is the state any new text leaves: the control stays
    // as it is and its text is not laid out again (a page filled again and
    // again from its data sets most of its fields to what they show).
    const bool bAsSet = e->text() == strNew && e->cursorPosition() == strNew.size() && !e->hasSelectedText() &&
                        !e->isUndoAvailable() && !e->isRedoAvailable() && !e->isModified();
    if (!bAsSet) {
      Quiet q(e);
      SetProgramText(e, strNew);
    }
    rec->bModify = false;
    NotifyParent(rec, EN_UPDATE);
    if ((rec = Rec(hWnd))) NotifyParent(rec, EN_CHANGE);
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
    Quiet q(m);
    m->setPlainText(Q(text));
    rec->bModify = false;
  }
}

CString GetEditText(WndRecord* rec) {
  QWidget* w = rec->widget;
  if (auto* e = qobject_cast<QLineEdit*>(w)) return C(e->text());
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
    // Windows multi-line edits hold CR LF line ends.
    QString t = m->toPlainText();
    t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return C(t);
  }
  return rec->strText;
}

void ApplyEditColors(WndRecord* rec) {
  UINT message = (rec->dwStyle & ES_READONLY) || (rec->dwStyle & WS_DISABLED) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  ApplyParentColors(rec, message, kWindowRoles);
}

LRESULT GetEditSel(QLineEdit* e, QPlainTextEdit* m, WPARAM wParam, LPARAM lParam) {
  int s = 0, t = 0;
  if (e) {
    s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    t = e->hasSelectedText() ? e->selectionEnd() : s;
  } else if (m) {
    s = m->textCursor().selectionStart();
    t = m->textCursor().selectionEnd();
  }
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s);
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(t);
  return MAKELONG(s, t);
}

void SetEditSel(QLineEdit* e, QPlainTextEdit* m, int s, int t) {
  if (e) {
    int len = e->text().size();
    if (s < 0) {
      e->deselect();
      return;
    }
    if (t < 0 || t > len) t = len;
    if (s > len) s = len;
    e->setSelection(std::min(s, t), std::abs(t - s));
  } else if (m) {
    QTextCursor c = m->textCursor();
    int len = m->toPlainText().size();
    if (t < 0 || t > len) t = len;
    c.setPosition(std::min(std::max(s, 0), len));
    c.setPosition(t, QTextCursor::KeepAnchor);
    m->setTextCursor(c);
  }
}

LRESULT GetEditLine(QLineEdit* e, QPlainTextEdit* m, WPARAM wParam, LPARAM lParam) {
  QString text = e ? e->text() : m ? m->document()->findBlockByNumber(static_cast<int>(wParam)).text() : QString();
  auto* buf = reinterpret_cast<LPWSTR>(lParam);
  if (!buf) return 0;
  int nMax = *reinterpret_cast<WORD*>(buf);
  std::wstring ws = text.toStdWString();
  int n = std::min(static_cast<int>(ws.size()), nMax);
  wmemcpy(buf, ws.c_str(), static_cast<size_t>(n));
  return n;
}

// The clipboard and undo messages, on whichever of the two peers the edit has.
bool EditCommand(QLineEdit* e, QPlainTextEdit* m, UINT message) {
  switch (message) {
    case EM_UNDO:
    case WM_UNDO:
      if (e) e->undo();
      if (m) m->undo();
      return true;
    case WM_CUT:
      if (e) e->cut();
      if (m) m->cut();
      return true;
    case WM_COPY:
      if (e) e->copy();
      if (m) m->copy();
      return true;
    case WM_PASTE:
      if (e) e->paste();
      if (m) m->paste();
      return true;
    case WM_CLEAR:
      if (e) e->del();
      if (m) m->textCursor().removeSelectedText();
      return true;
    default:
      return false;
  }
}

bool EditProc(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* e = qobject_cast<QLineEdit*>(rec->widget.data());
  auto* m = qobject_cast<QPlainTextEdit*>(rec->widget.data());
  if (EditCommand(e, m, message)) return Answer(pResult, message == EM_UNDO || message == WM_UNDO ? TRUE : 0);
  switch (message) {
    case WM_CHAR:
      // Number-only edits refuse other characters (control characters pass).
      if ((rec->dwStyle & ES_NUMBER) && wParam >= 0x20 && !(wParam >= L'0' && wParam <= L'9')) {
        MessageBeep(0);
        port::win::ClearDefaulted(rec->hWnd, WM_CHAR);
        return Answer(pResult, 0);
      }
      return false;
    case EM_GETSEL:
      return Answer(pResult, GetEditSel(e, m, wParam, lParam));
    case EM_SETSEL:
      SetEditSel(e, m, static_cast<int>(wParam), static_cast<int>(lParam));
      return Answer(pResult, 0);
    case EM_REPLACESEL:
      if (e) e->insert(Q(reinterpret_cast<LPCWSTR>(lParam)));
      if (m) m->insertPlainText(Q(reinterpret_cast<LPCWSTR>(lParam)));
      return Answer(pResult, 0);
    case EM_LIMITTEXT:
      rec->nLimitText = static_cast<UINT>(wParam);
      ApplyEditStyle(rec);
      return Answer(pResult, 0);
    case EM_GETLIMITTEXT:
      return Answer(pResult, rec->nLimitText ? rec->nLimitText : 30000);
    case EM_SETREADONLY:
      if (wParam) rec->dwStyle |= ES_READONLY; else rec->dwStyle &= ~static_cast<DWORD>(ES_READONLY);
      ApplyEditStyle(rec);
      return Answer(pResult, TRUE);
    case EM_GETMODIFY:
      return Answer(pResult, rec->bModify);
    case EM_SETMODIFY:
      rec->bModify = wParam != 0;
      return Answer(pResult, 0);
    case EM_GETLINECOUNT:
      return Answer(pResult, m ? m->document()->blockCount() : 1);
    case EM_LINEINDEX: {
      if (!m) return Answer(pResult, 0);
      int line = static_cast<int>(wParam);
      if (line < 0) line = m->textCursor().blockNumber();
      QTextBlock blk = m->document()->findBlockByNumber(line);
      return Answer(pResult, blk.isValid() ? blk.position() : -1);
    }
    case EM_LINEFROMCHAR: {
      if (!m) return Answer(pResult, 0);
      int pos = static_cast<int>(wParam);
      return Answer(pResult, pos < 0 ? m->textCursor().blockNumber() : m->document()->findBlock(pos).blockNumber());
    }
    case EM_GETLINE:
      return Answer(pResult, GetEditLine(e, m, wParam, lParam));
    case EM_CANUNDO:
      return Answer(pResult, e ? e->isUndoAvailable() : m ? m->document()->isUndoAvailable() : 0);
    case EM_LINESCROLL:
      if (m) m->verticalScrollBar()->setValue(m->verticalScrollBar()->value() + static_cast<int>(lParam));
      return Answer(pResult, TRUE);
    case EM_SETPASSWORDCHAR:
      if (wParam) rec->dwStyle |= ES_PASSWORD; else rec->dwStyle &= ~static_cast<DWORD>(ES_PASSWORD);
      ApplyEditStyle(rec);
      return Answer(pResult, 0);
    case WM_GETDLGCODE: {
      UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if ((rec->dwStyle & ES_MULTILINE) && (rec->dwStyle & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return Answer(pResult, code);
    }
    case WM_RBUTTONUP:
      return Answer(pResult, 0);  // the edit shows its own menu
    default:
      return false;
  }
}

}  // namespace

extern const ControlClass kEditControl{
    .className = L"Edit",
    .newObject = NewObject<CEdit>,
    .createPeer = CreateEdit,
    .proc = EditProc,
    .focus = {EN_SETFOCUS, EN_KILLFOCUS},
    .nBackground = COLOR_WINDOW,
    .applyStyle = ApplyEditStyle,
    .setText = SetEditText,
    .getText = GetEditText,
    .applyColors = ApplyEditColors,
    .bOwnContextMenu = true,
    .finishTyping = ShowKeptText,
};

}  // namespace port::qt
