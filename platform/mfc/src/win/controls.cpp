// The MFC classes of the standard controls: static, button, edit, combo box,
// list box and scroll bar. Every member sends the control's own message (BM_,
// EM_, CB_, LB_, ...) as MFC does; the control's window procedure (its file
// under platform/qt/win/controls) answers it.
#include <algorithm>
#include <string>

#include "afxwin.h"

namespace {

// The text of a list or combo item through its length and text messages; empty
// for an index that does not exist.
CString ItemText(CWnd* pWnd, UINT nLenMsg, UINT nTextMsg, int nIndex) {
  // The length message answers -1 (CB_ERR or LB_ERR) for a missing index. The cast to int keeps
  // that negative, so the test below serves combo and list boxes alike.
  const auto n = static_cast<int>(pWnd->SendMessage(nLenMsg, static_cast<WPARAM>(nIndex)));
  if (n < 0) return CString();
  // One character more than the length, because the text message also writes the terminating null:
  // a 5-character item needs 6. The resize afterwards drops that null, so the CString is exactly n
  // long.
  std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
  pWnd->SendMessage(nTextMsg, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(static_cast<size_t>(n));
  return CString(std::move(buf));
}

}  // namespace

// These give each class the run-time type data that IsKindOf compares; CDialog::IsDialogMessage,
// for one, recognises a focused button through RUNTIME_CLASS(CButton).
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CStatic::~CStatic() = default;
BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"Static", lpszText, dwStyle, rect, pParentWnd, nID);
}
// Returns the handle the control held before. Nothing here deletes either bitmap, so the caller
// keeps track of who frees them.
HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
// SendMessage is not a const member, so the const getters that send a message cast constness away
// for the call.
HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(const_cast<CStatic*>(this)->SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
}
// STM_SETICON carries the handle in wParam. STM_SETIMAGE, used for bitmaps and metafiles, has the
// image type there and the handle in lParam, so the two argument orders are not interchangeable.
HICON CStatic::SetIcon(HICON hIcon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon))); }
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(const_cast<CStatic*>(this)->SendMessage(STM_GETICON)); }
HENHMETAFILE CStatic::SetEnhMetaFile(HENHMETAFILE hMetaFile) {
  return reinterpret_cast<HENHMETAFILE>(SendMessage(STM_SETIMAGE, IMAGE_ENHMETAFILE, reinterpret_cast<LPARAM>(hMetaFile)));
}
HENHMETAFILE CStatic::GetEnhMetaFile() const {
  return reinterpret_cast<HENHMETAFILE>(const_cast<CStatic*>(this)->SendMessage(STM_GETIMAGE, IMAGE_ENHMETAFILE));
}

CButton::~CButton() = default;
BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}
// The answer is a set of bits that mixes the check state with the pushed and focus flags; use
// GetCheck when only 0, 1 or 2 (unchecked, checked, indeterminate) is wanted.
UINT CButton::GetState() const { return static_cast<UINT>(const_cast<CButton*>(this)->SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight); }
int CButton::GetCheck() const { return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
// Read from the window style, not by a message. The low 16 bits hold the BS_ values and the high
// ones the WS_ values: 0x50010001 (a visible child with a tab stop) gives 1, BS_DEFPUSHBUTTON.
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
HBITMAP CButton::SetBitmap(HBITMAP hBitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
HBITMAP CButton::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(const_cast<CButton*>(this)->SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}
// Icons and bitmaps share BM_SETIMAGE and BM_GETIMAGE; the type in wParam tells them apart, so it
// must match the kind of handle passed or expected.
HICON CButton::SetIcon(HICON hIcon) {
  return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
}
HICON CButton::GetIcon() const { return reinterpret_cast<HICON>(const_cast<CButton*>(this)->SendMessage(BM_GETIMAGE, IMAGE_ICON)); }
// Does nothing by itself: a derived class overrides it to paint an owner-drawn button, and
// OnChildNotify calls it.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
// Takes the WM_DRAWITEM that the parent hands back to the button and turns it into the DrawItem
// call; lParam points to the drawing data. TRUE marks it as handled even when DrawItem is not
// overridden. Other messages go to the base class.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  return TRUE;
}

CEdit::~CEdit() = default;
BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"Edit", nullptr, dwStyle, rect, pParentWnd, nID);
}
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(const_cast<CEdit*>(this)->SendMessage(EM_CANUNDO)); }
int CEdit::GetLineCount() const { return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_GETLINECOUNT)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(const_cast<CEdit*>(this)->SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL bModified) { SendMessage(EM_SETMODIFY, bModified); }
// Packs the start into the low word and the end into the high word, so each has only 16 bits. The
// overload with two references gets full 32-bit positions.
DWORD CEdit::GetSel() const { return static_cast<DWORD>(const_cast<CEdit*>(this)->SendMessage(EM_GETSEL)); }
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  // EM_GETSEL writes DWORDs through both pointers. They start at 0, so the results are defined
  // even if the control writes nothing.
  DWORD s = 0, e = 0;
  const_cast<CEdit*>(this)->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  nStartChar = static_cast<int>(s);
  nEndChar = static_cast<int>(e);
}
// The casts to short restore the sign of each half: 0xFFFF0000 has the low word 0 and the high
// word 0xFFFF, which becomes -1, so it sends 0 and -1 and selects all the text. Positions above
// 32767 do not fit this form; use the int overload for them.
void CEdit::SetSel(DWORD dwSelection, BOOL) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(dwSelection))), static_cast<short>(HIWORD(dwSelection)));
}
// Widening through INT_PTR keeps a negative start negative in a 64-bit WPARAM. Start 0 with end -1
// selects everything; start -1 removes the selection.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(nStartChar)), nEndChar);
}
// With nothing selected, the text is inserted at the caret. bCanUndo decides whether Undo can take
// the replacement back.
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
  SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}
// Limits what the user can enter; it does not shorten text already in the control. DDV_MaxChars
// sends the same message when a dialog loads its values.
void CEdit::SetLimitText(UINT nMax) { SendMessage(EM_LIMITTEXT, nMax); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(const_cast<CEdit*>(this)->SendMessage(EM_GETLIMITTEXT)); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
// An index of -1 asks for the line with the caret, or the one where the selection starts; hence
// the sign-preserving cast.
int CEdit::LineFromChar(int nIndex) const {
  return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(static_cast<INT_PTR>(nIndex))));
}
// Gives the position of the line's first character, counted from the start of the text, or -1 for
// a line past the last. Line -1 means the caret's line.
int CEdit::LineIndex(int nLine) const {
  return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_LINEINDEX, static_cast<WPARAM>(static_cast<INT_PTR>(nLine))));
}
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
  // The checks must come before the next step, which writes into the buffer. EM_GETLINE reads the
  // buffer's size from its first WORD, so nMaxLength must not exceed 65535.
  if (lpszBuffer == nullptr || nMaxLength <= 0) return 0;
  *reinterpret_cast<WORD*>(lpszBuffer) = static_cast<WORD>(nMaxLength);
  // The result is the number of characters copied. EM_GETLINE adds no terminating null, so the
  // caller must end the text at that count and keep room for the null.
  return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}
void CEdit::Clear() { SendMessage(WM_CLEAR); }
void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Paste() { SendMessage(WM_PASTE); }
BOOL CEdit::Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
// The message takes its arguments the other way round from this method: characters across in
// wParam, lines down in lParam.
void CEdit::LineScroll(int nLines, int nChars) { SendMessage(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }
// A character of 0 turns the masking off and shows the text as typed.
void CEdit::SetPasswordChar(TCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, ch); }

CComboBox::~CComboBox() = default;
BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CComboBox::GetCount() const { return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL)); }
// An index of -1 clears the selection. CB_SETCURSEL answers CB_ERR in that case too, so a negative
// result then does not mean failure.
int CComboBox::SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(nSelect)))); }
// A null string is added as an empty item. In a sorted combo box the new item may land anywhere,
// so use the returned index instead of assuming the last one.
int CComboBox::AddString(LPCTSTR lpszString) {
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : L"")));
}
// An index of -1 appends. Unlike AddString, this does not sort, even in a combo box with the sort
// style.
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(nIndex)),
                                      reinterpret_cast<LPARAM>(lpszString ? lpszString : L"")));
}
// Returns the number of items left. Later items move down by one, so deleting several by index
// should run from the highest to the lowest.
int CComboBox::DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
// The message is not told the buffer's size: lpszText must hold GetLBTextLen(nIndex) + 1
// characters. The CString overload sizes its own buffer.
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}
// A missing index empties rString, which looks the same as an item without text. GetLBTextLen
// tells them apart: -1 for the first, 0 for the second.
void CComboBox::GetLBText(int nIndex, CString& rString) const {
  rString = ItemText(const_cast<CComboBox*>(this), CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex);
}
int CComboBox::GetLBTextLen(int nIndex) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
}
// Matches the beginning of an item, ignoring case. The search starts after nStartAfter and wraps
// round to the top, so -1 searches the list from its first item.
int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_FINDSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(nStartAfter)),
                                                                    reinterpret_cast<LPARAM>(lpszString)));
}
// Same search order as FindString, but the whole item text must match, still ignoring case: "Re"
// does not find "Red".
int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(static_cast<INT_PTR>(nIndexStart)),
                                                                    reinterpret_cast<LPARAM>(lpszFind)));
}
// Finds by prefix as FindString does and also selects the match. Without a match it returns CB_ERR
// and leaves the selection as it was.
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
  return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(nStartAfter)), reinterpret_cast<LPARAM>(lpszString)));
}
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
  return static_cast<DWORD_PTR>(const_cast<CComboBox*>(this)->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}
// The pointer shares the item's single data value with SetItemData, so storing one replaces the
// other. A missing index gives CB_ERR cast to a pointer, which is not null.
void* CComboBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CComboBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
void CComboBox::ShowDropDown(BOOL bShowIt) { SendMessage(CB_SHOWDROPDOWN, bShowIt); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(const_cast<CComboBox*>(this)->SendMessage(CB_GETDROPPEDSTATE)); }
BOOL CComboBox::LimitText(int nMaxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars))); }
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(const_cast<CComboBox*>(this)->SendMessage(CB_GETEDITSEL)); }
// Both positions travel in one lParam, start in the low word and end in the high word, 16 bits
// each. 0 and -1 give 0xFFFF0000, which selects all the text.
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
  return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar)));
}
int CComboBox::SetDroppedWidth(UINT nWidth) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, nWidth)); }
int CComboBox::GetDroppedWidth() const { return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETDROPPEDWIDTH)); }
// Index -1 sets the height of the selection field rather than that of the list items.
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight));
}
int CComboBox::GetItemHeight(int nIndex) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}
void CComboBox::Clear() { SendMessage(WM_CLEAR); }
void CComboBox::Copy() { SendMessage(WM_COPY); }
void CComboBox::Cut() { SendMessage(WM_CUT); }
void CComboBox::Paste() { SendMessage(WM_PASTE); }

CListBox::~CListBox() = default;
BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CListBox::GetCount() const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCOUNT)); }
// Meant for a list box with single selection; with multiple selection use GetSelCount and
// GetSelItems.
int CListBox::GetCurSel() const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCURSEL)); }
int CListBox::SetCurSel(int nSelect) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(nSelect)))); }
// Positive when selected, 0 when not and LB_ERR (-1) for a missing index. Test for > 0, since the
// error value also counts as true.
int CListBox::GetSel(int nIndex) const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETSEL, static_cast<WPARAM>(nIndex))); }
// For lists with multiple selection. The flag goes in wParam and the index in lParam, the reverse
// of the method's parameters; index -1 applies the flag to all items.
int CListBox::SetSel(int nIndex, BOOL bSelect) { return static_cast<int>(SendMessage(LB_SETSEL, bSelect, nIndex)); }
int CListBox::GetSelCount() const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETSELCOUNT)); }
// rgIndex must have room for nMaxItems ints. The result is how many indices were written, which
// may be fewer.
int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const {
  return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
}
int CListBox::AddString(LPCTSTR lpszItem) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem ? lpszItem : L""))); }
// Index -1 appends, and the sort style is ignored, as with the combo box. A null string becomes an
// empty item.
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem) {
  return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(nIndex)), reinterpret_cast<LPARAM>(lpszItem ? lpszItem : L"")));
}
int CListBox::DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
// As with the combo box, the buffer needs GetTextLen(nIndex) + 1 characters, since no size is
// passed.
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const {
  return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}
void CListBox::GetText(int nIndex, CString& rString) const {
  rString = ItemText(const_cast<CListBox*>(this), LB_GETTEXTLEN, LB_GETTEXT, nIndex);
}
int CListBox::GetTextLen(int nIndex) const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex))); }
int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const {
  return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_FINDSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(nStartAfter)), reinterpret_cast<LPARAM>(lpszItem)));
}
int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
  return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(static_cast<INT_PTR>(nIndexStart)), reinterpret_cast<LPARAM>(lpszFind)));
}
// Selects the first item after nStartAfter that begins with the text, wrapping at the end; without
// a match it returns LB_ERR and the selection stays.
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem) {
  return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(nStartAfter)), reinterpret_cast<LPARAM>(lpszItem)));
}
DWORD_PTR CListBox::GetItemData(int nIndex) const {
  return static_cast<DWORD_PTR>(const_cast<CListBox*>(this)->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}
// Uses the same per-item value as GetItemData, and the list box does not free what it points to.
// Check the index first, as an error comes back as a non-null pointer.
void* CListBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CListBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
int CListBox::GetTopIndex() const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int nIndex) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex))); }
// The rectangle is in the list box's client coordinates.
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
  return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}
// The index counts only for an owner-drawn list with variable item heights; otherwise pass 0 and
// the height applies to all items.
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight));
}
int CListBox::GetItemHeight(int nIndex) const {
  return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}

CScrollBar::~CScrollBar() = default;
BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"ScrollBar", nullptr, dwStyle, rect, pParentWnd, nID);
}
// The scroll bar members call the system's scroll functions instead of sending messages. SB_CTL
// says that m_hWnd is itself the scroll bar, not a window with bars along its edges.
int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
// Returns the previous position, not the new one.
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) { ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw); }
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
  // ::SetScrollInfo returns the current scroll position, not success. Passing it on would make
  // position 0 look like a failure, so the result is fixed.
  return TRUE;
}
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
  if (lpScrollInfo == nullptr) return FALSE;
  // nMask replaces whatever mask the caller had put in the structure, and so decides which fields
  // are filled.
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}
// The highest position the thumb can reach. A page covers nPage positions, so the last page starts
// nPage - 1 before the maximum: maximum 99 and page 10 give 90.
int CScrollBar::GetScrollLimit() {
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  ::GetScrollInfo(m_hWnd, SB_CTL, &si);
  // nPage is unsigned, so it is cast before subtracting. The floor of 0 covers a bar without a
  // page size: maximum 99 and page 0 give 99, not 100.
  return si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
}
void CScrollBar::ShowScrollBar(BOOL bShow) { ShowWindow(bShow ? SW_SHOW : SW_HIDE); }
