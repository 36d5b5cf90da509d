// The project settings page's design conditions, location lists, defaults
// file and labels (the page's lifecycle and project commands are in
// ProjectSetDlg.cpp).
#include <algorithm>
#include <utility>
#include <vector>

#include "DesignMessageBoxes.h"
#include "DesignRanges.h"
#include "DialogTexts.h"
#include "FileTools.h"
#include "IDPEx.h"
#include "Language.h"
#include "MainWinText.h"
#include "MProjectDlg.h"
#include "Numbers.h"
#include "ProductRules.h"
#include "Project.h"
#include "ProjectSetDlg.h"
#include "Units.h"

namespace {

// The design temperatures: each field's name, the hint its focus shows and
// the range its check gives it (°C).
struct TemperatureField {
  int nID;
  const wchar_t* pszName;
  const wchar_t* pszHint;
  SDesignRange range;
};
const TemperatureField kTemperatureFields[] = {
    {IDC_EDIT_SUMMER_DRY, L"Summer outdoor dry bulb", L"Outdoor DBT range:", design_ranges::kSummerDry},
    {IDC_EDIT_SUMMER_WET, L"Summer outdoor wet bulb", L"Outdoor WBT range:", design_ranges::kSummerWet},
    {IDC_EDIT_WINTER_DRY, L"Winter outdoor dry bulb", L"Outdoor DBT range:", design_ranges::kWinterDry},
    {IDC_EDIT_WINTER_WET, L"Winter outdoor wet bulb", L"Outdoor WBT range:", design_ranges::kWinterWet},
    {IDC_EDIT_COOL_TEMP, L"Cooling indoor dry bulb", L"Indoor DBT range:", design_ranges::kCoolTemp},
    {IDC_EDIT_COOL_WET, L"Cooling indoor wet bulb", L"Indoor WBT range:", design_ranges::kCoolWet},
    {IDC_EDIT_HEAT_TEMP, L"Heating indoor dry bulb", L"Indoor DBT range:", design_ranges::kHeatTemp},
    {IDC_EDIT_HEAT_WET, L"Heating indoor wet bulb", L"Indoor WBT range:", design_ranges::kHeatWet},
    {IDC_EDIT_COOL_INLET, L"Cooling water inlet temperature", L"The water inlet temperature range:",
     design_ranges::kInletWater},
    {IDC_EDIT_HEAT_INLET, L"Heating water inlet temperature", L"The water inlet temperature range:",
     design_ranges::kInletWater},
};

// The wet bulb of each air the page holds, never above its dry bulb. The
// dry bulb keeps to a wet bulb the person types: in the humidity mode the
// page works the wet bulbs of the three air states out of the dry bulbs.
struct BulbPair {
  int nWetID, nDryID;
  const wchar_t* pszWet;
  const wchar_t* pszDry;
  CString CDesignConditionTexts::*pWet;
  CString CDesignConditionTexts::*pDry;
  bool bWetTypedInEveryMode;
};
// Only the heating indoor pair is marked true, because OnConditionChange takes that wet bulb
// whatever the humidity mode, while it takes the other three only when m_nHumidity is 0. This
// column and that switch have to agree.
const BulbPair kBulbPairs[] = {
    {IDC_EDIT_SUMMER_WET, IDC_EDIT_SUMMER_DRY, L"Summer outdoor wet bulb", L"Summer outdoor dry bulb",
     &CDesignConditionTexts::szSummerWet, &CDesignConditionTexts::szSummerDry, false},
    {IDC_EDIT_WINTER_WET, IDC_EDIT_WINTER_DRY, L"Winter outdoor wet bulb", L"Winter outdoor dry bulb",
     &CDesignConditionTexts::szWinterWet, &CDesignConditionTexts::szWinterDry, false},
    {IDC_EDIT_COOL_WET, IDC_EDIT_COOL_TEMP, L"Cooling indoor wet bulb", L"Cooling indoor dry bulb",
     &CDesignConditionTexts::szCoolWet, &CDesignConditionTexts::szCoolTemp, false},
    {IDC_EDIT_HEAT_WET, IDC_EDIT_HEAT_TEMP, L"Heating indoor wet bulb", L"Heating indoor dry bulb",
     &CDesignConditionTexts::szHeatWet, &CDesignConditionTexts::szHeatTemp, true},
};

// The lowest and the highest ground a site can stand on, in metres.
constexpr double kLowestSite = -500;
constexpr double kHighestSite = 9000;

// The page's condition texts are kept in °F with the point (the edits show
// them converted, in the language's decimal mark).
CString Fmt(const wchar_t* pszFormat, double dbValue) { return port::PointFormat(pszFormat, dbValue); }


// The design-condition edits and the page text each shows (temperatures
// converted for display, the rest as they are).
struct ConditionEdit {
  int nID;
  CString CDesignConditionTexts::*pText;
  bool bTemperature;
  DesignField field;
  bool bColoured;
};
// bTemperature decides whether ShowConditionEdits converts the text from °F or only adapts its
// decimal mark. The two outdoor humidity rows name DesignField::CoolRH merely to fill the column:
// their bColoured is false, so SetEditColor does not test them against the indoor humidity range.
// The water flows are kept as numbers, not texts, and are therefore handled beside this table.
const ConditionEdit kConditionEdits[] = {
    {IDC_EDIT_SUMMER_DRY, &CDesignConditionTexts::szSummerDry, true, DesignField::SummerDry, true},
    {IDC_EDIT_SUMMER_WET, &CDesignConditionTexts::szSummerWet, true, DesignField::SummerWet, true},
    {IDC_EDIT_WINTER_DRY, &CDesignConditionTexts::szWinterDry, true, DesignField::WinterDry, true},
    {IDC_EDIT_WINTER_WET, &CDesignConditionTexts::szWinterWet, true, DesignField::WinterWet, true},
    {IDC_EDIT_COOL_TEMP, &CDesignConditionTexts::szCoolTemp, true, DesignField::CoolTemp, true},
    {IDC_EDIT_HEAT_TEMP, &CDesignConditionTexts::szHeatTemp, true, DesignField::HeatTemp, true},
    {IDC_EDIT_COOL_WET, &CDesignConditionTexts::szCoolWet, true, DesignField::CoolWet, true},
    {IDC_EDIT_HEAT_WET, &CDesignConditionTexts::szHeatWet, true, DesignField::HeatWet, true},
    {IDC_EDIT_COOL_RH, &CDesignConditionTexts::szCoolRH, false, DesignField::CoolRH, true},
    {IDC_EDIT_COOL_INLET, &CDesignConditionTexts::szCoolInletWater, true, DesignField::CoolInletWater, true},
    {IDC_EDIT_HEAT_INLET, &CDesignConditionTexts::szHeatInletWater, true, DesignField::HeatInletWater, true},
    {IDC_EDIT_SUMMER_RH, &CDesignConditionTexts::szSummerRH, false, DesignField::CoolRH, false},
    {IDC_EDIT_WINTER_RH, &CDesignConditionTexts::szWinterRH, false, DesignField::CoolRH, false},
};

}  // namespace

// ---------------------------------------------------------------------------
// Design conditions

void CProjectSetDlg::ShowConditionEdits() {
  // Setting an edit's text raises a change notice, and OnConditionChange returns at once while
  // m_bFilling is up. Without it, filling the page would be taken for typing and would write
  // values back into the project. The flag is a plain bool that is lowered at the end, so a
  // caller's own guard no longer holds after this call.
  m_bFilling = true;
  // Each value in the display unit with the decimals it needs to read back as
  // the value the page holds.
  for (const ConditionEdit& e : kConditionEdits) {
    const CString& sz = m_Cond.*e.pText;
    SetDlgItemText(e.nID, e.bTemperature ? EditTempText(sz) : ToDisplayNumber(sz));
  }
  SetDlgItemText(IDC_EDIT_COOL_FLOW, EditWaterFlowText(m_Cond.dbCoolWaterFlow));
  SetDlgItemText(IDC_EDIT_HEAT_FLOW, EditWaterFlowText(m_Cond.dbHeatWaterFlow));
  m_bFilling = false;
}

// The edits are rewritten from m_Cond, so a new value must already be in both m_Cond and the
// project when this is called; otherwise the edit falls back to the old text.
void CProjectSetDlg::UpdateAirStatePoint() {
  if (g_pProject == nullptr) return;
  CompleteAirStates(*g_pProject, m_Cond);
  ShowConditionEdits();
}

// The ranges: the design conditions' checks; the outdoor humidities, which no
// check limits, and the altitude take what the earth has.
void CProjectSetDlg::AddNumberFields() {
  for (const TemperatureField& t : kTemperatureFields) {
    CNumberField field = CNumberField::Temperature(t.nID, t.pszName, t.range.dbLow, t.range.dbHigh);
    for (const BulbPair& b : kBulbPairs) {
      // Builds a callback that reads one bulb text from m_Cond when it is called, so the limit
      // follows later edits instead of being fixed at registration. A dry bulb text of "95" gives
      // the wet bulb an upper limit of 35 °C. The inner lambda copies this and the member pointer,
      // so it can outlive the loop, but not the dialog.
      const auto celsius = [this](CString CDesignConditionTexts::*pText) {
        return [this, pText](double& dbCelsius) {
          dbCelsius = FahrenheitTextToCelsius(m_Cond.*pText);
          return true;
        };
      };
      if (t.nID == b.nWetID) field.NotAbove(b.pszDry, celsius(b.pDry));
      if (t.nID == b.nDryID) {
        const auto wet = celsius(b.pWet);
        const bool bEveryMode = b.bWetTypedInEveryMode;
        // Gives a lower limit only for a wet bulb the user types: always for the heating indoor
        // pair, and for the others with m_nHumidity 0 or no project. In humidity mode the wet bulb
        // is worked out from the dry bulb, so it must not hold the dry bulb up; the callback then
        // returns false and leaves dbCelsius untouched.
        field.NotBelow(b.pszWet, [wet, bEveryMode](double& dbCelsius) {
          return (bEveryMode || g_pProject == nullptr || g_pProject->m_nHumidity == 0) && wet(dbCelsius);
        });
      }
    }
    AddNumberField(field);
  }
  AddNumberField(CNumberField::Plain(IDC_EDIT_COOL_RH, L"Cooling indoor relative humidity", design_ranges::kCoolRH.dbLow,
                                     design_ranges::kCoolRH.dbHigh, 1, L"%"));
  AddNumberField(CNumberField::Plain(IDC_EDIT_SUMMER_RH, L"Summer outdoor relative humidity", 0, 100, 1, L"%"));
  AddNumberField(CNumberField::Plain(IDC_EDIT_WINTER_RH, L"Winter outdoor relative humidity", 0, 100, 1, L"%"));
  for (const auto& flow : {std::make_pair(IDC_EDIT_COOL_FLOW, L"Cooling water flow"),
                           std::make_pair(IDC_EDIT_HEAT_FLOW, L"Heating water flow")})
    AddNumberField(CNumberField::WaterFlow(flow.first, flow.second, 0, 0).LimitsFrom([this]() {
      // The 0, 0 passed to WaterFlow are not the working limits. This callback supplies them from
      // m_FlowRange, in litres per minute, as the range stands when it is called.
      return SNumberLimits{m_FlowRange.MinLpm(), m_FlowRange.MaxLpm()};
    }));
  AddNumberField(CNumberField::Length(IDC_EDIT_ALTITUDE, L"Altitude", kLowestSite, kHighestSite, 0));
}

// A page that has no window or is hidden never holds the user back. On a visible page the single
// fields are checked first, and the && keeps the range message of TempIsOverRange from appearing
// after a field has already been refused.
bool CProjectSetDlg::CanLeave() {
  if (GetSafeHwnd() == nullptr || !IsWindowVisible()) return true;
  return CheckNumberFields() && TempIsOverRange() == 0;
}

// Returns 1 after showing the message, 0 when DesignRangeMessage has nothing to report. Without a
// project the check runs as if there were no fresh-air unit.
int CProjectSetDlg::TempIsOverRange() {
  const CString szText =
      DesignRangeMessage(m_Cond, g_pProject != nullptr && g_pProject->IsHaveFreshUnit(), m_FlowRange);
  if (szText.IsEmpty()) return 0;
  _3MessageBox(szText);
  return 1;
}

// Judges the value held in m_Cond, not the text standing in the edit. A typed value therefore has
// to be stored before the edit is repainted, which is why OnConditionChange invalidates the edit
// as its last step. A control that matches no entry keeps the colour the base class gave it.
void CProjectSetDlg::SetEditColor(CDC* pDC, CWnd* pWnd, UINT) {
  const int nID = pWnd->GetDlgCtrlID();
  auto red = [&](bool bOut) {
    if (bOut) pDC->SetTextColor(RGB(255, 0, 0));
  };
  for (const ConditionEdit& e : kConditionEdits)
    if (e.nID == nID && e.bColoured) red(IsDesignFieldOutOfRange(e.field, m_Cond, m_FlowRange));
  if (nID == IDC_EDIT_COOL_FLOW) red(IsDesignFieldOutOfRange(DesignField::CoolWaterFlow, m_Cond, m_FlowRange));
  if (nID == IDC_EDIT_HEAT_FLOW) red(IsDesignFieldOutOfRange(DesignField::HeatWaterFlow, m_Cond, m_FlowRange));
}

HBRUSH CProjectSetDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The base class goes first because it may set up the device context itself; the red text colour
  // must come after it to last.
  HBRUSH hbr = CMyDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  switch (nCtlColor) {
    case CTLCOLOR_EDIT: SetEditColor(pDC, pWnd, nCtlColor); return hbr;
    case CTLCOLOR_LISTBOX: return hbr;
    case CTLCOLOR_BTN:
    // Labels and buttons draw their text transparently and get a hollow brush, so what the page
    // has painted behind them stays visible. Edits and list boxes return above with the base
    // class's brush and keep their own background.
    case CTLCOLOR_STATIC: pDC->SetBkMode(TRANSPARENT); [[fallthrough]];
    default: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
}

// Both the rectangle and the cursor position are in screen coordinates, so they can be compared
// directly. Returns 0 for a control the dialog does not have.
int CProjectSetDlg::MousePointIsAtEdit(int nID) {
  CWnd* pEdit = GetDlgItem(nID);
  if (pEdit == nullptr) return 0;
  CRect rc;
  pEdit->GetWindowRect(&rc);
  CPoint pt;
  GetCursorPos(&pt);
  return rc.PtInRect(pt) ? 1 : 0;
}

void CProjectSetDlg::OnConditionFocus(UINT nID) {
  // The hint comes up only when the focus arrives with the mouse over the edit; moving there with
  // the Tab key shows nothing. The tip window must already exist.
  if (!MousePointIsAtEdit(static_cast<int>(nID)) || m_Tip.GetSafeHwnd() == nullptr) return;
  CPoint pt;
  GetCursorPos(&pt);
  if (nID == IDC_EDIT_COOL_RH) {
    CString sz;
    // The doubled percent signs print one each, so the hint ends in ":30.00%-80.00%". These limits
    // are written out here, while the field's own check in AddNumberFields uses
    // design_ranges::kCoolRH, so a change to that range has to be repeated here.
    sz.Format(L"%s:%.2f%%-%.2f%%", TranslateString(L"\"\"Indoor RH range\"\"").GetString(), 30.0, 80.0);
    m_Tip.Show(sz, &pt);
    return;
  }
  for (const TemperatureField& t : kTemperatureFields)
    if (t.nID == static_cast<int>(nID)) m_Tip.Show(TranslateString(t.pszHint) + GetTempRangeString(t.range.dbLow, t.range.dbHigh), &pt);
}

void CProjectSetDlg::OnConditionKillFocus(UINT) { m_Tip.Hide(); }

void CProjectSetDlg::OnConditionChange(UINT nID) {
  // A text the field refuses is not taken: the project keeps its value.
  if (m_bFilling || g_pProject == nullptr || !NumberFieldAccepts(static_cast<int>(nID))) return;
  CProject& p = *g_pProject;
  // Must run before the switch: the cooling and winter humidity cases read their text from m_Cond,
  // not from szEdit.
  UpdateData(TRUE);
  CString szEdit;
  GetDlgItemText(nID, szEdit);
  // A typed temperature: the page keeps it in °F, the project its number.
  auto temp = [&](CString& szPage, double& dbField) {
    szPage = ConvertTempToFahrenheit(szEdit);
    dbField = __tstof(szPage);
  };
  // With m_nHumidity 0 the wet bulbs are the input, otherwise the humidities are. A change in a
  // field of the other kind is ignored, since that value is a result and must not be read back as
  // input.
  const bool bWet = p.m_nHumidity == 0;
  switch (nID) {
    case IDC_EDIT_COOL_TEMP: temp(m_Cond.szCoolTemp, p.m_dbCoolTemp); UpdateAirStatePoint(); break;
    case IDC_EDIT_COOL_WET:
      // The comma keeps both calls under the if; splitting them into two statements without braces
      // would run the update in humidity mode too.
      if (bWet) temp(m_Cond.szCoolWet, p.m_dbCoolWet), UpdateAirStatePoint();
      break;
    case IDC_EDIT_COOL_RH:
      if (!bWet) p.m_dbCoolRH = __tstof(m_Cond.szCoolRH), UpdateAirStatePoint();
      break;
    case IDC_EDIT_SUMMER_DRY: temp(m_Cond.szSummerDry, p.m_dbSummerDry); p.InitSunRadiation(); break;
    case IDC_EDIT_SUMMER_WET:
      if (bWet) temp(m_Cond.szSummerWet, p.m_dbSummeryWet), UpdateAirStatePoint();
      break;
    case IDC_EDIT_SUMMER_RH:
      if (!bWet) m_Cond.szSummerRH = ToPointNumber(szEdit), p.m_dbSummeryRH = __tstof(szEdit), UpdateAirStatePoint();
      break;
    case IDC_EDIT_HEAT_TEMP: temp(m_Cond.szHeatTemp, p.m_dbHeatTemp); break;
    case IDC_EDIT_HEAT_WET: temp(m_Cond.szHeatWet, p.m_dbHeatWet); break;
    case IDC_EDIT_WINTER_DRY:
      // The new temperature is stored before the two calls below, so that both work with it and
      // not with the former value.
      temp(m_Cond.szWinterDry, p.m_dbWinterDry);
      p.InitSunRadiation();
      UpdateAirStatePoint();
      break;
    case IDC_EDIT_WINTER_WET:
      if (bWet) temp(m_Cond.szWinterWet, p.m_dbWinterWet), UpdateAirStatePoint();
      break;
    case IDC_EDIT_WINTER_RH:
      if (!bWet) p.m_dbWinterRH = __tstof(m_Cond.szWinterRH), UpdateAirStatePoint();
      break;
    case IDC_EDIT_COOL_INLET: temp(m_Cond.szCoolInletWater, p.m_dbCoolInletWaterTempature); break;
    case IDC_EDIT_HEAT_INLET: temp(m_Cond.szHeatInletWater, p.m_dbHeatInletWaterTempature); break;
    case IDC_EDIT_COOL_FLOW:
      // The edit shows the flow in the chosen unit, but page and project both hold litres per
      // minute. The range check and the red colour rely on that, since m_FlowRange supplies its
      // limits in the same unit.
      m_Cond.dbCoolWaterFlow = p.m_dbCoolWaterFlowRate = ConvertWaterFlowToLpm(__tstof(szEdit));
      break;
    case IDC_EDIT_HEAT_FLOW:
      m_Cond.dbHeatWaterFlow = p.m_dbHeatWaterFlowRate = ConvertWaterFlowToLpm(__tstof(szEdit));
      break;
    default: break;
  }
  // Repainting asks OnCtlColor for the colour again, so the edit turns red or back according to
  // the value just stored.
  if (CWnd* pEdit = GetDlgItem(nID)) pEdit->Invalidate();
}

// The page's design-condition texts from the project, as Open writes them.
void CProjectSetDlg::ReadConditionsFromProject() {
  // The temperatures are copied in °F without conversion; only ShowConditionEdits turns them into
  // the display unit. The format decides the text: 95 becomes "95" with %g and "95.0" with %.1f,
  // and %.1f also rounds, so 68.36 becomes "68.4".
  if (g_pProject == nullptr) return;
  const CProject& p = *g_pProject;
  m_Cond.szCoolTemp = Fmt(L"%g", p.m_dbCoolTemp);
  m_Cond.szCoolWet = Fmt(L"%g", p.m_dbCoolWet);
  m_Cond.szSummerDry = Fmt(L"%g", p.m_dbSummerDry);
  m_Cond.szSummerWet = Fmt(L"%g", p.m_dbSummeryWet);
  m_Cond.szCoolInletWater = Fmt(L"%g", p.m_dbCoolInletWaterTempature);
  m_Cond.szHeatInletWater = Fmt(L"%g", p.m_dbHeatInletWaterTempature);
  m_Cond.szCoolRH = Fmt(L"%.1f", p.m_dbCoolRH);
  m_Cond.szHeatTemp = Fmt(L"%.1f", p.m_dbHeatTemp);
  m_Cond.szHeatWet = Fmt(L"%.1f", p.m_dbHeatWet);
  m_Cond.szWinterDry = Fmt(L"%.1f", p.m_dbWinterDry);
  m_Cond.szWinterWet = Fmt(L"%.1f", p.m_dbWinterWet);
  m_Cond.szWinterRH = Fmt(L"%.1f", p.m_dbWinterRH);
  m_Cond.dbCoolWaterFlow = p.m_dbCoolWaterFlowRate;
  m_Cond.dbHeatWaterFlow = p.m_dbHeatWaterFlowRate;
  // Noted after the formatting above, so that the remembered text is exactly the one the page
  // holds.
  m_condRead.Note(IDC_EDIT_SUMMER_DRY, m_Cond.szSummerDry);
  m_condRead.Note(IDC_EDIT_WINTER_DRY, m_Cond.szWinterDry);
}

// ---------------------------------------------------------------------------
// Location lists

int CProjectSetDlg::IsHaveString(CString szText, CComboBox& combo) {
  for (int i = 0; i < combo.GetCount(); i++) {
    CString sz;
    combo.GetLBText(i, sz);
    if (IsEqualNoCase(sz, szText)) return 1;
  }
  return 0;
}

void CProjectSetDlg::InitNationCmb(CString szCountry) {
  m_CityTable.Load();
  m_cbCountry.ResetContent();
  for (INT_PTR i = 0; i < m_CityTable.GetSize(); i++)
    if (!IsHaveString(m_CityTable[i].szNation, m_cbCountry)) m_cbCountry.AddString(m_CityTable[i].szNation);
  if (!szCountry.IsEmpty()) {
    // Sets the text without selecting a list entry, so a country name that is not in the table can
    // still be shown.
    m_cbCountry.SetWindowText(szCountry);
    InitStateCmb(szCountry, CString());
  } else if (m_cbCountry.GetCount() > 0) {
    m_cbCountry.SetCurSel(0);
    m_cbCountry.GetLBText(0, m_szCountry);
    InitStateCmb(m_szCountry, CString());
  }
}

// Rebuilds the state list for one country and settles which state is shown. A given szState wins
// and is only written as text; otherwise the page's m_szState is looked up in the new list; only
// when that is empty does the first state become the choice. A caller that wants the first state
// of another country must therefore empty m_szState beforehand.
void CProjectSetDlg::InitStateCmb(CString szCountry, CString szState, bool bApplyCity) {
  m_cbState.ResetContent();
  for (INT_PTR i = 0; i < m_CityTable.GetSize(); i++) {
    const CITY_PARAMETER& c = m_CityTable[i];
    if (IsEqualNoCase(c.szNation, szCountry) && !IsHaveString(c.szState, m_cbState)) m_cbState.AddString(c.szState);
  }
  if (!szState.IsEmpty()) {
    m_cbState.SetWindowText(szState);
    m_szState = szState;
  } else if (m_cbState.GetCount() > 0) {
    if (!m_szState.IsEmpty()) {
      // A state the list does not hold gives -1, which clears the selection.
      // OnCbnSelchangeComboState then returns without doing anything, so no city is applied.
      m_cbState.SetCurSel(m_cbState.FindStringExact(-1, m_szState));
    } else {
      m_cbState.SetCurSel(0);
      m_cbState.GetLBText(0, m_szState);
    }
  }
  // This starts a chain: the state handler rebuilds the city list and applies the selected city,
  // which replaces the project's design temperatures. Callers that only want the list brought up
  // to date pass false, as the cancelled country list does.
  if (bApplyCity) OnCbnSelchangeComboState();
}

// Lists the cities of one state. A given szCity that the state lacks clears the selection, so a
// following OnCbnSelchangeComboCity leaves the project as it is; only an empty szCity selects the
// first entry.
void CProjectSetDlg::InitCityCmb(CString szCountry, CString szState, CString szCity) {
  m_cbCity.ResetContent();
  for (INT_PTR i = 0; i < m_CityTable.GetSize(); i++) {
    const CITY_PARAMETER& c = m_CityTable[i];
    if (IsEqualNoCase(c.szNation, szCountry) && IsEqualNoCase(c.szState, szState) &&
        m_cbCity.FindStringExact(-1, c.szCity) < 0)
      m_cbCity.AddString(c.szCity);
  }
  if (!szCity.IsEmpty())
    m_cbCity.SetCurSel(m_cbCity.FindStringExact(-1, szCity));
  else if (m_cbCity.GetCount() > 0)
    m_cbCity.SetCurSel(0);
}

// Lists the cities of the whole country whatever their state, so a name that occurs in two states
// appears once. Unlike the overload with a state, it falls back to the first city when szCity is
// not found.
void CProjectSetDlg::InitCityCmb(CString szCountry, CString szCity) {
  m_cbCity.ResetContent();
  for (INT_PTR i = 0; i < m_CityTable.GetSize(); i++) {
    const CITY_PARAMETER& c = m_CityTable[i];
    if (IsEqualNoCase(c.szNation, szCountry) && m_cbCity.FindStringExact(-1, c.szCity) < 0)
      m_cbCity.AddString(c.szCity);
  }
  const int nAt = szCity.IsEmpty() ? -1 : m_cbCity.FindStringExact(-1, szCity);
  if (nAt >= 0)
    m_cbCity.SetCurSel(nAt);
  else if (m_cbCity.GetCount() > 0)
    m_cbCity.SetCurSel(0);
}

void CProjectSetDlg::OnCbnSelchangeComboCity() {
  const int nSel = m_cbCity.GetCurSel();
  if (nSel < 0 || g_pProject == nullptr) return;
  CProject& p = *g_pProject;
  m_cbCity.GetLBText(nSel, m_szCity);
  p.m_szCity = m_szCity;
  CITY_PARAMETER city;
  // The city's name is already stored at this point; a place the table cannot find for this
  // country and state keeps the former weather values.
  if (!m_CityTable.FindCity(m_szCountry, m_szState, m_szCity, city)) return;
  m_szPress = city.szPress;
  m_szVelocity = city.szVelocity;
  m_szLongitude = city.szLongitude;
  m_szLatitude = city.szLatitude;
  m_szAltitude = city.szAltitude;
  p.SetPress(m_szPress);
  p.m_szVelocity = m_szVelocity;
  p.m_szLongitude = m_szLongitude;
  p.m_szLatitude = m_szLatitude;
  // The city table is in °C and the project in °F: a summer dry bulb of 35 is stored as 95.
  p.m_dbSummerDry = CelsiusToFahrenheit(__tstof(city.szSummerDry));
  p.m_dbSummeryWet = CelsiusToFahrenheit(__tstof(city.szSummerWet));
  p.m_dbWinterDry = CelsiusToFahrenheit(__tstof(city.szWinterDry));
  p.m_dbWinterWet = CelsiusToFahrenheit(__tstof(city.szWinterWet));
  // Indoor temperatures are optional in the table. An empty text would be parsed as 0 and stored
  // as 32 °F, so an empty entry leaves the project's own value in place.
  if (!city.szSummerIndoorDry.IsEmpty()) p.m_dbCoolTemp = CelsiusToFahrenheit(__tstof(city.szSummerIndoorDry));
  if (!city.szSummerIndoorWet.IsEmpty()) p.m_dbCoolWet = CelsiusToFahrenheit(__tstof(city.szSummerIndoorWet));
  if (!city.szWinterIndoorDry.IsEmpty()) p.m_dbHeatTemp = CelsiusToFahrenheit(__tstof(city.szWinterIndoorDry));
  // The texts are taken from the project, not from the city, so they also cover the indoor values
  // the city did not supply.
  m_Cond.szSummerDry = Fmt(L"%.2f", p.m_dbSummerDry);
  m_Cond.szSummerWet = Fmt(L"%.2f", p.m_dbSummeryWet);
  m_Cond.szWinterDry = Fmt(L"%.2f", p.m_dbWinterDry);
  m_Cond.szWinterWet = Fmt(L"%.2f", p.m_dbWinterWet);
  m_Cond.szCoolTemp = Fmt(L"%.2f", p.m_dbCoolTemp);
  m_Cond.szCoolWet = Fmt(L"%.2f", p.m_dbCoolWet);
  m_Cond.szHeatTemp = Fmt(L"%.2f", p.m_dbHeatTemp);
  m_Cond.szCoolRH = Fmt(L"%.1f", p.m_dbCoolRH);
  m_Cond.szSummerRH = Fmt(L"%.1f", p.m_dbSummeryRH);
  m_Cond.szWinterRH = Fmt(L"%g", p.m_dbWinterRH);
  FillPage();
  // CompleteAirStates may change m_Cond here, so the page is filled once more from the outcome.
  UpdateAirStatePoint();
  FillPage();
}

void CProjectSetDlg::OnCbnSelchangeComboCountry() {
  const int nSel = m_cbCountry.GetCurSel();
  if (nSel < 0 || g_pProject == nullptr) return;
  m_cbCountry.GetLBText(nSel, m_szCountry);
  g_pProject->m_szCountry = m_szCountry;
  // The state follows the chosen country, as when the name is typed, so that
  // a city of the new country can be applied.
  if (m_CityTable.HasNation(m_szCountry)) {
    // InitStateCmb would otherwise look for the former country's state in the new list; emptied,
    // it takes the first state and leaves its name in m_szState for the project.
    m_szState.Empty();
    InitStateCmb(m_szCountry, CString());
    g_pProject->m_szState = m_szState;
  }
  InitCityCmb(m_szCountry, m_szCity);
  OnCbnSelchangeComboCity();
}

// A list closed without a choice changes nothing the person typed: no city is
// applied. Only a selection other than the page's country (the page took a
// typed name meanwhile) brings the page's country and state list to it.
void CProjectSetDlg::OnCbnSelendcancelComboCountry() {
  const int nSel = m_cbCountry.GetCurSel();
  if (nSel < 0) return;
  CString szSelected;
  m_cbCountry.GetLBText(nSel, szSelected);
  if (IsEqualNoCase(szSelected, m_szCountry)) return;
  m_szCountry = szSelected;
  InitStateCmb(m_szCountry, CString(), false);
}

void CProjectSetDlg::OnCbnSetfocusComboCountry() {
  // Takes over the name standing in the box on entry. OnCbnSelendcancelComboCountry later compares
  // the list's selection with this member to see whether the two have parted.
  m_cbCountry.GetWindowText(m_szCountry);
  if (g_pProject) g_pProject->m_szCountry = m_szCountry;
}

void CProjectSetDlg::OnCbnEditchangeComboCountry() {
  if (g_pProject == nullptr) return;
  m_cbCountry.GetWindowText(m_szCountry);
  g_pProject->m_szCountry = m_szCountry;
  // This runs for each change while a name is being typed. The unfinished name is already kept in
  // the project, but the lists and weather values wait until the text is a nation the table has.
  if (!m_CityTable.HasNation(m_szCountry)) return;
  InitStateCmb(m_szCountry, CString());
  // InitStateCmb may have picked a state or found none, so the member is read back from the box
  // before the project and the city search use it.
  m_cbState.GetWindowText(m_szState);
  g_pProject->m_szState = m_szState;
  if (m_CityTable.HasState(m_szCountry, m_szState)) {
    InitCityCmb(m_szCountry, m_szState, m_szCity);
    OnCbnSelchangeComboCity();
  }
}

void CProjectSetDlg::OnCbnSelchangeComboState() {
  const int nSel = m_cbState.GetCurSel();
  if (nSel < 0 || g_pProject == nullptr) return;
  m_cbState.GetLBText(nSel, m_szState);
  g_pProject->m_szState = m_szState;
  // m_szCity is offered as the preferred entry, so a city that also exists in the new state stays
  // chosen.
  InitCityCmb(m_szCountry, m_szState, m_szCity);
  OnCbnSelchangeComboCity();
}

// As the country's: the city list is built again only for another state.
void CProjectSetDlg::OnCbnSelendcancelComboState() {
  const int nSel = m_cbState.GetCurSel();
  if (nSel < 0) return;
  CString szSelected;
  m_cbState.GetLBText(nSel, szSelected);
  // Choosing nothing new must not rebuild the city list, because that would reset its selection.
  // The comparison ignores case, so a state typed in other letters counts as the same.
  if (IsEqualNoCase(szSelected, m_szState)) return;
  m_szState = szSelected;
  InitCityCmb(m_szCountry, m_szState, m_szCity);
}

void CProjectSetDlg::OnCbnSetfocusComboState() {
  m_cbState.GetWindowText(m_szState);
  if (g_pProject) g_pProject->m_szState = m_szState;
}

void CProjectSetDlg::OnCbnEditchangeComboState() {
  if (g_pProject == nullptr) return;
  m_cbState.GetWindowText(m_szState);
  g_pProject->m_szState = m_szState;
  // As with the country, a half-typed state is stored but goes no further. Once the table knows
  // it, the city list is rebuilt and the selected city, if there is one, is applied.
  if (!m_CityTable.HasState(m_szCountry, m_szState)) return;
  InitCityCmb(m_szCountry, m_szState, m_szCity);
  m_cbCity.GetWindowText(m_szCity);
  g_pProject->m_szCity = m_szCity;
  OnCbnSelchangeComboCity();
}

void CProjectSetDlg::OnCbnEditchangeComboCity() {
  if (g_pProject == nullptr) return;
  CProject& p = *g_pProject;
  m_cbCity.GetWindowText(m_szCity);
  p.m_szCity = m_szCity;
  CITY_PARAMETER city;
  // Until the typed text is a full city name of this country and state, only the name is stored.
  if (!m_CityTable.HasCity(m_szCountry, m_szState, m_szCity) ||
      !m_CityTable.FindCity(m_szCountry, m_szState, m_szCity, city))
    return;
  m_szPress = city.szPress;
  m_szVelocity = city.szVelocity;
  m_szLongitude = city.szLongitude;
  m_szLatitude = city.szLatitude;
  // A typed city brings its outdoor temperatures, converted from °C to °F, and leaves the indoor
  // design temperatures alone, whereas a city picked from the list also brings the indoor values
  // the table has for it.
  p.m_dbSummerDry = CelsiusToFahrenheit(__tstof(city.szSummerDry));
  p.m_dbSummeryWet = CelsiusToFahrenheit(__tstof(city.szSummerWet));
  p.m_dbWinterDry = CelsiusToFahrenheit(__tstof(city.szWinterDry));
  p.m_dbWinterWet = CelsiusToFahrenheit(__tstof(city.szWinterWet));
  p.SetPress(m_szPress);
  p.m_szVelocity = m_szVelocity;
  p.m_szLongitude = m_szLongitude;
  p.m_szLatitude = m_szLatitude;
  m_Cond.szSummerDry = ToString(p.m_dbSummerDry);
  m_Cond.szSummerWet = ToString(p.m_dbSummeryWet);
  m_Cond.szWinterDry = ToString(p.m_dbWinterDry);
  m_Cond.szWinterWet = ToString(p.m_dbWinterWet);
  // UpdateData(FALSE) writes the edits, and each write raises a change notice; the flag keeps
  // OnConditionChange from treating them as input.
  m_bFilling = true;
  UpdateData(FALSE);
  m_bFilling = false;
}

// ---------------------------------------------------------------------------
// Defaults file

void CProjectSetDlg::SaveDefaultData() {
  if (g_pProject == nullptr) return;
  // Fetches what stands in the controls first, so that the page members saved below are current.
  // The design values are saved from the project, which OnConditionChange keeps up to date.
  UpdateData(TRUE);
  const CProject& p = *g_pProject;
  CIDPEx ini;
  ini.Open(DefaultIniPath());  // the keys of the other owners stay
  ini.SetSubValue(L"m_szProjectSite", m_szProjectSite);
  ini.SetSubValue(L"m_szSurName", m_szSurName);
  ini.SetSubValue(L"m_szCountry", m_szCountry);
  ini.SetSubValue(L"m_szJobTitle", m_szJobTitle);
  ini.SetSubValue(L"m_szCity", m_szCity);
  ini.SetSubValue(L"m_szState", m_szState);
  // The key names do not always match the fields: this one says sz but holds a number in °F.
  // ReadDefaultData looks values up by the same spelling, so a key renamed on one side only would
  // no longer be found, and neither would the values in files already saved.
  ini.SetSubValue(L"m_szSummeryDry", p.m_dbSummerDry);
  ini.SetSubValue(L"m_szWinterDry", p.m_dbWinterDry);
  ini.SetSubValue(L"m_szSummeryWet", p.m_dbSummeryWet);
  ini.SetSubValue(L"m_dbSummeryRH", p.m_dbSummeryRH);
  ini.SetSubValue(L"m_szWinterWet", p.m_dbWinterWet);
  ini.SetSubValue(L"m_szCoolWet", p.m_dbCoolWet);
  ini.SetSubValue(L"m_dbCoolRH", p.m_dbCoolRH);
  ini.SetSubValue(L"m_dbWinterRH", p.m_dbWinterRH);
  ini.SetSubValue(L"m_szPress", m_szPress);
  ini.SetSubValue(L"m_szVelocity", m_szVelocity);
  ini.SetSubValue(L"m_szLongitude", m_szLongitude);
  ini.SetSubValue(L"m_szLatitude", m_szLatitude);
  ini.SetSubValue(L"m_szAltitude", m_szAltitude);
  ini.SetSubValue(L"m_dbCoolTemp", p.m_dbCoolTemp);
  ini.SetSubValue(L"m_dbHeatTemp", p.m_dbHeatTemp);
  ini.SetSubValue(L"m_dbCoolInletWaterTempature", p.m_dbCoolInletWaterTempature);
  ini.SetSubValue(L"m_dbHeatInletWaterTempature", p.m_dbHeatInletWaterTempature);
  ini.SetSubValue(L"m_dbCoolWaterFlowRate", p.m_dbCoolWaterFlowRate);
  ini.SetSubValue(L"m_dbHeatWaterFlowRate", p.m_dbHeatWaterFlowRate);
  ini.SetSubValue(L"m_bLoad", m_bLoad);
  ini.SetSubValue(L"m_bDraw", m_bDraw);
  ini.SetSubValue(L"m_bCheckLoad", m_bCheckLoad);
  ini.SetSubValue(L"m_bCheckGusuan", m_bCheckGusuan);
  ini.SetSubValue(L"m_nSelectByCoolOrHeat", p.m_nSelectByCoolOrHeat);
  ini.SetSubValue(L"m_szReference", m_szReference);
  ini.SetSubValue(L"m_szRevision", m_szRevision);
  ini.Save(DefaultIniPath());
  SaveUnitSetDefaultData();
}

void CProjectSetDlg::ReadUnitSetDefaultData() {
  if (g_pProject == nullptr) return;
  CProject& p = *g_pProject;
  CIDPEx ini;
  // Without a defaults file the project keeps the settings it has.
  if (!ini.Open(DefaultIniPath())) return;
  // Each entry pairs a key with a pointer to a CProject member, so the value lands directly in the
  // project; a new display unit needs an entry in that table and no code here.
  for (const CProjectIntKey& key : ProjectDisplayUnitKeys()) ini.GetSubValue(key.szKey, p.*key.pField);
  ini.GetSubValue(L"m_szSystemNamePrefix", p.m_szSystemNamePrefix);
  ini.GetSubValue(L"m_szOutdoorUnitPrefix", p.m_szOutdoorUnitPrefix);
  ini.GetSubValue(L"m_szIndoorUnitPrefix", p.m_szIndoorUnitPrefix);
  ini.GetSubValue(L"m_szRoomPrefix", p.m_szRoomPrefix);
  ini.GetSubValue(L"m_nUnitMode", p.m_nUnitMode);
  ini.GetSubValue(L"m_bPrintPrice", p.m_bPrintPrice);
  ini.GetSubValue(L"m_nHumidity", p.m_nHumidity);
  ini.GetSubValue(L"m_dbPriceRatio", p.m_dbPriceRatio);
}

void CProjectSetDlg::ReadDefaultData() {
  if (g_pProject == nullptr) return;
  CProject& p = *g_pProject;
  // Runs first so that the display units and the humidity mode are in place before the page is
  // filled below.
  ReadUnitSetDefaultData();
  CIDPEx ini;
  if (!ini.Open(DefaultIniPath())) return;
  ini.GetSubValue(L"m_szCountry", m_szCountry);
  ini.GetSubValue(L"m_szCity", m_szCity);
  ini.GetSubValue(L"m_szState", m_szState);
  // The names go to the page and the project alike, because the handlers above search the city
  // table with the page's copies while the project's are the ones saved with it.
  p.m_szCountry = m_szCountry;
  p.m_szState = m_szState;
  p.m_szProjectSite = m_szProjectSite;
  m_cbCountry.SetWindowText(m_szCountry);
  m_cbCity.SetWindowText(m_szCity);
  m_cbState.SetWindowText(m_szState);
  // Pairs each key with the project field it fills. The keys must be spelled as SaveDefaultData
  // writes them, and the temperatures are in °F on both sides, so nothing is converted.
  static const struct {
    const wchar_t* pszKey;
    double CProject::*pField;
  } kDoubles[] = {{L"m_szSummeryDry", &CProject::m_dbSummerDry},
                  {L"m_szWinterDry", &CProject::m_dbWinterDry},
                  {L"m_szSummeryWet", &CProject::m_dbSummeryWet},
                  {L"m_dbSummeryRH", &CProject::m_dbSummeryRH},
                  {L"m_szWinterWet", &CProject::m_dbWinterWet},
                  {L"m_szCoolWet", &CProject::m_dbCoolWet},
                  {L"m_dbCoolTemp", &CProject::m_dbCoolTemp},
                  {L"m_dbHeatTemp", &CProject::m_dbHeatTemp},
                  {L"m_dbCoolRH", &CProject::m_dbCoolRH},
                  {L"m_dbWinterRH", &CProject::m_dbWinterRH},
                  {L"m_dbCoolInletWaterTempature", &CProject::m_dbCoolInletWaterTempature},
                  {L"m_dbHeatInletWaterTempature", &CProject::m_dbHeatInletWaterTempature},
                  {L"m_dbCoolWaterFlowRate", &CProject::m_dbCoolWaterFlowRate},
                  {L"m_dbHeatWaterFlowRate", &CProject::m_dbHeatWaterFlowRate}};
  for (const auto& d : kDoubles) ini.GetSubValue(d.pszKey, p.*d.pField);
  // The texts are built after the loop, so that a key the file lacks shows whatever the project
  // holds rather than a stale page text.
  m_Cond.szSummerDry = Fmt(L"%g", p.m_dbSummerDry);
  m_Cond.szSummerWet = Fmt(L"%g", p.m_dbSummeryWet);
  m_Cond.szWinterDry = Fmt(L"%g", p.m_dbWinterDry);
  m_Cond.szWinterWet = Fmt(L"%g", p.m_dbWinterWet);
  m_Cond.szCoolTemp = Fmt(L"%g", p.m_dbCoolTemp);
  m_Cond.szCoolWet = Fmt(L"%g", p.m_dbCoolWet);
  m_Cond.szHeatTemp = Fmt(L"%g", p.m_dbHeatTemp);
  m_Cond.szHeatWet = Fmt(L"%g", p.m_dbHeatWet);
  m_Cond.szWinterRH = Fmt(L"%g", p.m_dbWinterRH);
  m_Cond.szCoolRH = Fmt(L"%.1f", p.m_dbCoolRH);
  m_Cond.szSummerRH = Fmt(L"%.1f", p.m_dbSummeryRH);
  m_Cond.szCoolInletWater = Fmt(L"%.1f", p.m_dbCoolInletWaterTempature);
  m_Cond.szHeatInletWater = Fmt(L"%.1f", p.m_dbHeatInletWaterTempature);
  m_Cond.dbCoolWaterFlow = p.m_dbCoolWaterFlowRate;
  m_Cond.dbHeatWaterFlow = p.m_dbHeatWaterFlowRate;
  FillPage();
  CString szPress;
  ini.GetSubValue(L"m_szPress", szPress);  // read and not used: the pressure is the project's
  ini.GetSubValue(L"m_szVelocity", p.m_szVelocity);
  ini.GetSubValue(L"m_szLongitude", p.m_szLongitude);
  ini.GetSubValue(L"m_szLatitude", p.m_szLatitude);
  ini.GetSubValue(L"m_szAltitude", m_szAltitude);
  // From here the project leads for pressure, velocity and position, and the page copies it; for
  // the altitude it is the other way round, as that is read into the page first.
  m_szPress = p.GetPress();
  m_szVelocity = p.m_szVelocity;
  m_szLongitude = p.m_szLongitude;
  m_szLatitude = p.m_szLatitude;
  p.m_szAltitude = m_szAltitude;
  m_Date = CTime::GetCurrentTime();
  p.m_Date = m_Date;
  p.m_szCity = m_szCity;
  // These starting choices are fixed and not read from the file. The selection value goes to the
  // project and, if it exists, to the main window, which holds a copy of its own.
  m_bLoad = 0;
  m_bDraw = 1;
  p.m_nSelection = 1;
  if (g_pMProjectDlg) g_pMProjectDlg->m_nSelection = 1;
  EnableCheck(IDC_CHECK_DETAILED, FALSE);
  EnableCheck(IDC_CHECK_ROUGH, FALSE);
  ini.GetSubValue(L"m_szReference", m_szReference);
  ini.GetSubValue(L"m_szRevision", m_szRevision);
  // What the page shows is what the project saves.
  p.m_szReference = m_szReference;
  p.m_szRevision = m_szRevision;
  ini.GetSubValue(L"m_bCheckLoad", m_bCheckLoad);
  ini.GetSubValue(L"m_bCheckGusuan", m_bCheckGusuan);
  // The project's value is the reverse of the check: a set m_bCheckLoad gives 0, a clear one gives
  // 1.
  p.m_nLoadCalculation = m_bCheckLoad ? 0 : 1;
  ini.GetSubValue(L"m_nSelectByCoolOrHeat", p.m_nSelectByCoolOrHeat);
  // The two checks always exclude each other: 0 in the project gives cooling 1 and heating 0, and
  // any other value gives cooling 0 and heating 1.
  m_bCool = p.m_nSelectByCoolOrHeat == 0 ? 1 : 0;
  m_bHeat = 1 - m_bCool;
  // The first FillPage ran before the position, date, reference and check values were read, so the
  // page is filled again to show them.
  FillPage();
  InitNationCmb(m_szCountry);
  const int nState = m_cbState.FindStringExact(-1, m_szState);
  if (nState >= 0) {
    m_cbState.SetCurSel(nState);
    OnCbnSelendcancelComboState();
  }
  // SetCurSel sends no selection notice, so this line shows the saved city without
  // OnCbnSelchangeComboCity putting the table's weather values over the project's.
  const int nCity = m_cbCity.FindStringExact(-1, m_szCity);
  if (nCity >= 0) m_cbCity.SetCurSel(nCity);
}

// ---------------------------------------------------------------------------
// Labels

void CProjectSetDlg::SetLanguage() {
  for (int nID : {IDC_LABEL_PROJECT_NAME, IDC_LABEL_PROJECT_SITE})
    if (CWnd* p = GetDlgItem(nID)) p->ShowWindow(SW_SHOW);
  static const DialogText kFixed[] = {{IDC_CHECK_DRAW_DIRECT, L"Drawing directly"},
                {IDC_CHECK_DRAW_LOAD, L"Drawing according to Load and Selection"},
                {IDC_CHECK_CELSIUS, L"degree celsius"},
                {IDC_CHECK_FAHRENHEIT, L"degree fahrenheit"},
                {IDC_LABEL_PROJECT_NAME, L"Project name"},
                {IDC_LABEL_PROJECT_SITE, L"Project address"},
                {IDC_LABEL_PROJECT_CLIENT, L"Client name"},
                {IDC_LABEL_PROJECT_CLIENT_ADDRESS, L"Client Address"},
                {IDC_LABEL_COUNTRY, L"Country"},
                {IDC_LABEL_PROJECT_DATE, L"Date"},
                {IDC_LABEL_CITY, L"City"},
                {IDC_LABEL_STATE, L"State"},
                {IDC_GROUP_PROJECT_INFO, L"Project info"},
                {IDC_GROUP_DESIGN, L"Design condition"},
                {IDC_GROUP_CALCULATION, L"Calculation method"},
                {IDC_GROUP_SELECTION, L"Selection method"},
                {IDC_LABEL_LONGITUDE, L"LONGITUDE"},
                {IDC_LABEL_LATITUDE, L"LATITUDE"},
                {IDC_CHECK_DETAILED, L"Detailed Calculation"},
                {IDC_CHECK_ROUGH, L"Rough Calculation by estimate"},
                {IDC_LABEL_PRESS, L"Outdoor barometric pressure in summer(Pa):"},
                {IDC_LABEL_VELOCITY, L"Outdoor mean air velocity in summer(m/s):"}};
  TranslateDialog(this, nullptr, kFixed);
  // 1 stands for Celsius and 0 for Fahrenheit; without a project the labels are in Celsius.
  const int nUnit = g_pProject ? g_pProject->m_nUnit_Temp : 1;
  static const struct {
    int nID;
    const wchar_t* pszCelsius;
    const wchar_t* pszFahrenheit;
  } kUnitLabels[] = {
      {IDC_LABEL_SUMMER_WET, L"Outdoor wet-bulb(\u00B0C)", L"Outdoor wet-bulb(\u00B0F)"},
      {IDC_LABEL_COOL_TEMP, L"Indoor dry bulb(\u00B0C)", L"Indoor dry bulb(\u00B0F)"},
      {IDC_LABEL_COOL_WET, L"Indoor wet bulb(\u00B0C)", L"Indoor wet bulb(\u00B0F)"},
      {IDC_LABEL_COOL_RH, L"Indoor rel. humidity(%)", L"Indoor Rel. humidity(%)"},
      {IDC_LABEL_SUMMER_DRY, L"Outdoor dry bulb(\u00B0C)", L"Outdoor dry bulb(\u00B0F)"},
      {IDC_LABEL_HEAT_TEMP, L"Indoor dry bulb(\u00B0C)", L"Indoor dry bulb(\u00B0F)"},
      {IDC_LABEL_HEAT_WET, L"Indoor wet bulb(\u00B0C)", L"Indoor wet bulb(\u00B0F)"},
      {IDC_LABEL_WINTER_DRY, L"Outdoor dry bulb(\u00B0C)", L"Outdoor dry bulb(\u00B0F)"},
      {IDC_LABEL_WINTER_WET, L"Outdoor wet bulb(\u00B0C)", L"Outdoor wet bulb(\u00B0F)"},
      {IDC_LABEL_WINTER_RH, L"Outdoor rel. humidity(%)", L"Outdoor Rel. humidity(%)"},
      {IDC_LABEL_COOL_INLET, L"(C)Water inlet temp(\u00B0C)", L"(C)Water inlet temp(\u00B0F)"},
      {IDC_LABEL_HEAT_INLET, L"(H)Water inlet temp(\u00B0C)", L"(H)Water inlet temp(\u00B0F)"}};
  // Any other unit value leaves these labels as they are. The unit is part of each text to be
  // translated, so both spellings need their own entry in the language table.
  if (nUnit == 0 || nUnit == 1) {
    std::vector<DialogText> unitTexts;
    for (const auto& t : kUnitLabels) unitTexts.push_back({t.nID, nUnit == 1 ? t.pszCelsius : t.pszFahrenheit});
    TranslateDialog(this, nullptr, unitTexts.data(), unitTexts.size());
  }
  TranslateDialog(this, nullptr, {{IDC_LABEL_SUMMER_RH, L"Outdoor rel. humidity(%)"}});
  // Here the unit is added after the translation, so one translated text serves every flow unit.
  SetDlgItemText(IDC_LABEL_COOL_FLOW, TranslateString(L"(C)Flow rate") + GetWaterFlowUnitText(1));
  SetDlgItemText(IDC_LABEL_HEAT_FLOW, TranslateString(L"(H)Flow rate") + GetWaterFlowUnitText(1));
  // The values are rewritten together with the labels; after a change of unit, the old numbers
  // would otherwise stand beside the new unit.
  ShowConditionEdits();
  static const DialogText kGroups[] = {{IDC_GROUP_COOLING, L"Design cooling condition"},
                 {IDC_GROUP_HEATING, L"Design heating condition"},
                 {IDC_GROUP_WATER, L"Design water condition"},
                 {IDC_LABEL_PROJECT_REFERENCE, L"Reference"},
                 {IDC_LABEL_PROJECT_REVISION, L"Revision"},
                 {IDC_CHECK_BY_COOLING, L"Selection according to cooling capacity"},
                 {IDC_CHECK_BY_HEATING, L"Selection according to heating capacity"}};
  TranslateDialog(this, nullptr, kGroups);
  SetDlgItemText(IDC_LABEL_ALTITUDE, TranslateString(L"Altitude") + GetLengthUnitText(1));
  // Shows either the humidity fields or the wet bulb fields, following the same m_nHumidity that
  // decides in OnConditionChange which of them count as input. The heating indoor wet bulb is in
  // neither list, as it is typed in both modes.
  const bool bHumidity = g_pProject && g_pProject->m_nHumidity != 0;
  for (int nID : {IDC_LABEL_COOL_RH, IDC_EDIT_COOL_RH, IDC_LABEL_WINTER_RH, IDC_EDIT_WINTER_RH, IDC_LABEL_SUMMER_RH,
                  IDC_EDIT_SUMMER_RH})
    if (CWnd* p = GetDlgItem(nID)) p->ShowWindow(bHumidity ? SW_SHOW : SW_HIDE);
  for (int nID : {IDC_LABEL_COOL_WET, IDC_EDIT_COOL_WET, IDC_LABEL_WINTER_WET, IDC_EDIT_WINTER_WET,
                  IDC_LABEL_SUMMER_WET, IDC_EDIT_SUMMER_WET})
    if (CWnd* p = GetDlgItem(nID)) p->ShowWindow(bHumidity ? SW_HIDE : SW_SHOW);
}
