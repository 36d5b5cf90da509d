// Dialog data exchange: UpdateData and the DDX/DDV routines, with MFC's parse
// messages and its rule that controls do not notify their dialog meanwhile.
#include <cfloat>
#include <cmath>
#include <cwctype>

#include "afxcmn.h"
#include "atlcomtime.h"
#include "mfclayer.h"

namespace port::win {
// Shown by ExchangeInteger for unreadable text and for numbers outside the type's range alike: 300
// in a BYTE field brings up this message too.
const wchar_t* const kParseInt = L"Please enter an integer.";
const wchar_t* const kParseReal = L"Please enter a number.";
}  // namespace port::win

namespace {
// Thrown by CDataExchange::Fail and caught by UpdateData only.
struct DataExchangeFailed {};

// The window whose UpdateData is running, null at other times. UpdateData sets and restores it,
// and NotificationsLockedOut compares against it.
HWND g_hLockout = nullptr;

CString ItemText(HWND hWnd) {
  CString s;
  if (CWnd* p = CWnd::FromHandle(hWnd)) p->GetWindowText(s);
  return s;
}

// Sets a control's text only when it differs, so an unchanged value sends no EN_CHANGE.
void SetItemText(HWND hWnd, const CString& text) {
  if (ItemText(hWnd) != text) SetWindowTextW(hWnd, text);
}

// Reads an optional sign and decimal digits after trimming: " -12 " gives -12. value is written
// only on success. The limit here is on the magnitude, 4294967295; the caller checks the range of
// its own type.
bool ParseLong(const CString& text, long long& value, bool bSigned) {
  CString s = text;
  s.Trim();
  const wchar_t* p = s.GetString();
  bool bNeg = false;
  if (*p == L'-' || *p == L'+') {
    bNeg = *p == L'-';
    if (bNeg && !bSigned) return false;
    ++p;
  }
  // Refuses an empty text and a sign without digits, which the loop below would otherwise accept
  // as 0.
  if (!std::iswdigit(*p)) return false;
  long long v = 0;
  for (; std::iswdigit(*p); ++p) {
    v = v * 10 + (*p - L'0');
    // Tested after each digit, so v cannot overflow: it is at most 4294967295 before the next
    // multiplication by 10.
    if (v > 0xFFFFFFFFLL) return false;
  }
  // Anything left after the digits refuses the whole text, such as "12a" or "1 000".
  if (*p != 0) return false;
  value = bNeg ? -v : v;
  return true;
}

// A number as a person types it: the language's decimal mark or the point,
// one of them once at most (no grouping).
bool ParseReal(const CString& text, double& value) {
  CString s = text;
  s.Trim();
  // Needed because an empty text has no leftover characters either and could pass the end test
  // below as 0.
  if (s.IsEmpty()) return false;
  const wchar_t mark = port::DecimalMark();
  if (mark != L'.') {
    s.Replace(mark, L'.');
    // First and last point differ only when there are two or more. With a comma as mark, "1,5"
    // becomes "1.5" and passes, while "1.234,5" becomes "1.234.5" and is refused.
    if (s.Find(L'.') != s.ReverseFind(L'.')) return false;
  }
  wchar_t* end = nullptr;
  double v = MsvcWcstod(s.GetString(), &end);
  if (end == nullptr || *end != 0 || std::isnan(v)) return false;
  value = v;
  return true;
}

// Common body of the integer DDX_Text overloads. long long holds the whole range of both the
// signed and the unsigned 32-bit types, so the bounds are checked before the value is narrowed to
// T.
template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, bool bSigned, long long lo, long long hi) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    long long v = 0;
    // Parsing comes first, so v is compared only once it is valid. For a short, "70000" parses but
    // exceeds 32767 and is refused.
    if (!ParseLong(ItemText(h), v, bSigned) || v < lo || v > hi) {
      AfxMessageBox(port::win::kParseInt);
      // Fail throws, so the assignment below is not reached and the member keeps its old value.
      pDX->Fail();
    }
    value = static_cast<T>(v);
  } else {
    CString s;
    // Widening first lets one format serve every T, and makes a BYTE print as a number rather than
    // a character.
    if (bSigned)
      s.Format(L"%lld", static_cast<long long>(value));
    else
      s.Format(L"%llu", static_cast<unsigned long long>(value));
    SetItemText(h, s);
  }
}
}  // namespace

// Remembers the control as the last one used. Fail returns the focus to it and DDV_MaxChars limits
// it, so a DDV call must directly follow the DDX call of its own control.
HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND h = ::GetDlgItem(CWnd::GetSafeHwnd(m_pDlgWnd), nIDC);
  m_idLastControl = h;
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND h = PrepareCtrl(nIDC);
  // Must come after PrepareCtrl, which resets the flag. It lets Fail select the text and
  // DDV_MaxChars send its limit.
  m_bEditLastControl = TRUE;
  return h;
}

// Does not return: both paths throw, which ends DoDataExchange at the refused control. The focus
// moves only when saving.
void CDataExchange::Fail() {
  if (!m_bSaveAndValidate) throw DataExchangeFailed{};
  // Back to the control whose value was refused, with its text selected.
  if (CWnd* p = CWnd::FromHandle(m_idLastControl)) {
    p->SetFocus();
    // 0 to -1 selects the whole text, so typing replaces the refused value.
    if (m_bEditLastControl) p->SendMessage(EM_SETSEL, 0, -1);
  }
  throw DataExchangeFailed{};
}

// Runs DoDataExchange in one direction: TRUE reads controls into members, FALSE fills controls
// from members. A refusal gives FALSE, and CDialog::OnOK then leaves the dialog open. Members
// exchanged before the refusal keep their new values.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  if (m_hWnd == nullptr) return FALSE;
  CDataExchange dx(this, bSaveAndValidate);
  // Saved so that an UpdateData started during another one puts the outer window back when it
  // ends.
  HWND hOldLockout = g_hLockout;
  g_hLockout = m_hWnd;
  BOOL bOK = FALSE;
  try {
    DoDataExchange(&dx);
    bOK = TRUE;
  } catch (const DataExchangeFailed&) {
    bOK = FALSE;
  }
  g_hLockout = hOldLockout;
  return bOK;
}

void CWnd::DoDataExchange(CDataExchange*) {}

namespace port::win {
// The null test matters: the lockout is null when no exchange runs, so a null window would
// otherwise count as locked out.
bool NotificationsLockedOut(HWND hWnd) { return hWnd != nullptr && hWnd == g_hLockout; }
}  // namespace port::win

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    value = ItemText(h);
  else
    SetItemText(h, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (h == nullptr || value == nullptr || nMaxLen <= 0) return;
  if (pDX->m_bSaveAndValidate) {
    // nMaxLen includes the terminating null: 10 stores at most 9 characters, and longer text is
    // cut.
    GetWindowTextW(h, value, nMaxLen);
  } else {
    SetItemText(h, value);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeInteger(pDX, nIDC, value, true, INT32_MIN, INT32_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeInteger(pDX, nIDC, value, false, 0, UINT32_MAX); }
// Uses 32-bit bounds whatever the width of long on the platform, so the accepted numbers match
// those for int.
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeInteger(pDX, nIDC, value, true, INT32_MIN, INT32_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value) { ExchangeInteger(pDX, nIDC, value, false, 0, UINT32_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { ExchangeInteger(pDX, nIDC, value, true, INT16_MIN, INT16_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { ExchangeInteger(pDX, nIDC, value, false, 0, 255); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseReal(ItemText(h), v)) {
      AfxMessageBox(port::win::kParseReal);
      pDX->Fail();
    }
    value = v;
  } else {
    CString s;
    // 15 significant digits show 0.1 as "0.1"; 17 would show 0.10000000000000001.
    s.Format(L"%.15g", value);
    SetItemText(h, s);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    double v = 0;
    // Checked before narrowing: 1e39 is a valid double but too large for a float, and is refused
    // with the same message as bad text.
    if (!ParseReal(ItemText(h), v) || std::fabs(v) > FLT_MAX) {
      AfxMessageBox(port::win::kParseReal);
      pDX->Fail();
    }
    value = static_cast<float>(v);
  } else {
    CString s;
    // Six digits suit a float's precision: 0.1f shows as "0.1", where 15 digits would show
    // 0.100000001490116.
    s.Format(L"%.6g", static_cast<double>(value));
    SetItemText(h, s);
  }
}

// The value is 0, 1 or 2 (unchecked, checked, indeterminate). When loading, anything else counts
// as unchecked: 5 sends 0.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(SendMessageW(h, BM_GETCHECK, 0, 0));
  else
    SendMessageW(h, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
}

// nIDC names the first button of the group, and value is the position of the checked one: with the
// second of three checked it is 1. Other controls among them are passed over without being
// counted.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (h == nullptr) return;
  // Stays -1 when no button is checked. When loading, -1 matches no position, so all buttons are
  // cleared.
  if (pDX->m_bSaveAndValidate) value = -1;
  int iButton = 0;
  // The body runs before the WS_GROUP test because the first button usually has that style itself;
  // the next window with it begins another group and ends the walk.
  do {
    if (SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (SendMessageW(h, BM_GETCHECK, 0, 0)) value = iButton;
      } else {
        SendMessageW(h, BM_SETCHECK, iButton == value, 0);
      }
      ++iButton;
    }
    h = GetWindow(h, GW_HWNDNEXT);
  } while (h != nullptr && !(GetWindowLongW(h, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(SendMessageW(h, CB_GETCURSEL, 0, 0));
  else
    SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(index)), 0);
}

// CB_SELECTSTRING matches by prefix, so loading "Re" can select "Red". DDX_CBStringExact asks for
// the whole text.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value = ItemText(h);
  } else if (SendMessageW(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
    // Not in the list: the edit part shows it (a drop list ignores it).
    SetItemText(h, value);
  }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value = ItemText(h);
  } else {
    // -1 starts the search at the first item. Finding does not select, so the index is sent on
    // with CB_SETCURSEL.
    LRESULT i = SendMessageW(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    if (i != CB_ERR)
      SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    else
      SetItemText(h, value);
  }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(SendMessageW(h, LB_GETCURSEL, 0, 0));
  else
    SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(index)), 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    LRESULT i = SendMessageW(h, LB_GETCURSEL, 0, 0);
    // Emptied first, so a list without a selection gives an empty string instead of the old value.
    value.Empty();
    if (i != LB_ERR) {
      LRESULT n = SendMessageW(h, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
      std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
      SendMessageW(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
      buf.resize(static_cast<size_t>(n));
      value = CString(std::move(buf));
    }
  } else if (SendMessageW(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) == LB_ERR) {
    // A text the list does not have clears the selection, so the previous item does not remain
    // chosen.
    SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
}

// Attaches the member to its control on the first exchange, in either direction. Later calls
// return at once, because the member then has a window, and leave the last prepared control
// unchanged.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd != nullptr) return;
  HWND h = pDX->PrepareCtrl(nIDC);
  if (h != nullptr) rControl.SubclassWindow(h);
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    value = GetScrollPos(h, SB_CTL);
  else
    SetScrollPos(h, SB_CTL, value, TRUE);
}

// Checks the length when saving; exactly nChars passes. When loading, it limits typing in the last
// prepared control, but only if that was prepared as an edit control, which DDX_CBString does not
// do.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
    CString s;
    s.Format(L"Enter no more than %d characters.", nChars);
    AfxMessageBox(s, MB_ICONEXCLAMATION);
    pDX->Fail();
  } else if (!pDX->m_bSaveAndValidate && pDX->m_idLastControl && pDX->m_bEditLastControl) {
    SendMessageW(pDX->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
  }
}

// Both bounds are allowed values. The DDX call has already stored the number by now, so a refusal
// stops the exchange but does not restore the old value.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
    CString s;
    s.Format(L"Enter an integer between %d and %d.", minVal, maxVal);
    AfxMessageBox(s, MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
    CString s;
    s.Format(L"Enter an integer between %u and %u.", minVal, maxVal);
    AfxMessageBox(s, MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
    CString s;
    s.Format(L"Enter a number between %.15g and %.15g.", minVal, maxVal);
    AfxMessageBox(s, MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}

// ---------------------------------------------------------------------------
// Data exchange with the common controls

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  // The cast does not check the type, so nIDC must name a date-time control.
  auto* p = static_cast<CDateTimeCtrl*>(CWnd::FromHandle(h));
  if (!p) return;
  if (pDX->m_bSaveAndValidate)
    p->GetTime(value);
  else
    p->SetTime(&value);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  auto* p = static_cast<CDateTimeCtrl*>(CWnd::FromHandle(h));
  if (!p) return;
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    // Only a valid date is taken; a control set to show no date leaves value unchanged. When
    // loading, a value that does not convert to a system time leaves the control as it is.
    if (p->GetTime(&st) == GDT_VALID) value = COleDateTime(st);
  } else if (value.GetAsSystemTime(st)) {
    p->SetTime(&st);
  }
}

// The text is the control's window text: a date-time control reads a new text in
// its display format and keeps its value when the text does not fit that format.
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  // Only window text is needed here, so the plain CWnd is enough and no cast is made.
  CWnd* p = CWnd::FromHandle(h);
  if (!p) return;
  if (pDX->m_bSaveAndValidate)
    p->GetWindowText(value);
  else
    p->SetWindowText(value);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  // Unchecked cast again: nIDC must name a slider.
  auto* p = static_cast<CSliderCtrl*>(CWnd::FromHandle(h));
  if (!p) return;
  if (pDX->m_bSaveAndValidate)
    value = p->GetPos();
  else
    p->SetPos(value);
}
