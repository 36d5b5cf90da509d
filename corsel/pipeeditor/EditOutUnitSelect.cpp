// The selection half of the outdoor unit's dialog: automatic selection, the
// evaluation of a combination with its summary and ratio warnings, the
// customised combination and its quantities, the control states, the design
// conditions with their marking, and the range checks of OK.
#include <cmath>

#include "AirState.h"
#include "AutoSelectOutdoorUnit.h"
#include "BCMenu.h"
#include "DesignRanges.h"
#include "CapacityTableDlg.h"
#include "CorselModule.h"
#include "DesignMessageBoxes.h"
#include "EditOutUnit.h"

#include <utility>
#include "FileTools.h"
#include "Geometry.h"
#include "HTempResource.h"
#include "Language.h"
#include "ModelLists.h"
#include "Numbers.h"
#include "OutUnit.h"
#include "OutUnitMap.h"
#include "SystemPerformance.h"
#include "ProductCatalogue.h"
#include "ProductRules.h"
#include "Project.h"
#include "ResourceDll.h"
#include "UnitSystem.h"
#include "Units.h"

namespace {

// The bounds of the connection ratio; a ratio equal to a bound is inside.
constexpr double kOduRatioLow = 0.5;
// The extra 0.0001 lets a ratio that rounds to 130 % pass: 1.30005 is still inside, 1.302 is not.
constexpr double kOduRatioHigh = 1.3001;
// Absorbs floating-point error in the division, so that a ratio meant to equal a bound is not
// pushed outside it.
constexpr double kOduRatioTolerance = 1e-9;

// The design-air bounds (°C) of the red marking and the range tips, and the
// water inlet bounds of the check before OK.
constexpr double kOduSummerLow = -5, kOduSummerHigh = 55;
constexpr double kOduWinterLow = -30, kOduWinterHigh = 24;
// Taken from the shared design ranges, so the field limits and the check before OK use the same
// two values.
constexpr double kOduInletLow = design_ranges::kInletWater.dbLow, kOduInletHigh = design_ranges::kInletWater.dbHigh;

// The quantity commands by quantity.
const UINT kOduQuantityCommands[9] = {ID_ODU_QUANTITY_0, ID_ODU_QUANTITY_1, ID_ODU_QUANTITY_2,
                                   ID_ODU_QUANTITY_3, ID_ODU_QUANTITY_4, ID_ODU_QUANTITY_5,
                                   ID_ODU_QUANTITY_6, ID_ODU_QUANTITY_7, ID_ODU_QUANTITY_8};

// A value kept to two decimals, as the summary shows it.
double OduRound2(double dbValue) {
  // Rounds by way of text: 12.346 becomes "12.35" and is read back as 12.35.
  CString s = port::PointFormat(L"%.2f", dbValue);
  return __tstof(s);
}

// The same rounding to one decimal, used for a customised combination: 12.34 gives 12.3.
double OduRound1(double dbValue) {
  CString s = port::PointFormat(L"%.1f", dbValue);
  return __tstof(s);
}

// A temperature in °F outside the bounds given in °C; the bounds themselves are inside.
bool OduOutsideCelsius(double dbFahrenheit, double dbLowC, double dbHighC) {
  // The bounds are converted, not the value: -5 °C and 55 °C become 23 °F and 131 °F, so 22.9 °F
  // is outside the summer range. The small margin keeps a value equal to a bound inside despite
  // conversion error.
  return dbFahrenheit < CelsiusToFahrenheit(dbLowC) - 1e-9 || dbFahrenheit > CelsiusToFahrenheit(dbHighC) + 1e-9;
}

// A flow inside the range, or the nearest bound.
double OduFitted(double dbFlow, const SNumberLimits& range) {
  // A flow inside the range comes back unchanged bit for bit, so callers may test with == whether
  // it was moved. With a range of 45 to 180, 30 gives 45 and 100 stays 100.
  return dbFlow < range.dbLow ? range.dbLow : dbFlow > range.dbHigh ? range.dbHigh : dbFlow;
}

}  // namespace

// ---------------------------------------------------------------------------
// Automatic selection

int CEditOutUnit::AutoSelectCool() { return AutoSelectByMode(1); }

// The mode numbers run opposite to the project's setting: here 0 is heating and 1 cooling, while a
// nonzero m_nSelectByCoolOrHeat means heating.
int CEditOutUnit::AutoSelectHeat() { return AutoSelectByMode(0); }

// Runs the search for one mode and carries its result into the dialog. Returns the search's own
// result, 0 when nothing was found or the node has no system. A failed search puts the former
// model back in both the record and the list.
int CEditOutUnit::AutoSelectByMode(int nMode) {
  CUnitSystem* pSystem = GetSystem();
  if (pSystem == nullptr) return 0;
  CWaitCursor wait;
  const CString szOldModel = pSystem->m_OutUnit.m_szModel;
  CAutoSelectOutdoorUnit select(pSystem, m_szContents, m_szProductName, m_szRefrigerant, m_szSeries,
                                m_szProductNamePrefix);
  // The temperature goes in as °F and the ratio as a percentage, the units in which the dialog
  // keeps these texts whatever the display unit is.
  select.SetCoolPara(__tstof(m_szSummerDBT), __tstof(m_szRatio));
  const int nResult = select.NewAutoSelect(nMode);
  if (nResult != 0) {
    // The row is taken before the evaluation because ManualSelect fits the water flows from the
    // stored selection first and stores its own model and capacities later.
    SelectedModel(select.GetModel());
    ManualSelect(select.GetModel(), select.GetCapacityTH(), select.GetCapacityHC());
  } else {
    // The search wrote its candidates into the record; the previous model comes back.
    pSystem->m_OutUnit.m_szModel = szOldModel;
    SelectedModel(szOldModel);
    // Selecting a row makes the list send item-change notices. While the counter is above 0,
    // OnLvnItemchangedListUnitlist ignores them; a counter instead of a flag lets such sections
    // nest.
    m_nFilling++;
    SelectListRow(szOldModel, 0);
    m_nFilling--;
    // A search that fails while the dialog is hidden stays silent.
    if (IsWindowVisible())
      _TRS_AfxMessageBox(TranslateString(L"\"No outdoor unit is suitable for this system.\""), 0);
  }
  return nResult;
}

void CEditOutUnit::OnBnClickBtnAutoSelect() {
  // The project decides which load the unit is chosen by; without a project, cooling is used.
  if (g_pProject != nullptr && g_pProject->m_nSelectByCoolOrHeat != 0)
    AutoSelectHeat();
  else
    AutoSelectCool();
  m_List.SetFocus();
}

// ---------------------------------------------------------------------------
// Evaluation and summary

void CEditOutUnit::BuildInfoText(const CString& szModel, double dbActualTH, double dbActualHC) {
  // Builds the text in m_szInfo and leaves the screen alone; both ManualSelect overloads follow it
  // with UpdateData(FALSE). The capacities come in as kW, already rounded by the caller, so the
  // ratio is worked out from the rounded figures.
  CString szInfo = (g_pLanguage != nullptr ? g_pLanguage->_GETString(L"Equipment Model:", L"") : CString(L"Equipment Model:")) + szModel;
  szInfo += L"\n" + TranslateString(L"Available Total Cooling Capacity") + GetLoadUnitText(1) + L":" +
            ConvertLoadFromKW(dbActualTH, TRUE);
  szInfo += L"\n" + TranslateString(L"Available Total Heating Capacity") + GetLoadUnitText(1) + L":" +
            ConvertLoadFromKW(dbActualHC, TRUE);
  CUnitSystem* pSystem = GetSystem();
  // A node outside a system counts as having no indoor load, which gives a ratio of 0 and so the
  // "not suitable" line.
  const double dbIndoor = pSystem != nullptr ? pSystem->GetAllATH() : 0;
  const CString szRatioKey = TranslateString(L"\"Combination ratio\"");
  CString szLine;
  bool bSuitable = false;
  double dbRatio = 0;
  // Without an actual capacity (no module chosen) there is no ratio, and the
  // combination cannot serve the system.
  if (dbActualTH > 0) {
    // Indoor load over available cooling capacity: 28 kW on a unit giving 22.4 kW is 1.25, shown
    // as 125 %. That lies within 50 to 130 %, so the combination suits the system.
    dbRatio = dbIndoor / dbActualTH;
    szLine.Format(L"\n%s:%s%%", szRatioKey.GetString(), ToDisplayNumber(dbRatio * 100, 2).GetString());
    bSuitable = dbRatio >= kOduRatioLow - kOduRatioTolerance && dbRatio <= kOduRatioHigh + kOduRatioTolerance;
  } else {
    szLine.Format(L"\n%s:-", szRatioKey.GetString());
  }
  szInfo += szLine;
  // At most one warning appears. A ratio outside the general bounds is reported as unsuitable, and
  // the limit the person set is compared only when the general bounds hold.
  if (!bSuitable) {
    szInfo += L"\n" + TranslateString(L"\"This outdoor unit is not suitable for this system.\"");
  } else {
    // With the ratio box ticked the limit is the chosen percentage, "120" giving 1.2; otherwise it
    // is 1.0. A ratio of 1.25 then brings the second warning in both cases, though the unit itself
    // is suitable.
    const double dbLimit = m_bCheckRatio != 0 ? __tstof(m_szRatio) * 0.01 : 1.0;
    if (dbRatio > dbLimit + kOduRatioTolerance)
      szInfo += L"\n" + TranslateString(
                            L"\"No suitable unit can meet given combination ratio requirement, a smaller unit will be "
                            L"selected.\"");
  }
  m_szInfo = szInfo;
}

// Evaluates a model of the combination table and makes it the selection. Returns 0 without a
// system or when the temperature check refuses the model; the stored model, capacities and summary
// are then left as they were.
int CEditOutUnit::ManualSelect(CString szModel, double dbCapacityTH, double dbCapacityHC) {
  CUnitSystem* pSystem = GetSystem();
  if (pSystem == nullptr) return 0;
  // The combination is evaluated at the flows it will have.
  FitWaterFlowsToModel();
  CString szMessage;
  // Checked before anything is stored, so that a refused model does not replace the current
  // selection.
  if (IsSummerDBTOrWaterInletTempExceedTempRange(pSystem, szModel, szMessage)) {
    _3MessageBox(szMessage);
    return 0;
  }
  CAutoSelectOutdoorUnit select(pSystem, m_szContents, m_szProductName, m_szRefrigerant, m_szSeries,
                                m_szProductNamePrefix);
  // The nominal capacities have to be set before GetActiveCapacity, which works out the actual
  // ones that the summary reads below.
  select.SetCapacityTH(dbCapacityTH);
  select.SetCapacityHC(dbCapacityHC);
  select.GetActiveCapacity(szModel, 100.0);
  m_szSelectModel = szModel;
  // The row is marked under the filling counter, so the list's notices are not taken for a click.
  m_nFilling++;
  SelectListRow(szModel, 0);
  m_nFilling--;
  // Stored as text in kW with at most six significant digits; WaterFlowRange later reads the
  // cooling value to find the model's range.
  m_szSelectCapacityTH = port::PointFormat(L"%g", select.GetCapacityTH());
  m_szSelectCapacityHC = port::PointFormat(L"%g", select.GetCapacityHC());
  BuildInfoText(szModel, OduRound2(select.GetActualCapacityTH()), OduRound2(select.GetActualCapacityHC()));
  UpdateData(FALSE);
  return 1;
}

// Evaluates a customised set of modules. Unlike the overload for a model, it makes no temperature
// check and stores no selection: CustomSelectUnitModel has to set m_szSelectModel and both
// capacities first, as the water flows and the summary read them. Returns 1 even without a system.
int CEditOutUnit::ManualSelect(CStringArray& arModules, double dbCapacityTH, double dbCapacityHC) {
  CUnitSystem* pSystem = GetSystem();
  if (pSystem == nullptr) return 1;
  FitWaterFlowsToModel();
  CAutoSelectOutdoorUnit select(pSystem, m_szContents, m_szProductName, m_szRefrigerant, m_szSeries,
                                m_szProductNamePrefix);
  select.SetCapacityTH(dbCapacityTH);
  select.SetCapacityHC(dbCapacityHC);
  select.GetActiveCapacity(arModules, 100.0);
  // Capacities of a customised set are rounded to one decimal, those of a table model to two, so
  // the same capacity can give a slightly different ratio in the two modes.
  BuildInfoText(m_szSelectModel, OduRound1(select.GetActualCapacityTH()), OduRound1(select.GetActualCapacityHC()));
  UpdateData(FALSE);
  return 1;
}

// ---------------------------------------------------------------------------
// The customised combination and its quantities

int CEditOutUnit::CustomSelectUnitModel() {
  // Without a catalogue or a record the index stays as constructed, and the module list is built
  // from its default model string.
  CIndexContent index;
  if (g_pProductCatalogue != nullptr && m_pOutUnit != nullptr)
    index = g_pProductCatalogue->GetIndexContent(m_szProductName, m_szContents, m_szRefrigerant, m_szSeries,
                                                 m_pOutUnit->m_szPrefix);
  CustomModuleList modules(index.m_szModelString);
  double dbCool = 0, dbHeat = 0;
  // Writing a quantity below raises an item-change notice, whose handler may call this method
  // again; the counter stops that recursion.
  m_nFilling++;
  for (int i = 0; i < m_List.GetItemCount(); i++) {
    if (!m_List.GetCheck(i)) continue;
    const CString szModel = m_List.GetItemText(i, 0);
    CString szCool = m_List.GetItemText(i, 1), szHeat = m_List.GetItemText(i, 2);
    // Outside the European number mode a comma separates thousands, and parsing would stop at it:
    // "1,234.5" would be read as 1 instead of 1234.5.
    if (!IsEuropeNumberMode()) {
      szCool.Remove(L',');
      szHeat.Remove(L',');
    }
    // The columns used here are 0 model, 1 cooling, 2 heating, 5 the module's capacity number and
    // 6 quantity. A change in the column order has to be followed here and in the click handlers.
    const int nModelCapacity = _wtoi(m_List.GetItemText(i, 5));
    int nQuantity = _wtoi(m_List.GetItemText(i, 6));
    // A ticked row stands for at least one module, so an empty or zero quantity becomes 1 in the
    // list as well as in the sum.
    if (nQuantity < 1) {
      nQuantity = 1;
      m_List.SetItemText(i, 6, L"1");
    }
    // Each module is added by itself, so a quantity of 3 makes three entries. The totals add up in
    // the display unit and are converted to kW once, after the loop: two modules of 28 and one of
    // 40 make 96.
    for (int k = 0; k < nQuantity; k++) {
      modules.Add(__tstof(ConvertLoadToKW(szCool)), nModelCapacity, szModel);
      dbCool += __tstof(szCool);
      dbHeat += __tstof(szHeat);
    }
  }
  m_nFilling--;
  // The call returns the combination's name and also fills m_szUnitModelAr, which the evaluation
  // and the picture below use.
  m_szSelectModel = modules.FormatCustomOutUnitModel(m_szUnitModelAr);
  // Both totals are stored before ManualSelect, because the water-flow range depends on the
  // cooling capacity stored here.
  m_szSelectCapacityTH = ConvertLoadToKW(dbCool);
  m_szSelectCapacityHC = ConvertLoadToKW(dbHeat);
  ManualSelect(m_szUnitModelAr, __tstof(m_szSelectCapacityTH), __tstof(m_szSelectCapacityHC));
  UpdateData(FALSE);
  if (m_pOutUnit != nullptr) {
    // The picture depends on the number of modules, repeated ones included, and not on the number
    // of ticked rows.
    m_szBmpFile = BMPFilePath() + m_pOutUnit->GetCustomBmp(static_cast<int>(m_szUnitModelAr.GetSize()));
    ShowPicture();
    GetDlgItem(IDC_ODU_BUTTON_DETAIL)->ShowWindow(m_pOutUnit->GetUnitPipe().IsEmpty() ? SW_HIDE : SW_SHOW);
  }
  return 1;
}

// The series' "max_combination_quantity"; the catalogue gives 1000 for none.
int CEditOutUnit::GetMaxCombinationQuantity() const {
  if (g_pProductCatalogue == nullptr || m_pOutUnit == nullptr) return 1000;
  const int nMax = g_pProductCatalogue->GetIndexContent(m_pOutUnit).m_nMaxCombinationQuantity;
  // A limit of zero or less counts as no limit, the same 1000 as without a catalogue or record.
  return nMax > 0 ? nMax : 1000;
}

// Tests the module count first, then the horsepower total. It changes nothing in the dialog or the
// record and returns the refusal as translated text.
CString CEditOutUnit::CustomCombinationRefusal(CStringArray& arModules) const {
  // The limit itself is allowed: with a maximum of 3, three modules go on to the next test and
  // four are refused.
  if (arModules.GetSize() > GetMaxCombinationQuantity())
    return TranslateString(L"\"It exceed ODU max combination quantity.\"");
  // No module at all is the want of a model, which OK names itself.
  if (arModules.GetSize() == 0 || m_pOutUnit == nullptr || g_pProductCatalogue == nullptr) return CString();
  // The series the dialog shows, which the person may have changed.
  COutUnit series;
  // A temporary record carries the keys for the lookup, so the node's own record keeps its series
  // while the dialog is still open.
  series.m_szContents = m_szContents;
  series.m_szProductName = m_szProductName;
  series.m_szRefrigerant = m_szRefrigerant;
  series.m_szSeries = m_szSeries;
  series.m_szPrefix = m_pOutUnit->m_szPrefix;
  int nTotalHP = 0;
  // The call also hands back the modules' total, which the message needs: modules of 8 and 10 HP
  // make 18, and the text names 18.
  if (HasCombinationOfTotal(series, arModules, nTotalHP)) return CString();
  CString szText;
  szText.Format(TranslateString(L"\"The modules chosen make %d HP together, and the series has no combination of that "
                                L"total: a system with them cannot be calculated. Choose other modules.\"")
                    .GetString(),
                nTotalHP);
  return szText;
}

void CEditOutUnit::ShowQuantityMenu() {
  const int nMax = GetMaxCombinationQuantity();
  HTempResource resource(L"Corsel.dll");
  BCMenu menu;
  if (!menu.LoadMenu(IDR_ODU_QUANTITY_MENU)) return;
  BCMenu* pPopup = menu.GetSubMenu(0);
  if (pPopup == nullptr) return;
  // The menu offers 0 to 8. A maximum of 3 removes the commands 4 to 8, while a maximum of 8 or
  // more leaves the menu whole. Quantity 0 stays in every case, as it takes a module out.
  if (nMax >= 1 && nMax <= 7)
    for (int n = nMax + 1; n <= 8; n++) pPopup->RemoveMenu(kOduQuantityCommands[n], MF_BYCOMMAND);
  CPoint pt;
  GetCursorPos(&pt);
  // The chosen command reaches this window as an ordinary menu command and ends in clickMenu. The
  // call returns after the menu has closed, so it can be destroyed next.
  pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, this);
  menu.DestroyMenu();
}

void CEditOutUnit::OnNMRClickListUnitlist(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
  *pResult = 0;
  // Rows of the combination table have no quantity to choose, so the menu belongs to Customize
  // mode.
  if (m_nSelectMode == 0) return;
  ShowQuantityMenu();
}

// Gives the first selected row the chosen quantity and evaluates the combination anew. Without a
// selected row nothing happens.
void CEditOutUnit::clickMenu(int nQuantity) {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (pos == nullptr) return;
  const int nRow = m_List.GetNextSelectedItem(pos);
  CString szQuantity;
  szQuantity.Format(L"%d", nQuantity);
  // Both writes below raise item-change notices. Without the counter the handler could react to
  // the half-changed row and evaluate the combination in between.
  m_nFilling++;
  m_List.SetItemText(nRow, 6, szQuantity);
  // Tick and quantity go together: 0 clears the tick, and CustomSelectUnitModel skips rows without
  // one.
  m_List.SetCheck(nRow, nQuantity != 0 ? TRUE : FALSE);
  m_nFilling--;
  CustomSelectUnitModel();
}

// Keeps tick and quantity in step when a row changes in Customize mode, then evaluates the
// combination if the change came with a click. Changes the dialog makes itself are filtered out by
// m_nFilling.
void CEditOutUnit::OnLvnItemchangedListUnitlist(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  if (m_nFilling > 0) return;
  if (m_nSelectMode == 0) {
    m_nListClicked = 0;
    return;
  }
  const auto* pView = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  const int nRow = pView->iItem;
  // A notice can carry the row -1 when it concerns the whole list; the bounds keep it from being
  // used as an index.
  if (nRow >= 0 && nRow < m_List.GetItemCount()) {
    m_nFilling++;
    if (m_List.GetCheck(nRow)) {
      // A newly ticked row starts at 1, but a quantity already above 0 is kept, so a row at 3
      // stays at 3.
      if (_wtoi(m_List.GetItemText(nRow, 6)) <= 0) m_List.SetItemText(nRow, 6, L"1");
    } else {
      m_List.SetItemText(nRow, 6, L"0");
    }
    m_nFilling--;
  }
  // One click can raise several notices. Clearing the mark after the first one handled here keeps
  // it from causing further evaluations.
  if (m_nListClicked != 0) CustomSelectUnitModel();
  m_nListClicked = 0;
}

// ---------------------------------------------------------------------------
// Mode and control states

void CEditOutUnit::OnCbnSelchangeComboSelectMode() {
  // Read before UpdateData overwrites the member; the comparisons below need the mode being left.
  const int nOld = m_nSelectMode;
  UpdateData(TRUE);
  // A combo box without a selection gives -1, which is treated as Recommend.
  if (m_nSelectMode < 0) m_nSelectMode = 0;
  if (nOld == 0 && m_nSelectMode == 1) m_nListClicked = 0;
  ShowODUParameterList(m_nSelectMode);
  RefreshControlsStatus();
  // The name of a customised combination does not carry over to Recommend mode. While it is empty,
  // HasFlowsToFit is false and the water flows are left alone until a model is chosen.
  if (nOld == 1 && m_nSelectMode == 0) m_szSelectModel.Empty();
  m_cbRatio.EnableWindow(m_nSelectMode != 1 ? TRUE : FALSE);
  m_checkRatio.EnableWindow(m_nSelectMode != 1 ? TRUE : FALSE);
}

// Reads the controls first, then sets their states from the mode and the record, so it can be
// called after any change to either.
void CEditOutUnit::RefreshControlsStatus() {
  UpdateData(TRUE);
  if (m_nSelectMode < 0) m_nSelectMode = 0;
  if (m_pOutUnit != nullptr)
    GetDlgItem(IDC_ODU_BUTTON_DETAIL)->ShowWindow(m_pOutUnit->GetUnitPipe().IsEmpty() ? SW_HIDE : SW_SHOW);
  // Automatic selection needs Recommend mode in the dialog and a record that is not customised.
  // The two can differ, because the dialog's mode may change before the record is written.
  const bool bCustomised = m_pOutUnit != nullptr && m_pOutUnit->m_nCustomSelectMode != 0;
  GetDlgItem(IDC_ODU_BUTTON_AUTO)->EnableWindow(m_nSelectMode == 0 && !bCustomised ? TRUE : FALSE);
  m_checkRatio.EnableWindow(m_nSelectMode != 1 ? TRUE : FALSE);
  m_cbRatio.EnableWindow(m_nSelectMode != 1 ? TRUE : FALSE);
}

void CEditOutUnit::OnBnClickedCheckRatio() {
  UpdateData(TRUE);
  RefreshControlsStatus();
}

// ---------------------------------------------------------------------------
// Design conditions

void CEditOutUnit::OnEnChangeEditSummeryDBT() {
  CString szText;
  // Reads this one edit instead of calling UpdateData, because the edit holds the display unit and
  // the member °F: 35 typed in °C is stored as 95.
  GetDlgItemText(IDC_ODU_EDIT_SUMMER_DBT, szText);
  m_szSummerDBT = ConvertTempToFahrenheit(szText);
}

void CEditOutUnit::OnEnChangeEditWinterDBT() {
  // UpdateAirStatePoint writes to the edits, which raises their change notices; without this test
  // the handler would call it again from within itself.
  if (m_nAirUpdate > 0) return;
  CString szText;
  GetDlgItemText(IDC_ODU_EDIT_WINTER_DBT, szText);
  m_szWinterDBT = ConvertTempToFahrenheit(szText);
  UpdateAirStatePoint();
}

void CEditOutUnit::OnEnChangeEditWinterWBT() {
  // With m_nHumidity at 0 the wet-bulb temperature is the input and the humidity follows from it.
  // Otherwise this edit shows a calculated value, and its notice must not be taken as input.
  if (m_nAirUpdate > 0 || g_pProject == nullptr || g_pProject->m_nHumidity != 0) return;
  CString szText;
  GetDlgItemText(IDC_ODU_EDIT_WINTER_WBT, szText);
  m_szWinterWBT = ConvertTempToFahrenheit(szText);
  UpdateAirStatePoint();
}

void CEditOutUnit::OnEnChangeEditWinterRH() {
  // The counterpart of the wet-bulb handler: the humidity is the input when m_nHumidity is 1. A
  // percentage needs no unit conversion, so UpdateData can read it.
  if (m_nAirUpdate > 0 || g_pProject == nullptr || g_pProject->m_nHumidity != 1) return;
  UpdateData(TRUE);
  UpdateAirStatePoint();
}

// Works out the dependent winter value from the dry-bulb temperature and whichever of wet bulb and
// relative humidity the project takes as input. The members hold °F and percent, the air state
// works in °C and fractions, so values are converted on the way in and out.
void CEditOutUnit::UpdateAirStatePoint() {
  m_nAirUpdate++;
  UpdateData(TRUE);
  // The pressure given here applies when there is no project; otherwise the project's own replaces
  // it before any state is set.
  CAirState air(101000);
  if (g_pProject != nullptr) air.SetB(__tstof(g_pProject->GetPress()));
  const double dbDry = FahrenheitToCelsius(__tstof(m_szWinterDBT));
  if (g_pProject == nullptr || g_pProject->m_nHumidity == 0) {
    air.SetD_W(dbDry, FahrenheitToCelsius(__tstof(m_szWinterWBT)));
    // The air state gives a fraction: 0.853 is kept as "85.3".
    m_szWinterRH = port::PointFormat(L"%.1f", air.GetRH() * 100);
  } else {
    air.SetD_RH(dbDry, __tstof(m_szWinterRH) * 0.01);
    // The result is turned back into °F for the member, 0 °C giving "32.0". The edit needs the
    // display unit, so its text is written separately.
    m_szWinterWBT = port::PointFormat(L"%.1f", CelsiusToFahrenheit(air.GetW()));
    SetDlgItemText(IDC_ODU_EDIT_WINTER_WBT, ConvertTempFromFahrenheit(m_szWinterWBT));
  }
  // The counter goes down after this transfer, since the transfer itself raises change notices.
  UpdateData(FALSE);
  m_nAirUpdate--;
}

void CEditOutUnit::OnEnSetfocusEditSummeryDry() {
  CRect rc;
  GetDlgItem(IDC_ODU_EDIT_SUMMER_DBT)->GetWindowRect(&rc);
  CPoint pt;
  GetCursorPos(&pt);
  // The tip appears when the cursor is over the edit, as after a mouse click. Reaching the edit
  // with the Tab key while the cursor is elsewhere shows none.
  if (rc.PtInRect(pt))
    m_Tip.Show(TranslateString(L"Outdoor DBT range:") + GetTempRangeString(kOduSummerLow, kOduSummerHigh), &pt);
}

void CEditOutUnit::OnEnSetfocusEditWinterDry() {
  CRect rc;
  GetDlgItem(IDC_ODU_EDIT_WINTER_DBT)->GetWindowRect(&rc);
  CPoint pt;
  GetCursorPos(&pt);
  // The same cursor test as for the summer edit, with the winter bounds of -30 to 24 °C.
  if (rc.PtInRect(pt))
    m_Tip.Show(TranslateString(L"Outdoor DBT range:") + GetTempRangeString(kOduWinterLow, kOduWinterHigh), &pt);
}

// The wet-bulb edit shows no range tip.
void CEditOutUnit::OnEnSetfocusEditWinterWBT() {}

// Marks a value outside its range by red text and leaves the value itself alone. The stored °F
// texts are tested, not what the edit displays, so the marking does not depend on the display
// unit.
void CEditOutUnit::SetEditColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor != CTLCOLOR_EDIT || pWnd == nullptr) return;
  bool bRed = false;
  switch (pWnd->GetDlgCtrlID()) {
    case IDC_ODU_EDIT_SUMMER_DBT:
      bRed = OduOutsideCelsius(__tstof(m_szSummerDBT), kOduSummerLow, kOduSummerHigh);
      break;
    case IDC_ODU_EDIT_WINTER_DBT:
      bRed = OduOutsideCelsius(__tstof(m_szWinterDBT), kOduWinterLow, kOduWinterHigh);
      break;
    case IDC_ODU_EDIT_WINTER_RH: {
      const double dbRH = __tstof(m_szWinterRH);
      // The bounds 0 and 100 count as valid.
      bRed = dbRH < 0 || dbRH > 100;
      break;
    }
    default:
      break;
  }
  if (bRed) pDC->SetTextColor(RGB(255, 0, 0));
}

HBRUSH CEditOutUnit::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The base class goes first because it may set the text colour itself; the red set afterwards
  // then stands. Its brush is returned unchanged.
  HBRUSH hBrush = CPropertyDlg::OnCtlColor(pDC, pWnd, nCtlColor);
  if (nCtlColor == CTLCOLOR_EDIT) SetEditColor(pDC, pWnd, nCtlColor);
  return hBrush;
}

// ---------------------------------------------------------------------------
// Water values

void CEditOutUnit::OnEnChangeEditInletWaterTempCool() { ApplyWaterEdit(IDC_ODU_EDIT_COOL_INLET); }

void CEditOutUnit::OnEnChangeEditInletWaterTempHeat() { ApplyWaterEdit(IDC_ODU_EDIT_HEAT_INLET); }

void CEditOutUnit::OnEnChangeEditWaterFlow() { ApplyWaterEdit(IDC_ODU_EDIT_COOL_FLOW); }

void CEditOutUnit::OnEnChangeEditWaterFlowH() { ApplyWaterEdit(IDC_ODU_EDIT_HEAT_FLOW); }

// Takes one water edit into both the dialog's text and the system. The system changes at once,
// before OK, which is why Cancel needs the snapshot taken at the show.
void CEditOutUnit::ApplyWaterEdit(int nID) {
  // Member pointers let one loop serve all four edits; bTemperature chooses between the conversion
  // to °F and the one to L/min.
  struct WaterField {
    int nID;
    double CUnitSystem::*pValue;
    double Snapshot::*pStored;
    CString CEditOutUnit::*pText;
    bool bTemperature;
  };
  static const WaterField kFields[] = {
      {IDC_ODU_EDIT_COOL_INLET, &CUnitSystem::m_dbCoolInletWaterTempature, &Snapshot::dbCoolInlet,
       &CEditOutUnit::m_szCoolInletWaterTemp, true},
      {IDC_ODU_EDIT_HEAT_INLET, &CUnitSystem::m_dbHeatInletWaterTempature, &Snapshot::dbHeatInlet,
       &CEditOutUnit::m_szHeatInletWaterTemp, true},
      {IDC_ODU_EDIT_COOL_FLOW, &CUnitSystem::m_dbCoolWaterFlowRate, &Snapshot::dbCoolFlow,
       &CEditOutUnit::m_szCoolWaterFlow, false},
      {IDC_ODU_EDIT_HEAT_FLOW, &CUnitSystem::m_dbHeatWaterFlowRate, &Snapshot::dbHeatFlow,
       &CEditOutUnit::m_szHeatWaterFlow, false},
  };
  // A text the field refuses is not taken: the value stays what it was.
  if (!NumberFieldAccepts(nID)) return;
  CUnitSystem* pSystem = GetSystem();
  for (const WaterField& f : kFields) {
    if (f.nID != nID) continue;
    CString szText;
    double dbValue = 0;
    // Typed tells whether the edit still shows the dialog's own text and, if not, hands over what
    // was entered.
    if (m_shown.Typed(this, nID, szText)) {
      dbValue = f.bTemperature ? __tstof(ConvertTempToFahrenheit(szText)) : ConvertWaterFlowToLpm(__tstof(szText));
    } else if (m_snapshot.bTaken) {
      // An untouched edit keeps the stored value instead of reading its text, so the rounding of
      // the display does not creep into the system.
      dbValue = m_shownWater.*f.pStored;
    } else {
      // Before a snapshot exists the system's current value stands in; without a system there is
      // then nothing to take.
      if (pSystem == nullptr) return;
      dbValue = pSystem->*f.pValue;
    }
    this->*f.pText = ToStringNoComma(dbValue);
    if (pSystem != nullptr) pSystem->*f.pValue = dbValue;
  }
}

// Only the flows are listed, since inlet temperatures are checked but not fitted to a model.
// FitWaterFlowsToModel, FittedFlowsText and TakeTypedFlows all run over this table.
const CEditOutUnit::FlowField CEditOutUnit::kFlowFields[2] = {
    {IDC_ODU_EDIT_COOL_FLOW, L"Cooling water flow", &CUnitSystem::m_dbCoolWaterFlowRate, &Snapshot::dbCoolFlow,
     &CEditOutUnit::m_szCoolWaterFlow},
    {IDC_ODU_EDIT_HEAT_FLOW, L"Heating water flow", &CUnitSystem::m_dbHeatWaterFlowRate, &Snapshot::dbHeatFlow,
     &CEditOutUnit::m_szHeatWaterFlow},
};

// The capacity is required as well as the model, because WaterFlowRange derives the range from it.
bool CEditOutUnit::HasFlowsToFit() const {
  return GetSystem() != nullptr && m_pOutUnit != nullptr && m_pOutUnit->IsWaterSeries() && !m_szSelectModel.IsEmpty() &&
         !m_szSelectCapacityTH.IsEmpty();
}

// A flow the person typed (its text is no longer the one the dialog showed)
// is in the system already, taken at the keys while the field accepted it.
// Outside a showing the system's flows are its own.
void CEditOutUnit::TakeTypedFlows() {
  CUnitSystem* pSystem = GetSystem();
  if (pSystem == nullptr) return;
  // An untyped flow is left out during a showing because the system may then hold a fitted value.
  // Taking that back would lose the original: with 30 fitted to 45, 45 would become the system's
  // own flow.
  for (const FlowField& f : kFlowFields)
    if (!m_snapshot.bTaken || (GetSafeHwnd() != nullptr && m_shown.Typed(this, f.nID)))
      m_ownWater.*f.pStored = pSystem->*f.pValue;
}

// The catalogue names no rated flow, so a flow outside the model's range
// takes the nearest bound. Each choice of a model fits the system's own flows
// afresh, so the flows follow the model chosen last whatever was shown
// before it; Cancel gives the system its flows back.
void CEditOutUnit::FitWaterFlowsToModel() {
  if (!HasFlowsToFit()) return;
  CUnitSystem* pSystem = GetSystem();
  // Has to run before the loop overwrites the system's flows, as it reads typed values from there.
  TakeTypedFlows();
  const SNumberLimits range = WaterFlowRange();
  for (const FlowField& f : kFlowFields) {
    // The start is the system's own flow, not the one fitted last. An own flow of 30 becomes 45
    // under a range of 45 to 180, and returns to 30 when a model with a range of 20 to 90 follows.
    const double dbOwn = m_ownWater.*f.pStored;
    const double dbFitted = OduFitted(dbOwn, range);
    pSystem->*f.pValue = dbFitted;
    m_shownWater.*f.pStored = dbFitted;
    // Written without thousands separators because TempIsOverRange parses this text again.
    this->*f.pText = ToStringNoComma(dbFitted);
    // A flow the person typed and the model keeps stays as typed.
    if (GetDlgItem(f.nID) != nullptr && (dbFitted != dbOwn || !m_shown.Typed(this, f.nID)))
      m_shown.Show(this, f.nID, EditWaterFlowText(dbFitted));
  }
}

// Works out the same fitting as FitWaterFlowsToModel but leaves the system's flows and the edits
// as they are, so it can tell of a change before or after it is made.
CString CEditOutUnit::FittedFlowsText() {
  if (!HasFlowsToFit()) return CString();
  TakeTypedFlows();
  const SNumberLimits range = WaterFlowRange();
  CString szText;
  for (const FlowField& f : kFlowFields) {
    const double dbOwn = m_ownWater.*f.pStored;
    const double dbFitted = OduFitted(dbOwn, range);
    // A flow within the range comes back unchanged, so plain equality is enough to leave it out of
    // the text.
    if (dbFitted == dbOwn) continue;
    CString szLine;
    szLine.Format(TranslateString(L"%s %s lies outside the range %s of %s; it is set to %s."),
                  TranslateString(f.szName).GetString(), WaterFlowText(dbOwn).GetString(),
                  GetWaterFlowRateRangeString(range.dbLow, range.dbHigh).GetString(), m_szSelectModel.GetString(),
                  WaterFlowText(dbFitted).GetString());
    if (!szText.IsEmpty()) szText += L"\n";
    szText += szLine;
  }
  return szText;
}

// A flow (L/min) as the edits show it, with its unit.
CString CEditOutUnit::WaterFlowText(double dbLpm) { return EditWaterFlowText(dbLpm) + GetWaterFlowUnitText(0); }

// Finds the range by horsepower in m³/h and returns it in L/min. The starting values of 2.7 and
// 10.8 m³/h equal 45 and 180 L/min and apply where the lookup leaves them unchanged.
SNumberLimits CEditOutUnit::WaterFlowRange() const {
  double dbMin = 2.7, dbMax = 10.8;
  // The cast drops the fraction, so 9.8 HP is looked up as 9.
  GetWaterFlowRange(static_cast<int>(GetHorsePower(m_szSelectCapacityTH)), dbMin, dbMax);
  CString szMin, szMax;
  // The bounds are rounded to two decimals in m³/h before the conversion, so the fitting, the edit
  // limits and the check all work with the same rounded bounds.
  szMin = port::PointFormat(L"%.2f", dbMin);
  szMax = port::PointFormat(L"%.2f", dbMax);
  return SNumberLimits{__tstof(CubicMetrePerHourToLpmText(szMin)), __tstof(CubicMetrePerHourToLpmText(szMax))};
}

// The water values take the ranges of the check before OK; the connection
// ratio the bounds within which an outdoor unit suits its system; the height
// what a unit on at most 1000 m of pipe can have.
void CEditOutUnit::AddNumberFields() {
  AddNumberField(CNumberField::Length(IDC_ODU_EDIT_HEIGHT, L"ODU height", -1000, 1000, 1));
  AddNumberField(
      CNumberField::Plain(IDC_ODU_COMBO_RATIO, L"Connection ratio", kOduRatioLow * 100, 130, 0, L"%"));
  // Takes the same constants as TempIsOverRange, so the field does not accept a temperature that
  // the check then refuses.
  AddNumberField(CNumberField::Temperature(IDC_ODU_EDIT_COOL_INLET, L"Cooling water inlet temperature", kOduInletLow,
                                           kOduInletHigh));
  AddNumberField(CNumberField::Temperature(IDC_ODU_EDIT_HEAT_INLET, L"Heating water inlet temperature", kOduInletLow,
                                           kOduInletHigh));
  // The limits given as 0 and 0 are replaced by the callback, because the range depends on the
  // model chosen. The callback holds this dialog's pointer, so the fields must not outlive the
  // dialog.
  for (const auto& flow : {std::make_pair(IDC_ODU_EDIT_COOL_FLOW, L"Cooling water flow"),
                           std::make_pair(IDC_ODU_EDIT_HEAT_FLOW, L"Heating water flow")})
    AddNumberField(
        CNumberField::WaterFlow(flow.first, flow.second, 0, 0).LimitsFrom([this]() { return WaterFlowRange(); }));
}

// Checks both inlet temperatures and both flows, and reports all failures in one message box.
// Returns 1 when at least one value is outside its range, 0 otherwise or for a unit without water
// values.
int CEditOutUnit::TempIsOverRange() {
  // Only a water-source unit has water values to check.
  if (m_pOutUnit == nullptr || !m_pOutUnit->IsWaterSeries()) return 0;
  // One line per field: which field, whether below or above, and the range.
  CStringArray arMessages;
  // The two sentences are translated whole, so a translation can order the words for "below" and
  // "above" as its language needs.
  auto refuse = [&arMessages](const wchar_t* szName, const CString& szValue, bool bBelow, const CString& szRange) {
    CString szLine;
    szLine.Format(TranslateString(bBelow ? L"%s %s is below the range %s." : L"%s %s is above the range %s."),
                  TranslateString(szName).GetString(), szValue.GetString(), szRange.GetString());
    arMessages.Add(szLine);
  };
  const std::pair<const wchar_t*, const CString*> inlets[] = {
      {L"Cooling water inlet temperature", &m_szCoolInletWaterTemp},
      {L"Heating water inlet temperature", &m_szHeatInletWaterTemp}};
  for (const auto& inlet : inlets) {
    // The texts hold °F while the bounds are in °C; OduOutsideCelsius converts the bounds before
    // comparing.
    const double dbInlet = __tstof(*inlet.second);
    if (OduOutsideCelsius(dbInlet, kOduInletLow, kOduInletHigh))
      refuse(inlet.first, EditTempText(dbInlet) + GetTempUnitText(0), dbInlet < CelsiusToFahrenheit(kOduInletLow),
             GetTempRangeString(kOduInletLow, kOduInletHigh));
  }
  const SNumberLimits flow = WaterFlowRange();
  const double dbMinLpm = flow.dbLow, dbMaxLpm = flow.dbHigh;
  const std::pair<const wchar_t*, const CString*> flows[] = {{L"Cooling water flow", &m_szCoolWaterFlow},
                                                             {L"Heating water flow", &m_szHeatWaterFlow}};
  for (const auto& water : flows) {
    const double dbFlow = __tstof(*water.second);
    if (dbFlow < dbMinLpm || dbFlow > dbMaxLpm)
      // The range in the display unit, from the bounds in L/min.
      refuse(water.first, WaterFlowText(dbFlow), dbFlow < dbMinLpm, GetWaterFlowRateRangeString(dbMinLpm, dbMaxLpm));
  }
  if (arMessages.GetSize() == 0) return 0;
  CString szText;
  for (int i = 0; i < arMessages.GetSize(); i++) {
    if (i > 0) szText += L"\n";
    szText += arMessages[i];
  }
  _3MessageBox(szText);
  return 1;
}

// Returns 1 when the required capacity lies above the largest or below the smallest value in the
// list, in the heating or cooling column as the project selects. With values from 22.4 to 68, a
// requirement of 50 gives 0, while 70 and 20 give 1.
int CEditOutUnit::IsOutOfRange() {
  const bool bHeating = g_pProject != nullptr && g_pProject->m_nSelectByCoolOrHeat != 0;
  const int nColumn = bHeating ? 2 : 1;
  // These starting values make an empty list give 1 whatever the requirement is.
  double dbLargest = 0, dbSmallest = 1e11;
  for (int i = 0; i < m_List.GetItemCount(); i++) {
    CString szText = m_List.GetItemText(i, nColumn);
    // Removes the thousands separators, at which parsing would otherwise stop.
    if (!IsEuropeNumberMode()) szText.Remove(L',');
    const double dbValue = __tstof(szText);
    if (dbValue > dbLargest) dbLargest = dbValue;
    if (dbValue < dbSmallest) dbSmallest = dbValue;
  }
  CUnitSystem* pSystem = GetSystem();
  const double dbRequired =
      pSystem == nullptr ? 0 : (bHeating ? pSystem->GetAllRowCapacityHC() : pSystem->GetAllRowCapacityTH());
  return dbLargest < dbRequired || dbSmallest > dbRequired ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Capacity table, picture grid, switches

void CEditOutUnit::OnBnClickedButtonDetailed() {
  // The table is built from the record's modules, so the dialog's current choice is written there
  // first. This happens without OK; Cancel still restores the record from its copy.
  saveToOdu();
  if (m_pOutUnit == nullptr) return;
  CStringArray arModules;
  // One entry per module: a combination text of the form "A+B" gives two.
  SplitCString(arModules, m_pOutUnit->GetCombinationModules(), L"+");
  HTempResource resource(L"Corsel.dll");
  CCapaticyTableDlg dlg(arModules, m_pOutUnit->IsWaterSeries(), nullptr);
  dlg.DoModal();
}

bool CEditOutUnit::getIsShowCapacityButton() {
  if (g_pJsonConfig == nullptr) return false;
  // Starts as false, so the button stays hidden where the configuration sets no value.
  bool bShow = false;
  g_pJsonConfig->getValue("config", "is_enable_odu_capacity_button", bShow);
  return bShow;
}

// Prepares a grid of a single cell as the surface for the unit's picture, in the place of the
// frame control.
void CEditOutUnit::InitGrid() {
  CWnd* pFrame = GetDlgItem(IDC_ODU_PICTURE_FRAME);
  if (pFrame == nullptr) return;
  CRect rc;
  pFrame->GetWindowRect(&rc);
  // GetWindowRect gives screen coordinates, while a child window is created in those of its
  // parent.
  ScreenToClient(&rc);
  // The window is created once; a later call sets up the existing grid again.
  if (m_Grid.GetSafeHwnd() == nullptr) m_Grid.Create(rc, this, IDC_ODU_GRID_PICTURE, WS_CHILD | WS_VISIBLE);
  m_Grid.SetRowCount(1);
  m_Grid.SetColumnCount(1);
  m_Grid.SetRowHeight(0, rc.Height() - 5);
  m_Grid.SetColumnWidth(0, rc.Width() - 5);
  m_Grid.SetBkColor(RGB(255, 255, 255));
  // White lines on a white ground make the grid look like a plain picture area.
  m_Grid.SetGridLineColor(RGB(255, 255, 255));
  m_Grid.SetListMode(FALSE);
  m_Grid.SetEditable(FALSE);
  // Comes last because the cell has to exist with its size before a picture is placed in it.
  ShowPicture();
}

// A double click with the middle button shows the name of the catalogue table behind the current
// record, then passes the message on.
void CEditOutUnit::OnMButtonDblClk(UINT nFlags, CPoint point) {
  CString szTable;
  if (g_pProductCatalogue != nullptr && m_pOutUnit != nullptr)
    szTable = g_pProductCatalogue->GetIndexContent(m_pOutUnit).m_szTableName;
  _3MessageBox(szTable);
  CPropertyDlg::OnMButtonDblClk(nFlags, point);
}

BOOL CEditOutUnit::PreTranslateMessage(MSG* pMsg) {
  // The range tip goes as soon as the user moves on.
  if (m_Tip.GetSafeHwnd() != nullptr && m_Tip.IsWindowVisible() &&
      (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_KEYDOWN || pMsg->message == WM_LBUTTONDOWN))
    m_Tip.Hide();
  // The message is passed on even when it hid the tip, so the click or key still reaches its
  // control.
  return CPropertyDlg::PreTranslateMessage(pMsg);
}
