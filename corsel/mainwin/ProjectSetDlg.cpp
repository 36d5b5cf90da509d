/*
 * Runs the project page: it lays out the controls, carries their values between the page, its
 * members and g_pProject, and handles New, Open and Save. Members are the middle station:
 * FillControls writes them to the controls, and UpdateData(TRUE) or a change handler reads them
 * back and stores them in the project at once. m_bFilling marks the time when code fills the
 * controls, so that the change handlers do not take that text for typing. New empties the project
 * first and then resets the page, Open expects g_pProject to be loaded already, and Save settles
 * the file path before it asks the host to write the file.
 */
#include "ProjectSetDlg.h"

#include <vector>

#include "Bitmaps.h"
#include "ControlPicListDlg.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "HTempResource.h"
#include "IDPEx.h"
#include "Language.h"
#include "MProjectDlg.h"
#include "MainWinText.h"
#include "MainWindowServices.h"
#include "Numbers.h"
#include "ProductDb.h"
#include "ProductRules.h"
#include "Project.h"
#include "ResourceDll.h"
#include "Units.h"
#include "port/resources.h"
#include "win/paths.h"

namespace {

using namespace port::rc;

const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// CBS_DROPDOWN leaves the text part of the combo editable, so a place can be typed as well as
// picked. That is why the message map handles CBN_EDITCHANGE next to CBN_SELCHANGE for country,
// state and city.
const DWORD kCombo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;

// One labelled row of the project information: label at x, field at x + 96.
#define INFO_EDIT(label, labelId, editId, y) \
  LTEXT(label, labelId, 16, y + 2, 92, 8), EDITTEXT(editId, 110, y, 150, 12, kEdit)
// One labelled row of a design-condition group.
#define COND_EDIT(label, labelId, editId, y) \
  LTEXT(label, labelId, 292, y + 2, 120, 8), EDITTEXT(editId, 416, y, 60, 12, kEdit)

// Several controls share one place, so code must leave just one of each set visible. Indoor wet
// bulb and humidity both sit at y 48, the outdoor cooling pair at 90, the outdoor heating pair at
// 214, and the four water rows at 266. The selection and calculation groups also cover the same
// rectangle, the second being created hidden. Coordinates are dialog units, not pixels. Only the
// country list is sorted by the control, so an index there need not match the order in which items
// were added.
const port::ResourceModule s_ProjectSetDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_PROJECT_SET, 0, 0, 560, 290, L"", WS_CHILD | DS_CONTROL,
               {
                   GROUPBOX(L"Project info", IDC_GROUP_PROJECT_INFO, 8, 4, 262, 226),
                   INFO_EDIT(L"Project name", IDC_LABEL_PROJECT_NAME, IDC_PROJECT_NAME, 18),
                   INFO_EDIT(L"Project address", IDC_LABEL_PROJECT_SITE, IDC_PROJECT_SITE, 36),
                   LTEXT(L"Country", IDC_LABEL_COUNTRY, 16, 56, 92, 8),
                   COMBOBOX(IDC_COMBO_COUNTRY, 110, 54, 150, 120, kCombo | CBS_SORT),
                   LTEXT(L"State", IDC_LABEL_STATE, 16, 74, 92, 8),
                   COMBOBOX(IDC_COMBO_STATE, 110, 72, 150, 120, kCombo),
                   LTEXT(L"City", IDC_LABEL_CITY, 16, 92, 92, 8),
                   COMBOBOX(IDC_COMBO_CITY, 110, 90, 150, 120, kCombo),
                   INFO_EDIT(L"Altitude", IDC_LABEL_ALTITUDE, IDC_EDIT_ALTITUDE, 108),
                   INFO_EDIT(L"Client name", IDC_LABEL_PROJECT_CLIENT, IDC_PROJECT_CLIENT, 126),
                   INFO_EDIT(L"Client Address", IDC_LABEL_PROJECT_CLIENT_ADDRESS, IDC_PROJECT_CLIENT_ADDRESS, 144),
                   LTEXT(L"Date", IDC_LABEL_PROJECT_DATE, 16, 164, 92, 8),
                   CONTROL(L"", IDC_PROJECT_DATE, DATETIMEPICK_CLASS, WS_BORDER | WS_TABSTOP, 110, 162, 100, 12),
                   INFO_EDIT(L"Reference", IDC_LABEL_PROJECT_REFERENCE, IDC_PROJECT_REFERENCE, 180),
                   INFO_EDIT(L"Revision", IDC_LABEL_PROJECT_REVISION, IDC_PROJECT_REVISION, 198),
                   EDITTEXT(IDC_EDIT_LABEL, 110, 214, 60, 12, kEdit).Hidden(),
                   LTEXT(L"Outdoor barometric pressure in summer(Pa):", IDC_LABEL_PRESS, 16, 236, 92, 8).Hidden(),
                   EDITTEXT(IDC_EDIT_PRESS, 110, 234, 60, 12, kEdit).Hidden(),
                   LTEXT(L"Outdoor mean air velocity in summer(m/s):", IDC_LABEL_VELOCITY, 16, 250, 92, 8).Hidden(),
                   EDITTEXT(IDC_EDIT_VELOCITY, 110, 248, 60, 12, kEdit).Hidden(),
                   LTEXT(L"LONGITUDE", IDC_LABEL_LONGITUDE, 180, 236, 40, 8).Hidden(),
                   EDITTEXT(IDC_EDIT_LONGITUDE, 220, 234, 40, 12, kEdit).Hidden(),
                   LTEXT(L"LATITUDE", IDC_LABEL_LATITUDE, 180, 250, 40, 8).Hidden(),
                   EDITTEXT(IDC_EDIT_LATITUDE, 220, 248, 40, 12, kEdit).Hidden(),

                   GROUPBOX(L"Selection method", IDC_GROUP_SELECTION, 8, 234, 262, 50),
                   AUTOCHECKBOX(L"Selection according to cooling capacity", IDC_CHECK_BY_COOLING, 16, 248, 240, 12),
                   AUTOCHECKBOX(L"Selection according to heating capacity", IDC_CHECK_BY_HEATING, 16, 264, 240, 12),
                   GROUPBOX(L"Calculation method", IDC_GROUP_CALCULATION, 8, 234, 262, 50).Hidden(),
                   AUTOCHECKBOX(L"Drawing according to Load and Selection", IDC_CHECK_DRAW_LOAD, 16, 248, 200, 12)
                       .Hidden(),
                   AUTOCHECKBOX(L"Drawing directly", IDC_CHECK_DRAW_DIRECT, 16, 264, 200, 12).Hidden(),
                   AUTOCHECKBOX(L"Detailed Calculation", IDC_CHECK_DETAILED, 140, 248, 120, 12).Hidden(),
                   AUTOCHECKBOX(L"Rough Calculation by estimate", IDC_CHECK_ROUGH, 140, 264, 120, 12).Hidden(),
                   AUTOCHECKBOX(L"degree celsius", IDC_CHECK_CELSIUS, 140, 248, 100, 12).Hidden(),
                   AUTOCHECKBOX(L"degree fahrenheit", IDC_CHECK_FAHRENHEIT, 140, 264, 100, 12).Hidden(),

                   GROUPBOX(L"Design condition", IDC_GROUP_DESIGN, 278, 4, 276, 280),
                   GROUPBOX(L"Design cooling condition", IDC_GROUP_COOLING, 284, 16, 264, 118),
                   COND_EDIT(L"Indoor dry bulb(\u00B0C)", IDC_LABEL_COOL_TEMP, IDC_EDIT_COOL_TEMP, 30),
                   COND_EDIT(L"Indoor wet bulb(\u00B0C)", IDC_LABEL_COOL_WET, IDC_EDIT_COOL_WET, 48),
                   COND_EDIT(L"Indoor rel. humidity(%)", IDC_LABEL_COOL_RH, IDC_EDIT_COOL_RH, 48),
                   COND_EDIT(L"Outdoor dry bulb(\u00B0C)", IDC_LABEL_SUMMER_DRY, IDC_EDIT_SUMMER_DRY, 72),
                   COND_EDIT(L"Outdoor wet-bulb(\u00B0C)", IDC_LABEL_SUMMER_WET, IDC_EDIT_SUMMER_WET, 90),
                   COND_EDIT(L"Outdoor rel. humidity(%)", IDC_LABEL_SUMMER_RH, IDC_EDIT_SUMMER_RH, 90),
                   GROUPBOX(L"Design heating condition", IDC_GROUP_HEATING, 284, 140, 264, 118),
                   COND_EDIT(L"Indoor dry bulb(\u00B0C)", IDC_LABEL_HEAT_TEMP, IDC_EDIT_HEAT_TEMP, 154),
                   COND_EDIT(L"Indoor wet bulb(\u00B0C)", IDC_LABEL_HEAT_WET, IDC_EDIT_HEAT_WET, 172),
                   COND_EDIT(L"Outdoor dry bulb(\u00B0C)", IDC_LABEL_WINTER_DRY, IDC_EDIT_WINTER_DRY, 196),
                   COND_EDIT(L"Outdoor wet bulb(\u00B0C)", IDC_LABEL_WINTER_WET, IDC_EDIT_WINTER_WET, 214),
                   COND_EDIT(L"Outdoor rel. humidity(%)", IDC_LABEL_WINTER_RH, IDC_EDIT_WINTER_RH, 214),
                   GROUPBOX(L"Design water condition", IDC_GROUP_WATER, 284, 262, 264, 20).Hidden(),
                   COND_EDIT(L"(C)Water inlet temp(\u00B0C)", IDC_LABEL_COOL_INLET, IDC_EDIT_COOL_INLET, 266),
                   COND_EDIT(L"(H)Water inlet temp(\u00B0C)", IDC_LABEL_HEAT_INLET, IDC_EDIT_HEAT_INLET, 266),
                   COND_EDIT(L"(C)Flow rate", IDC_LABEL_COOL_FLOW, IDC_EDIT_COOL_FLOW, 266),
                   COND_EDIT(L"(H)Flow rate", IDC_LABEL_HEAT_FLOW, IDC_EDIT_HEAT_FLOW, 266),
               }),
    });

#undef INFO_EDIT
#undef COND_EDIT

// The water items stay hidden: the project page shows no water condition.
const int kWaterItems[] = {IDC_LABEL_COOL_INLET, IDC_EDIT_COOL_INLET, IDC_LABEL_HEAT_INLET, IDC_EDIT_HEAT_INLET,
                           IDC_LABEL_COOL_FLOW,  IDC_EDIT_COOL_FLOW,  IDC_LABEL_HEAT_FLOW,  IDC_EDIT_HEAT_FLOW};

// The question of a file that exists: OK replaces it.
bool ConfirmReplace() {
  // Closing the box or pressing Cancel counts as a refusal, because the test is for IDOK alone.
  return _TRS_MessageBox(nullptr, MainText(L"This file name already exists. Do you want to replace it?"),
                         MainText(L"Notice"), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

}  // namespace

// ON_CONTROL_RANGE matches by numeric ID, so the values and order of the IDs in the resource
// header decide which handler an edit reaches. The range from IDC_EDIT_PRESS to IDC_EDIT_LATITUDE,
// for one, has to hold the velocity and longitude edits too, as OnChangeLocationText has cases for
// them. Renumbering an ID can therefore drop an edit out of its handler, or bring in a stranger,
// without any compile error. EN_CHANGE is also sent when code sets the text, which is what the
// m_bFilling tests in the handlers are for.
BEGIN_MESSAGE_MAP(CProjectSetDlg, CMyDialog)
  ON_EN_CHANGE(IDC_PROJECT_NAME, &CProjectSetDlg::OnChangeProjectText)
  ON_EN_CHANGE(IDC_PROJECT_SITE, &CProjectSetDlg::OnChangeProjectText)
  ON_EN_CHANGE(IDC_PROJECT_CLIENT, &CProjectSetDlg::OnChangeProjectText)
  ON_EN_CHANGE(IDC_PROJECT_CLIENT_ADDRESS, &CProjectSetDlg::OnChangeProjectText)
  ON_EN_CHANGE(IDC_PROJECT_REFERENCE, &CProjectSetDlg::OnChangeProjectText)
  ON_EN_CHANGE(IDC_PROJECT_REVISION, &CProjectSetDlg::OnChangeProjectText)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_LABEL, IDC_EDIT_LABEL, &CProjectSetDlg::OnChangeLocationText)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_PRESS, IDC_EDIT_LATITUDE, &CProjectSetDlg::OnChangeLocationText)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_ALTITUDE, IDC_EDIT_ALTITUDE, &CProjectSetDlg::OnChangeLocationText)
  ON_NOTIFY(DTN_DATETIMECHANGE, IDC_PROJECT_DATE, &CProjectSetDlg::OnDateChanged)
  ON_NOTIFY(DTN_CLOSEUP, IDC_PROJECT_DATE, &CProjectSetDlg::OnDateChanged)
  ON_NOTIFY(NM_KILLFOCUS, IDC_PROJECT_DATE, &CProjectSetDlg::OnDateKillFocus)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_SUMMER_DRY, IDC_EDIT_SUMMER_DRY, &CProjectSetDlg::OnConditionChange)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_WINTER_DRY, IDC_EDIT_WINTER_DRY, &CProjectSetDlg::OnConditionChange)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_SUMMER_WET, IDC_EDIT_SUMMER_RH, &CProjectSetDlg::OnConditionChange)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_COOL_TEMP, IDC_EDIT_COOL_INLET, &CProjectSetDlg::OnConditionChange)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_WINTER_RH, IDC_EDIT_WINTER_RH, &CProjectSetDlg::OnConditionChange)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_COOL_WET, IDC_EDIT_COOL_WET, &CProjectSetDlg::OnConditionChange)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_HEAT_WET, IDC_EDIT_HEAT_WET, &CProjectSetDlg::OnConditionChange)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_HEAT_INLET, IDC_EDIT_HEAT_INLET, &CProjectSetDlg::OnConditionChange)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_COOL_FLOW, IDC_EDIT_COOL_FLOW, &CProjectSetDlg::OnConditionChange)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_WINTER_WET, IDC_EDIT_WINTER_WET, &CProjectSetDlg::OnConditionChange)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_HEAT_FLOW, IDC_EDIT_HEAT_FLOW, &CProjectSetDlg::OnConditionChange)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_COOL_RH, IDC_EDIT_COOL_RH, &CProjectSetDlg::OnConditionChange)
  ON_CONTROL_RANGE(EN_SETFOCUS, IDC_EDIT_SUMMER_DRY, IDC_EDIT_SUMMER_WET, &CProjectSetDlg::OnConditionFocus)
  ON_CONTROL_RANGE(EN_SETFOCUS, IDC_EDIT_COOL_TEMP, IDC_EDIT_COOL_INLET, &CProjectSetDlg::OnConditionFocus)
  ON_CONTROL_RANGE(EN_SETFOCUS, IDC_EDIT_COOL_WET, IDC_EDIT_COOL_WET, &CProjectSetDlg::OnConditionFocus)
  ON_CONTROL_RANGE(EN_SETFOCUS, IDC_EDIT_HEAT_WET, IDC_EDIT_HEAT_WET, &CProjectSetDlg::OnConditionFocus)
  ON_CONTROL_RANGE(EN_SETFOCUS, IDC_EDIT_HEAT_INLET, IDC_EDIT_HEAT_INLET, &CProjectSetDlg::OnConditionFocus)
  ON_CONTROL_RANGE(EN_SETFOCUS, IDC_EDIT_WINTER_WET, IDC_EDIT_WINTER_WET, &CProjectSetDlg::OnConditionFocus)
  ON_CONTROL_RANGE(EN_SETFOCUS, IDC_EDIT_COOL_RH, IDC_EDIT_COOL_RH, &CProjectSetDlg::OnConditionFocus)
  // The range hint goes with the focus: every edit of the hints lies in this range.
  ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_EDIT_SUMMER_DRY, IDC_EDIT_WINTER_WET, &CProjectSetDlg::OnConditionKillFocus)
  ON_BN_CLICKED(IDC_CHECK_DETAILED, &CProjectSetDlg::OnCheckDetailed)
  ON_BN_CLICKED(IDC_CHECK_ROUGH, &CProjectSetDlg::OnCheckRough)
  ON_BN_CLICKED(IDC_CHECK_BY_COOLING, &CProjectSetDlg::OnCheckByCooling)
  ON_BN_CLICKED(IDC_CHECK_BY_HEATING, &CProjectSetDlg::OnCheckByHeating)
  ON_CBN_SELCHANGE(IDC_COMBO_COUNTRY, &CProjectSetDlg::OnCbnSelchangeComboCountry)
  ON_CBN_SELENDCANCEL(IDC_COMBO_COUNTRY, &CProjectSetDlg::OnCbnSelendcancelComboCountry)
  ON_CBN_SETFOCUS(IDC_COMBO_COUNTRY, &CProjectSetDlg::OnCbnSetfocusComboCountry)
  ON_CBN_EDITCHANGE(IDC_COMBO_COUNTRY, &CProjectSetDlg::OnCbnEditchangeComboCountry)
  ON_CBN_SELCHANGE(IDC_COMBO_STATE, &CProjectSetDlg::OnCbnSelchangeComboState)
  ON_CBN_SELENDCANCEL(IDC_COMBO_STATE, &CProjectSetDlg::OnCbnSelendcancelComboState)
  ON_CBN_SETFOCUS(IDC_COMBO_STATE, &CProjectSetDlg::OnCbnSetfocusComboState)
  ON_CBN_EDITCHANGE(IDC_COMBO_STATE, &CProjectSetDlg::OnCbnEditchangeComboState)
  ON_CBN_SELCHANGE(IDC_COMBO_CITY, &CProjectSetDlg::OnCbnSelchangeComboCity)
  ON_CBN_EDITCHANGE(IDC_COMBO_CITY, &CProjectSetDlg::OnCbnEditchangeComboCity)
  ON_WM_SHOWWINDOW()
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CProjectSetDlg::CProjectSetDlg(CWnd* pParent)
    : CMyDialog(IDD_PROJECT_SET, 0, pParent), m_Date(CTime::GetCurrentTime()) {}

CProjectSetDlg::~CProjectSetDlg() {
  // The global pointer refers to a font inside this object, so it has to be cleared before the
  // member dies. The comparison leaves the pointer alone when it has since been set to another
  // font.
  if (g_pProjectSetGroupFont == &m_BoldFont) g_pProjectSetGroupFont = nullptr;
  if (m_hBitmap) DeleteObject(m_hBitmap);
}

// Serves both directions: UpdateData(FALSE) copies the members into the controls and
// UpdateData(TRUE) copies them back. The altitude and the temperature edits are absent here. The
// altitude is held in metres but shown in the page's own unit, so FillControls and
// OnChangeLocationText convert it by hand.
void CProjectSetDlg::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROJECT_DATE, m_DateCtrl);
  DDX_Control(pDX, IDC_COMBO_COUNTRY, m_cbCountry);
  DDX_Control(pDX, IDC_COMBO_CITY, m_cbCity);
  DDX_Control(pDX, IDC_COMBO_STATE, m_cbState);
  DDX_Text(pDX, IDC_PROJECT_NAME, m_szProjectName);
  DDX_Text(pDX, IDC_PROJECT_SITE, m_szProjectSite);
  // The member names differ from what the page shows: m_szSurName holds the client name and
  // m_szJobTitle the client address. The project's fields carry the same names, so the pairing
  // holds there as well.
  DDX_Text(pDX, IDC_PROJECT_CLIENT, m_szSurName);
  DDX_Text(pDX, IDC_PROJECT_CLIENT_ADDRESS, m_szJobTitle);
  DDX_Text(pDX, IDC_PROJECT_REFERENCE, m_szReference);
  DDX_Text(pDX, IDC_PROJECT_REVISION, m_szRevision);
  DDX_Text(pDX, IDC_EDIT_LABEL, m_szLabel);
  DDX_NumberText(pDX, IDC_EDIT_PRESS, m_szPress);
  DDX_NumberText(pDX, IDC_EDIT_VELOCITY, m_szVelocity);
  DDX_NumberText(pDX, IDC_EDIT_LONGITUDE, m_szLongitude);
  DDX_NumberText(pDX, IDC_EDIT_LATITUDE, m_szLatitude);
  DDX_NumberText(pDX, IDC_EDIT_COOL_RH, m_Cond.szCoolRH);
  DDX_NumberText(pDX, IDC_EDIT_WINTER_RH, m_Cond.szWinterRH);
  DDX_Check(pDX, IDC_CHECK_DRAW_LOAD, m_bLoad);
  DDX_Check(pDX, IDC_CHECK_DRAW_DIRECT, m_bDraw);
  DDX_Check(pDX, IDC_CHECK_DETAILED, m_bCheckLoad);
  DDX_Check(pDX, IDC_CHECK_ROUGH, m_bCheckGusuan);
  DDX_Check(pDX, IDC_CHECK_BY_COOLING, m_bCool);
  DDX_Check(pDX, IDC_CHECK_BY_HEATING, m_bHeat);
  DDX_DateTimeCtrl(pDX, IDC_PROJECT_DATE, m_Date);
}

// The base call comes first because it runs the data exchange that attaches the combo and date
// members to their windows; the steps below use those members. Filling the page comes before the
// state row is hidden and the rows under it are moved up.
BOOL CProjectSetDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  if (g_pProject) {
    // Drawing is direct when there is no project dialog or its m_nSelection is not 0. With a
    // dialog whose m_nSelection is 0, m_bLoad becomes 1 and m_bDraw 0, so exactly one of the two
    // is set.
    const bool bDirect = g_pMProjectDlg == nullptr || g_pMProjectDlg->m_nSelection != 0;
    m_bLoad = bDirect ? 0 : 1;
    m_bDraw = bDirect ? 1 : 0;
    // m_nSelectByCoolOrHeat is 0 for cooling and anything else for heating. The page keeps it as
    // two opposite flags: a project value of 1 gives m_bCool 0 and m_bHeat 1.
    m_bCool = g_pProject->m_nSelectByCoolOrHeat ? 0 : 1;
    m_bHeat = 1 - m_bCool;
    m_szReference = g_pProject->m_szReference;
    m_szRevision = g_pProject->m_szRevision;
  }
  m_BoldFont.CreateFont(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  for (int nID : {IDC_GROUP_DESIGN, IDC_GROUP_PROJECT_INFO, IDC_GROUP_COOLING, IDC_GROUP_HEATING, IDC_GROUP_WATER,
                  IDC_GROUP_SELECTION})
    if (CWnd* p = GetDlgItem(nID)) p->SetFont(&m_BoldFont);
  // Publishes the address of a member, so the pointer is valid only as long as this dialog object
  // lives. The destructor takes it back.
  g_pProjectSetGroupFont = &m_BoldFont;
  m_Date = CTime::GetCurrentTime();
  m_DateCtrl.SetFormat(L"MM/dd/yyyy");
  m_Tip.Create(this);
  if (g_pFont) m_Tip.SetFont(g_pFont);
  FillControls();
  InitNationCmb(m_szCountry);
  OnCbnSelchangeComboCity();
  ReadDefaultData();
  // The state combo is hidden together with its label, which leaves an empty row between country
  // and city. AdjustSize then closes that gap.
  m_cbState.ShowWindow(SW_HIDE);
  GetDlgItem(IDC_LABEL_STATE)->ShowWindow(SW_HIDE);
  AdjustSize();
  GetWaterFlowRange(m_FlowRange.dbMin, m_FlowRange.dbMax);
  for (int nID : kWaterItems) GetDlgItem(nID)->ShowWindow(SW_HIDE);
  AddNumberFields();
  SetLanguage();
  return TRUE;
}

// Moves each control from the city row down to the revision row up by 24 pixels, keeping its size
// and x position. The shift is relative to where the control stands now, so a second call would
// move everything another 24 pixels. A new row placed below the state has to be added to this
// list, or it stays behind and overlaps its neighbours.
void CProjectSetDlg::AdjustSize() {
  for (int nID : {IDC_LABEL_CITY, IDC_COMBO_CITY, IDC_LABEL_ALTITUDE, IDC_EDIT_ALTITUDE, IDC_LABEL_PROJECT_CLIENT,
                  IDC_PROJECT_CLIENT, IDC_LABEL_PROJECT_CLIENT_ADDRESS, IDC_PROJECT_CLIENT_ADDRESS,
                  IDC_LABEL_PROJECT_DATE, IDC_PROJECT_DATE, IDC_LABEL_PROJECT_REFERENCE, IDC_PROJECT_REFERENCE,
                  IDC_LABEL_PROJECT_REVISION, IDC_PROJECT_REVISION}) {
    CWnd* p = GetDlgItem(nID);
    if (p == nullptr) continue;
    CRect rc;
    p->GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates while MoveWindow on a child expects those of the
    // parent's client area. A control whose client top is 180 goes to 156.
    ScreenToClient(&rc);
    rc.OffsetRect(0, -24);
    p->MoveWindow(rc);
  }
}

void CProjectSetDlg::ShowBackGroundBmp() {
  const CString szFile = FilePath() + L"\\setup.bmp";
  if (!FileExists(szFile)) return;
  HBITMAP hBitmap = static_cast<HBITMAP>(LoadImageW(nullptr, szFile, IMAGE_BITMAP, 0, 0,
                                                    LR_LOADFROMFILE | LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION));
  if (hBitmap == nullptr) return;
  // The old bitmap is deleted only after the new one has loaded, so a missing or unreadable file
  // leaves the current picture in place. From here on this object owns the handle, and the
  // destructor deletes it.
  if (m_hBitmap) DeleteObject(m_hBitmap);
  m_hBitmap = hBitmap;
  SizeWindowToBitmap(this, hBitmap);
}

// The outdoor units take the design conditions from the project when they are
// selected, so there is nothing to copy into them.
void CProjectSetDlg::UpdateAllDesignConditionsToEveryOutUnit() {}

void CProjectSetDlg::EnableCheck(int nID, BOOL bEnable) {
  if (CWnd* p = GetDlgItem(nID)) p->EnableWindow(bEnable);
}

// Makes both drawing modes selectable again after OnShowWindow or OnButtonOpen has disabled them.
// It clears m_bDraw but leaves m_bLoad as it is; in OnButtonNew, ResetData then sets both when the
// page has a window.
void CProjectSetDlg::EnableDrawingModes() {
  EnableCheck(IDC_CHECK_DRAW_DIRECT, TRUE);
  EnableCheck(IDC_CHECK_DRAW_LOAD, TRUE);
  m_bDraw = 0;
  FillControls();
}

// Every edit goes at once into the project.
void CProjectSetDlg::FillControls() {
  // Without a window the members simply keep their values, so callers may use this before the page
  // is created.
  if (GetSafeHwnd() == nullptr) return;
  // Setting the altitude text raises EN_CHANGE. Without the flag, OnChangeLocationText would read
  // the displayed text back and store it, replacing the project's altitude with its rounded form.
  m_bFilling = true;
  UpdateData(FALSE);
  // An empty altitude stays an empty field; passed through the number conversion it would appear
  // as a zero that nobody entered.
  SetDlgItemText(IDC_EDIT_ALTITUDE, m_szAltitude.IsEmpty() ? CString() : EditLengthText(__tstof(m_szAltitude), 0));
  m_bFilling = false;
  ShowConditionEdits();
}

// One handler serves the six text edits. It reads the whole page and stores all six values
// whichever edit changed, so it needs no control ID. The members are updated even when there is no
// project to store them in.
void CProjectSetDlg::OnChangeProjectText() {
  if (m_bFilling) return;
  UpdateData(TRUE);
  if (g_pProject == nullptr) return;
  // The comparison has to be made before the assignment below it. It limits the title update to
  // changes of the name, as typing in the other five edits does not affect it.
  const bool bNameChanged = g_pProject->m_szProjectName != m_szProjectName;
  g_pProject->m_szProjectName = m_szProjectName;
  g_pProject->m_szProjectSite = m_szProjectSite;
  g_pProject->m_szSurName = m_szSurName;
  g_pProject->m_szJobTitle = m_szJobTitle;
  g_pProject->m_szReference = m_szReference;
  g_pProject->m_szRevision = m_szRevision;
  if (bNameChanged && g_pMProjectDlg != nullptr) g_pMProjectDlg->UpdateDialogTitle();
}

// Stores just the field whose ID arrives. Pressure, longitude and latitude also call
// InitSunRadiation, after the new value is in the project, so that the call finds it there. The
// label, air velocity and altitude have no such follow-up.
void CProjectSetDlg::OnChangeLocationText(UINT nID) {
  if (m_bFilling || g_pProject == nullptr) return;
  UpdateData(TRUE);
  CProject& p = *g_pProject;
  switch (nID) {
    case IDC_EDIT_LABEL: p.m_szLabel = m_szLabel; break;
    case IDC_EDIT_PRESS: p.SetPress(m_szPress); p.InitSunRadiation(); break;
    case IDC_EDIT_VELOCITY: p.m_szVelocity = m_szVelocity; break;
    case IDC_EDIT_LONGITUDE: p.m_szLongitude = m_szLongitude; p.InitSunRadiation(); break;
    case IDC_EDIT_LATITUDE: p.m_szLatitude = m_szLatitude; p.InitSunRadiation(); break;
    case IDC_EDIT_ALTITUDE: {
      // A text the field refuses leaves the project's altitude as it is.
      if (!NumberFieldAccepts(IDC_EDIT_ALTITUDE)) break;
      CString sz;
      GetDlgItemText(IDC_EDIT_ALTITUDE, sz);
      // Page and project both get the altitude in metres, whatever unit the edit shows, so they
      // agree and the text can be rebuilt from either.
      m_szAltitude = p.m_szAltitude = ConvertLengthToMetre(sz);
      // Shown, once the person is done with the field, in the page's own
      // format and decimal mark, as the temperatures are.
      const CString szShown = EditLengthText(__tstof(m_szAltitude), 0);
      // SetDlgItemText raises EN_CHANGE again while m_bFilling is false, so this case runs a
      // second time with the formatted text. The comparison ends that: if "0120" is formatted as
      // "120", the nested call reads "120", gets "120" back and sets nothing. Without it the
      // handler would keep calling itself.
      if (szShown != sz) SetDlgItemText(IDC_EDIT_ALTITUDE, szShown);
      break;
    }
    default: break;
  }
}

// Reached on a date change, on closing the calendar and on losing the focus. One action can bring
// several of these, and storing the same date again changes nothing.
void CProjectSetDlg::OnDateChanged(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  if (m_bFilling) return;
  UpdateData(TRUE);
  if (g_pProject != nullptr) g_pProject->m_Date = m_Date;
}

void CProjectSetDlg::OnDateKillFocus(NMHDR* pNMHDR, LRESULT* pResult) { OnDateChanged(pNMHDR, pResult); }

// Detailed and Rough are separate check boxes that these two handlers keep opposite. Ticking
// Detailed stores m_nLoadCalculation 0 and clears Rough; unticking it stores 1 and ticks Rough. So
// one of them is set after each click, and FillControls shows the partner's new state.
void CProjectSetDlg::OnCheckDetailed() {
  UpdateData(TRUE);
  if (g_pProject) g_pProject->m_nLoadCalculation = m_bCheckLoad ? 0 : 1;
  m_bCheckGusuan = !m_bCheckLoad;
  FillControls();
}

void CProjectSetDlg::OnCheckRough() {
  UpdateData(TRUE);
  if (g_pProject) g_pProject->m_nLoadCalculation = m_bCheckGusuan ? 1 : 0;
  m_bCheckLoad = !m_bCheckGusuan;
  FillControls();
}

// Works as the Detailed and Rough pair does, with m_nSelectByCoolOrHeat: ticking cooling stores 0,
// unticking it stores 1 and ticks heating. OnCheckByHeating writes the same field from the other
// side.
void CProjectSetDlg::OnCheckByCooling() {
  UpdateData(TRUE);
  if (g_pProject) g_pProject->m_nSelectByCoolOrHeat = m_bCool ? 0 : 1;
  m_bHeat = !m_bCool;
  FillControls();
}

void CProjectSetDlg::OnCheckByHeating() {
  UpdateData(TRUE);
  if (g_pProject) g_pProject->m_nSelectByCoolOrHeat = m_bHeat ? 1 : 0;
  m_bCool = !m_bHeat;
  FillControls();
}

// Copies the project into the page's members and requires g_pProject to be set, which OnButtonOpen
// checks first. The edits do not show the new values until the caller runs FillControls.
void CProjectSetDlg::ReadFromProject() {
  const CProject& p = *g_pProject;
  m_szProjectName = p.m_szProjectName;
  m_szProjectSite = p.m_szProjectSite;
  m_szSurName = p.m_szSurName;
  m_szCountry = p.m_szCountry;
  m_szState = p.m_szState;
  InitCityCmb(m_szCountry, m_szCity);
  m_szLabel = p.m_szLabel;
  m_szJobTitle = p.m_szJobTitle;
  m_szCity = p.m_szCity;
  m_szState = p.m_szState;
  m_szPress = g_pProject->GetPress();
  m_szVelocity = p.m_szVelocity;
  m_szLongitude = p.m_szLongitude;
  m_szLatitude = p.m_szLatitude;
  m_szAltitude = p.m_szAltitude;
  m_Date = p.m_Date;
  m_bCool = p.m_nSelectByCoolOrHeat ? 0 : 1;
  m_bHeat = 1 - m_bCool;
  m_szReference = p.m_szReference;
  m_szRevision = p.m_szRevision;
  ReadConditionsFromProject();
}

// Runs on showing and on hiding. Hiding also stores the name and the place in the project; both
// cases then refresh the page, the title and the labels.
void CProjectSetDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  if (!bShow) m_Tip.Hide();
  if (g_pProject != nullptr) {
    if (!bShow) {
      // The members are written to the controls before they are stored, so the UpdateData(TRUE)
      // further down reads back the same values rather than a differing control text.
      FillControls();
      g_pProject->m_szProjectName = m_szProjectName;
      g_pProject->m_szCountry = m_szCountry;
      g_pProject->m_szCity = m_szCity;
      g_pProject->m_szState = m_szState;
    }
    // Once the project holds rows or systems, the choice between the two drawing modes is locked.
    // EnableDrawingModes, called for a new project, opens it again.
    if (g_pProject->m_ListRowData.GetCount() > 0 || g_pProject->m_ArrayUnitSystem.GetSize() > 0) {
      EnableCheck(IDC_CHECK_DRAW_DIRECT, FALSE);
      EnableCheck(IDC_CHECK_DRAW_LOAD, FALSE);
    }
    UpdateData(TRUE);
    g_pProject->m_nSelection = 1;
    if (g_pMProjectDlg) g_pMProjectDlg->UpdateDialogTitle();
    // The project decides here, not the check boxes that UpdateData has just read, so a selection
    // method changed elsewhere appears when the page is shown.
    m_bCool = g_pProject->m_nSelectByCoolOrHeat ? 0 : 1;
    m_bHeat = 1 - m_bCool;
    FillControls();
    SetLanguage();
  }
  CMyDialog::OnShowWindow(bShow, nStatus);
}

void CProjectSetDlg::OnDestroy() {
  CMyDialog::OnDestroy();
  SaveDefaultData();
}

// Returns 1 when the new project is in place and 0 when nothing was changed, either because there
// is no project or because the user stopped it.
int CProjectSetDlg::OnButtonNew() {
  if (g_pProject == nullptr) return 0;
  // A project with floors or systems is offered a save first, unless it holds
  // nothing its file does not; New goes on only when the user declines it or
  // the host wrote the file.
  if ((g_pProject->GetFloorCount() > 0 || g_pProject->m_ArrayUnitSystem.GetSize() > 0) &&
      g_pProject->IsChangedSinceFile()) {
    const int nAnswer =
        _TRS_MessageBox(g_pMProjectDlg != nullptr ? g_pMProjectDlg->GetSafeHwnd() : nullptr,
                        MainText(L"The current project hasn't been saved. Do you want to save it?"),
                        MainText(L"Warning"), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL) return 0;
    // Answering Yes is not enough by itself. If the user then cancels the file dialog,
    // OnButtonSave returns 0 and the current project stays untouched.
    if (nAnswer == IDYES && OnButtonSave() != 1) return 0;
  }
  DeleteAllKeepingUnits(*g_pProject);
  if (g_pMProjectDlg != nullptr) g_pMProjectDlg->OnButtonProject();
  if (CControlSystemCatalogue* pCatalogue = ControllerCatalogue()) pCatalogue->Reset();
  EnableDrawingModes();
  if (GetSafeHwnd() != nullptr) {
    // The page shows the new project: no name, site, client or reference of
    // the project before (as the start window's New gives it), its
    // conditions in its units, the labels of those units, and the title
    // without the old file.
    ResetData();
    // ResetData has just reset the page's temperatures, so the conditions are read from the
    // emptied project before FillControls shows them.
    ReadConditionsFromProject();
    FillControls();
    SetLanguage();
  }
  if (g_pMProjectDlg != nullptr) g_pMProjectDlg->UpdateDialogTitle();
  return 1;
}

// DeleteAll resets the whole project, so the display units, the unit mode and the humidity mode
// are put aside and written back. The values are kept by position: ProjectDisplayUnitKeys must
// give the same entries in the same order both times, or units would land in the wrong fields.
// Each key holds a pointer to an int member, and project.*key.pField reads as
// project.*(key.pField).
void CProjectSetDlg::DeleteAllKeepingUnits(CProject& project) {
  std::vector<int> units;
  for (const CProjectIntKey& key : ProjectDisplayUnitKeys()) units.push_back(project.*key.pField);
  const int nMode = project.m_nUnitMode, nHumidity = project.m_nHumidity;
  project.DeleteAll();
  size_t i = 0;
  for (const CProjectIntKey& key : ProjectDisplayUnitKeys()) project.*key.pField = units[i++];
  project.m_nUnitMode = nMode;
  project.m_nHumidity = nHumidity;
}

// Reads no file and ignores the path: it brings the page and the main dialog into line with what
// g_pProject already holds. It returns 0 only when there is no project.
int CProjectSetDlg::OnButtonOpen(CString /*szPath*/) {
  if (g_pProject == nullptr) return 0;
  m_Tip.Hide();  // a hint of the project before no longer belongs to the page
  if (CControlSystemCatalogue* pCatalogue = ControllerCatalogue()) pCatalogue->ReadFromProject();
  ReadFromProject();
  if (g_pMProjectDlg != nullptr) {
    CStepFlags flags;
    flags.m_bPipeDraw = g_pProject->m_bPipeDraw;
    flags.m_bControlSelct = g_pProject->m_bControlSelct;
    flags.m_bElectricDraw = g_pProject->m_bElectricDraw;
    flags.m_bResult = g_pProject->m_bResult;
    flags.m_bEnd = g_pProject->m_bEnd;
    g_pMProjectDlg->SetStepFlags(flags);
  }
  if (GetSafeHwnd() != nullptr) {
    // An opened project is set to direct drawing, and the other mode and both calculation boxes
    // are disabled.
    m_bDraw = 1;
    m_bLoad = 0;
    EnableCheck(IDC_CHECK_DRAW_DIRECT, TRUE);
    EnableCheck(IDC_CHECK_DRAW_LOAD, FALSE);
    EnableCheck(IDC_CHECK_DETAILED, FALSE);
    EnableCheck(IDC_CHECK_ROUGH, FALSE);
    FillControls();
    SetLanguage();
    if (IsWindowVisible()) {
      // Hiding and showing makes Windows send WM_SHOWWINDOW twice, so OnShowWindow does its full
      // refresh. Its hide branch writes the page's name and place into the project, so
      // ReadFromProject must have run before; otherwise the previous project's values would
      // overwrite the opened ones.
      ShowWindow(SW_HIDE);
      ShowWindow(SW_SHOW);
    }
  }
  if (g_pMProjectDlg != nullptr) {
    g_pMProjectDlg->RefreshButtonStatus();
    g_pMProjectDlg->UpdateDialogTitle();
  }
  if (g_pElectricSelectionDlg != nullptr) g_pElectricSelectionDlg->RefreshCentralGrids();
  return 1;
}

int CProjectSetDlg::OnButtonSave() { return SaveProject(false); }

int CProjectSetDlg::OnButtonSaveas() { return SaveProject(true); }

// Returns 1 only when the host reports 1. A refused number, a missing project, a cancelled file
// dialog and a declined replace each give 0 before the host is asked. With bAskPath false, the
// file dialog appears only for a project that has no path yet.
int CProjectSetDlg::SaveProject(bool bAskPath) {
  // A typed number the page cannot take is not saved as something else.
  if (GetSafeHwnd() != nullptr && IsWindowVisible() && !CheckNumberFields()) return 0;
  if (GetSafeHwnd() != nullptr) UpdateData(TRUE);
  if (g_pProject == nullptr) return 0;
  g_pProject->m_szProjectName = m_szProjectName;
  g_pProject->m_szProjectSite = m_szProjectSite;
  // The dry-bulb values are written only when m_condRead reports a change, so an untouched field
  // leaves the project's number as it stands instead of replacing it with the displayed text.
  if (m_condRead.Changed(IDC_EDIT_SUMMER_DRY, m_Cond.szSummerDry)) g_pProject->m_dbSummerDry = __tstof(m_Cond.szSummerDry);
  if (m_condRead.Changed(IDC_EDIT_WINTER_DRY, m_Cond.szWinterDry)) g_pProject->m_dbWinterDry = __tstof(m_Cond.szWinterDry);
  if (bAskPath || g_pProject->m_szProjectFilePath.IsEmpty()) {
    CString szPath;
    if (!AskProjectSavePath(bAskPath ? L"Data file" : L"datafile", !bAskPath, szPath)) return 0;
    // The path becomes the project's only once a replace is confirmed, so a
    // declined replace leaves the next Save on the project's own file.
    if (GetFileAttributesW(szPath) != INVALID_FILE_ATTRIBUTES && !ConfirmReplace()) return 0;
    // Must be set before the host is called, because the message itself carries no path.
    g_pProject->m_szProjectFilePath = szPath;
  }
  return CMProjectDlg::SendToHost(WM_HOST_SAVE_PROJECT) == 1 ? 1 : 0;
}

// Clears the page, clears the matching project fields, then lays the defaults for the current
// language over them. Without a database connection, or when the table cannot be opened, the
// cleared page is shown and the method ends there.
void CProjectSetDlg::ResetData() {
  // Has to come first: after the lines below, the values of the page before the reset are gone.
  SaveDefaultData();
  m_szProjectName.Empty();
  m_szSurName.Empty();
  m_szJobTitle.Empty();
  m_szLabel.Empty();
  m_szProjectSite.Empty();
  m_szCountry.Empty();
  m_szCity.Empty();
  m_szState.Empty();
  m_bLoad = 0;
  m_bDraw = 1;
  m_bCheckLoad = 0;
  m_bCheckGusuan = 1;
  m_szPress = L"98503";
  m_szVelocity = L"0.7";
  m_szLongitude = L"113";
  m_szLatitude = L"23";
  m_Date = CTime::GetCurrentTime();
  m_Cond.ResetTemperatures();
  m_bCool = 1;
  m_bHeat = 0;
  if (g_pProject != nullptr) {
    // The new project starts without a file: a later Save asks for one
    // instead of writing over the previous project's file. The fields the
    // page has just cleared are cleared in the project too, so that what the
    // page shows is what the project saves.
    CProject& p = *g_pProject;
    p.m_szProjectFilePath.Empty();
    p.m_szProjectName = m_szProjectName;
    p.m_szSurName = m_szSurName;
    p.m_szJobTitle = m_szJobTitle;
    p.m_szLabel = m_szLabel;
    p.m_szProjectSite = m_szProjectSite;
    // Goes with m_bCool = 1 above, as 0 stands for cooling.
    p.m_nSelectByCoolOrHeat = 0;
  }
  CAdoConnection* pConnection = GetProductConnection();
  if (pConnection == nullptr) {
    FillControls();
    return;
  }
  try {
    CAdoRecordSet rs(pConnection);
    if (!rs.Open(L"select * From _TRANSLATE_DEFAULT_PARAMETER", adCmdText, adOpenStatic, adLockOptimistic)) {
      FillControls();
      return;
    }
    const CString szLanguage = g_pLanguage ? g_pLanguage->m_szLanguage : CString();
    // The loop does not stop at a match, so with two rows for the same language the values of the
    // later one remain. The comparison is exact, including case. If no row matches, the fields
    // keep their cleared values.
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CString szRowLanguage;
      rs.GetValueString(szRowLanguage, L"LANGUAGE");
      if (szRowLanguage != szLanguage) continue;
      rs.GetValueString(m_szProjectName, L"ProjectName");
      rs.GetValueString(m_szCity, L"City");
      rs.GetValueString(m_szCountry, L"Nation");
      rs.GetValueString(m_szState, L"State");
      rs.GetValueString(m_szAltitude, L"Altitude+ft");
    }
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"Database error"));
    return;
  }
  // The name was cleared in the project earlier, and the language row may have supplied a new one,
  // so it is copied again to keep page and project equal.
  if (g_pProject) g_pProject->m_szProjectName = m_szProjectName;
  // The country list is filled after the loop because the row may have changed m_szCountry.
  // FillControls closes the sequence, so that it shows whatever these steps have set.
  InitNationCmb(m_szCountry);
  ReadDefaultData();
  OnCbnSelchangeComboCity();
  if (g_pElectricSelectionDlg != nullptr) g_pElectricSelectionDlg->RefreshCentralGrids();
  FillControls();
}

// Stores the current project's units, name prefixes and print settings in default.ini as defaults.
// The units come from the same key list that DeleteAllKeepingUnits uses, so a unit added to that
// list is both kept by New and saved here.
void CProjectSetDlg::SaveUnitSetDefaultData() {
  if (g_pProject == nullptr) return;
  const CProject& p = *g_pProject;
  const CString szPath = FilePath() + L"\\default.ini";
  CIDPEx idp;
  // The file is opened before the values are set, so they are applied on top of what it already
  // holds, and it is then saved to the same path.
  idp.Open(szPath);  // a missing file starts an empty one
  for (const CProjectIntKey& key : ProjectDisplayUnitKeys()) idp.SetSubValue(key.szKey, p.*key.pField);
  idp.SetSubValue(L"m_szSystemNamePrefix", p.m_szSystemNamePrefix);
  idp.SetSubValue(L"m_szOutdoorUnitPrefix", p.m_szOutdoorUnitPrefix);
  idp.SetSubValue(L"m_szIndoorUnitPrefix", p.m_szIndoorUnitPrefix);
  idp.SetSubValue(L"m_szRoomPrefix", p.m_szRoomPrefix);
  idp.SetSubValue(L"m_nUnitMode", p.m_nUnitMode);
  idp.SetSubValue(L"m_bPrintPrice", p.m_bPrintPrice);
  idp.SetSubValue(L"m_nHumidity", p.m_nHumidity);
  idp.SetSubValue(L"m_dbPriceRatio", p.m_dbPriceRatio);
  idp.Save(szPath);
}
