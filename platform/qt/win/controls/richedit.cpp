// The rich edit ("RichEdit20W") over QTextEdit: plain text with character
// formats (bold, colour, size), a default format for text typed or inserted
// without a selection format, the selection, and read-only.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "win/controls/control.h"

namespace port::qt {

// Puts the CRichEditCtrl calls on top of a QTextEdit. The methods look up the widget through Rich
// on each call and give a neutral answer when there is none. Character formats go in through ToQt
// and come back through GetCharFormatAt, with sizes converted between twips and points. Selection
// and caret changes are made on a copy of the edit's cursor, so they take effect when
// setTextCursor hands that copy back. Positions count a paragraph end as one character.
extern const ControlClass kRichEditControl;

namespace {

struct RichEditData {
  QTextCharFormat defaultFormat;
};

// Null when the window has no rich edit record, so callers test the result before they use it.
RichEditData* RichOf(const CWnd* pWnd) {
  WndRecord* rec = RecOfKind(pWnd, kRichEditControl);
  return rec ? ExtraOf<RichEditData>(rec) : nullptr;
}

QTextEdit* Rich(const CWnd* pWnd) { return PeerOf<QTextEdit>(pWnd); }

QWidget* CreateRichEdit(WndRecord* rec, QWidget* parent) {
  auto* e = new QTextEdit(parent);
  // Pasted text then arrives without its own formatting; formats come from the character format
  // calls.
  e->setAcceptRichText(false);
  e->setLineWrapMode((rec->dwStyle & ES_AUTOHSCROLL) ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
  e->setReadOnly((rec->dwStyle & ES_READONLY) != 0);
  e->setPlainText(QString::fromWCharArray(rec->strText.GetString()));
  return e;
}

void SetRichText(WndRecord* rec, const CString& text) {
  if (auto* e = qobject_cast<QTextEdit*>(rec->widget.data())) {
    Quiet q(e);
    e->setPlainText(QString::fromWCharArray(text.GetString()));
  }
}

CString GetRichText(WndRecord* rec) {
  auto* e = qobject_cast<QTextEdit*>(rec->widget.data());
  // Without a widget the text kept in the record is the answer.
  if (e == nullptr) return rec->strText;
  // Paragraphs end with "\r" in a rich edit's text.
  QString s = e->toPlainText();
  // One character replaces one, so positions stay the same: "ab\ncd" becomes "ab\rcd", still 5
  // characters.
  s.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  return CString(reinterpret_cast<const wchar_t*>(s.toStdWString().c_str()));
}

// The Qt form of the members of a character format that its mask names.
QTextCharFormat ToQt(const CHARFORMAT& cf) {
  // Starts with no property set. What the mask does not name stays unset, and a merge then leaves
  // that property of the selected text as it was.
  QTextCharFormat f;
  // The mask says whether the member counts, the effect bit gives its value: CFM_BOLD without
  // CFE_BOLD asks for normal weight.
  if (cf.dwMask & CFM_BOLD) f.setFontWeight((cf.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
  if (cf.dwMask & CFM_ITALIC) f.setFontItalic((cf.dwEffects & CFE_ITALIC) != 0);
  if (cf.dwMask & CFM_UNDERLINE) f.setFontUnderline((cf.dwEffects & CFE_UNDERLINE) != 0);
  // Heights are in twips, twenty to a point: 240 gives 12.0. Zero and negative heights leave the
  // size unset.
  if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0) f.setFontPointSize(cf.yHeight / 20.0);
  if (cf.dwMask & CFM_COLOR) {
    if (cf.dwEffects & CFE_AUTOCOLOR)
      f.clearForeground();
    else
      f.setForeground(QColor(GetRValue(cf.crTextColor), GetGValue(cf.crTextColor), GetBValue(cf.crTextColor)));
  }
  if ((cf.dwMask & CFM_FACE) && cf.szFaceName[0] != 0) f.setFontFamilies({QString::fromWCharArray(cf.szFaceName)});
  return f;
}

}  // namespace

extern const ControlClass kRichEditControl{
    .className = RICHEDIT_CLASS,
    .newObject = NewObject<CRichEditCtrl>,
    .createPeer = CreateRichEdit,
    .nBackground = COLOR_WINDOW,
    .setText = SetRichText,
    .getText = GetRichText,
};

}  // namespace port::qt

// ---------------------------------------------------------------------------
// CRichEditCtrl

using namespace port::qt;

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

CRichEditCtrl::~CRichEditCtrl() = default;

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(RICHEDIT_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf) {
  RichEditData* d = RichOf(this);
  QTextEdit* e = Rich(this);
  if (d == nullptr || e == nullptr) return FALSE;
  d->defaultFormat = ToQt(cf);
  QTextCursor c = e->textCursor();
  // With no selection this is the format the next text typed at the caret takes.
  c.setCharFormat(d->defaultFormat);
  e->setTextCursor(c);
  return TRUE;
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf) {
  QTextEdit* e = Rich(this);
  if (e == nullptr) return FALSE;
  QTextCursor c = e->textCursor();
  // Merging changes just the members named in the mask, so selected text with mixed sizes keeps
  // them when it is made bold.
  if (c.hasSelection())
    c.mergeCharFormat(ToQt(cf));
  else
    c.setCharFormat(ToQt(cf));  // the format of the text inserted at the caret
  e->setTextCursor(c);
  return TRUE;
}

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar) {
  QTextEdit* e = Rich(this);
  if (e == nullptr) return;
  QTextCursor c = e->textCursor();
  // The count includes the document's closing paragraph mark, so the last caret position is one
  // less: "abc" counts 4 and ends at 3, an empty text counts 1 and ends at 0.
  const int nEnd = static_cast<int>(e->document()->characterCount()) - 1;
  // A negative start drops the selection and leaves the caret where it is.
  if (nStartChar < 0) {
    c.clearSelection();
  } else {
    const int nFrom = std::min<int>(nStartChar, nEnd);
    // A negative end means the end of the text. With "abc", (0, -1) selects 0 to 3 and (2, 99)
    // selects 2 to 3.
    const int nTo = nEndChar < 0 ? nEnd : std::min<int>(nEndChar, nEnd);
    c.setPosition(nFrom);
    c.setPosition(nTo, QTextCursor::KeepAnchor);
  }
  e->setTextCursor(c);
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const {
  QTextEdit* e = Rich(this);
  // The lower position comes first, whichever end the caret is on. Both are equal when nothing is
  // selected.
  nStartChar = e ? e->textCursor().selectionStart() : 0;
  nEndChar = e ? e->textCursor().selectionEnd() : 0;
}

void CRichEditCtrl::ReplaceSel(LPCTSTR lpszNewText, BOOL /*bCanUndo*/) {
  QTextEdit* e = Rich(this);
  if (e == nullptr) return;
  QTextCursor c = e->textCursor();
  // Read before the insertion, so the new text takes the format the cursor has now. insertText
  // removes the selection first; a null text therefore just deletes it.
  QTextCharFormat f = c.charFormat();
  QString text = QString::fromWCharArray(lpszNewText != nullptr ? lpszNewText : L"");
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  c.insertText(text, f);
  e->setTextCursor(c);
}

BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly) {
  QTextEdit* e = Rich(this);
  if (e == nullptr) return FALSE;
  e->setReadOnly(bReadOnly != FALSE);
  // The style bit follows the widget, so code that reads dwStyle sees the same state.
  if (WndRecord* rec = Rec(this)) rec->dwStyle = bReadOnly ? (rec->dwStyle | ES_READONLY) : (rec->dwStyle & ~ES_READONLY);
  return TRUE;
}

long CRichEditCtrl::GetTextLength() const {
  QTextEdit* e = Rich(this);
  return e ? static_cast<long>(e->document()->characterCount() - 1) : 0;
}

void CRichEditCtrl::GetCharFormatAt(long nChar, CHARFORMAT& cf) const {
  cf = CHARFORMAT{};
  cf.cbSize = sizeof(cf);
  QTextEdit* e = Rich(this);
  if (e == nullptr) return;
  QTextCursor c(e->document());
  // A cursor reports the format of the character before it, so character nChar is read from
  // position nChar + 1: character 0 from position 1. Past the end, the last position is used.
  c.setPosition(std::min<int>(nChar + 1, static_cast<int>(e->document()->characterCount()) - 1));
  const QTextCharFormat f = c.charFormat();
  cf.dwMask = CFM_BOLD | CFM_COLOR;
  if (f.fontWeight() >= QFont::Bold) cf.dwEffects |= CFE_BOLD;
  // No brush means that no text colour was set, which is reported as the automatic colour.
  if (f.foreground().style() == Qt::NoBrush) {
    cf.dwEffects |= CFE_AUTOCOLOR;
  } else {
    const QColor q = f.foreground().color();
    cf.crTextColor = RGB(q.red(), q.green(), q.blue());
  }
  // The size is reported when the format has one of its own; otherwise CFM_SIZE stays out of the
  // mask.
  if (f.fontPointSize() > 0) {
    cf.dwMask |= CFM_SIZE;
    cf.yHeight = static_cast<LONG>(f.fontPointSize() * 20);
  }
}
