/*
 * Edits the project's units, price printing, humidity setting and name prefixes as one set of
 * dialog members. OnInitDialog copies the project into the members and fills the combos,
 * UpdateData moves values between members and controls, and OnOK checks them and writes them back;
 * until then the project isn't changed, so Cancel needs no undo. Combo settings travel as item
 * indexes, which ties the order of the items to the numbers stored in the project. Choosing a
 * preset overwrites all nine unit indexes, in the dialog only.
 */
#include "UnitSetDlg.h"

#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "FileTools.h"
#include "Language.h"
#include "MainWindowServices.h"
#include "Numbers.h"
#include "Project.h"
#include "Units.h"
#include "win/paths.h"

namespace {

using namespace port::rc;

// No CBS_SORT here: items must stay in the order they are added, since their index is the setting
// that is stored.
const DWORD kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// Label and unit combo of one row of the unit group.
#define UNIT_ROW(label, text, combo, y, ...)          \
  LTEXT(text, label, 16, y + 2, 90, 8),               \
      COMBOBOX(combo, 110, y, 90, 80, kCombo).Items(__VA_ARGS__)

// Every unit combo lists the English unit first, which makes index 0 mean English throughout. The
// item texts also serve as the keys that OnInitDialog translates, so a changed text needs a
// matching translation.
const port::ResourceModule s_UnitSetDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_UNITSET, 0, 0, 395, 218, L"Option", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   GROUPBOX(L"Unit selection", IDC_GROUP_UNIT, 7, 7, 200, 185),
                   COMBOBOX(IDC_COMBO_UNIT_PRESET, 15, 19, 184, 60, kCombo),
                   UNIT_ROW(IDC_LABEL_LOAD, L"Load Unit", IDC_COMBO_UNIT_LOAD, 35, {L"Btu/h", L"kW"}),
                   UNIT_ROW(IDC_LABEL_LENGTH, L"Length Unit", IDC_COMBO_UNIT_LENGTH, 51, {L"feet", L"Meters"}),
                   UNIT_ROW(IDC_LABEL_TEMP, L"Temperature", IDC_COMBO_UNIT_TEMP, 67, {L"Fahrenheit", L"Centigrade"}),
                   UNIT_ROW(IDC_LABEL_DIM, L"Dimension", IDC_COMBO_UNIT_DIM, 83, {L"Inches", L"mm"}),
                   UNIT_ROW(IDC_LABEL_WEIGHT, L"Weight", IDC_COMBO_UNIT_WEIGHT, 99, {L"lbs", L"kg"}),
                   UNIT_ROW(IDC_LABEL_PIPE, L"Piping", IDC_COMBO_UNIT_PIPE, 115, {L"Inches", L"mm"}),
                   UNIT_ROW(IDC_LABEL_AIRFLOW, L"Air flow Rate", IDC_COMBO_UNIT_AIRFLOW, 131, {L"CFM", L"L/s", L"m^3/h"}),
                   UNIT_ROW(IDC_LABEL_PRESSURE, L"Pressure", IDC_COMBO_UNIT_PRESSURE, 147, {L"in.w.g", L"Pa"}),
                   UNIT_ROW(IDC_LABEL_WATERFLOW, L"Water flow Rate", IDC_COMBO_UNIT_WATERFLOW, 163,
                            {L"CFM", L"L/s", L"m^3/h", L"L/m"}),

                   GROUPBOX(L"Output price", IDC_GROUP_PRICE, 215, 7, 173, 50),
                   LTEXT(L"Output price", IDC_LABEL_PRINT_PRICE, 223, 21, 70, 8),
                   COMBOBOX(IDC_COMBO_PRINT_PRICE, 300, 19, 80, 60, kCombo),
                   LTEXT(L"Ratio(%)", IDC_LABEL_PRICE_RATIO, 223, 38, 70, 8),
                   EDITTEXT(IDC_EDIT_PRICE_RATIO, 300, 36, 80, 13, ES_AUTOHSCROLL | WS_TABSTOP),

                   GROUPBOX(L"Humidity", IDC_GROUP_HUMIDITY, 215, 62, 173, 32),
                   LTEXT(L"Humidity", IDC_LABEL_HUMIDITY, 223, 76, 45, 8),
                   COMBOBOX(IDC_COMBO_HUMIDITY, 270, 74, 110, 60, kCombo),

                   GROUPBOX(L"Prefix", IDC_GROUP_PREFIX, 215, 99, 173, 93),
                   LTEXT(L"Indoor unit prefix", IDC_LABEL_INDOOR_PREFIX, 223, 113, 75, 8),
                   EDITTEXT(IDC_EDIT_INDOOR_PREFIX, 300, 111, 80, 13, ES_AUTOHSCROLL | WS_TABSTOP),
                   LTEXT(L"Outdoor unit prefix", IDC_LABEL_OUTDOOR_PREFIX, 223, 131, 75, 8),
                   EDITTEXT(IDC_EDIT_OUTDOOR_PREFIX, 300, 129, 80, 13, ES_AUTOHSCROLL | WS_TABSTOP),
                   LTEXT(L"System name prefix", IDC_LABEL_SYSTEM_PREFIX, 223, 149, 75, 8),
                   EDITTEXT(IDC_EDIT_SYSTEM_PREFIX, 300, 147, 80, 13, ES_AUTOHSCROLL | WS_TABSTOP),
                   LTEXT(L"Room name prefix", IDC_LABEL_ROOM_PREFIX, 223, 167, 75, 8),
                   EDITTEXT(IDC_EDIT_ROOM_PREFIX, 300, 165, 80, 13, ES_AUTOHSCROLL | WS_TABSTOP),

                   PUSHBUTTON(L"Set to default", IDC_BUTTON_UNIT_DEFAULT, 7, 198, 70, 14).Hidden(),
                   DEFPUSHBUTTON(L"Ok", IDOK, 268, 198, 58, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 330, 198, 58, 14, WS_TABSTOP),
               }),
    });

#undef UNIT_ROW

const DialogText kTexts[] = {
    {IDC_LABEL_LOAD, L"Load Unit"},
    {IDC_LABEL_PRINT_PRICE, L"Output price"},
    {IDC_LABEL_LENGTH, L"Length Unit"},
    {IDC_LABEL_TEMP, L"Temperature"},
    {IDC_LABEL_DIM, L"Dimension"},
    {IDC_LABEL_WEIGHT, L"Weight"},
    {IDC_LABEL_PIPE, L"Piping"},
    {IDC_LABEL_AIRFLOW, L"Air flow Rate"},
    {IDC_LABEL_WATERFLOW, L"Water flow Rate"},
    {IDC_LABEL_PRESSURE, L"Pressure"},
    {IDC_LABEL_HUMIDITY, L"Humidity"},
    {IDC_GROUP_UNIT, L"Unit selection"},
    {IDC_GROUP_PRICE, L"Output price"},
    {IDC_GROUP_PREFIX, L"Prefix"},
    {IDC_GROUP_HUMIDITY, L"Humidity"},
    {IDC_LABEL_PRICE_RATIO, L"Ratio(%)"},
    {IDC_LABEL_INDOOR_PREFIX, L"Indoor unit prefix"},
    {IDC_LABEL_OUTDOOR_PREFIX, L"Outdoor unit prefix"},
    {IDC_LABEL_SYSTEM_PREFIX, L"System name prefix"},
    {IDC_LABEL_ROOM_PREFIX, L"Room name prefix"},
    {IDC_BUTTON_UNIT_DEFAULT, L"\"Set to default\""},
    {IDOK, L"\"Ok\""},
    {IDCANCEL, L"\"Cancel\""},
};

// The unit labels and combos that the dialog shows.
const int kUnitControls[] = {IDC_LABEL_LOAD,        IDC_LABEL_LENGTH,        IDC_LABEL_TEMP,          IDC_LABEL_DIM,
                             IDC_LABEL_WEIGHT,      IDC_LABEL_PIPE,          IDC_LABEL_AIRFLOW,       IDC_LABEL_WATERFLOW,
                             IDC_LABEL_PRESSURE,    IDC_COMBO_UNIT_LOAD,     IDC_COMBO_UNIT_LENGTH,   IDC_COMBO_UNIT_TEMP,
                             IDC_COMBO_UNIT_DIM,    IDC_COMBO_UNIT_WEIGHT,   IDC_COMBO_UNIT_PIPE,     IDC_COMBO_UNIT_AIRFLOW,
                             IDC_COMBO_UNIT_PRESSURE, IDC_COMBO_UNIT_WATERFLOW};

}  // namespace

BEGIN_MESSAGE_MAP(CUnitSetDlg, CMyDialog)
  ON_CBN_SELCHANGE(IDC_COMBO_UNIT_PRESET, &CUnitSetDlg::OnCbnSelchangeComboUnit)
  // The preset the list shows is the one last chosen, not what the units are
  // set to now: choosing it again from the list applies it as well.
  ON_CBN_SELENDOK(IDC_COMBO_UNIT_PRESET, &CUnitSetDlg::OnCbnSelchangeComboUnit)
  ON_BN_CLICKED(IDC_BUTTON_UNIT_DEFAULT, &CUnitSetDlg::OnBnClickedButtonDefault)
END_MESSAGE_MAP()

CUnitSetDlg::CUnitSetDlg(CWnd* pParent) : CMyDialog(IDD_UNITSET, 1, pParent) {}

CUnitSetDlg::~CUnitSetDlg() = default;

void CUnitSetDlg::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  DDX_CBIndex(pDX, IDC_COMBO_UNIT_LOAD, m_nUnitLoad);
  DDX_CBIndex(pDX, IDC_COMBO_UNIT_LENGTH, m_nUnitLength);
  DDX_Control(pDX, IDC_COMBO_PRINT_PRICE, m_cbPrintPrice);
  DDX_CBIndex(pDX, IDC_COMBO_PRINT_PRICE, m_nPrintPrice);
  // The seven combo ids must be consecutive, starting at IDC_COMBO_UNIT_TEMP, in the order
  // temperature, dimension, weight, piping, air flow, pressure, water flow. OnInitDialog and OnOK
  // use the same order for m_nUnit, so i = 4 is the air flow rate in all three places; a change to
  // one needs the others.
  for (int i = 0; i < 7; i++) DDX_CBIndex(pDX, IDC_COMBO_UNIT_TEMP + i, m_nUnit[i]);
  DDX_Control(pDX, IDC_COMBO_HUMIDITY, m_cbHumidity);
  DDX_CBIndex(pDX, IDC_COMBO_HUMIDITY, m_nHumidity);
  DDX_Control(pDX, IDC_COMBO_UNIT_PRESET, m_cbUnitMode);
  DDX_CBIndex(pDX, IDC_COMBO_UNIT_PRESET, m_nUnitMode);
  DDX_Text(pDX, IDC_EDIT_INDOOR_PREFIX, m_szIndoorUnitPrefix);
  DDX_Text(pDX, IDC_EDIT_OUTDOOR_PREFIX, m_szOutdoorUnitPrefix);
  DDX_Text(pDX, IDC_EDIT_ROOM_PREFIX, m_szRoomPrefix);
  DDX_Text(pDX, IDC_EDIT_SYSTEM_PREFIX, m_szSystemNamePrefix);
  DDX_Text(pDX, IDC_EDIT_PRICE_RATIO, m_szPriceRatio);
}

BOOL CUnitSetDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();

  TranslateDialog(this, L"Option", kTexts);
  if (g_pProjectSetGroupFont != nullptr) {
    for (int nID : {IDC_GROUP_UNIT, IDC_GROUP_PRICE, IDC_GROUP_PREFIX, IDC_GROUP_HUMIDITY})
      if (CWnd* pGroup = GetDlgItem(nID)) pGroup->SetFont(g_pProjectSetGroupFont);
  }

  if (g_pProject != nullptr) {
    const CProject& p = *g_pProject;
    m_nUnitLoad = p.m_nUnit_Load;
    m_nUnitLength = p.m_nUnit_Length;
    // The member is a combo index, not a flag: item 0 is Yes and item 1 is No, so a flag of 1
    // becomes 0. OnOK turns it back.
    m_nPrintPrice = p.m_bPrintPrice != 0 ? 0 : 1;
    const int nUnits[7] = {p.m_nUnit_Temp,        p.m_nUnit_Dim,      p.m_nUnit_Weight,        p.m_nUnit_Pipe,
                           p.m_nUnit_AirFlowRate, p.m_nUnit_Pressure, p.m_nUnit_WaterFlowRate};
    for (int i = 0; i < 7; i++) m_nUnit[i] = nUnits[i];
    // The preset shown is the one the units are set to: English when every
    // unit is the English one, metric when none is; a mix shows neither.
    bool bAllEnglish = m_nUnitLoad == 0 && m_nUnitLength == 0, bNoEnglish = m_nUnitLoad != 0 && m_nUnitLength != 0;
    // Load in Btu/h (0) with length in Meters (1) makes both flags false before the loop starts,
    // giving -1 and no selected preset. An air flow of 2 counts as metric just like 1.
    for (int n : m_nUnit) {
      bAllEnglish = bAllEnglish && n == 0;
      bNoEnglish = bNoEnglish && n != 0;
    }
    m_nUnitMode = bAllEnglish ? 0 : bNoEnglish ? 1 : -1;
    m_nHumidity = p.m_nHumidity;
    m_szIndoorUnitPrefix = p.m_szIndoorUnitPrefix;
    m_szOutdoorUnitPrefix = p.m_szOutdoorUnitPrefix;
    m_szRoomPrefix = p.m_szRoomPrefix;
    m_szSystemNamePrefix = p.m_szSystemNamePrefix;
    // The project holds a fraction and the edit box a percentage: 0.85 is shown as 85. The two
    // functions convert there and back.
    m_szPriceRatio = EditNumberText(
        p.m_dbPriceRatio, [](double db) { return db * 100; }, [](double db) { return db * 0.01; }, 0, 0);
  }

  // Without a price database prices cannot be printed. The project's own flag
  // follows on OK, so a Cancel leaves the project as it was.
  if (GetFileAttributesW(FilePath() + L"\\Price.mdb") == INVALID_FILE_ATTRIBUTES) {
    // Comes after the project's values were loaded, so it overrides them: index 1 is No, and the
    // disabled combo keeps the person from changing it.
    m_nPrintPrice = 1;
    if (CWnd* pPrice = GetDlgItem(IDC_COMBO_PRINT_PRICE)) pPrice->EnableWindow(FALSE);
  }

  for (int nID : kUnitControls)
    if (CWnd* pWnd = GetDlgItem(nID)) pWnd->ShowWindow(SW_SHOW);
  if (CWnd* pDefault = GetDlgItem(IDC_BUTTON_UNIT_DEFAULT)) pDefault->ShowWindow(SW_HIDE);

  // The units' names in the language; the items keep their order, which is
  // the setting each stands for.
  for (int nID : {IDC_COMBO_UNIT_LOAD, IDC_COMBO_UNIT_LENGTH, IDC_COMBO_UNIT_TEMP, IDC_COMBO_UNIT_DIM, IDC_COMBO_UNIT_WEIGHT,
                  IDC_COMBO_UNIT_PIPE, IDC_COMBO_UNIT_AIRFLOW, IDC_COMBO_UNIT_PRESSURE, IDC_COMBO_UNIT_WATERFLOW}) {
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(nID));
    if (pCombo == nullptr) continue;
    CStringArray arItems;
    // The template's texts are collected before ResetContent wipes them, then added back
    // translated in the same order.
    for (int i = 0; i < pCombo->GetCount(); i++) {
      CString szItem;
      pCombo->GetLBText(i, szItem);
      arItems.Add(szItem);
    }
    pCombo->ResetContent();
    for (const CString& szItem : arItems) pCombo->AddString(TranslateString(szItem));
  }
  FillChoiceCombos();

  if (m_Grid.GetSafeHwnd() != nullptr) m_Grid.ShowWindow(SW_HIDE);
  // Has to follow the refilling of the combos: ResetContent drops the selection, and this call
  // sets it again from the members.
  UpdateData(FALSE);
  m_shown.Note(IDC_EDIT_PRICE_RATIO, m_szPriceRatio);
  // Setting a combo's selection from code sends no CBN_SELCHANGE, so filling the controls above
  // doesn't count as a choice by the person.
  m_bPresetChosen = false;
  AddNumberField(CNumberField::Plain(IDC_EDIT_PRICE_RATIO, L"Price ratio", 1, 200, 0, L"%"));
  return TRUE;
}

// Refills the humidity and price combos, which lose their selection by it; callers run
// UpdateData(FALSE) afterwards to restore it. The order of the items is fixed by the stored
// numbers: Yes must stay item 0 for m_nPrintPrice.
void CUnitSetDlg::FillChoiceCombos() {
  CComboBox* pHumidity = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_HUMIDITY));
  CComboBox* pPrice = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_PRINT_PRICE));
  if (pHumidity != nullptr) {
    pHumidity->ResetContent();
    pHumidity->AddString(TranslateString(L"\"Wet Bulb\""));
    pHumidity->AddString(TranslateString(L"\"%RH\""));
  }
  if (pPrice != nullptr) {
    pPrice->ResetContent();
    pPrice->AddString(TranslateString(L"\"Yes\""));
    pPrice->AddString(TranslateString(L"\"No\""));
  }
  // The preset list is there from the start, showing the project's preset; a
  // choice in it applies the preset. An empty combo at the top of the dialog
  // would offer nothing.
  CComboBox* pPreset = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_UNIT_PRESET));
  // Filled only when empty, because InitGrid may have put the two presets in already; a second
  // pass would list them twice. English is index 0 and Metric index 1, as in m_nUnitMode.
  if (pPreset != nullptr && pPreset->GetCount() == 0) {
    pPreset->AddString(TranslateString(L"\"English\""));
    pPreset->AddString(TranslateString(L"\"Metric\""));
  }
}

void CUnitSetDlg::OnOK() {
  // Either failure returns without calling the base class, so the dialog stays open and the
  // project is untouched.
  if (!CheckNumberFields() || !UpdateData(TRUE)) return;
  // Text that doesn't start with a number, or no text, becomes 0 and fails the range test below.
  // Both ends are allowed: 1 and 200 pass, 0.5 and 201 don't.
  const double dbRatio = __tstof(m_szPriceRatio);
  if (dbRatio < 1 || dbRatio > 200) {
    _3MessageBox(TranslateString(L"\"The ratio of price range is [1%-200%]\""));
    return;
  }
  if (g_pProject != nullptr) {
    CProject& p = *g_pProject;
    // The preset as the person chose it; a preset only shown (the one the
    // units are set to) leaves the project's as it is.
    if (m_nUnitMode >= 0 && m_bPresetChosen) p.m_nUnitMode = m_nUnitMode;
    p.m_nUnit_Load = m_nUnitLoad;
    p.m_nUnit_Length = m_nUnitLength;
    p.m_bPrintPrice = m_nPrintPrice == 0 ? 1 : 0;
    p.m_nUnit_Temp = m_nUnit[0];
    p.m_nUnit_Dim = m_nUnit[1];
    p.m_nUnit_Weight = m_nUnit[2];
    p.m_nUnit_Pipe = m_nUnit[3];
    p.m_nUnit_AirFlowRate = m_nUnit[4];
    p.m_nUnit_Pressure = m_nUnit[5];
    p.m_nUnit_WaterFlowRate = m_nUnit[6];
    // Only a ratio that was typed is written, 85 as 0.85. Otherwise the project keeps its exact
    // fraction instead of one rebuilt from the displayed text.
    if (m_shown.Typed(this, IDC_EDIT_PRICE_RATIO)) p.m_dbPriceRatio = dbRatio * 0.01;
    p.m_nHumidity = m_nHumidity;
    p.m_szIndoorUnitPrefix = m_szIndoorUnitPrefix;
    p.m_szOutdoorUnitPrefix = m_szOutdoorUnitPrefix;
    p.m_szRoomPrefix = m_szRoomPrefix;
    p.m_szSystemNamePrefix = m_szSystemNamePrefix;
    SaveUnitSetDefaults();
  }
  CMyDialog::OnOK();
}

void CUnitSetDlg::OnCbnSelchangeComboUnit() {
  // Reads every control first. Without this the UpdateData(FALSE) at the end would put old member
  // values over prefixes or a ratio the person has just typed.
  UpdateData(TRUE);
  m_bPresetChosen = true;
  // The preset is kept in the dialog and reaches the project with OK.
  const int nIndex = m_nUnitMode == 1 ? 1 : 0;
  // Metric gives index 1 everywhere, so air flow and water flow become L/s; their m^3/h at index 2
  // can only be picked in their own combos. With no preset selected (-1) the index is 0, English.
  m_nUnitLoad = nIndex;
  m_nUnitLength = nIndex;
  for (int& n : m_nUnit) n = nIndex;
  UpdateData(FALSE);
}

// The button is hidden; its handler does nothing.
void CUnitSetDlg::OnBnClickedButtonDefault() {}

// Lays a read-only table of English and metric units over the unit group, below the preset combo.
// It also applies the preset through OnCbnSelchangeComboUnit, so a call replaces all nine unit
// settings in the dialog and marks the preset as chosen.
void CUnitSetDlg::InitGrid() {
  CRect rcGroup;
  CWnd* pGroup = GetDlgItem(IDC_GROUP_UNIT);
  if (pGroup == nullptr) return;
  pGroup->GetWindowRect(&rcGroup);
  ScreenToClient(&rcGroup);

  if (CWnd* pPreset = GetDlgItem(IDC_COMBO_UNIT_PRESET)) {
    pPreset->MoveWindow(rcGroup.left, rcGroup.top + 20, rcGroup.Width(), 25);
    CComboBox* pCombo = static_cast<CComboBox*>(pPreset);
    pCombo->ResetContent();
    pCombo->AddString(TranslateString(L"\"English\""));
    pCombo->AddString(TranslateString(L"\"Metric\""));
    // The refill cleared the selection; it has to be set again from m_nUnitMode before the handler
    // reads it back from the combo, or the handler would get -1 and choose English.
    UpdateData(FALSE);
    OnCbnSelchangeComboUnit();
  }

  // A group from (10, 10) to (310, 300) gives a grid from (20, 60) to (300, 290); the 50 at the
  // top leaves room for the preset combo.
  CRect rcGrid(rcGroup.left + 10, rcGroup.top + 50, rcGroup.right - 10, rcGroup.bottom - 10);
  if (m_Grid.GetSafeHwnd() == nullptr) m_Grid.Create(rcGrid, this, IDC_GRID_UNIT_REFERENCE);
  m_Grid.MoveWindow(&rcGrid);
  m_Grid.ShowWindow(SW_SHOW);
  // One heading row plus eight quantities, and a name column plus two unit columns. The counts
  // must match the rows array and the loops that fill the cells.
  m_Grid.SetRowCount(9);
  m_Grid.SetColumnCount(3);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetFixedColumnCount(1);
  m_Grid.SetColumnWidth(0, 150);
  m_Grid.SetColumnWidth(1, 70);
  m_Grid.SetColumnWidth(2, 70);
  m_Grid.SetBkColor(RGB(255, 255, 255));
  m_Grid.SetEditable(FALSE);
  const wchar_t* rows[9][3] = {{L"", L"\"English\"", L"\"Metric\""},
                               {L"\"Unit Capacity\"", L"\"Btu/h\"", L"\"kW\""},
                               {L"\"Unit Dimensions\"", L"\"inch\"", L"\"mm\""},
                               {L"\"Unit Weight\"", L"\"lbs\"", L"\"Kg\""},
                               {L"\"Piping Length\"", L"\"ft\"", L"\"m\""},
                               {L"\"Airflow Rate\"", L"\"CFM\"", L"\"m^3/h\""},
                               {L"\"Temperature\"", L"\"\u00B0F\"", L"\"\u00B0C\""},
                               {L"\"Pressure\"", L"\"in w.g\"", L"\"Pa\""},
                               {L"\"Piping Diameter\"", L"\"inch\"", L"\"mm\""}};
  for (int r = 0; r < 9; r++)
    for (int c = 0; c < 3; c++)
      m_Grid.SetItemText(r, c, rows[r][c][0] != L'\0' ? TranslateString(rows[r][c]) : CString());

  FillChoiceCombos();
  // FillChoiceCombos has just cleared the humidity and price selections; the members still hold
  // them.
  UpdateData(FALSE);
}
