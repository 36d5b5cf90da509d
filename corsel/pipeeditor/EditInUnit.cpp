/*
 * Edits one indoor unit of the piping drawing: its model, names, height, group number, design
 * conditions and capacity requirements. The lists cascade: the type fills the series, the series
 * fills the models from its product table, and a chosen model is rated at the current conditions
 * to give its available capacities. Ratings run on a private working unit, while the node keeps
 * its own model until OK. Conditions are held as °F texts and capacities in kW, whatever unit is
 * shown. Each showing reloads from the node, and OK runs its checks before it writes the model
 * back.
 */
#include "EditInUnit.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <json/value.h>

#include "AirState.h"
#include "AutoSelectIndoorUnit.h"
#include "Bitmaps.h"
#include "CapacityTableDlg.h"
#include "ControllerRules.h"
#include "CorselModule.h"
#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "Geometry.h"
#include "HTempResource.h"
#include "ProjectWindow.h"
#include "InUnitMap.h"
#include "Language.h"
#include "LimitRule.h"
#include "MainWindowServices.h"
#include "Numbers.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "ProductRules.h"
#include "Project.h"
#include "Unit.h"
#include "UnitSystem.h"
#include "Units.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
const DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
// UDS_AUTOBUDDY takes the control just before the spin in the template as its buddy, so each spin
// must directly follow its edit. UDS_SETBUDDYINT makes the spin write its position into that edit
// as a number.
const DWORD kSpin = UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS;

// Some controls lie on top of each other: the humidity and wet-bulb rows have the same place, as
// do the pipe-length and group rows, and each requirement tick and its plain label. OnShowWindow
// shows one of the humidity and wet-bulb rows and hides the two plain labels, so moving one
// control of a pair means moving its partner too.
const port::ResourceModule s_EditInUnitResources(
    port::ThisModule(),
    {
        DIALOG(IDD_EDIT_INUNIT, 0, 0, 391, 307, L"IDU edit", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   // The catalogue: type, series, model list, the chosen model and its picture.
                   COMBOBOX(IDC_INUNIT_COMBO_TYPE, 7, 7, 84, 120, kList),
                   COMBOBOX(IDC_INUNIT_COMBO_SERIES, 95, 7, 85, 120, kList),
                   CONTROL(L"", IDC_INUNIT_LIST, WC_LISTVIEW,
                           LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 24, 173, 108),
                   LTEXT(L"", IDC_INUNIT_INFO, 7, 136, 124, 72),
                   LTEXT(L"", IDC_INUNIT_PICTURE, 134, 136, 46, 40),
                   // The unit's names, height and group.
                   LTEXT(L"IDU name", IDC_INUNIT_LABEL_NAME, 7, 214, 82, 8),
                   EDITTEXT(IDC_INUNIT_EDIT_NAME, 90, 212, 90, 13, kEdit),
                   LTEXT(L"Room name", IDC_INUNIT_LABEL_ROOM, 7, 230, 82, 8),
                   EDITTEXT(IDC_INUNIT_EDIT_ROOM, 90, 228, 90, 13, kEdit),
                   LTEXT(L"IDU height", IDC_INUNIT_LABEL_HEIGHT, 7, 246, 82, 8),
                   EDITTEXT(IDC_INUNIT_EDIT_HEIGHT, 90, 244, 90, 13, kEdit),
                   LTEXT(L"Pipe length", IDC_INUNIT_LABEL_PIPE, 7, 262, 82, 8).Hidden(),
                   EDITTEXT(IDC_INUNIT_EDIT_PIPE, 90, 260, 90, 13, kEdit).Hidden(),
                   LTEXT(L"Group Control No.", IDC_INUNIT_LABEL_ZONE, 7, 262, 82, 8),
                   COMBOBOX(IDC_INUNIT_COMBO_ZONE, 90, 260, 90, 120, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
                   PUSHBUTTON(L"Capacity detailed", IDC_INUNIT_BTN_DETAILED, 7, 286, 90, 14).Hidden(),

                   // Cooling design conditions and requirements.
                   GROUPBOX(L"Cooling", IDC_INUNIT_GROUP_COOL, 186, 4, 198, 82),
                   LTEXT(L"DBT", IDC_INUNIT_LABEL_COOL_DBT, 194, 18, 136, 8),
                   EDITTEXT(IDC_INUNIT_EDIT_COOL_DBT, 334, 16, 44, 13, kEdit),
                   LTEXT(L"RH %", IDC_INUNIT_LABEL_COOL_RH, 194, 34, 136, 8),
                   EDITTEXT(IDC_INUNIT_EDIT_COOL_RH, 334, 32, 44, 13, kEdit),
                   LTEXT(L"WBT", IDC_INUNIT_LABEL_COOL_WBT, 194, 34, 136, 8),
                   EDITTEXT(IDC_INUNIT_EDIT_COOL_WBT, 334, 32, 44, 13, kEdit),
                   AUTOCHECKBOX(L"Required total capacity", IDC_INUNIT_CHECK_RTC, 194, 50, 138, 10, WS_TABSTOP),
                   LTEXT(L"Required total capacity", IDC_INUNIT_LABEL_RTC, 194, 50, 138, 8).Hidden(),
                   EDITTEXT(IDC_INUNIT_EDIT_RTC, 334, 48, 44, 13, kEdit),
                   AUTOCHECKBOX(L"Required sensible capacity", IDC_INUNIT_CHECK_RSC, 194, 66, 138, 10, WS_TABSTOP),
                   LTEXT(L"Required sensible capacity", IDC_INUNIT_LABEL_RSC, 194, 66, 138, 8).Hidden(),
                   EDITTEXT(IDC_INUNIT_EDIT_RSC, 334, 64, 44, 13, kEdit),

                   // Heating design condition and requirement.
                   GROUPBOX(L"Heating", IDC_INUNIT_GROUP_HEAT, 186, 90, 198, 50),
                   LTEXT(L"DBT", IDC_INUNIT_LABEL_HEAT_DBT, 194, 104, 136, 8),
                   EDITTEXT(IDC_INUNIT_EDIT_HEAT_DBT, 334, 102, 44, 13, kEdit),
                   LTEXT(L"Required total capacity", IDC_INUNIT_LABEL_HEAT_RTC, 194, 120, 136, 8),
                   EDITTEXT(IDC_INUNIT_EDIT_HEAT_RTC, 334, 118, 44, 13, kEdit),

                   // Safety factors.
                   GROUPBOX(L"Safety factor(%)", IDC_INUNIT_GROUP_SAFETY, 186, 144, 198, 50),
                   LTEXT(L"Cooling capacity(%):", IDC_INUNIT_LABEL_COOL_SAFETY, 194, 158, 136, 8),
                   EDITTEXT(IDC_INUNIT_EDIT_COOL_SAFETY, 334, 156, 34, 13, kEdit),
                   CONTROL(L"", IDC_INUNIT_SPIN_COOL_SAFETY, UPDOWN_CLASS, kSpin, 368, 156, 10, 13),
                   LTEXT(L"Heating capacity(%):", IDC_INUNIT_LABEL_HEAT_SAFETY, 194, 174, 136, 8),
                   EDITTEXT(IDC_INUNIT_EDIT_HEAT_SAFETY, 334, 172, 34, 13, kEdit),
                   CONTROL(L"", IDC_INUNIT_SPIN_HEAT_SAFETY, UPDOWN_CLASS, kSpin, 368, 172, 10, 13),

                   // Fan speed.
                   GROUPBOX(L"Fan speed", IDC_INUNIT_GROUP_FAN, 186, 198, 198, 32),
                   LTEXT(L"Fan speed", IDC_INUNIT_LABEL_FAN, 194, 213, 84, 8),
                   COMBOBOX(IDC_INUNIT_COMBO_FAN, 282, 211, 96, 100, kList),

                   AUTOCHECKBOX(L"Override project design conditions", IDC_INUNIT_CHECK_OVERRIDE, 186, 236, 198, 10,
                                WS_TABSTOP),
                   AUTOCHECKBOX(L"Manual selection", IDC_INUNIT_CHECK_MANUAL, 186, 250, 100, 10).Hidden(),
                   PUSHBUTTON(L"Auto select", IDC_INUNIT_BTN_AUTO, 186, 264, 80, 14, WS_TABSTOP),

                   DEFPUSHBUTTON(L"Ok", IDOK, 272, 286, 54, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 330, 286, 54, 14, WS_TABSTOP),
               }),
    });

// The captions that carry no unit label.
const DialogText kTexts[] = {
    {IDC_INUNIT_GROUP_SAFETY, L"Safety factor(%)"},
    {IDC_INUNIT_LABEL_COOL_SAFETY, L"Cooling capacity(%):"},
    {IDC_INUNIT_LABEL_HEAT_SAFETY, L"Heating capacity(%):"},
    {IDC_INUNIT_GROUP_FAN, L"Fan speed"},
    {IDC_INUNIT_CHECK_MANUAL, L"Manual selection"},
    {IDC_INUNIT_GROUP_COOL, L"Cooling"},
    {IDC_INUNIT_GROUP_HEAT, L"Heating"},
    {IDC_INUNIT_LABEL_COOL_RH, L"RH %"},
    {IDC_INUNIT_CHECK_OVERRIDE, L"Override project design conditions"},
    {IDC_INUNIT_LABEL_ROOM, L"Room name"},
    {IDC_INUNIT_LABEL_NAME, L"IDU name"},
    {IDC_INUNIT_LABEL_ZONE, L"Group Control No."},
    {IDC_INUNIT_BTN_AUTO, L"Auto select"},
    {IDC_INUNIT_BTN_DETAILED, L"Capacity detailed"},
    {IDOK, L"\"Ok\""},
    {IDCANCEL, L"\"Cancel\""},
};

// The ranges of the design conditions, in °C (humidity in %).
const double kCoolDryLow = 16, kCoolDryHigh = 32;
// The texts checked against these limits are in °F, so InRangeF converts the limits: 11.5 to 29 °C
// becomes 52.7 to 84.2 °F.
const double kCoolWetLow = 11.5, kCoolWetHigh = 29;
// One pair of limits serves the number field, the red marking, the tip and the rating check, so
// they change together.
const double kCoolRHLow = 30, kCoolRHHigh = 80;
// In °F this is 59 to 80.6.
const double kHeatDryLow = 15, kHeatDryHigh = 27;
// Declared as doubles for InRange but cast to int for the spins and the number fields, so they
// must stay whole numbers: a bound of -10.5 would be cut to -10 there.
const double kSafetyLow = -10, kSafetyHigh = 20;
// The manual heating selection's outdoor conditions: 7 °C and 6 °C.
const double kHeatOutdoorDryF = 44.6, kHeatOutdoorWetF = 42.8;
// The largest indoor unit under a four-way distributor box of an MP4 system, kW.
const double kMp4MaxCapacity = 7.1;
// The message OnOK shows for a full group has the number 16 written in its text, so the two change
// together.
const int kMaxGroupUnits = 16;
// The highest a unit can stand above (or below) its outdoor unit, metres.
const double kHighestUnit = 1000;
// The largest capacity an indoor unit can be asked for, kW.
const double kLargestRequirement = 1000;
// The largest group control number.
const int kLargestZone = 999;

CString Tr(const wchar_t* pszKey) { return TranslateString(pszKey); }

// A °F text against a range given in °C; both ends belong to the range.
bool InRangeF(const CString& szFahrenheit, double dbLowC, double dbHighC) {
  // The small margin lets a text that stands exactly on a limit pass in spite of binary rounding:
  // 16 °C converts to 60.8 °F, and the text 60.8 must count as inside. An empty text reads as 0
  // °F, which lies below each of the ranges used here.
  const double db = __tstof(szFahrenheit);
  return db >= CelsiusToFahrenheit(dbLowC) - 1e-6 && db <= CelsiusToFahrenheit(dbHighC) + 1e-6;
}

// The same closed-range test for numbers already in the unit of their limits, such as humidity and
// safety percentages.
bool InRange(double db, double dbLow, double dbHigh) { return db >= dbLow - 1e-9 && db <= dbHigh + 1e-9; }

// The unit text is joined on with nothing between, so a blank or bracket before the unit has to
// come with the unit text itself.
CString WithUnit(const wchar_t* pszKey, const CString& szUnit) { return Tr(pszKey) + szUnit; }

// A number of a capacity cell as the list shows it (Btu/h with thousands
// grouping, kW with the display decimal mark), in kW.
double CellToKW(const CString& szCell) {
  // For Btu/h only digits and minus signs are kept, so 24,200 is read as 24200 before the
  // conversion to kW. This relies on Btu/h cells being whole numbers, because a decimal mark would
  // be dropped like a grouping mark.
  if (GetLoadUnitText(2) == L"Btu/h") {
    CString szDigits;
    for (int i = 0; i < szCell.GetLength(); i++)
      if (std::iswdigit(szCell[i]) || szCell[i] == L'-') szDigits += szCell[i];
    return ConvertLoadToKWValue(_wtof(szDigits));
  }
  return ConvertLoadToKWValue(__tstof(szCell));
}

// Compares whole texts with regard to case, which the combo's own exact search does not. The
// result is -1 when the text is not listed, and the first index when it is listed twice.
int ComboIndexOf(CComboBox& combo, const CString& szText) {
  for (int i = 0; i < combo.GetCount(); i++) {
    CString s;
    combo.GetLBText(i, s);
    if (s == szText) return i;
  }
  return -1;
}

// The indoor index records of the unit's catalogue family: style 1 in the
// multi-variable families, style 2 in the multi families; null for another
// style or when the catalogue has no such family.
const CIndexContentArray* FamilyRecords(const CUnit& unit) {
  // The array returned belongs to the catalogue's product entry. Callers only read it and must not
  // free it.
  if (g_pProductCatalogue == nullptr) return nullptr;
  if (unit.m_nStyle == 1) {
    const CMultiVariableProduct* p =
        g_pProductCatalogue->GetMultiVariableProduct(unit.m_szContents, unit.m_szRefrigerant, unit.m_szSeries);
    return p != nullptr ? &p->m_arrIndoor : nullptr;
  }
  if (unit.m_nStyle == 2) {
    const CMultiProduct* p =
        g_pProductCatalogue->GetMultiProduct(unit.m_szContents, unit.m_szRefrigerant, unit.m_szSeries);
    return p != nullptr ? &p->m_arrIndoor : nullptr;
  }
  return nullptr;
}

// The unit picture: a bitmap file drawn centred in the control.
class CUnitPictureStatic : public CStatic {
 public:
  // Returns FALSE only when the window cannot be created. A bitmap file that does not load still
  // gives TRUE and leaves an empty picture area, so a missing picture does not stop the dialog.
  BOOL CreatePicture(const CString& szFile, const CRect& rect, CWnd* pParent) {
    if (!Create(L"", WS_CHILD | SS_BITMAP | SS_CENTERIMAGE, rect, pParent)) return FALSE;
    if (LoadBitmapFile(szFile, m_bitmap)) SetBitmap(static_cast<HBITMAP>(m_bitmap.GetSafeHandle()));
    return TRUE;
  }
  CString m_szFile;

 private:
  // SetBitmap hands the control a handle, not ownership, so the bitmap has to live as long as the
  // window that draws it. ShowPic therefore destroys the window before it frees this object.
  CBitmap m_bitmap;
};

}  // namespace

// Edits send EN_CHANGE for texts set by code as well as for typing, which is why the change
// handlers test m_bLoading first. The safety factors are read when their edits lose the focus,
// while the conditions and capacities are taken at each accepted keystroke.
BEGIN_MESSAGE_MAP(CEditInUnit, CPropertyDlg)
  ON_NOTIFY(NM_CLICK, IDC_INUNIT_LIST, &CEditInUnit::OnClickListUnitlist)
  ON_NOTIFY(NM_DBLCLK, IDC_INUNIT_LIST, &CEditInUnit::OnDblclkListUnitlist)
  ON_CBN_SELCHANGE(IDC_INUNIT_COMBO_SERIES, &CEditInUnit::OnSelchangeComboStyle)
  ON_CBN_SELCHANGE(IDC_INUNIT_COMBO_FAN, &CEditInUnit::OnSelchangeComboFan)
  ON_CBN_SELCHANGE(IDC_INUNIT_COMBO_TYPE, &CEditInUnit::OnCbnSelchangeComboIDUType)
  ON_CBN_SELCHANGE(IDC_INUNIT_COMBO_ZONE, &CEditInUnit::OnCbnSelchangeComboZoneno)
  ON_CBN_EDITCHANGE(IDC_INUNIT_COMBO_ZONE, &CEditInUnit::OnCbnEditchangeComboGroupno)
  ON_WM_SHOWWINDOW()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(IDC_INUNIT_BTN_AUTO, &CEditInUnit::OnBnClickBtnAutoSelect)
  ON_BN_CLICKED(IDC_INUNIT_BTN_DETAILED, &CEditInUnit::OnBnClickBtnDetailed)
  ON_BN_CLICKED(IDC_INUNIT_CHECK_OVERRIDE, &CEditInUnit::OnBnClickedCheckOverrideDesignProjectPara)
  ON_BN_CLICKED(IDC_INUNIT_CHECK_RTC, &CEditInUnit::OnBnClickedRadioRtcorrsc)
  ON_BN_CLICKED(IDC_INUNIT_CHECK_RSC, &CEditInUnit::OnBnClickedRadio5)
  ON_BN_CLICKED(IDC_INUNIT_CHECK_MANUAL, &CEditInUnit::OnBnClickedCheckManual)
  ON_EN_CHANGE(IDC_INUNIT_EDIT_NAME, &CEditInUnit::OnReadControls)
  ON_EN_KILLFOCUS(IDC_INUNIT_EDIT_COOL_SAFETY, &CEditInUnit::OnReadControls)
  ON_EN_KILLFOCUS(IDC_INUNIT_EDIT_HEAT_SAFETY, &CEditInUnit::OnReadControls)
  ON_EN_CHANGE(IDC_INUNIT_EDIT_COOL_DBT, &CEditInUnit::OnEnChangeEditCoolDBT)
  ON_EN_CHANGE(IDC_INUNIT_EDIT_COOL_RH, &CEditInUnit::OnEnChangeEditCoolRH)
  ON_EN_CHANGE(IDC_INUNIT_EDIT_COOL_WBT, &CEditInUnit::OnEnChangeEditCoolWBT)
  ON_EN_CHANGE(IDC_INUNIT_EDIT_RTC, &CEditInUnit::OnEnChangeEditCoolRTC)
  ON_EN_CHANGE(IDC_INUNIT_EDIT_RSC, &CEditInUnit::OnEnChangeEditCoolRSC)
  ON_EN_CHANGE(IDC_INUNIT_EDIT_HEAT_DBT, &CEditInUnit::OnEnChangeEditHeatDBT)
  ON_EN_CHANGE(IDC_INUNIT_EDIT_HEAT_RTC, &CEditInUnit::OnEnChangeEditHeatRTC)
  ON_EN_SETFOCUS(IDC_INUNIT_EDIT_COOL_DBT, &CEditInUnit::OnEnSetfocusEditCoolDBT)
  ON_EN_SETFOCUS(IDC_INUNIT_EDIT_COOL_RH, &CEditInUnit::OnEnSetfocusEditCoolRH)
  ON_EN_SETFOCUS(IDC_INUNIT_EDIT_COOL_WBT, &CEditInUnit::OnEnSetfocusEditCoolWBT)
  ON_EN_SETFOCUS(IDC_INUNIT_EDIT_HEAT_DBT, &CEditInUnit::OnEnSetfocusEditHeatDBT)
  ON_EN_KILLFOCUS(IDC_INUNIT_EDIT_COOL_DBT, &CEditInUnit::OnEnKillfocusEditHDbt)
  ON_EN_KILLFOCUS(IDC_INUNIT_EDIT_COOL_RH, &CEditInUnit::OnEnKillfocusEditHDbt)
  ON_EN_KILLFOCUS(IDC_INUNIT_EDIT_HEAT_DBT, &CEditInUnit::OnEnKillfocusEditHDbt)
  ON_NOTIFY(UDN_DELTAPOS, IDC_INUNIT_SPIN_COOL_SAFETY, &CEditInUnit::OnDeltaposSpinH)
  ON_NOTIFY(UDN_DELTAPOS, IDC_INUNIT_SPIN_HEAT_SAFETY, &CEditInUnit::OnDeltaposSpinH)
END_MESSAGE_MAP()

CEditInUnit::CEditInUnit(CInUnitMap* pMap, CWnd* pParent)
    : CPropertyDlg(IDD_EDIT_INUNIT, pParent), m_pMap(pMap), m_pUnit(new CUnit()) {
  // The working copy must exist and be filled before the early return below, because later methods
  // use m_pUnit without testing it. A dialog without a node simply keeps an empty unit.
  TakeWorkingCopy();
  const CUnit* pNodeUnit = NodeUnit();
  if (pNodeUnit == nullptr) return;
  m_nFanSpeed = pNodeUnit->m_nFanSpeed;
  m_szIduCatalog = pNodeUnit->m_szIduCatalog;
  // Until the first showing the info text is just the model name. OnInitDialog passes it to
  // FillFanCombo as the model, and OnShowWindow then replaces it with the capacity lines.
  m_szInfo = pNodeUnit->m_szModel;
  m_szCoolDBT = pNodeUnit->m_szCoolDBT;
  m_szCoolRH = pNodeUnit->m_szCoolRH;
  m_szCoolWBT = pNodeUnit->m_szCoolWBT;
  m_szHeatDBT = pNodeUnit->m_szHeatDBT;
  m_dbCoolRTC = pNodeUnit->m_dbCoolRTC;
  m_dbCoolRSC = pNodeUnit->m_dbCoolRSC;
  m_dbHeatRTC = pNodeUnit->m_dbHeatRTC;
  m_nCoolSafelyFactor = pNodeUnit->m_nCoolSafelyFactor;
  m_nHeatSafelyFactor = pNodeUnit->m_nHeatSafelyFactor;
}

// Only the working copy belongs to the dialog. The node and its unit belong to the drawing and are
// left alone.
CEditInUnit::~CEditInUnit() { delete m_pUnit; }

// Null both for a dialog without a node and for a node without a unit, so one test by the caller
// covers both cases.
CUnit* CEditInUnit::NodeUnit() const { return m_pMap != nullptr ? m_pMap->m_pUnit : nullptr; }

// Starts from an empty unit and copies just the fields that identify the catalogue family and
// series, and the fan speed. The model stays empty until ChooseListedModel or ShowSelectedModel
// sets it and reads its data, so nothing of a model picked in an earlier showing is left over.
void CEditInUnit::TakeWorkingCopy() {
  *m_pUnit = CUnit();
  const CUnit* pNodeUnit = NodeUnit();
  if (pNodeUnit == nullptr) return;
  m_pUnit->m_szContents = pNodeUnit->m_szContents;
  m_pUnit->m_nStyle = pNodeUnit->m_nStyle;
  m_pUnit->m_szProductName = pNodeUnit->m_szProductName;
  m_pUnit->m_szRefrigerant = pNodeUnit->m_szRefrigerant;
  m_pUnit->m_szSeries = pNodeUnit->m_szSeries;
  m_pUnit->m_nFanSpeed = pNodeUnit->m_nFanSpeed;
}

// The condition, capacity and height edits are not exchanged as values here. They show the chosen
// display unit while the members hold °F, kW and metres, so they go through m_shown and the Typed
// functions instead. Adding a plain DDX_Text for one of them would put display numbers into those
// members.
void CEditInUnit::DoDataExchange(CDataExchange* pDX) {
  CPropertyDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_INUNIT_LIST, m_ListUnit);
  DDX_Control(pDX, IDC_INUNIT_COMBO_SERIES, m_cbSeries);
  DDX_Control(pDX, IDC_INUNIT_COMBO_FAN, m_cbFan);
  DDX_Control(pDX, IDC_INUNIT_CHECK_MANUAL, m_chkManual);
  DDX_Control(pDX, IDC_INUNIT_COMBO_ZONE, m_cbZone);
  DDX_Control(pDX, IDC_INUNIT_EDIT_COOL_DBT, m_editCoolDBT);
  DDX_Control(pDX, IDC_INUNIT_EDIT_COOL_WBT, m_editCoolWBT);
  DDX_Control(pDX, IDC_INUNIT_EDIT_HEAT_DBT, m_editHeatDBT);
  DDX_Control(pDX, IDC_INUNIT_EDIT_COOL_RH, m_editCoolRH);
  DDX_Control(pDX, IDC_INUNIT_SPIN_COOL_SAFETY, m_spinCool);
  DDX_Control(pDX, IDC_INUNIT_SPIN_HEAT_SAFETY, m_spinHeat);
  DDX_Control(pDX, IDC_INUNIT_COMBO_TYPE, m_cbType);
  DDX_Text(pDX, IDC_INUNIT_LABEL_HEIGHT, m_szHeightCaption);
  DDX_Text(pDX, IDC_INUNIT_INFO, m_szInfo);
  DDX_Text(pDX, IDC_INUNIT_LABEL_PIPE, m_szPipeCaption);
  DDX_Text(pDX, IDC_INUNIT_EDIT_ROOM, m_szRoomName);
  DDX_Text(pDX, IDC_INUNIT_EDIT_NAME, m_szIduName);
  // A text that is no number makes the exchange fail at this point. The ticks and safety texts
  // listed after it are then not read, and ReadControls returns false.
  DDX_Text(pDX, IDC_INUNIT_EDIT_PIPE, m_dbPipeLength);
  DDX_Check(pDX, IDC_INUNIT_CHECK_OVERRIDE, m_bOverride);
  DDX_Check(pDX, IDC_INUNIT_CHECK_RTC, m_bSelectByRTC);
  DDX_Check(pDX, IDC_INUNIT_CHECK_RSC, m_bSelectByRSC);
  DDX_Text(pDX, IDC_INUNIT_EDIT_COOL_SAFETY, m_szCoolSafety);
  DDX_Text(pDX, IDC_INUNIT_EDIT_HEAT_SAFETY, m_szHeatSafety);
}

// Overwrites each member bound in DoDataExchange with what its control holds now. A member that
// was just set in code must therefore be written out with WriteControls before anything that reads
// the controls, or its new value is lost. Returns false without a window or when the exchange
// fails.
bool CEditInUnit::ReadControls() {
  if (GetSafeHwnd() == nullptr || !UpdateData(TRUE)) return false;
  // A safety factor follows its edit only while the edit holds one.
  if (NumberFieldAccepts(IDC_INUNIT_EDIT_COOL_SAFETY)) ReadWholeNumberText(m_szCoolSafety, m_nCoolSafelyFactor);
  if (NumberFieldAccepts(IDC_INUNIT_EDIT_HEAT_SAFETY)) ReadWholeNumberText(m_szHeatSafety, m_nHeatSafelyFactor);
  return true;
}

// The safety factors are formatted first because the exchange carries their texts, not the
// numbers. MFC holds back control notifications to the dialog while UpdateData runs, so writing
// the name here does not start its change handler.
void CEditInUnit::WriteControls() {
  if (GetSafeHwnd() == nullptr) return;
  m_szCoolSafety.Format(L"%d", m_nCoolSafelyFactor);
  m_szHeatSafety.Format(L"%d", m_nHeatSafelyFactor);
  UpdateData(FALSE);
}

// Heights and capacities take what a building and a unit can have: a unit on
// at most 1000 m of pipe lies at most 1000 m above or below its outdoor unit,
// and no indoor unit asks for 1000 kW. The design conditions and the safety
// factors take the ranges of their checks; a group number counts from 1.
void CEditInUnit::AddNumberFields() {
  AddNumberField(CNumberField::Length(IDC_INUNIT_EDIT_HEIGHT, L"IDU height", -kHighestUnit, kHighestUnit, 1));
  AddNumberField(CNumberField::Temperature(IDC_INUNIT_EDIT_COOL_DBT, L"Cooling indoor dry bulb", kCoolDryLow,
                                           kCoolDryHigh));
  AddNumberField(CNumberField::Temperature(IDC_INUNIT_EDIT_COOL_WBT, L"Cooling indoor wet bulb", kCoolWetLow,
                                           kCoolWetHigh));
  AddNumberField(CNumberField::Plain(IDC_INUNIT_EDIT_COOL_RH, L"Cooling indoor relative humidity", kCoolRHLow,
                                     kCoolRHHigh, 1, L"%"));
  AddNumberField(CNumberField::Temperature(IDC_INUNIT_EDIT_HEAT_DBT, L"Heating indoor dry bulb", kHeatDryLow,
                                           kHeatDryHigh));
  AddNumberField(CNumberField::Load(IDC_INUNIT_EDIT_RTC, L"Required total cooling capacity", 0, kLargestRequirement));
  AddNumberField(
      CNumberField::Load(IDC_INUNIT_EDIT_RSC, L"Required sensible cooling capacity", 0, kLargestRequirement));
  AddNumberField(CNumberField::Load(IDC_INUNIT_EDIT_HEAT_RTC, L"Required heating capacity", 0, kLargestRequirement));
  // The whole-number fields take int limits. The cast cuts toward zero, which changes nothing
  // while the limits are whole.
  const int nSafetyLow = static_cast<int>(kSafetyLow), nSafetyHigh = static_cast<int>(kSafetyHigh);
  AddNumberField(CNumberField::Whole(IDC_INUNIT_EDIT_COOL_SAFETY, L"Cooling safety factor", nSafetyLow, nSafetyHigh,
                                     L"%"));
  AddNumberField(CNumberField::Whole(IDC_INUNIT_EDIT_HEAT_SAFETY, L"Heating safety factor", nSafetyLow, nSafetyHigh,
                                     L"%"));
  // The group combo has an edit part, so a number can be typed that is not in the list. That is
  // why it is checked like an edit, from 1 to 999.
  AddNumberField(CNumberField::Whole(IDC_INUNIT_COMBO_ZONE, L"Group Control No.", 1, kLargestZone));
}

// This helper and the three after it pass over an id that has no control, so callers need not test
// first. ItemText then gives an empty text.
void CEditInUnit::Enable(int nID, BOOL bEnable) {
  if (CWnd* pWnd = GetDlgItem(nID)) pWnd->EnableWindow(bEnable);
}

void CEditInUnit::Show(int nID, BOOL bShow) {
  if (CWnd* pWnd = GetDlgItem(nID)) pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CEditInUnit::SetItemText(int nID, const CString& szText) {
  if (CWnd* pWnd = GetDlgItem(nID)) pWnd->SetWindowText(szText);
}

CString CEditInUnit::ItemText(int nID) {
  CString s;
  if (CWnd* pWnd = GetDlgItem(nID)) pWnd->GetWindowText(s);
  return s;
}

// The system open in the equipment editor goes before the node's own system, which is used only
// when the editor has none. The result can be null, and callers test for that.
CUnitSystem* CEditInUnit::ShownSystem() const {
  if (g_pDrawEquipmentEditor != nullptr && g_pDrawEquipmentEditor->m_pUnitSystem != nullptr)
    return g_pDrawEquipmentEditor->m_pUnitSystem;
  return m_pMap != nullptr ? m_pMap->GetUnitSystem() : nullptr;
}

// Connect-pipe style 1 counts as three-pipe. Without a system the answer is false, so no
// three-pipe restriction applies.
bool CEditInUnit::IsThreePipeSystem() const {
  const CUnitSystem* pSystem = ShownSystem();
  return pSystem != nullptr && pSystem->GetConnectPipeStyle() == 1;
}

// ---------------------------------------------------------------------------
// Set-up and showing

BOOL CEditInUnit::OnInitDialog() {
  // The base class goes first because its data exchange attaches the member controls to their
  // windows. The list and the combos cannot be used before that.
  CPropertyDlg::OnInitDialog();

  m_ListUnit.SetExtendedStyle(m_ListUnit.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT |
                              LVS_EX_SUBITEMIMAGES);
  const CString szLoad = GetLoadUnitText(1);
  m_ListUnit.InsertColumn(0, Tr(L"Model"), LVCFMT_CENTER, 100);
  m_ListUnit.InsertColumn(1, WithUnit(L"Cooling capacity", szLoad), LVCFMT_CENTER, 150);
  m_ListUnit.InsertColumn(2, WithUnit(L"Sensible cooling capacity", szLoad), LVCFMT_CENTER, 200);
  m_ListUnit.InsertColumn(3, WithUnit(L"Heating capacity", szLoad), LVCFMT_CENTER, 150);

  TranslateDialog(this, L"IDU edit", kTexts);
  m_szHeightCaption = WithUnit(L"IDU Height", GetLengthUnitText(1));
  m_szPipeCaption = WithUnit(L"Pipe length", GetLengthUnitText(1));

  const CUnit* pNodeUnit = NodeUnit();
  if (m_pMap != nullptr) {
    m_bOverride = m_pMap->m_bCheckOverrideProjectDesignPara;
    m_dbPipeLength = m_pMap->pipe.m_dbLength;
    m_dbHeight = m_pMap->m_Coordinate.z;
  }
  if (pNodeUnit != nullptr) m_szProductName = pNodeUnit->m_szProductName;
  // The members just loaded must reach the controls now. InitIduCatalog below reads the controls
  // back on its way through the lists, and would replace the override tick and the pipe length
  // with the empty state of the template.
  WriteControls();
  AddNumberFields();

  InitIduCatalog();
  ShowPic(0);

  // The info text still holds the node unit's model here.
  FillFanCombo(m_szProductName, m_szInfo);
  m_spinCool.SetRange(static_cast<int>(kSafetyLow), static_cast<int>(kSafetyHigh));
  m_spinHeat.SetRange(static_cast<int>(kSafetyLow), static_cast<int>(kSafetyHigh));
  // Needs the project's humidity mode and the condition members. It works out whichever of
  // humidity and wet bulb is not the entered one.
  UpdateAirStatePoint();

  m_Tip.Create(this);
  if (g_pFont != nullptr) m_Tip.SetFont(g_pFont);

  // With a node unit these project values last only until the first showing, when OnShowWindow
  // loads the unit's own conditions. Without one they remain.
  if (g_pProject != nullptr) {
    m_szCoolDBT = port::PointFormat(L"%.1f", g_pProject->m_dbCoolTemp);
    m_szCoolWBT = port::PointFormat(L"%.1f", g_pProject->m_dbCoolWet);
    m_szHeatDBT = port::PointFormat(L"%.1f", g_pProject->m_dbHeatTemp);
  }
  Show(IDC_INUNIT_BTN_DETAILED, getIsShowCapacityButton());
  // The first show follows at once and fills the list from the table just read.
  m_bKeepList = true;
  // FALSE tells the dialog manager not to move the focus to the first control by itself.
  return FALSE;
}

// The columns are created once in OnInitDialog, but the load unit can change between two showings,
// so the headings are written anew each time.
void CEditInUnit::SetListHeadings() {
  if (m_ListUnit.GetSafeHwnd() == nullptr) return;
  const CString szLoad = GetLoadUnitText(1);
  const CString szHeadings[4] = {Tr(L"Model"), WithUnit(L"Cooling capacity", szLoad),
                                 WithUnit(L"Sensible cooling capacity", szLoad), WithUnit(L"Heating capacity", szLoad)};
  for (int i = 0; i < 4; i++) {
    LVCOLUMN column = {};
    column.mask = LVCF_TEXT;
    // The cast is needed because the structure also serves for reading a column, where the text is
    // written to. Setting a column only reads it.
    column.pszText = const_cast<LPWSTR>(szHeadings[i].GetString());
    m_ListUnit.SetColumn(i, &column);
  }
}

// Takes capacities in kW and writes one line each for the model and the total, sensible and
// heating capacity. A fresh-air unit gets no sensible line, so its text has three lines instead of
// four. The keys are parameters because the callers use differently capitalised captions.
CString CEditInUnit::AvailableInfoText(const wchar_t* pszModelKey, const wchar_t* pszTotalKey,
                                       const wchar_t* pszSensibleKey, const wchar_t* pszHeatKey, const CString& szModel,
                                       double dbTotal, double dbSensible, double dbHeat, bool bFresh) const {
  const CString szUnit = GetLoadUnitText(1);
  // Rounds to two decimals in kW before converting, so the shown Btu/h figure comes from the
  // rounded value: 7.126 kW is converted as 7.13.
  auto value = [](double db) {
    CString s = port::PointFormat(L"%.2f", db);
    return ConvertLoadFromKW(s, TRUE);
  };
  CString szText = Tr(pszModelKey) + szModel;
  szText += L"\n" + Tr(pszTotalKey) + szUnit + L":" + value(dbTotal);
  if (!bFresh) szText += L"\n" + Tr(pszSensibleKey) + szUnit + L":" + value(dbSensible);
  szText += L"\n" + Tr(pszHeatKey) + szUnit + L":" + value(dbHeat);
  return szText;
}

// Runs on hiding as well as on showing, since Windows sends this message for both. Only the page
// state depends on bShow; the reload from the node happens either way. The order matters: node
// values go into the members, the members into the controls, and only then are the lists filled,
// because filling them reads the controls back.
void CEditInUnit::OnShowWindow(BOOL bShow, UINT nStatus) {
  CPropertyDlg::OnShowWindow(bShow, nStatus);
  // Nothing chosen before this show counts: the working copy starts from the
  // node again, so a series picked and cancelled does not come back.
  TakeWorkingCopy();
  // Until a model is chosen in this showing, OnOK leaves the node's model and capacities as they
  // are.
  m_bModelChosen = 0;
  // Marks the texts written from here on as the dialog's own, so that the change handlers do not
  // take them for typing. It is cleared at the end, and an early return added in between would
  // leave the handlers switched off.
  m_bLoading = true;
  UpdateControlZoneNoCombox();
  if (bShow) SetDesignPageState(7);

  TranslateDialog(this, nullptr,
                  {{IDC_INUNIT_GROUP_SAFETY, L"Safety factor(%)"},
                   {IDC_INUNIT_LABEL_COOL_SAFETY, L"Cooling capacity(%):"},
                   {IDC_INUNIT_LABEL_HEAT_SAFETY, L"Heating capacity(%):"},
                   {IDC_INUNIT_GROUP_FAN, L"Fan speed"}});

  CUnit* pNodeUnit = NodeUnit();
  if (m_pMap != nullptr) {
    m_bSelectByRTC = m_pMap->m_bSelectByRTC;
    m_bSelectByRSC = m_pMap->m_bSelectByRSC;
    m_dbPipeLength = m_pMap->pipe.m_dbLength;
    m_dbHeight = m_pMap->m_Coordinate.z;
  }
  if (pNodeUnit != nullptr) {
    m_szCoolDBT = pNodeUnit->m_szCoolDBT;
    m_szCoolRH = pNodeUnit->m_szCoolRH;
    m_szCoolWBT = pNodeUnit->m_szCoolWBT;
    m_szHeatDBT = pNodeUnit->m_szHeatDBT;
    m_dbCoolRTC = pNodeUnit->m_dbCoolRTC;
    m_dbCoolRSC = pNodeUnit->m_dbCoolRSC;
    m_dbHeatRTC = pNodeUnit->m_dbHeatRTC;
    m_nFanSpeed = pNodeUnit->m_nFanSpeed;
    m_nCoolSafelyFactor = pNodeUnit->m_nCoolSafelyFactor;
    m_nHeatSafelyFactor = pNodeUnit->m_nHeatSafelyFactor;
  }
  Enable(IDC_INUNIT_BTN_AUTO, TRUE);

  if (pNodeUnit != nullptr) {
    pNodeUnit->ReadModelInfo();
    m_szProductName = pNodeUnit->m_szProductName;
  }
  // Without this write the cascade started by InitIduCatalog would read back the requirement ticks
  // and pipe length of the previous showing over those just loaded from the node.
  WriteControls();
  InitIduCatalog();
  ShowPic(0);

  SetListHeadings();
  SetWindowText(Tr(L"IDU edit"));

  if (pNodeUnit != nullptr) {
    // Takes the node's model as the selected one, so OK finds it in the list and can be pressed
    // without choosing a model again.
    m_szSelectedModel = pNodeUnit->m_szModel;
    ClearListSelection();
    SetSelectedColor(m_ListUnit, m_szSelectedModel, 0);
    // These are the available capacities stored with the unit, not a new rating. They change when
    // a model is chosen or rated again.
    m_szInfo = AvailableInfoText(L"Equipment model:", L"Available total cooling capacity",
                                 L"Available sensible cooling capacity", L"Available heating capacity",
                                 pNodeUnit->m_szModel, pNodeUnit->m_dbATH, pNodeUnit->m_dbASH, pNodeUnit->m_dbAHC,
                                 m_pUnit->IsFreshUnit() != 0);
    m_szCapacityHC = pNodeUnit->GetHeatCapacity();
  }

  Show(IDC_INUNIT_CHECK_RTC, TRUE);
  Show(IDC_INUNIT_CHECK_RSC, TRUE);
  Show(IDC_INUNIT_LABEL_RTC, FALSE);
  Show(IDC_INUNIT_LABEL_RSC, FALSE);
  TranslateDialog(this, nullptr,
                  {{IDC_INUNIT_LABEL_ROOM, L"Room name"},
                   {IDC_INUNIT_LABEL_NAME, L"IDU name"},
                   {IDC_INUNIT_BTN_AUTO, L"Auto select"}});
  Enable(IDC_INUNIT_EDIT_NAME, TRUE);

  // Empty names take the project's prefixes and the node's number at once.
  if (m_pMap != nullptr) {
    const CString szIndoorPrefix = g_pProject != nullptr ? g_pProject->m_szIndoorUnitPrefix : CString();
    const CString szRoomPrefix = g_pProject != nullptr ? g_pProject->m_szRoomPrefix : CString();
    // The generated names go into the node itself, not just into the edits, so they remain after
    // Cancel. With the room prefix Room and node number 3, an empty room name becomes Room3.
    if (m_pMap->m_szNo.IsEmpty()) m_pMap->m_szNo.Format(L"%s%d", szIndoorPrefix.GetString(), m_pMap->m_nNo);
    if (m_pMap->RoomName.IsEmpty()) m_pMap->RoomName.Format(L"%s%d", szRoomPrefix.GetString(), m_pMap->m_nNo);
    m_szIduName = m_pMap->m_szNo;
    m_szRoomName = m_pMap->RoomName;
  }

  SetItemText(IDC_INUNIT_LABEL_FAN, Tr(L"Fan speed") + L":");
  if (pNodeUnit != nullptr) FillFanCombo(pNodeUnit->m_szProductName, pNodeUnit->m_szModel);

  // The captions go to their statics at once, so that a change handler that
  // reads the controls back never gives them the unit shown before.
  const CString szLength = GetLengthUnitText(1);
  m_szHeightCaption = WithUnit(L"IDU height", szLength);
  m_szPipeCaption = WithUnit(L"Pipe length", szLength);
  SetItemText(IDC_INUNIT_LABEL_HEIGHT, m_szHeightCaption);
  SetItemText(IDC_INUNIT_LABEL_PIPE, m_szPipeCaption);
  // Show both writes the text and remembers it. OnOK later asks whether the edit still holds that
  // text, and if so leaves the stored height untouched instead of writing back a rounded one.
  m_shown.Show(this, IDC_INUNIT_EDIT_HEIGHT, EditLengthText(m_dbHeight, 1));

  const CString szTemp = GetTempUnitText(1);
  TranslateDialog(this, nullptr,
                  {{IDC_INUNIT_CHECK_MANUAL, L"Manual selection"},
                   {IDC_INUNIT_GROUP_COOL, L"Cooling"},
                   {IDC_INUNIT_GROUP_HEAT, L"Heating"},
                   {IDC_INUNIT_LABEL_COOL_RH, L"RH %"}});
  SetItemText(IDC_INUNIT_LABEL_COOL_DBT, WithUnit(L"DBT", szTemp));
  SetItemText(IDC_INUNIT_LABEL_COOL_WBT, WithUnit(L"WBT", szTemp));
  SetItemText(IDC_INUNIT_LABEL_HEAT_DBT, WithUnit(L"DBT", szTemp));

  ShowDesignTexts();

  const CString szLoad = GetLoadUnitText(1);
  TranslateDialog(this, nullptr,
                  {{IDC_INUNIT_CHECK_OVERRIDE, L"Override project design conditions"},
                   {IDC_INUNIT_BTN_DETAILED, L"Capacity detailed"}});
  SetItemText(IDC_INUNIT_LABEL_RTC, WithUnit(L"Required total capacity", szLoad));
  SetItemText(IDC_INUNIT_LABEL_RSC, WithUnit(L"Required sensible capacity", szLoad));
  SetItemText(IDC_INUNIT_LABEL_HEAT_RTC, WithUnit(L"Required total capacity", szLoad));
  SetItemText(IDC_INUNIT_CHECK_RTC, WithUnit(L"Required total capacity", szLoad));
  SetItemText(IDC_INUNIT_CHECK_RSC, WithUnit(L"Required sensible capacity", szLoad));
  m_shown.Show(this, IDC_INUNIT_EDIT_RTC, EditLoadText(m_dbCoolRTC));
  m_shown.Show(this, IDC_INUNIT_EDIT_RSC, EditLoadText(m_dbCoolRSC));
  m_shown.Show(this, IDC_INUNIT_EDIT_HEAT_RTC, EditLoadText(m_dbHeatRTC));

  // The project's humidity mode decides which value is entered beside the dry bulb: relative
  // humidity when it is not 0, wet bulb when it is 0. The other one is hidden and worked out by
  // UpdateAirStatePoint. The two share one place, so exactly one may be visible.
  const BOOL bHumidity = g_pProject != nullptr && g_pProject->m_nHumidity != 0;
  Show(IDC_INUNIT_LABEL_COOL_RH, bHumidity);
  Show(IDC_INUNIT_EDIT_COOL_RH, bHumidity);
  Show(IDC_INUNIT_LABEL_COOL_WBT, !bHumidity);
  Show(IDC_INUNIT_EDIT_COOL_WBT, !bHumidity);

  for (int nID : {IDC_INUNIT_CHECK_RTC, IDC_INUNIT_CHECK_RSC, IDC_INUNIT_EDIT_RTC, IDC_INUNIT_EDIT_RSC,
                  IDC_INUNIT_LABEL_HEAT_RTC, IDC_INUNIT_EDIT_HEAT_RTC, IDC_INUNIT_LABEL_FAN, IDC_INUNIT_COMBO_FAN})
    Show(nID, TRUE);
  Show(IDC_INUNIT_LABEL_RTC, FALSE);
  Show(IDC_INUNIT_LABEL_RSC, FALSE);

  TranslateDialog(this, nullptr, {{IDOK, L"\"Ok\""}, {IDCANCEL, L"\"Cancel\""}});
  // The air-state update of the status refresh reads the controls back first.
  WriteControls();
  // Comes after the design texts are shown because, without the override, it replaces them with
  // the project's conditions and stores those in the node.
  RefreshControlsStatus();
  WriteControls();
  m_bLoading = false;
  // The saving applied to the first showing only. From now on a chosen series reads its table
  // again, even if it is the same table.
  m_bKeepList = false;
}

// Puts the page state back from 7, set on showing, to 2, the value OnOK also sets.
void CEditInUnit::OnCancel() {
  SetDesignPageState(2);
  CPropertyDlg::OnCancel();
}

// ---------------------------------------------------------------------------
// Type, series and model lists

const CIndexContentArray* CEditInUnit::NodeFamilyRecords() {
  // Besides returning the records it refreshes m_szContents from the node. The later catalogue
  // lookups and ratings use that member, so the lists must be filled before a model is looked up.
  const CUnit* pNodeUnit = NodeUnit();
  if (pNodeUnit == nullptr) return nullptr;
  m_szContents = pNodeUnit->m_szContents;
  return FamilyRecords(*pNodeUnit);
}

// Fills the type combo and then sets off the whole cascade: type, series, model list. The branches
// past the record check settle on a type or hide the combo, and go on through
// OnCbnSelchangeComboIDUType, because setting a combo's selection in code sends no message.
void CEditInUnit::InitIduCatalog() {
  if (m_cbType.GetSafeHwnd() == nullptr) return;
  m_cbType.ResetContent();
  const CIndexContentArray* pRecords = NodeFamilyRecords();
  if (pRecords == nullptr) return;

  const bool bThreePipe = IsThreePipeSystem();
  for (INT_PTR i = 0; i < pRecords->GetSize(); i++) {
    const CIndexContent& record = pRecords->GetAt(i);
    // Fresh-air units are left out for three-pipe systems, here and again in the series list, so a
    // type that holds nothing else is not offered.
    if (record.m_bFreshAirUnit && bThreePipe) continue;
    if (record.m_szIduCatalog.IsEmpty()) continue;
    const CString szText = GetProductNameText(record.m_szIduCatalog);
    // Several series share one type, so each type text is added only the first time it appears.
    if (ComboIndexOf(m_cbType, szText) < 0) m_cbType.AddString(szText);
  }

  CRect rcType, rcSeries;
  m_cbType.GetWindowRect(&rcType);
  m_cbSeries.GetWindowRect(&rcSeries);
  ScreenToClient(&rcType);
  ScreenToClient(&rcSeries);
  if (m_cbType.GetCount() == 0) {
    // No type texts: the series combo takes the type combo's place.
    m_szIduCatalog.Empty();
    m_cbType.EnableWindow(FALSE);
    m_cbType.ShowWindow(SW_HIDE);
    m_cbSeries.MoveWindow(rcType.left, rcSeries.top, rcSeries.right - rcType.left, rcSeries.Height());
    OnCbnSelchangeComboIDUType();
    return;
  }
  // The type combo is as wide as its longest text needs (with its arrow), at
  // most half the row; the series combo, whose product names are longer, takes
  // the rest, 4 dialog units right of it.
  if (m_cbType.GetStyle() & WS_VISIBLE) {
    CRect rcGap(0, 0, 4, 0);
    MapDialogRect(&rcGap);
    // Measured from the type combo's left edge to the series combo's right edge. Neither edge
    // moves when the two are laid out, so repeated showings give the same row and the combos do
    // not drift.
    const int nRow = rcSeries.right - rcType.left;
    // The 34 pixels leave room for the arrow and borders. With a row of 300, a gap of 6 and a
    // widest text of 90, the type combo gets 124 (the limit is 147) and the series combo the
    // remaining 170.
    const int nType = std::min(WidestItemText(m_cbType) + 34, (nRow - rcGap.Width()) / 2);
    m_cbType.MoveWindow(rcType.left, rcType.top, nType, rcType.Height());
    m_cbSeries.MoveWindow(rcType.left + nType + rcGap.Width(), rcSeries.top, nRow - nType - rcGap.Width(),
                          rcSeries.Height());
  }

  // Turns each shown text back into its product name before comparing, because the combo holds
  // texts in the interface language while the catalogue types do not depend on it. The first match
  // is selected and the cascade continues from there.
  auto selectCatalog = [this](const CString& szCatalog) {
    for (int i = 0; i < m_cbType.GetCount(); i++) {
      CString szText;
      m_cbType.GetLBText(i, szText);
      if (GetProductNameFromText(szText) == szCatalog) {
        m_cbType.SetCurSel(i);
        ReadControls();
        OnCbnSelchangeComboIDUType();
        return;
      }
    }
  };
  // The type is looked for in order: the one remembered from the node or an earlier choice, then
  // the one the catalogue gives for the working unit, and last the first entry of the list.
  if (!m_szIduCatalog.IsEmpty()) {
    selectCatalog(m_szIduCatalog);
    return;
  }
  const CString szOwn =
      g_pProductCatalogue != nullptr ? g_pProductCatalogue->GetIndexContent(m_pUnit).m_szIduCatalog : CString();
  if (!szOwn.IsEmpty()) {
    m_szIduCatalog = szOwn;
    m_pUnit->m_szIduCatalog = szOwn;
    selectCatalog(szOwn);
    return;
  }
  m_cbType.SetCurSel(0);
  OnCbnSelchangeComboIDUType();
}

// Also called directly from InitIduCatalog, so it must cope with no selection. The type is then
// empty, and InitCombox lists the series of all types.
void CEditInUnit::OnCbnSelchangeComboIDUType() {
  const int nSel = m_cbType.GetSafeHwnd() != nullptr ? m_cbType.GetCurSel() : -1;
  if (nSel >= 0) {
    CString szText;
    m_cbType.GetLBText(nSel, szText);
    m_szIduCatalog = szText;
  } else {
    m_szIduCatalog.Empty();
  }
  m_szIduCatalog = m_szIduCatalog.IsEmpty() ? CString() : GetProductNameFromText(m_szIduCatalog);
  InitCombox(m_szIduCatalog);
}

void CEditInUnit::InitCombox(CString szCatalog) {
  if (m_cbSeries.GetSafeHwnd() == nullptr) return;
  m_cbSeries.ResetContent();
  const CIndexContentArray* pRecords = NodeFamilyRecords();
  if (pRecords == nullptr) return;
  // NodeUnit cannot be null here: the records were found through it just above.
  const int nNodeStyle = NodeUnit()->m_nStyle;

  const bool bThreePipe = IsThreePipeSystem();
  for (INT_PTR i = 0; i < pRecords->GetSize(); i++) {
    const CIndexContent& record = pRecords->GetAt(i);
    if (!szCatalog.IsEmpty() && record.m_szIduCatalog != szCatalog) continue;
    if (bThreePipe && record.m_bFreshAirUnit) continue;
    // For style 2 units in a three-pipe system, only series marked as connectable to three pipes
    // are listed. Style 1 units are not tested for this mark.
    if (nNodeStyle == 2 && bThreePipe && !record.m_bEnableConnectThreePipe) continue;
    if (!record.m_szProductName.IsEmpty()) m_cbSeries.AddString(GetProductNameText(record.m_szProductName));
  }
  if (m_cbSeries.GetCount() == 0) return;
  // The current series stays selected when the new list still has it. Otherwise the first entry is
  // taken, and OnSelchangeComboStyle makes it the current product.
  int nSel = 0;
  for (int i = 0; i < m_cbSeries.GetCount(); i++) {
    CString szText;
    m_cbSeries.GetLBText(i, szText);
    if (GetProductNameFromText(szText) == m_szProductName) {
      nSel = i;
      break;
    }
  }
  m_cbSeries.SetCurSel(nSel);
  ReadControls();
  OnSelchangeComboStyle();
}

void CEditInUnit::OnSelchangeComboStyle() {
  const int nSel = m_cbSeries.GetCurSel();
  if (nSel < 0) return;
  CString szText;
  m_cbSeries.GetLBText(nSel, szText);
  // Only the dialog's product name changes here, not the working unit's. The two become equal
  // again when a model is chosen, and OnOK uses the difference to refuse a series picked without a
  // model.
  m_szProductName = GetProductNameFromText(szText);

  // Without a catalogue an empty record is used, which counts as an ordinary unit and has an empty
  // table name.
  const CIndexContent record =
      g_pProductCatalogue != nullptr
          ? g_pProductCatalogue->GetIndexContent(m_szProductName, m_szContents, m_pUnit->m_szRefrigerant,
                                                 m_pUnit->m_szSeries, CString())
          : CIndexContent();
  const bool bFresh = record.m_bFreshAirUnit != 0;
  // A fresh-air unit cannot be accepted in a three-pipe system, so OK is disabled there. The other
  // branch must enable it again for the next series chosen.
  if (bFresh) {
    Enable(IDC_INUNIT_CHECK_MANUAL, FALSE);
    Enable(IDOK, !IsThreePipeSystem());
    WriteControls();
  } else {
    Enable(IDOK, TRUE);
    Enable(IDC_INUNIT_CHECK_MANUAL, TRUE);
  }

  UpdateContent(record.m_szTableName);

  if (bFresh) {
    // Width 0 hides the sensible capacity column, since a fresh-air unit is not selected by
    // sensible capacity. The other branch brings the column back with the width of the cooling
    // column, because its old width is gone.
    m_ListUnit.SetColumnWidth(2, 0);
    Enable(IDC_INUNIT_CHECK_RSC, FALSE);
    Enable(IDC_INUNIT_EDIT_RSC, FALSE);
  } else {
    m_ListUnit.SetColumnWidth(2, m_ListUnit.GetColumnWidth(1));
    Enable(IDC_INUNIT_CHECK_RSC, TRUE);
    Enable(IDC_INUNIT_EDIT_RSC, TRUE);
  }
}

// Lists the models of one product table with their capacities in the shown load unit. Without an
// open connection the list keeps its rows, and a table that cannot be opened leaves it empty.
void CEditInUnit::UpdateContent(CString szTable) {
  CAdoConnection* pConnection = GetProductConnection();
  if (pConnection == nullptr || !pConnection->IsOpen()) return;
  // The series table was read for the show that is under way.
  if (m_bKeepList && szTable == m_szListTable) return;
  m_ListUnit.DeleteAllItems();
  m_szListTable = szTable;
  try {
    CAdoRecordSet rs;
    if (!OpenProductTable(rs, szTable)) {
      WriteControls();
      return;
    }
    // The entries stand in the order of the list columns, so the index c below serves both as
    // field and as column. The names are compared exactly with those in the table.
    const wchar_t* const kFields[4] = {L"Model+Model+Model", L"Capacity+Cooling+kW", L"Sensible Cooling Capacity+kW",
                                       L"Capacity+Heating+kW"};
    // -1 means the table has no such field, and the column then stays blank. The search starts at
    // field 1, and the first field with a matching name wins.
    long nField[4] = {-1, -1, -1, -1};
    const long nCount = rs.GetFieldsCount();
    for (long f = 1; f < nCount; f++) {
      const CString szName = rs.GetFieldName(f);
      for (int c = 0; c < 4; c++)
        if (nField[c] < 0 && szName == kFields[c]) nField[c] = f;
    }
    for (int nRow = 0; !rs.IsEOF(); rs.MoveNext(), nRow++) {
      CString szCells[4];
      for (int c = 0; c < 4; c++) {
        if (nField[c] < 0) continue;
        CString szValue;
        rs.GetValueString(szValue, nField[c]);
        // The model name is kept as it is. The capacities are stored in kW and converted for
        // display, which CellToKW reverses when SelectedModelByCool compares rows.
        szCells[c] = c == 0 ? szValue : ConvertLoadFromKW(szValue, TRUE);
      }
      const int nItem = m_ListUnit.InsertItem(nRow, szCells[0]);
      for (int c = 1; c < 4; c++) m_ListUnit.SetItemText(nItem, c, szCells[c]);
    }
    m_ListUnit.SetColumnWidth(0, 150);
  } catch (const _com_error&) {
    // The message appears only while the dialog is shown, so a failure while it is still being set
    // up stays silent. Rows read before the error remain in the list.
    if (IsShown()) _TRS_AfxMessageBox(Tr(L"Database error"), 0);
  }
}

// Row index -1 addresses all rows of a list view at once, so no loop is needed.
void CEditInUnit::ClearListSelection() {
  // One row is selected at a time: the row selected before is released first.
  if (m_ListUnit.GetSafeHwnd() != nullptr) m_ListUnit.SetItemState(-1, 0, LVIS_SELECTED);
}

// Searches only the rows of the series now listed. OnOK relies on this: a model left over from
// another series gives -1 and is refused.
int CEditInUnit::FindModelRow(const CString& szModel) {
  if (m_ListUnit.GetSafeHwnd() == nullptr) return -1;
  for (int i = 0; i < m_ListUnit.GetItemCount(); i++)
    if (m_ListUnit.GetItemText(i, 0) == szModel) return i;
  return -1;
}

// Rates the selected row again with a tip. Besides a click in the list, a new fan speed and
// leaving a condition edit lead here, because both change the available capacity.
void CEditInUnit::UpdateCurrentModelInfo() { ChooseListedModel(true); }

// Takes the selected row into the working unit, reads its catalogue data, rates it for cooling and
// heating, and refreshes the info text, picture and fan speeds. With no row selected it only reads
// the controls, so changing conditions before a choice does no harm.
void CEditInUnit::ChooseListedModel(bool bTip) {
  ReadControls();
  const int nRow = m_ListUnit.GetNextItem(-1, LVNI_SELECTED);
  if (nRow < 0) return;
  m_szSelectedModel = m_ListUnit.GetItemText(nRow, 0);
  if (m_szSelectedModel.IsEmpty()) return;
  // Kept apart because a successful rating puts the model it worked with into m_szSelectedModel.
  // The calls below must all use the model of the row.
  const CString szModel = m_szSelectedModel;

  // The working unit must be fully identified before ReadModelInfo, and the three capacities can
  // be read only after it.
  m_pUnit->m_szProductName = m_szProductName;
  m_pUnit->m_szContents = m_szContents;
  m_pUnit->m_szModel = szModel;
  m_pUnit->m_nFanSpeed = m_nFanSpeed;
  m_pUnit->ReadModelInfo();
  m_szCapacityTH = m_pUnit->GetCoolCapacity();
  m_szCapacityHC = m_pUnit->GetHeatCapacity();
  m_szCapacitySH = m_pUnit->GetSensibleCapacity();
  m_bModelChosen = 1;

  // Only tells the person about values out of range. It does not stop the choice, because the two
  // ratings check their own ranges.
  TempIsOverRange();
  ManualSelectCool(szModel);
  ManualSelectHeat(szModel);

  m_szInfo = AvailableInfoText(L"Equipment Model:", L"Available Total Cooling Capacity",
                               L"Available Sensible Cooling Capacity", L"Available Heating Capacity", szModel,
                               m_dbAvailableTH, m_dbAvailableSH, m_dbAvailableHC, m_pUnit->IsFreshUnit() != 0);
  WriteControls();
  ShowPic(1);
  // The speeds offered depend on the model, so the combo is filled again. This cannot loop back
  // through OnSelchangeComboFan, as a selection set in code sends no change message.
  FillFanCombo(m_szProductName, szModel);
  if (bTip && m_Tip.GetSafeHwnd() != nullptr) {
    CPoint pt;
    GetCursorPos(&pt);
    m_Tip.Show(m_szInfo, &pt);
  }
}

void CEditInUnit::OnClickListUnitlist(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
  UpdateCurrentModelInfo();
  if (pResult != nullptr) *pResult = 0;
}

void CEditInUnit::OnDblclkListUnitlist(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
  if (pResult != nullptr) *pResult = 0;
  ReadControls();
  // The method the piping page works with (the main window's copy), by which
  // a drop opened this dialog to choose the model.
  if (SelectionMethodInForce() == 0) {
    if (IsShown()) _TRS_AfxMessageBox(Tr(L"Drawing according to Load and Selection,can't change."), 0);
    return;
  }
  ChooseListedModel(false);
}

// A fan speed is stored as its index in this list, so the order of the entries matters. Models for
// which no speeds are found get High, Middle and Low as 0, 1 and 2.
void CEditInUnit::FillFanCombo(const CString& szProductName, const CString& szModel) {
  if (m_cbFan.GetSafeHwnd() == nullptr) return;
  m_cbFan.ResetContent();
  CStringArray arSpeeds;
  if (getFanSpeedMode(szProductName, szModel, arSpeeds) > 0) {
    for (INT_PTR i = 0; i < arSpeeds.GetSize(); i++) m_cbFan.AddString(Tr(arSpeeds[i]));
  } else {
    m_cbFan.AddString(Tr(L"High"));
    m_cbFan.AddString(Tr(L"Middle"));
    m_cbFan.AddString(Tr(L"Low"));
  }
  // The speed comes from the working unit. An index outside the new list selects the first entry:
  // a speed of 4 with three entries shows entry 0.
  const int nSpeed = m_pUnit->m_nFanSpeed;
  m_cbFan.SetCurSel(nSpeed >= 0 && nSpeed < m_cbFan.GetCount() ? nSpeed : 0);
}

// The speed is kept twice: the ratings and FillFanCombo read the working unit, while OnOK and
// ChooseListedModel read the dialog's member. Both must be set before the model is rated again.
void CEditInUnit::OnSelchangeComboFan() {
  const int nSel = m_cbFan.GetCurSel();
  if (nSel < 0) return;
  m_nFanSpeed = nSel;
  m_pUnit->m_nFanSpeed = nSel;
  UpdateCurrentModelInfo();
}

// Gives the product name behind the selected series text, not the translated text itself, and an
// empty string when nothing is selected. It also reads all controls, so members set in code must
// have been written out before.
CString CEditInUnit::GetCurString() {
  ReadControls();
  if (m_cbSeries.GetSafeHwnd() == nullptr) return CString();
  const int nSel = m_cbSeries.GetCurSel();
  if (nSel < 0) return CString();
  CString szText;
  m_cbSeries.GetLBText(nSel, szText);
  return GetProductNameFromText(szText);
}

// Expects the text as the combo shows it, unlike GetCurString, which returns the product name. An
// unknown text changes nothing; a known one acts like a choice by the person and reloads the model
// list.
void CEditInUnit::SetCurString(CString szText) {
  if (m_cbSeries.GetSafeHwnd() == nullptr) return;
  const int nIndex = ComboIndexOf(m_cbSeries, szText);
  if (nIndex < 0) return;
  m_cbSeries.SetCurSel(nIndex);
  ReadControls();
  OnSelchangeComboStyle();
}

// A flag of 0 shows the picture of the node's unit, any other value that of the model just chosen.
// The picture control is built anew each time at the place of the empty static in the template.
void CEditInUnit::ShowPic(int nFlag) {
  if (m_pPicture != nullptr && m_pPicture->GetSafeHwnd() != nullptr) m_pPicture->DestroyWindow();
  m_pPicture.reset();
  CWnd* pPlace = GetDlgItem(IDC_INUNIT_PICTURE);
  if (pPlace == nullptr) return;
  CRect rect;
  pPlace->GetWindowRect(&rect);
  ScreenToClient(&rect);

  CString szFile;
  if (nFlag != 0) {
    m_pUnit->m_szModel = m_szSelectedModel;
    // GetCurString reads the controls, so ChooseListedModel writes its results out before it asks
    // for the picture.
    m_pUnit->m_szProductName = GetCurString();
    szFile = m_pUnit->GetBmpFilePath();
  } else if (CUnit* pNodeUnit = NodeUnit()) {
    szFile = pNodeUnit->GetBmpFilePath();
  }
  auto pPicture = std::make_unique<CUnitPictureStatic>();
  pPicture->m_szFile = szFile;
  // On failure the new object is freed here and m_pPicture stays empty, so GetPictureFile returns
  // an empty text.
  if (!pPicture->CreatePicture(szFile, CRect(0, 0, rect.Width(), rect.Height()), this)) return;
  pPicture->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height());
  pPicture->ShowWindow(SW_SHOW);
  m_pPicture = std::move(pPicture);
}

CString CEditInUnit::GetPictureFile() const {
  const auto* pPicture = dynamic_cast<const CUnitPictureStatic*>(m_pPicture.get());
  return pPicture != nullptr ? pPicture->m_szFile : CString();
}

// ---------------------------------------------------------------------------
// Design conditions

void CEditInUnit::UpdateAirStatePoint() {
  ReadControls();
  // The starting value counts only without a project; otherwise the project's pressure replaces
  // it. That happens before the state is set from two temperatures, or from temperature and
  // humidity, so that the result is worked out with it.
  CAirState air(101000);
  if (g_pProject != nullptr) air.SetB(__tstof(g_pProject->GetPress()));
  const double dbDry = FahrenheitTextToCelsius(m_szCoolDBT);
  if (g_pProject != nullptr && g_pProject->m_nHumidity != 0) {
    // The humidity text is in percent and the air state takes a fraction, so 50 goes in as 0.5.
    // The other branch multiplies by 100 on the way back.
    air.SetD_RH(dbDry, __tstof(m_szCoolRH) * 0.01);
    m_szCoolWBT = port::PointFormat(L"%.1f", CelsiusToFahrenheit(air.GetW()));
    // The derived text is noted as the dialog's own before it is written. TypedTemperature would
    // otherwise take it for something the person typed.
    m_shown.Note(IDC_INUNIT_EDIT_COOL_WBT, EditTempText(m_szCoolWBT));
    SetOwnText(IDC_INUNIT_EDIT_COOL_WBT, m_shown.Shown(IDC_INUNIT_EDIT_COOL_WBT));
  } else {
    air.SetD_W(dbDry, FahrenheitTextToCelsius(m_szCoolWBT));
    m_szCoolRH = port::PointFormat(L"%.1f", air.GetRH() * 100);
    m_shown.Note(IDC_INUNIT_EDIT_COOL_RH, ToDisplayNumber(m_szCoolRH));
    SetOwnText(IDC_INUNIT_EDIT_COOL_RH, m_shown.Shown(IDC_INUNIT_EDIT_COOL_RH));
  }
  WriteControls();
}

// The previous flag is restored instead of being cleared, because this also runs inside
// OnShowWindow, where loading has to go on after it returns.
void CEditInUnit::ShowDesignTexts() {
  const bool bLoading = m_bLoading;
  m_bLoading = true;
  m_shown.Show(this, IDC_INUNIT_EDIT_COOL_DBT, EditTempText(m_szCoolDBT));
  m_shown.Show(this, IDC_INUNIT_EDIT_COOL_WBT, EditTempText(m_szCoolWBT));
  m_shown.Show(this, IDC_INUNIT_EDIT_HEAT_DBT, EditTempText(m_szHeatDBT));
  m_shown.Show(this, IDC_INUNIT_EDIT_COOL_RH, ToDisplayNumber(m_szCoolRH));
  m_bLoading = bLoading;
}

// An edit that still holds the text the dialog wrote gives back the stored value, so rounding for
// display does not creep into the data. For instance 75 °F is about 23.89 °C, and reading back a
// shown 23.9 would give 75.02 °F.
CString CEditInUnit::TypedTemperature(int nID, const CString& szStored) {
  CString szText;
  return m_shown.Typed(this, nID, szText) ? ConvertTempToFahrenheit(szText) : szStored;
}

// The same rule for capacities: the text is converted to kW only when it was changed, and
// otherwise the stored kW value stays exact.
double CEditInUnit::TypedLoad(int nID, double dbStored) {
  CString szText;
  return m_shown.Typed(this, nID, szText) ? ConvertLoadToKWValue(__tstof(szText)) : dbStored;
}

// Setting an edit's text sends its change message at once, during the call. The flag is up for
// just that time and then goes back to what it was.
void CEditInUnit::SetOwnText(int nID, const CString& szText) {
  const bool bLoading = m_bLoading;
  m_bLoading = true;
  SetItemText(nID, szText);
  m_bLoading = bLoading;
}

// With the override ticked the condition edits are simply opened and keep their values. Without it
// they are closed and the project's conditions go into the members, the edits and the node.
void CEditInUnit::SetEditStateByOverrideProjectDesign() {
  const int nEdits[4] = {IDC_INUNIT_EDIT_COOL_DBT, IDC_INUNIT_EDIT_COOL_RH, IDC_INUNIT_EDIT_COOL_WBT,
                         IDC_INUNIT_EDIT_HEAT_DBT};
  if (m_bOverride) {
    for (int nID : nEdits) Enable(nID, TRUE);
    return;
  }
  for (int nID : nEdits) Enable(nID, FALSE);
  if (g_pProject == nullptr) return;
  m_szCoolDBT = port::PointFormat(L"%.1f", g_pProject->m_dbCoolTemp);
  m_szCoolWBT = port::PointFormat(L"%.1f", g_pProject->m_dbCoolWet);
  m_szHeatDBT = port::PointFormat(L"%.1f", g_pProject->m_dbHeatTemp);
  m_szCoolRH = port::PointFormat(L"%.1f", g_pProject->m_dbCoolRH);
  // Replaces the humidity or the wet bulb just copied by the one worked out from the other values,
  // so the set is consistent before it is compared and stored.
  UpdateAirStatePoint();
  // A condition the unit already holds (to the tenth these texts are made
  // with) keeps its text: showing the dialog rewrites no value it did not change.
  if (const CUnit* pStored = NodeUnit()) {
    const std::pair<CString*, const CString*> texts[] = {{&m_szCoolDBT, &pStored->m_szCoolDBT},
                                                         {&m_szCoolWBT, &pStored->m_szCoolWBT},
                                                         {&m_szHeatDBT, &pStored->m_szHeatDBT},
                                                         {&m_szCoolRH, &pStored->m_szCoolRH}};
    // Half a tenth is the most that rounding to one decimal can move a value. A stored 75.23
    // against a project text of 75.2 differs by 0.03 and is kept, while a stored 75.1 differs by
    // 0.1 and is replaced.
    for (const auto& [pText, pStoredText] : texts)
      if (!pStoredText->IsEmpty() && std::fabs(__tstof(*pText) - __tstof(*pStoredText)) < 0.05) *pText = *pStoredText;
  }
  ShowDesignTexts();
  // The conditions go into the node right away and do not wait for OK, since without the override
  // the project decides them.
  if (m_pMap != nullptr) {
    m_pMap->SetCoolDryTemp(m_szCoolDBT);
    m_pMap->SetCoolWetTemp(m_szCoolWBT);
    m_pMap->SetHeatDryTemp(m_szHeatDBT);
    m_pMap->SetCoolRH(m_szCoolRH);
  }
  if (CUnit* pNodeUnit = NodeUnit()) {
    pNodeUnit->m_szCoolDBT = m_szCoolDBT;
    pNodeUnit->m_szCoolWBT = m_szCoolWBT;
    pNodeUnit->m_szHeatDBT = m_szHeatDBT;
    pNodeUnit->m_szCoolRH = m_szCoolRH;
  }
}

// The tick is also stored in the node at once. The controls must be read first, as m_bOverride
// still holds the state before the click.
void CEditInUnit::OnBnClickedCheckOverrideDesignProjectPara() {
  ReadControls();
  if (m_pMap != nullptr) m_pMap->m_bCheckOverrideProjectDesignPara = m_bOverride;
  SetEditStateByOverrideProjectDesign();
}

// The project selects units either by cooling or by heating, and the safety factor and requirement
// controls of the other side are closed. In cooling mode the sensible tick stays closed for a
// fresh-air unit.
void CEditInUnit::RefreshControlsStatus() {
  const bool bByHeating = g_pProject != nullptr && g_pProject->m_nSelectByCoolOrHeat != 0;
  if (!bByHeating) {
    for (int nID : {IDC_INUNIT_EDIT_HEAT_SAFETY, IDC_INUNIT_SPIN_HEAT_SAFETY, IDC_INUNIT_EDIT_HEAT_RTC})
      Enable(nID, FALSE);
    for (int nID : {IDC_INUNIT_EDIT_COOL_SAFETY, IDC_INUNIT_SPIN_COOL_SAFETY, IDC_INUNIT_CHECK_RTC,
                    IDC_INUNIT_EDIT_COOL_DBT})
      Enable(nID, TRUE);
    Enable(IDC_INUNIT_CHECK_RSC, m_pUnit->IsFreshUnit() ? FALSE : TRUE);
  } else {
    for (int nID : {IDC_INUNIT_EDIT_COOL_SAFETY, IDC_INUNIT_SPIN_COOL_SAFETY, IDC_INUNIT_CHECK_RTC,
                    IDC_INUNIT_CHECK_RSC})
      Enable(nID, FALSE);
    for (int nID : {IDC_INUNIT_EDIT_HEAT_SAFETY, IDC_INUNIT_SPIN_HEAT_SAFETY, IDC_INUNIT_EDIT_HEAT_DBT,
                    IDC_INUNIT_EDIT_HEAT_RTC})
      Enable(nID, TRUE);
  }
  // Set after the two branches, so in both modes a requirement edit is open only while its own
  // tick is set.
  Enable(IDC_INUNIT_EDIT_RTC, m_bSelectByRTC ? TRUE : FALSE);
  Enable(IDC_INUNIT_EDIT_RSC, m_bSelectByRSC ? TRUE : FALSE);
  // Has to come last: it decides on the condition edits, and may close dry-bulb edits that the
  // branches above have just opened.
  SetEditStateByOverrideProjectDesign();
}

void CEditInUnit::OnBnClickedRadioRtcorrsc() {
  ReadControls();
  Enable(IDC_INUNIT_EDIT_RTC, m_bSelectByRTC ? TRUE : FALSE);
}

void CEditInUnit::OnBnClickedRadio5() {
  ReadControls();
  Enable(IDC_INUNIT_EDIT_RSC, m_bSelectByRSC ? TRUE : FALSE);
}

// The box is hidden; its handler does nothing.
void CEditInUnit::OnBnClickedCheckManual() {}

void CEditInUnit::OnReadControls() {
  if (!m_bLoading) ReadControls();
}

// A half-typed number is passed over until the field accepts it. In °C, typing 24 goes through 2,
// which is below 16 and changes nothing; at 24 the value is taken and the humidity or wet bulb
// follows.
void CEditInUnit::OnEnChangeEditCoolDBT() {
  if (m_bLoading || !NumberFieldAccepts(IDC_INUNIT_EDIT_COOL_DBT)) return;
  ReadControls();
  m_szCoolDBT = TypedTemperature(IDC_INUNIT_EDIT_COOL_DBT, NodeUnit() != nullptr ? NodeUnit()->m_szCoolDBT : m_szCoolDBT);
  UpdateAirStatePoint();
}

// Acts only when humidity is the entered value. In the other mode this edit shows a derived
// number, and taking it back would turn the calculation round.
void CEditInUnit::OnEnChangeEditCoolRH() {
  if (m_bLoading || g_pProject == nullptr || g_pProject->m_nHumidity != 1) return;
  if (!NumberFieldAccepts(IDC_INUNIT_EDIT_COOL_RH)) return;
  ReadControls();
  // Humidity has no display unit to convert, only the decimal mark to turn back into a point.
  m_szCoolRH = ToPointNumber(ItemText(IDC_INUNIT_EDIT_COOL_RH));
  UpdateAirStatePoint();
}

// The counterpart of the humidity handler, for projects in which the wet bulb is the entered
// value.
void CEditInUnit::OnEnChangeEditCoolWBT() {
  if (m_bLoading || g_pProject == nullptr || g_pProject->m_nHumidity != 0) return;
  if (!NumberFieldAccepts(IDC_INUNIT_EDIT_COOL_WBT)) return;
  ReadControls();
  m_szCoolWBT = TypedTemperature(IDC_INUNIT_EDIT_COOL_WBT, NodeUnit() != nullptr ? NodeUnit()->m_szCoolWBT : m_szCoolWBT);
  UpdateAirStatePoint();
}

// No humidity belongs to the heating condition, so there is nothing to derive here. The rating
// follows when the edit is left.
void CEditInUnit::OnEnChangeEditHeatDBT() {
  if (m_bLoading || !NumberFieldAccepts(IDC_INUNIT_EDIT_HEAT_DBT)) return;
  ReadControls();
  m_szHeatDBT = TypedTemperature(IDC_INUNIT_EDIT_HEAT_DBT, NodeUnit() != nullptr ? NodeUnit()->m_szHeatDBT : m_szHeatDBT);
}

// The requirement is held in kW. While the edit shows the stored value unchanged, the node's exact
// figure is used again.
void CEditInUnit::OnEnChangeEditCoolRTC() {
  if (m_bLoading || !NumberFieldAccepts(IDC_INUNIT_EDIT_RTC)) return;
  ReadControls();
  m_dbCoolRTC = TypedLoad(IDC_INUNIT_EDIT_RTC, NodeUnit() != nullptr ? NodeUnit()->m_dbCoolRTC : m_dbCoolRTC);
}

void CEditInUnit::OnEnChangeEditCoolRSC() {
  if (m_bLoading || !NumberFieldAccepts(IDC_INUNIT_EDIT_RSC)) return;
  ReadControls();
  m_dbCoolRSC = TypedLoad(IDC_INUNIT_EDIT_RSC, NodeUnit() != nullptr ? NodeUnit()->m_dbCoolRSC : m_dbCoolRSC);
}

void CEditInUnit::OnEnChangeEditHeatRTC() {
  if (m_bLoading || !NumberFieldAccepts(IDC_INUNIT_EDIT_HEAT_RTC)) return;
  ReadControls();
  m_dbHeatRTC = TypedLoad(IDC_INUNIT_EDIT_HEAT_RTC, NodeUnit() != nullptr ? NodeUnit()->m_dbHeatRTC : m_dbHeatRTC);
}

// The model is rated on leaving an edit and not at each keystroke, because a rating can open
// message boxes and show a tip. One refused text among the three conditions holds it back.
void CEditInUnit::OnEnKillfocusEditHDbt() {
  // A refused text is told by its field; the model is recomputed from values
  // the dialog took.
  for (int nID : {IDC_INUNIT_EDIT_COOL_DBT, IDC_INUNIT_EDIT_COOL_RH, IDC_INUNIT_EDIT_HEAT_DBT})
    if (!NumberFieldAccepts(nID)) return;
  if (!m_bLoading) UpdateCurrentModelInfo();
}

// The spin sends this notice before it changes its position, so the read still finds the old
// number. The result 0 lets the step take place, and the next read of the controls picks up the
// new one.
void CEditInUnit::OnDeltaposSpinH(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
  ReadControls();
  if (pResult != nullptr) *pResult = 0;
}

// ---------------------------------------------------------------------------
// Tips and red marking

int CEditInUnit::MousePointIsAtEdit(int nID) {
  CWnd* pWnd = GetDlgItem(nID);
  if (pWnd == nullptr) return 0;
  CPoint pt;
  GetCursorPos(&pt);
  CRect rect;
  pWnd->GetWindowRect(&rect);
  return rect.PtInRect(pt) ? 1 : 0;
}

// The tip needs the mouse pointer over the edit, so it appears when the edit is clicked. Reaching
// it with the Tab key shows nothing while the pointer is elsewhere.
void CEditInUnit::ShowTip(int nID, const CString& szText) {
  if (m_Tip.GetSafeHwnd() == nullptr || !MousePointIsAtEdit(nID)) return;
  CPoint pt;
  GetCursorPos(&pt);
  m_Tip.Show(szText, &pt);
}

void CEditInUnit::OnEnSetfocusEditCoolDBT() {
  ShowTip(IDC_INUNIT_EDIT_COOL_DBT, Tr(L"Indoor DBT range:") + GetTempRangeString(kCoolDryLow, kCoolDryHigh));
}

void CEditInUnit::OnEnSetfocusEditHeatDBT() {
  ShowTip(IDC_INUNIT_EDIT_HEAT_DBT, Tr(L"Indoor DBT range:") + GetTempRangeString(kHeatDryLow, kHeatDryHigh));
}

void CEditInUnit::OnEnSetfocusEditCoolWBT() {
  ShowTip(IDC_INUNIT_EDIT_COOL_WBT, Tr(L"Indoor WBT range:") + GetTempRangeString(kCoolWetLow, kCoolWetHigh));
}

void CEditInUnit::OnEnSetfocusEditCoolRH() {
  CString szTip;
  // A doubled percent sign prints a single one, so the range reads 30.00%-80.00%.
  szTip.Format(L"%s:%.2f%%-%.2f%%", Tr(L"Indoor RH range").GetString(), kCoolRHLow, kCoolRHHigh);
  ShowTip(IDC_INUNIT_EDIT_COOL_RH, szTip);
}

// Sees messages before they reach the controls, so a click or key meant for a child window also
// hides the tip. The message itself is passed on unchanged.
BOOL CEditInUnit::PreTranslateMessage(MSG* pMsg) {
  // The tip gives way to the next click or key press.
  if (pMsg != nullptr && m_Tip.GetSafeHwnd() != nullptr &&
      (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_KEYDOWN))
    m_Tip.Hide();
  return CPropertyDlg::PreTranslateMessage(pMsg);
}

// Returns 1 for an edit whose text is to be red. The members take only accepted texts, so the text
// on screen is checked first. The value checks after it catch numbers that did not come from
// typing, such as a condition loaded from the node that lies outside its range.
int CEditInUnit::IsEditMarked(int nID) {
  // A text its field refuses is red until it is told and given back.
  if (!NumberFieldAccepts(nID)) return 1;
  switch (nID) {
    case IDC_INUNIT_EDIT_RTC: return m_dbCoolRTC < 0 ? 1 : 0;
    case IDC_INUNIT_EDIT_RSC: return m_dbCoolRSC < 0 ? 1 : 0;
    case IDC_INUNIT_EDIT_HEAT_RTC: return m_dbHeatRTC < 0 ? 1 : 0;
    case IDC_INUNIT_EDIT_COOL_DBT: return InRangeF(m_szCoolDBT, kCoolDryLow, kCoolDryHigh) ? 0 : 1;
    case IDC_INUNIT_EDIT_COOL_WBT: return InRangeF(m_szCoolWBT, kCoolWetLow, kCoolWetHigh) ? 0 : 1;
    case IDC_INUNIT_EDIT_COOL_RH: return InRange(__tstof(m_szCoolRH), kCoolRHLow, kCoolRHHigh) ? 0 : 1;
    case IDC_INUNIT_EDIT_HEAT_DBT: return InRangeF(m_szHeatDBT, kHeatDryLow, kHeatDryHigh) ? 0 : 1;
    case IDC_INUNIT_EDIT_COOL_SAFETY:
    case IDC_INUNIT_EDIT_HEAT_SAFETY: {
      // The text as typed: the value itself follows only when the edit is left.
      const double db = __tstof(ItemText(nID));
      return InRange(db, kSafetyLow, kSafetyHigh) ? 0 : 1;
    }
    default: return 0;
  }
}

// A disabled edit asks for its colours as a static, not as an edit. Closed fields are therefore
// not marked, even when their value is out of range.
void CEditInUnit::SetEditColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (pDC == nullptr || pWnd == nullptr || nCtlColor != CTLCOLOR_EDIT) return;
  if (IsEditMarked(pWnd->GetDlgCtrlID())) pDC->SetTextColor(RGB(255, 0, 0));
}

// The base class supplies the brush and may set colours of its own, so the red text colour is set
// after it.
HBRUSH CEditInUnit::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CPropertyDlg::OnCtlColor(pDC, pWnd, nCtlColor);
  if (nCtlColor == CTLCOLOR_EDIT) SetEditColor(pDC, pWnd, nCtlColor);
  return hbr;
}

// ---------------------------------------------------------------------------
// Range checks

int CEditInUnit::JusticCoolValueIsRight(int /*nUnused*/) {
  // All three values must be in range, whichever of humidity and wet bulb was entered, because the
  // derived one goes into the rating as well.
  return InRangeF(m_szCoolDBT, kCoolDryLow, kCoolDryHigh) && InRangeF(m_szCoolWBT, kCoolWetLow, kCoolWetHigh) &&
                 InRange(__tstof(m_szCoolRH), kCoolRHLow, kCoolRHHigh)
             ? 1
             : 0;
}

int CEditInUnit::JusticHeatValueIsRight(int /*nUnused*/) {
  return InRangeF(m_szHeatDBT, kHeatDryLow, kHeatDryHigh) ? 1 : 0;
}

// Returns 1 when the pair is acceptable. The two are compared only if both ticks are set, and
// equal values pass: the sensible requirement may reach the total but not exceed it.
int CEditInUnit::JusticRSCAndRTC() {
  ReadControls();
  if (!m_bSelectByRTC || !m_bSelectByRSC) return 1;
  return m_dbCoolRTC < m_dbCoolRSC ? 0 : 1;
}

// Returns 1 when something is out of range, the opposite sense of the two checks above. All
// violations go into one message, a line each. Fresh-air units are not checked for the cooling dry
// and wet bulb, but humidity and the heating dry bulb still count.
int CEditInUnit::TempIsOverRange() {
  CStringArray arLines;
  const bool bFresh = IsFreshUnit() != 0;
  if (!bFresh && !InRangeF(m_szCoolDBT, kCoolDryLow, kCoolDryHigh))
    arLines.Add(Tr(L"Summer indoor DBT exceed the temperature range ") + GetTempRangeString(kCoolDryLow, kCoolDryHigh));
  if (!bFresh && !InRangeF(m_szCoolWBT, kCoolWetLow, kCoolWetHigh))
    arLines.Add(Tr(L"Summer indoor WBT exceed the temperature range ") + GetTempRangeString(kCoolWetLow, kCoolWetHigh));
  if (!InRange(__tstof(m_szCoolRH), kCoolRHLow, kCoolRHHigh)) {
    CString szLine;
    szLine.Format(L"%s: %.2f%%-%.2f%%", Tr(L"Summer indoor RH exceed the range").GetString(), kCoolRHLow, kCoolRHHigh);
    arLines.Add(szLine);
  }
  if (!InRangeF(m_szHeatDBT, kHeatDryLow, kHeatDryHigh))
    arLines.Add(Tr(L"Winter indoor DBT exceed the temperature range ") + GetTempRangeString(kHeatDryLow, kHeatDryHigh));
  if (arLines.GetSize() == 0) return 0;
  CString szText;
  for (INT_PTR i = 0; i < arLines.GetSize(); i++) szText += (i > 0 ? L"\n" : L"") + arLines[i];
  _TRS_AfxMessageBox(szText, 0);
  return 1;
}

// Looks up the series selected in the dialog, not the one in the working unit. The answer is thus
// right even between choosing a series and choosing one of its models.
int CEditInUnit::IsFreshUnit() {
  if (m_pUnit == nullptr || g_pProductCatalogue == nullptr) return 0;
  return g_pProductCatalogue
                 ->GetIndexContent(m_szProductName, m_szContents, m_pUnit->m_szRefrigerant, m_pUnit->m_szSeries,
                                   CString())
                 .m_bFreshAirUnit
             ? 1
             : 0;
}

// The button stays hidden when there is no configuration, because the flag starts as false.
bool CEditInUnit::getIsShowCapacityButton() {
  if (g_pJsonConfig == nullptr) return false;
  bool bShow = false;
  g_pJsonConfig->getValue("config", "is_enable_idu_capacity_button", bShow);
  return bShow;
}

// ---------------------------------------------------------------------------
// Group control number

void CEditInUnit::UpdateControlZoneNoCombox() {
  if (m_pMap == nullptr || m_pMap->GetUnitSystem() == nullptr) return;
  CUnitSystem* pSystem = m_pMap->GetUnitSystem();
  // A node without a group number gets one now, and it is stored in the node directly.
  if (m_pMap->m_nControlZoneNo <= 0) m_pMap->InitControlZoneNo();
  SetGroupCount(m_pMap->m_nControlZoneNo);

  CStringArray arZones;
  pSystem->FindAllZoneNo(arZones);
  CString szOwn;
  szOwn.Format(L"%d", m_pMap->m_nControlZoneNo);
  // The node's own number has to be in the list to be selectable, even if the system does not
  // report it.
  if (!IsHaveAr(szOwn, arZones)) arZones.Add(szOwn);
  SortStringArrayByNumber(arZones);
  if (m_cbZone.GetSafeHwnd() == nullptr) return;
  m_cbZone.ResetContent();
  int nSel = -1;
  for (INT_PTR i = 0; i < arZones.GetSize(); i++) {
    m_cbZone.AddString(arZones[i]);
    // The array index serves as combo index, which holds because the template gives this combo no
    // sorting style. The numeric sort above sets the order, with 9 before 10.
    if (_wtoi(arZones[i]) == m_pMap->m_nControlZoneNo) nSel = static_cast<int>(i);
  }
  if (nSel >= 0) m_cbZone.SetCurSel(nSel);
}

// Adds one for this unit to the number the system reports for the group. With 15 reported the
// label shows 16, which OnOK still accepts; 16 reported gives 17 and is refused.
void CEditInUnit::SetGroupCount(int nZone) {
  CUnitSystem* pSystem = ShownSystem();
  m_nGroupUnitCount = (pSystem != nullptr ? pSystem->GetQuantityInUnitOfNo(nZone, m_pMap) : 0) + 1;
  CString szLabel;
  szLabel.Format(L"%s[%d]", Tr(L"Group Control No.").GetString(), m_nGroupUnitCount);
  SetItemText(IDC_INUNIT_LABEL_ZONE, szLabel);
}

// The list entry is read instead of the combo's text, because the edit part still holds the old
// number when this message arrives.
void CEditInUnit::OnCbnSelchangeComboZoneno() {
  const int nSel = m_cbZone.GetCurSel();
  if (nSel < 0) return;
  CString szText;
  m_cbZone.GetLBText(nSel, szText);
  SetGroupCount(_wtoi(szText));
}

// Typing counts the group as it goes. A text that is no whole number is counted as group 0 for the
// label, while OnOK checks the text itself.
void CEditInUnit::OnCbnEditchangeComboGroupno() {
  CString szText;
  m_cbZone.GetWindowText(szText);
  int nZone = 0;
  if (!ReadWholeNumberText(szText, nZone)) nZone = 0;
  SetGroupCount(nZone);
}

// ---------------------------------------------------------------------------
// Selection

int CEditInUnit::ManualSelectCool(CString szModel) {
  if (!JusticCoolValueIsRight()) return 0;
  // Cleared before the lookup, so a model without a suitable table ends with 0 and not with the
  // capacities of the model rated before it.
  m_dbAvailableTH = 0;
  m_dbAvailableSH = 0;
  CAutoSelectIndoorUnit select(m_szContents, m_szProductName, m_pUnit->m_szRefrigerant, m_pUnit->m_szSeries,
                               m_pUnit->m_nFanSpeed);
  COOLPARA para;
  // The two zeros stand where AutoSelectCool passes the requirement ticks. The model is already
  // given here, so no requirement has to select one.
  para.Set(m_szCoolDBT, m_szCoolRH, m_szCoolWBT, ToStringNoComma(m_dbCoolRTC), ToStringNoComma(m_dbCoolRSC),
           m_nCoolSafelyFactor, 0, 0);
  select.SetCoolPara(para);
  if (select.ManualSelectCoolAndCal(szModel)) {
    SetSelectedCoolCapacity(select.GetCapacityTH(), select.GetActualCapacityTH(), select.GetActualCapacitySH(),
                            select.GetModel());
    return 1;
  }
  if (IsShown())
    _TRS_AfxMessageBox(select.GetIndoorUnitTableName_C() + L": " + Tr(L"It can't find suitable parameter table."), 0);
  return 0;
}

// The heating counterpart of ManualSelectCool. It uses the fixed outdoor pair, because the dialog
// has no edit for outdoor conditions.
int CEditInUnit::ManualSelectHeat(CString szModel) {
  if (!JusticHeatValueIsRight()) return 0;
  m_dbAvailableHC = 0;
  CAutoSelectIndoorUnit select(m_szContents, m_szProductName, m_pUnit->m_szRefrigerant, m_pUnit->m_szSeries,
                               m_pUnit->m_nFanSpeed);
  HEATPARA para;
  para.Set(m_szHeatDBT, ToStringNoComma(m_dbHeatRTC), m_nHeatSafelyFactor, kHeatOutdoorDryF, kHeatOutdoorWetF);
  select.SetHeatPara(para);
  if (select.ManualSelectHeatAndCal(szModel)) {
    SetSelectedHeatCapacity(select.GetCapacityHC(), select.GetActualCapacityHC(), select.GetModel());
    return 1;
  }
  if (IsShown())
    _TRS_AfxMessageBox(select.GetIndoorUnitTableName_H() + L": " + Tr(L"It can't find suitable parameter table."), 0);
  return 0;
}

// Lets the selection search the series for a model that meets the ticked requirements, then finds
// its row in the list. Returns 1 once a model is found and 0 when a check fails or nothing fits.
int CEditInUnit::AutoSelectCool() {
  if (!JusticRSCAndRTC() || !JusticCoolValueIsRight()) return 0;
  CString szWet = m_szCoolWBT;
  // A fresh-air unit is selected with the project's m_dbSummeryWet in place of the indoor wet
  // bulb. The local copy keeps the value shown in the dialog unchanged.
  if (IsFreshUnit() && g_pProject != nullptr) szWet = port::PointFormat(L"%.2f", g_pProject->m_dbSummeryWet);
  CAutoSelectIndoorUnit select(m_szContents, m_szProductName, m_pUnit->m_szRefrigerant, m_pUnit->m_szSeries,
                               m_pUnit->m_nFanSpeed);
  COOLPARA para;
  para.Set(m_szCoolDBT, m_szCoolRH, szWet, ToStringNoComma(m_dbCoolRTC), ToStringNoComma(m_dbCoolRSC),
           m_nCoolSafelyFactor, m_bSelectByRTC, m_bSelectByRSC);
  select.SetCoolPara(para);
  if (select.AutoSelectCool()) {
    SetSelectedCoolCapacity(select.GetCapacityTH(), select.GetActualCapacityTH(), select.GetActualCapacitySH(),
                            select.GetModel());
    SelectedModelByCool();
    return 1;
  }
  if (IsShown()) {
    const CString szUnit = GetLoadUnitText(0);
    const CString szTotal = ConvertLoadFromKW(m_dbCoolRTC, FALSE);
    const CString szSensible = ConvertLoadFromKW(m_dbCoolRSC, FALSE);
    const CString szCool = Tr(L"No indoor units in this series is suitable for cooling capacity");
    CString szText;
    // The message names just the requirements that were ticked, in the shown load unit. The last
    // branch serves the sensible capacity alone, since the button handler calls this only with at
    // least one tick set.
    if (m_bSelectByRTC && m_bSelectByRSC)
      szText.Format(L"%s %s %s %s %s %s.", szCool.GetString(), szTotal.GetString(), szUnit.GetString(),
                    Tr(L"or sensible cooling capacity").GetString(), szSensible.GetString(), szUnit.GetString());
    else if (m_bSelectByRTC)
      szText.Format(L"%s %s %s.", szCool.GetString(), szTotal.GetString(), szUnit.GetString());
    else
      szText.Format(L"%s %s %s", Tr(L"No indoor units in this series is suitable for sensible cooling capacity").GetString(),
                    szSensible.GetString(), szUnit.GetString());
    _TRS_AfxMessageBox(szText, 0);
  }
  return 0;
}

int CEditInUnit::AutoSelectHeat() {
  if (!JusticHeatValueIsRight()) return 0;
  CAutoSelectIndoorUnit select(m_szContents, m_szProductName, m_pUnit->m_szRefrigerant, m_pUnit->m_szSeries,
                               m_pUnit->m_nFanSpeed);
  HEATPARA para;
  // For a fresh-air unit the project's winter dry bulb is used both as the entering and as the
  // outdoor temperature. Other units take the dialog's indoor value and the fixed outdoor pair.
  if (IsFreshUnit() && g_pProject != nullptr) {
    CString szIndoor = port::PointFormat(L"%g", g_pProject->m_dbWinterDry);
    para.Set(szIndoor, ToStringNoComma(m_dbHeatRTC), m_nHeatSafelyFactor, g_pProject->m_dbWinterDry,
             g_pProject->m_dbWinterWet);
  } else {
    para.Set(m_szHeatDBT, ToStringNoComma(m_dbHeatRTC), m_nHeatSafelyFactor, kHeatOutdoorDryF, kHeatOutdoorWetF);
  }
  select.SetHeatPara(para);
  if (select.AutoSelectHeat()) {
    SetSelectedHeatCapacity(select.GetCapacityHC(), select.GetActualCapacityHC(), select.GetModel());
    SelectedModelByHeat();
    return 1;
  }
  if (IsShown()) {
    CString szText;
    szText.Format(L"%s %s %s.", Tr(L"No indoor units in this series is suitable for heating capacity").GetString(),
                  ConvertLoadFromKW(m_dbHeatRTC, FALSE).GetString(), GetLoadUnitText(0).GetString());
    _TRS_AfxMessageBox(szText, 0);
  }
  return 0;
}

// Keeps two kinds of figure: the model's own capacity, by which SelectedModelByCool finds the row,
// and the capacities available at the entered conditions, which are shown and stored.
void CEditInUnit::SetSelectedCoolCapacity(double dbCapacityTH, double dbActualTH, double dbActualSH, CString szModel) {
  m_dbSelectedTH = dbCapacityTH;
  m_dbAvailableTH = dbActualTH;
  m_dbAvailableSH = dbActualSH;
  m_szSelectedModel = szModel;
}

void CEditInUnit::SetSelectedHeatCapacity(double dbCapacityHC, double dbActualHC, CString szModel) {
  m_dbSelectedHC = dbCapacityHC;
  m_dbAvailableHC = dbActualHC;
  m_szSelectedModel = szModel;
}

int CEditInUnit::SelectedModelByCool() {
  int nBest = -1;
  double dbBest = 1e11;
  if (m_ListUnit.GetSafeHwnd() != nullptr) {
    for (int i = 0; i < m_ListUnit.GetItemCount(); i++) {
      const double dbDistance = std::fabs(CellToKW(m_ListUnit.GetItemText(i, 1)) - m_dbSelectedTH);
      if (dbDistance < dbBest) {
        dbBest = dbDistance;
        nBest = i;
      }
    }
  }
  if (nBest < 0) {
    if (IsShown()) _TRS_AfxMessageBox(TranslateString(L"\"It has't finded suitable models at indoor unit table.\""), 0);
    return 0;
  }
  // From here on the model of the row counts, also where its name differs from the one the
  // selection returned.
  m_szSelectedModel = m_ListUnit.GetItemText(nBest, 0);
  ClearListSelection();
  m_ListUnit.SetItemState(nBest, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  return ShowSelectedModel();
}

// Unlike the cooling case the row is found by model name, so the model must be in the listed
// series exactly as the selection names it.
int CEditInUnit::SelectedModelByHeat() {
  if (FindModelRow(m_szSelectedModel) < 0) {
    if (IsShown()) _TRS_AfxMessageBox(TranslateString(L"\"It has't finded suitable models at indoor unit table.\""), 0);
    return 0;
  }
  return ShowSelectedModel();
}

// Does for an automatic selection what ChooseListedModel does for a click, but without the range
// message, the new picture, the fan list and the tip.
int CEditInUnit::ShowSelectedModel() {
  const CString szModel = m_szSelectedModel;
  ClearListSelection();
  SetSelectedColor(m_ListUnit, szModel, 0);
  m_pUnit->m_szProductName = m_szProductName;
  m_pUnit->m_szContents = m_szContents;
  m_pUnit->m_szModel = szModel;
  m_pUnit->m_nFanSpeed = m_nFanSpeed;
  m_pUnit->ReadModelInfo();
  m_szCapacityTH = m_pUnit->GetCoolCapacity();
  m_szCapacitySH = m_pUnit->GetSensibleCapacity();
  m_szCapacityHC = m_pUnit->GetHeatCapacity();
  // The automatic run rated only one of cooling and heating. Both are rated here for the final
  // model, so the info text and the values stored on OK belong together.
  ManualSelectCool(szModel);
  ManualSelectHeat(szModel);
  m_bModelChosen = 1;
  m_szInfo = AvailableInfoText(L"Equipment Model:", L"Available Total Cooling Capacity",
                               L"Available Sensible Cooling Capacity", L"Available Heating Capacity", szModel,
                               m_dbAvailableTH, m_dbAvailableSH, m_dbAvailableHC, m_pUnit->IsFreshUnit() != 0);
  WriteControls();
  return 1;
}

// Tells about values out of range, then stops on the two contradictions a search cannot resolve.
// In heating mode the cooling ticks play no part; in cooling mode at least one is required.
void CEditInUnit::OnBnClickBtnAutoSelect() {
  ReadControls();
  TempIsOverRange();
  if (m_bSelectByRTC && m_bSelectByRSC && m_dbCoolRTC < m_dbCoolRSC) {
    _TRS_AfxMessageBox(Tr(L"RSC must be less than RTC."), 0);
    return;
  }
  // Both texts are in °F, so they can be compared directly. Equal values pass, which is air at 100
  // % humidity.
  if (__tstof(m_szCoolWBT) > __tstof(m_szCoolDBT)) {
    _TRS_AfxMessageBox(Tr(L"Cooling WBT must be less than DBT."), 0);
    return;
  }
  if (g_pProject != nullptr && g_pProject->m_nSelectByCoolOrHeat != 0) {
    AutoSelectHeat();
  } else if (m_bSelectByRTC || m_bSelectByRSC) {
    AutoSelectCool();
  } else {
    _TRS_AfxMessageBox(Tr(L"Please select at least one check box to complete auto select."), 0);
    return;
  }
  m_ListUnit.SetFocus();
}

void CEditInUnit::OnBnClickBtnDetailed() {
  CAutoSelectIndoorUnit select(m_szContents, m_szProductName, m_pUnit->m_szRefrigerant, m_pUnit->m_szSeries,
                               m_pUnit->m_nFanSpeed);
  CStringArray arTables;
  // The selection object serves only to name the cooling and heating tables of the current series
  // and fan speed; nothing is rated here.
  arTables.Add(select.GetIndoorUnitTableName_C());
  arTables.Add(select.GetIndoorUnitTableName_H());
  HTempResource resource(L"Corsel.dll");
  CCapaticyInTableDlg dlg(arTables, nullptr);
  dlg.DoModal();
}

// ---------------------------------------------------------------------------
// OK

void CEditInUnit::OnOK() {
  // A typed number the dialog cannot take is refused before anything else.
  if (!CheckNumberFields()) return;
  // A failed exchange leaves some members unread, so the dialog stays open and does not store a
  // mixture of old and new values.
  if (!ReadControls()) return;

  // Refuses when the selected model is not in the list now shown, for example after a change of
  // series without a new model.
  if (FindModelRow(m_szSelectedModel) < 0) {
    _3MessageBox(TranslateString(L"\"Please select idu model.\""));
    return;
  }

  if (IsThreePipeSystem()) {
    Json::Value* pRules = LoadLimitRuleJson();
    Json::Value rule;
    const bool bRule = pRules != nullptr && GetThreePipeRule(*pRules, rule);
    // The rule was taken into its own value before this, so the loaded rules can be released here
    // whether or not a rule was found.
    FreeLimitRuleJson(pRules);
    const Json::Value limit = bRule && rule.isObject() ? rule.get("max_idu_capacity", Json::Value()) : Json::Value();
    // A missing or non-numeric limit means no limit. The limit itself is still allowed: with 14 kW
    // in the rule, 14 passes and 14.1 is refused.
    if (limit.isNumeric() && limit.asDouble() < __tstof(m_szCapacityTH)) {
      CString szText;
      szText.Format(L"%s %s %s.",
                    TranslateString(L"\"For three pipe series, the IDU max capacity can not exceed\"").GetString(),
                    ConvertLoadFromKW(limit.asDouble(), FALSE).GetString(), GetLoadUnitText(0).GetString());
      _3MessageBox(szText);
      return;
    }
  }

  // The group number and the height passed their fields' checks; a text
  // that still cannot be read (one the dialog showed) keeps the stored value.
  // A node outside any system has no group to join and keeps its number.
  const bool bInSystem = m_pMap != nullptr && m_pMap->GetUnitSystem() != nullptr;
  // Starts from the node's number, so a node outside any system gets its own number written back
  // unchanged.
  int nZone = m_pMap != nullptr ? m_pMap->m_nControlZoneNo : 0;
  if (bInSystem && !ReadWholeNumberText(ItemText(IDC_INUNIT_COMBO_ZONE), nZone) && m_pMap != nullptr)
    nZone = m_pMap->m_nControlZoneNo;
  CString szHeight;
  double dbHeightShown = 0;
  // True only when the text was changed and can be read as a number. Otherwise the stored height
  // is not touched.
  const bool bHeightTyped =
      m_shown.Typed(this, IDC_INUNIT_EDIT_HEIGHT, szHeight) && ReadNumberText(szHeight, dbHeightShown);

  SetDesignPageState(2);

  // A series was chosen and none of its models since: the node keeps its unit.
  if (m_pUnit->m_szProductName != m_szProductName) {
    _3MessageBox(TranslateString(L"\"Please select idu model.\""));
    return;
  }

  if (m_pMap == nullptr) return;
  m_pMap->m_bSelectByRTC = m_bSelectByRTC;
  m_pMap->m_bSelectByRSC = m_bSelectByRSC;
  if (m_bSelectByRTC && m_bSelectByRSC && m_dbCoolRSC > m_dbCoolRTC) {
    _TRS_AfxMessageBox(Tr(L"RSC must be less than RTC."), 0);
    return;
  }
  if (__tstof(m_szCoolWBT) > __tstof(m_szCoolDBT)) {
    _TRS_AfxMessageBox(Tr(L"Cooling WBT must be less than DBT."), 0);
    return;
  }

  const bool bThreePipe = IsThreePipeSystem();
  // The series is compared by its product name without regard to case. This stands behind the
  // disabled OK button, for a unit that reaches this point another way.
  if (bThreePipe && m_szProductName.CompareNoCase(L"Fresh air processing unit") == 0) {
    if (IsShown()) _TRS_AfxMessageBox(Tr(L"Not support Fresh air processing unit."), 0);
    return;
  }

  if (m_pMap->m_pDrawInMap != nullptr) {
    bool bUnderBox = false;
    // Climbs through all ancestors, because a mode-selection box can stand several joints above
    // the unit. The four-way box below is looked for only as the direct parent.
    for (CEquipmentMap* p = m_pMap->m_pParent; p != nullptr; p = p->m_pParent)
      if (p->getType() == EQUIPMENT_MS) {
        bUnderBox = true;
        break;
      }
    CUnitSystem* pEdited = g_pDrawEquipmentEditor != nullptr ? g_pDrawEquipmentEditor->m_pUnitSystem : nullptr;
    if (bUnderBox && pEdited != nullptr)
      pEdited->m_OutUnit.m_PipeCalRule.SetSearchIndex(pEdited->m_OutUnit.GetPipeCalRuleTableName());
    const CUnitSystem* pSystem = ShownSystem();
    // The margin lets exactly 7.1 kW pass. The message has this limit written in its text in both
    // units, so it changes together with kMp4MaxCapacity.
    if (pSystem != nullptr && pSystem->m_bIsMP4 && m_pMap->m_pParent != nullptr &&
        m_pMap->m_pParent->getType() == EQUIPMENT_MP4 && __tstof(m_szCapacityTH) > kMp4MaxCapacity + 1e-9) {
      CString szText;
      szText.Format(L"%s", Tr(L"The indoor unit capacity can't exceed 24000 Btu/h(7.1 kW)").GetString());
      if (IsShown()) _TRS_AfxMessageBox(szText, 0);
      return;
    }
  }

  CUnit* pNodeUnit = NodeUnit();
  if (pNodeUnit == nullptr) return;
  // The model is written by the method the piping page works with: a drop
  // that ran this dialog to choose it must be able to place its unit.
  const bool bWriteSelection = SelectionMethodInForce() != 0;
  // A model is written only if one was chosen or selected in this showing and the method allows
  // it. Pressing OK at once keeps the node's model and its stored capacities.
  const bool bWriteModel = bWriteSelection && m_bModelChosen;
  const CString szProductName = bWriteSelection ? GetCurString() : pNodeUnit->m_szProductName;
  const CString szModel = bWriteModel ? m_szSelectedModel : pNodeUnit->m_szModel;
  // Tests the names the node would end up with, whether newly chosen or kept, so no unit is stored
  // without a model, contents or product name.
  if (szModel.IsEmpty() || pNodeUnit->m_szContents.IsEmpty() || szProductName.IsEmpty()) {
    if (IsShown()) _TRS_AfxMessageBox(Tr(L"Pls select equipment model"), 0);
    return;
  }
  // The number may have been typed since the last count, so the group is counted again for the
  // number about to be stored.
  if (bInSystem) SetGroupCount(nZone);
  if (bInSystem && m_nGroupUnitCount > kMaxGroupUnits) {
    CString szText;
    szText.Format(L"%s", TranslateString(L"\"The max IDU quantity is 16.\"").GetString());
    _3MessageBox(szText);
    return;
  }

  // Every check passed: the write-back.
  m_pMap->m_szNo = m_szIduName;
  m_pMap->RoomName = m_szRoomName;
  pNodeUnit->m_nFanSpeed = m_nFanSpeed;
  // An untouched height is not converted back from its display text, which would replace the
  // stored metres with a rounded figure.
  if (bHeightTyped) {
    m_dbHeight = ConvertLengthToMetre(dbHeightShown);
    m_pMap->m_Coordinate.z = m_dbHeight;
  }
  // The pipe's length edit is hidden: no length of it is ever taken back.
  if (m_shown.Typed(this, IDC_INUNIT_EDIT_PIPE)) m_pMap->pipe.m_dbLength = m_dbPipeLength;
  m_pMap->m_nControlZoneNo = nZone;
  if (bWriteSelection) {
    m_pMap->RoomName = m_szRoomName;
    // The model, its capacities and the ratings are stored as a set, so the node does not hold the
    // figures of one model under the name of another.
    if (bWriteModel) {
      pNodeUnit->m_szModel = m_szSelectedModel;
      pNodeUnit->SetCoolCapacity(m_szCapacityTH);
      pNodeUnit->SetHeatCapacity(m_szCapacityHC);
      pNodeUnit->SetSensibleCapacity(m_szCapacitySH);
      pNodeUnit->m_dbATH = m_dbAvailableTH;
      pNodeUnit->m_dbASH = m_dbAvailableSH;
      pNodeUnit->m_dbAHC = m_dbAvailableHC;
    }
    // The conditions, requirements and safety factors are stored even when no new model was
    // chosen, but only where the method allows the selection to be changed.
    pNodeUnit->m_szCoolDBT = m_szCoolDBT;
    pNodeUnit->m_szCoolRH = m_szCoolRH;
    pNodeUnit->m_szCoolWBT = m_szCoolWBT;
    pNodeUnit->m_dbCoolRTC = m_dbCoolRTC;
    pNodeUnit->m_dbCoolRSC = m_dbCoolRSC;
    pNodeUnit->m_szHeatDBT = m_szHeatDBT;
    pNodeUnit->m_dbHeatRTC = m_dbHeatRTC;
    pNodeUnit->m_nCoolSafelyFactor = m_nCoolSafelyFactor;
    pNodeUnit->m_nHeatSafelyFactor = m_nHeatSafelyFactor;
    pNodeUnit->m_nFanSpeed = m_nFanSpeed;
    pNodeUnit->m_szProductName = szProductName;
  }
  pNodeUnit->m_szIduCatalog = m_szIduCatalog;
  // A new model brings its catalogue facts (the model capacity that the
  // system's ratio sums) with it.
  if (bWriteModel) pNodeUnit->ReadModelInfo();
  // Called after the last write, so it works on the finished node, and before the dialog closes.
  AfterNodeEdit();
  CPropertyDlg::OnOK();
}
