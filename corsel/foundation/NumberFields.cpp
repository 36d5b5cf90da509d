#include "NumberFields.h"

#include <cmath>
#include <cwctype>
#include <map>

#include "DesignMessageBoxes.h"
#include "Language.h"
#include "Numbers.h"
#include "Units.h"
#include "port/inputhold.h"

namespace {

// The timer that runs a leave check once the person's action is over.
const UINT_PTR kCheckTimer = 0x7E4E;
const UINT kCheckDelay = 10;

// The owners with a check waiting, by window.
std::map<HWND, CNumberFields*>& Waiting() {
  static std::map<HWND, CNumberFields*> s_waiting;
  return s_waiting;
}

// A refusal box is up: no other box comes over it.
bool s_bTelling = false;

CNumberFields::TickHook& Ticks() {
  static CNumberFields::TickHook s_hook;
  return s_hook;
}

// The first window up from the owner that is no child: the owner itself for
// a dialog, the main window for a page inside it.
CWnd* WindowOf(CWnd* pOwner) {
  CWnd* pWnd = pOwner;
  for (int i = 0; i < 64 && pWnd != nullptr && (pWnd->GetStyle() & WS_CHILD) != 0; i++) {
    CWnd* pParent = pWnd->GetParent();
    if (pParent == nullptr) break;
    pWnd = pParent;
  }
  return pWnd;
}

bool IsMouseButtonDown() { return GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0; }

// A typed text as a box quotes it: long texts cut.
CString Quoted(CString szText) {
  szText.Trim();
  if (szText.GetLength() > 24) szText = szText.Left(24) + L"...";
  return szText;
}

double Rounded(double dbValue, int nDecimals) {
  const double dbScale = std::pow(10.0, nDecimals);
  return std::round(dbValue * dbScale) / dbScale;
}

}  // namespace

// ---------------------------------------------------------------------------
// One field

CNumberField::CNumberField(Kind kind, int nID, const wchar_t* pszName, double dbLow, double dbHigh, int nDecimals,
                           const wchar_t* pszUnit)
    : m_kind(kind), m_nID(nID), m_pszName(pszName), m_limits{dbLow, dbHigh}, m_nDecimals(nDecimals),
      m_pszUnit(pszUnit != nullptr ? pszUnit : L"") {}

CNumberField CNumberField::Plain(int nID, const wchar_t* pszName, double dbLow, double dbHigh, int nDecimals,
                                 const wchar_t* pszUnit) {
  return CNumberField(Kind::Plain, nID, pszName, dbLow, dbHigh, nDecimals, pszUnit);
}

CNumberField CNumberField::Whole(int nID, const wchar_t* pszName, int nLow, int nHigh, const wchar_t* pszUnit) {
  return CNumberField(Kind::Whole, nID, pszName, nLow, nHigh, 0, pszUnit);
}

CNumberField CNumberField::Length(int nID, const wchar_t* pszName, double dbLowMetre, double dbHighMetre,
                                  int nDecimals) {
  return CNumberField(Kind::Length, nID, pszName, dbLowMetre, dbHighMetre, nDecimals, nullptr);
}

CNumberField CNumberField::Temperature(int nID, const wchar_t* pszName, double dbLowCelsius, double dbHighCelsius) {
  return CNumberField(Kind::Temperature, nID, pszName, dbLowCelsius, dbHighCelsius, 1, nullptr);
}

CNumberField CNumberField::Load(int nID, const wchar_t* pszName, double dbLowKW, double dbHighKW) {
  return CNumberField(Kind::Load, nID, pszName, dbLowKW, dbHighKW, 2, nullptr);
}

CNumberField CNumberField::WaterFlow(int nID, const wchar_t* pszName, double dbLowLpm, double dbHighLpm) {
  return CNumberField(Kind::WaterFlow, nID, pszName, dbLowLpm, dbHighLpm, 2, nullptr);
}

CNumberField& CNumberField::AboveLow() {
  m_bAboveLow = true;
  return *this;
}

CNumberField& CNumberField::LimitsFrom(std::function<SNumberLimits()> fnLimits) {
  m_fnLimits = std::move(fnLimits);
  return *this;
}

CNumberField& CNumberField::NotAbove(const wchar_t* pszOther, std::function<bool(double&)> fnOther) {
  m_nOtherSide = 1;
  m_pszOther = pszOther;
  m_fnOther = std::move(fnOther);
  return *this;
}

CNumberField& CNumberField::NotBelow(const wchar_t* pszOther, std::function<bool(double&)> fnOther) {
  m_nOtherSide = -1;
  m_pszOther = pszOther;
  m_fnOther = std::move(fnOther);
  return *this;
}

CNumberField& CNumberField::EmptyTaken() {
  m_bEmptyTaken = true;
  return *this;
}

CNumberField& CNumberField::Required() {
  m_bRequired = true;
  return *this;
}

CNumberField& CNumberField::ShownAs(const CString& szName) {
  m_szShownName = szName;
  return *this;
}

SNumberLimits CNumberField::Limits() const { return m_fnLimits ? m_fnLimits() : m_limits; }

// The model's unit to the display unit. Without unit settings (no project)
// the display unit is the model's.
double CNumberField::ToDisplay(double dbModel) const {
  switch (m_kind) {
    case Kind::Length: return GetLengthUnitText(2) == L"ft" ? MetreToFeet(dbModel) : dbModel;
    case Kind::Temperature: return GetTempUnitText(2) == L"\u00B0F" ? CelsiusToFahrenheit(dbModel) : dbModel;
    case Kind::Load: return dbModel / ConvertLoadToKWValue(1.0);
    case Kind::WaterFlow: return ConvertWaterFlowFromLpm(dbModel);
    default: return dbModel;
  }
}

int CNumberField::Decimals() const {
  if (m_kind == Kind::Load && GetLoadUnitText(2) == L"Btu/h") return 0;
  // A flow in litres per second needs a third decimal to say as much.
  if (m_kind == Kind::WaterFlow && GetWaterFlowUnitText(2) == L"L/s") return 3;
  return m_nDecimals;
}

CString CNumberField::UnitText() const {
  switch (m_kind) {
    case Kind::Length: return GetLengthUnitText(0);
    case Kind::Temperature: return GetTempUnitText(0);
    case Kind::Load: return GetLoadUnitText(0);
    case Kind::WaterFlow: return GetWaterFlowUnitText(0);
    default: {
      // A unit of letters ("kW", "min") in the person's language; "%" as it stands.
      CString szUnit(m_pszUnit);
      if (szUnit.IsEmpty()) return szUnit;
      bool bWord = false;
      for (int i = 0; i < szUnit.GetLength(); i++) bWord = bWord || std::iswalpha(static_cast<wint_t>(szUnit[i]));
      return L" " + (bWord ? TranslateString(szUnit) : szUnit);
    }
  }
}

double CNumberField::ShownLimit(double dbModel) const { return Rounded(ToDisplay(dbModel), Decimals()); }

bool CNumberField::ShownOther(double& dbShown) const {
  double dbOther = 0;
  if (m_nOtherSide == 0 || !m_fnOther || !m_fnOther(dbOther)) return false;
  dbShown = ShownLimit(dbOther);
  return true;
}

SNumberLimits CNumberField::ShownRange() const {
  const SNumberLimits limits = Limits();
  SNumberLimits shown{ShownLimit(limits.dbLow), ShownLimit(limits.dbHigh)};
  double dbOther = 0;
  if (ShownOther(dbOther) && dbOther >= shown.dbLow && dbOther <= shown.dbHigh) {
    if (m_nOtherSide > 0) shown.dbHigh = dbOther;
    if (m_nOtherSide < 0) shown.dbLow = dbOther;
  }
  return shown;
}

CString CNumberField::ShownNumber(double dbShown) const {
  // A load in Btu/h is whole and grouped as every Btu/h figure is shown.
  if (m_kind == Kind::Load && Decimals() == 0 && std::fabs(dbShown) < 2e9)
    return FormatLargeNumber(static_cast<int>(std::llround(dbShown)));
  return ToDisplayNumber(dbShown, Decimals());
}

CString CNumberField::LowText() const { return ShownNumber(ShownLimit(Limits().dbLow)); }

CString CNumberField::HighText() const {
  return ShownNumber(ShownLimit(Limits().dbHigh)) + UnitText();
}

CNumberField::Verdict CNumberField::Check(const CString& szText, double* pdbValue) const {
  CString szTrimmed = szText;
  szTrimmed.Trim();
  if (szTrimmed.IsEmpty()) return m_bEmptyTaken ? Taken : Empty;
  double dbValue = 0;
  if (!ReadNumberText(szTrimmed, dbValue)) return NotANumber;
  // A whole number too large for the program is still a number, only out of
  // range; a fraction is none.
  if (m_kind == Kind::Whole && dbValue != std::floor(dbValue)) return NotWhole;
  const SNumberLimits limits = Limits();
  const double dbLow = ShownLimit(limits.dbLow), dbHigh = ShownLimit(limits.dbHigh);
  // What the box shows as a limit is taken: a limit typed as shown passes.
  const double dbSlack = 1e-9 * std::max(1.0, std::max(std::fabs(dbLow), std::fabs(dbHigh)));
  const bool bLowOk = m_bAboveLow ? dbValue > dbLow + dbSlack : dbValue >= dbLow - dbSlack;
  if (!bLowOk || dbValue > dbHigh + dbSlack) return OutOfRange;
  double dbOther = 0;
  if (ShownOther(dbOther)) {
    if (m_nOtherSide > 0 && dbValue > dbOther + dbSlack) return AboveOther;
    if (m_nOtherSide < 0 && dbValue < dbOther - dbSlack) return BelowOther;
  }
  if (pdbValue != nullptr) *pdbValue = dbValue;
  return Taken;
}

CString CNumberField::RefusalText(const CString& szText, Verdict verdict) const {
  CString szWhat;
  switch (verdict) {
    case Empty: szWhat = TranslateString(L"Nothing was typed."); break;
    case NotANumber: szWhat.Format(TranslateString(L"\"%s\" is not a number."), Quoted(szText).GetString()); break;
    case NotWhole: szWhat.Format(TranslateString(L"%s is not a whole number."), Quoted(szText).GetString()); break;
    case OutOfRange: szWhat.Format(TranslateString(L"%s is outside the range."), Quoted(szText).GetString()); break;
    case AboveOther:
    case BelowOther: {
      double dbOther = 0;
      ShownOther(dbOther);
      szWhat.Format(TranslateString(verdict == AboveOther ? L"%s is above %s of %s." : L"%s is below %s of %s."),
                    Quoted(szText).GetString(), TranslateString(m_pszOther).GetString(),
                    (ShownNumber(dbOther) + UnitText()).GetString());
      break;
    }
    case Taken: return CString();
  }
  const wchar_t* pszRange = m_kind == Kind::Whole ? L"%s takes a whole number from %s to %s."
                            : m_bAboveLow         ? L"%s takes a number above %s up to %s."
                                                  : L"%s takes a number from %s to %s.";
  CString szRange;
  const CString szName = m_szShownName.IsEmpty() ? TranslateString(m_pszName) : m_szShownName;
  CString szLow = LowText(), szHigh = HighText();
  // Beyond the other value: the range that value leaves.
  if (verdict == AboveOther || verdict == BelowOther) {
    const SNumberLimits range = ShownRange();
    szLow = ShownNumber(range.dbLow);
    szHigh = ShownNumber(range.dbHigh) + UnitText();
  }
  szRange.Format(TranslateString(pszRange), szName.GetString(), szLow.GetString(), szHigh.GetString());
  return szWhat + L"\n" + szRange;
}

// ---------------------------------------------------------------------------
// The fields of one owner

CNumberFields::CNumberFields(CWnd* pOwner) : m_pOwner(pOwner) {}

CNumberFields::~CNumberFields() { Unschedule(); }

void CNumberFields::Add(const CNumberField& field) {
  if (Entry* pEntry = EntryOf(field.GetID())) {
    pEntry->field = field;
    return;
  }
  Entry entry{field, CString(), CString(), CString()};
  CString szText;
  if (CWnd* pControl = Control(entry)) pControl->GetWindowText(szText);
  Shown(entry, szText);
  entry.szLast = szText;
  m_entries.push_back(entry);
}

void CNumberFields::Shown(Entry& entry, const CString& szText) {
  entry.szRestore = entry.szShown = szText;
  entry.bTookTyped = false;
}

void CNumberFields::Took(Entry& entry, const CString& szText) {
  // The owner took the text at its keys (or reads it at its OK): it holds
  // the value the field gives back from now on.
  entry.szRestore = szText;
  entry.bTookTyped = false;
}

CNumberFields::Entry* CNumberFields::EntryOf(int nID) {
  for (Entry& entry : m_entries)
    if (entry.field.GetID() == nID) return &entry;
  return nullptr;
}

const CNumberFields::Entry* CNumberFields::EntryOf(int nID) const {
  for (const Entry& entry : m_entries)
    if (entry.field.GetID() == nID) return &entry;
  return nullptr;
}

const CNumberField* CNumberFields::Find(int nID) const {
  const Entry* pEntry = EntryOf(nID);
  return pEntry != nullptr ? &pEntry->field : nullptr;
}

CWnd* CNumberFields::Control(const Entry& entry) const {
  return m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr ? m_pOwner->GetDlgItem(entry.field.GetID())
                                                                   : nullptr;
}

CString CNumberFields::TextOf(const Entry& entry) const {
  CString szText;
  if (CWnd* pControl = Control(entry)) pControl->GetWindowText(szText);
  return szText;
}

bool CNumberFields::IsShownAndEnabled(const Entry& entry) const {
  CWnd* pControl = Control(entry);
  return pControl != nullptr && pControl->IsWindowVisible() && pControl->IsWindowEnabled();
}

bool CNumberFields::Accepts(int nID) const {
  const Entry* pEntry = EntryOf(nID);
  return pEntry == nullptr || pEntry->field.Check(TextOf(*pEntry)) == CNumberField::Taken;
}

bool CNumberFields::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int nID = LOWORD(wParam);
  const int nCode = HIWORD(wParam);
  const HWND hControl = reinterpret_cast<HWND>(lParam);
  // Cancel (its button or Escape) drops every check: nothing is kept.
  if (nID == IDCANCEL && (hControl == nullptr || nCode == BN_CLICKED)) {
    for (Entry& entry : m_entries) entry.bPending = false;
    Unschedule();
    return false;
  }
  Entry* pEntry = hControl != nullptr ? EntryOf(nID) : nullptr;
  if (pEntry == nullptr) return false;
  const bool bQuiet = nID == m_nQuietID && (nCode == EN_CHANGE || nCode == EN_UPDATE);
  const CString szText = TextOf(*pEntry);
  const CString szLast = pEntry->szLast;
  // EN_UPDATE comes before the EN_CHANGE of the same text: the change, not
  // its forerunner, compares the text with the one before it.
  if (nCode != EN_UPDATE) pEntry->szLast = szText;
  switch (nCode) {
    case EN_CHANGE: {
      // The edit knows whether the person changed it since its text was set.
      // A text set again as it stands (a dialog writing every control back)
      // leaves what the person typed theirs.
      const bool bModified = ::SendMessageW(hControl, EM_GETMODIFY, 0, 0) != 0;
      if (bModified || szText != szLast) pEntry->bTyped = bModified;
      if (!pEntry->bTyped) {
        Shown(*pEntry, szText);
      } else if (pEntry->field.Check(szText) == CNumberField::Taken) {
        pEntry->bTookTyped = true;
      }
      break;
    }
    case CBN_EDITCHANGE:
      pEntry->bTyped = true;
      if (pEntry->field.Check(szText) == CNumberField::Taken) pEntry->bTookTyped = true;
      break;
    case CBN_SELCHANGE: {
      pEntry->bTyped = false;
      const LRESULT nSel = ::SendMessageW(hControl, CB_GETCURSEL, 0, 0);
      const LRESULT nLength = nSel >= 0 ? ::SendMessageW(hControl, CB_GETLBTEXTLEN, nSel, 0) : -1;
      if (nLength >= 0) {
        CString szItem;
        ::SendMessageW(hControl, CB_GETLBTEXT, nSel,
                       reinterpret_cast<LPARAM>(szItem.GetBuffer(static_cast<int>(nLength) + 1)));
        szItem.ReleaseBuffer();
        Shown(*pEntry, szItem);
      }
      break;
    }
    case EN_SETFOCUS:
    case CBN_SETFOCUS:
      if (!pEntry->bTyped) Shown(*pEntry, szText);
      break;
    case EN_KILLFOCUS:
    case CBN_KILLFOCUS: {
      if (!pEntry->bTyped) break;
      // The focus went to Cancel: nothing is checked.
      CWnd* pFocus = CWnd::GetFocus();
      if (pFocus != nullptr && pFocus->GetDlgCtrlID() == IDCANCEL && pFocus->GetParent() == m_pOwner) break;
      // A text that is taken is the field's value from now on; it stays typed,
      // so that a way off checks it again against limits that may follow a
      // later choice.
      if (pEntry->field.Check(szText) == CNumberField::Taken) {
        Took(*pEntry, szText);
        break;
      }
      pEntry->bPending = true;
      Schedule();
      break;
    }
    default:
      break;
  }
  return bQuiet;
}

void CNumberFields::OnShow(BOOL bShow) {
  for (Entry& entry : m_entries) {
    entry.bPending = false;
    entry.bTyped = false;
    entry.bTookTyped = false;
    if (bShow) {
      entry.szLast = TextOf(entry);
      Shown(entry, entry.szLast);
    }
  }
  if (!bShow) m_szLaterText.Empty();
  Unschedule();
}

void CNumberFields::Refuse(Entry& entry, CNumberField::Verdict verdict) {
  const int nID = entry.field.GetID();
  Tell(m_pOwner, entry.field.RefusalText(TextOf(entry), verdict));
  // The box may have outlived the owner's window or changed its fields.
  Entry* pEntry = EntryOf(nID);
  CWnd* pControl = pEntry != nullptr ? Control(*pEntry) : nullptr;
  if (pControl == nullptr) return;
  // The value last taken; the text the program showed when limits that
  // follow a later choice refuse that one too.
  CString szBack = pEntry->szRestore;
  bool bOwnerHolds = !pEntry->bTookTyped;
  if (szBack != pEntry->szShown && pEntry->field.Check(szBack) != CNumberField::Taken) {
    szBack = pEntry->szShown;
    bOwnerHolds = false;
  }
  // A typed text the owner took (at a key before the refused one) is taken
  // back by the owner's own handler; otherwise the owner never left its value
  // and hears nothing.
  if (bOwnerHolds) m_nQuietID = nID;
  pControl->SetWindowText(szBack);
  m_nQuietID = 0;
  if ((pEntry = EntryOf(nID)) == nullptr) return;
  pEntry->bTyped = false;
  Shown(*pEntry, szBack);
  pControl->SetFocus();
  TCHAR szClass[16] = {0};
  ::GetClassNameW(pControl->GetSafeHwnd(), szClass, 16);
  if (_wcsicmp(szClass, L"ComboBox") == 0)
    pControl->SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  else
    pControl->SendMessage(EM_SETSEL, 0, -1);
}

bool CNumberFields::CheckAll() {
  for (Entry& entry : m_entries) entry.bPending = false;
  Unschedule();
  for (Entry& entry : m_entries) {
    if ((!entry.bTyped && !entry.field.IsRequired()) || !IsShownAndEnabled(entry)) continue;
    const CString szText = TextOf(entry);
    const CNumberField::Verdict verdict = entry.field.Check(szText);
    if (verdict == CNumberField::Taken) {
      Took(entry, szText);
      continue;
    }
    Refuse(entry, verdict);
    return false;
  }
  return true;
}

void CNumberFields::TellLater(const CString& szText) {
  m_szLaterText = szText;
  Schedule();
}

void CNumberFields::Tell(CWnd* pOwner, const CString& szText) {
  CWnd* pWindow = pOwner != nullptr ? WindowOf(pOwner) : nullptr;
  s_bTelling = true;
  _TRS_MessageBox(pWindow != nullptr ? pWindow->GetSafeHwnd() : nullptr, szText, GetSoftwareTitle(),
                  MB_OK | MB_ICONERROR);
  s_bTelling = false;
}

void CNumberFields::Schedule() {
  if (m_bScheduled || m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr) return;
  const HWND hWnd = m_pOwner->GetSafeHwnd();
  if (::SetTimer(hWnd, kCheckTimer, kCheckDelay, &CNumberFields::OnTimer) == 0) return;
  Waiting()[hWnd] = this;
  m_bScheduled = true;
}

void CNumberFields::Unschedule() {
  if (!m_bScheduled) return;
  m_bScheduled = false;
  for (auto it = Waiting().begin(); it != Waiting().end();) {
    if (it->second == this) {
      if (::IsWindow(it->first)) ::KillTimer(it->first, kCheckTimer);
      it = Waiting().erase(it);
    } else {
      ++it;
    }
  }
}

bool CNumberFields::AnyPending() {
  // An owner whose window went without a word waits no longer.
  for (auto it = Waiting().begin(); it != Waiting().end();) {
    if (::IsWindow(it->first)) return true;
    it->second->m_bScheduled = false;
    it = Waiting().erase(it);
  }
  return false;
}

void CALLBACK CNumberFields::OnTimer(HWND hWnd, UINT, UINT_PTR, DWORD) {
  auto it = Waiting().find(hWnd);
  if (it == Waiting().end()) {
    ::KillTimer(hWnd, kCheckTimer);
    return;
  }
  // Work under way holds the person's input: the check (and the box it may
  // show) waits for a tick after it.
  const bool bHeld = port::InputHeld();
  if (Ticks()) Ticks()(bHeld);
  if (bHeld) return;
  it->second->RunPending();
}

void CNumberFields::SetTickHook(TickHook hook) { Ticks() = std::move(hook); }

bool CNumberFields::TellWaiting() {
  std::vector<CNumberFields*> shown;
  for (const auto& [hWnd, pFields] : Waiting())
    if (::IsWindow(hWnd) && pFields->m_pOwner->IsWindowVisible()) shown.push_back(pFields);
  for (CNumberFields* pFields : shown)
    if (pFields->RunPending()) return true;
  return false;
}

bool CNumberFields::RunPending() {
  // A press that moved the focus is still held: its click comes first.
  if (IsMouseButtonDown() && m_pOwner->IsWindowVisible()) return false;
  Unschedule();
  const CString szLater = m_szLaterText;
  m_szLaterText.Empty();
  std::vector<int> pending;
  for (Entry& entry : m_entries) {
    if (entry.bPending) pending.push_back(entry.field.GetID());
    entry.bPending = false;
  }
  // No box for a hidden or closing owner, over another box, or while a modal
  // waits over the owner's window; and none once the focus went to Cancel.
  CWnd* pWindow = WindowOf(m_pOwner);
  if (!m_pOwner->IsWindowVisible() || s_bTelling || pWindow == nullptr || !pWindow->IsWindowEnabled()) return false;
  CWnd* pFocus = CWnd::GetFocus();
  if (pFocus != nullptr && pFocus->GetDlgCtrlID() == IDCANCEL && pFocus->GetParent() == m_pOwner) return false;
  for (int nID : pending) {
    Entry* pEntry = EntryOf(nID);
    if (pEntry == nullptr || !pEntry->bTyped || !IsShownAndEnabled(*pEntry)) continue;
    const CString szText = TextOf(*pEntry);
    const CNumberField::Verdict verdict = pEntry->field.Check(szText);
    if (verdict == CNumberField::Taken) {
      Took(*pEntry, szText);
      continue;
    }
    Refuse(*pEntry, verdict);
    return true;
  }
  if (szLater.IsEmpty()) return false;
  Tell(m_pOwner, szLater);
  return true;
}
