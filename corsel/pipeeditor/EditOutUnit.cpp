/*
 * Runs the property dialog of one outdoor unit: the person picks a product and then a single model
 * or a combination of modules, and the choice goes into the unit's record and its system. Data
 * flows from the record through the prefix combo, the product combo and the product's database
 * table into the model list, and back through saveToOdu. A showing opens with a copy of the
 * record, node and system values, which OnCancel puts back; OnOK drops it after its checks pass.
 * The last choice is kept in three globals, so a new unit of the same family can start from it.
 * Reading the model table waits until the dialog shows, and list writes by the code are bracketed
 * by m_nFilling.
 */
#include "EditOutUnit.h"

#include <cmath>

#include "CorselModule.h"
#include "DesignMessageBoxes.h"
#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "FileTools.h"
#include "HTempResource.h"
#include "Language.h"
#include "MainWindowServices.h"
#include "Numbers.h"
#include "OutUnitDetailDlg.h"
#include "OutUnitMap.h"
#include "PipingWindows.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "ProductRules.h"
#include "Project.h"
#include "ResourceDll.h"
#include "UnitSystem.h"
#include "Units.h"
#include "Geometry.h"
#include "port/resources.h"
#include "win/files.h"

// The last choice written by saveToOdu: product, model and cooling capacity as a kW text. It
// outlives the dialog and serves as the start for a unit without a model, if LastChoiceFits
// agrees; OnCancel puts back the values from before the showing.
CString g_szProductName;
CString g_szModel;
CString g_szLoad;

namespace {

// The capacities the dialog writes into a record. A text that gives the
// number stored (to the two decimals the model list shows) leaves the stored
// text as it is: a value nobody changed keeps its text, so "25.2" read from
// a file is not written back as "25.20".
void WriteCapacities(COutUnit& record, const CString& szCool, const CString& szHeat) {
  // An empty text on either side never counts as the same, so a first capacity is written and an
  // empty new one replaces a stored one. A stored "25.2" against "25.21" differs by 0.01, over the
  // 0.005 limit, and is replaced.
  auto same = [](const CString& szStored, const CString& szNew) {
    return !szStored.IsEmpty() && !szNew.IsEmpty() && std::fabs(__tstof(szStored) - __tstof(szNew)) < 0.005;
  };
  // The two capacities are judged separately: a changed cooling value does not touch the text of
  // an unchanged heating value.
  if (!same(record.m_szCapacityTH, szCool)) record.SetCoolCapacity(szCool);
  if (!same(record.m_szCapacityHC, szHeat)) record.SetHeatCapacity(szHeat);
}

// Whether the last choice may start this record: its product is one of the
// outdoor products of the record's own family (contents, refrigerant and
// series; a heat-pump and a water-source family share a series name), and
// the record names no other product. A model of another series would be
// read against this series' tables.
bool LastChoiceFits(const COutUnit& record) {
  // Before any dialog has saved a choice the globals are empty, and nothing fits.
  if (g_szModel.IsEmpty() || g_szProductName.IsEmpty() || g_pProductCatalogue == nullptr) return false;
  if (!record.m_szProductName.IsEmpty() && record.m_szProductName != g_szProductName) return false;
  CMultiProduct* pProduct =
      g_pProductCatalogue->GetMultiProduct(record.m_szContents, record.m_szRefrigerant, record.m_szSeries);
  // A record whose family the catalogue does not know takes no remembered choice.
  if (pProduct == nullptr) return false;
  for (int i = 0; i < pProduct->m_arrOutdoor.GetSize(); i++)
    if (pProduct->m_arrOutdoor[i].m_szProductName == g_szProductName) return true;
  return false;
}

using namespace port::rc;

// Drop lists that allow no typing. The ratio combo uses CBS_DROPDOWN instead, because a ratio
// between its entries may be typed.
const DWORD kOduDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
const DWORD kOduNumber = ES_AUTOHSCROLL | WS_TABSTOP;

// The winter RH and WBT rows lie on the same spot, and OnShowWindow makes one of the two pairs
// visible. The info static is tall because it takes three lines: model, cooling capacity and
// heating capacity.
const port::ResourceModule s_EditOutUnitResources(
    port::ThisModule(),
    {
        DIALOG(IDD_EDIT_OUTUNIT, 0, 0, 520, 300, L"ODU Selection", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   COMBOBOX(IDC_ODU_COMBO_PREFIX, 7, 7, 60, 100, kOduDropList),
                   COMBOBOX(IDC_ODU_COMBO_PRODUCT, 71, 7, 180, 100, kOduDropList),
                   COMBOBOX(IDC_ODU_COMBO_SELECT_MODE, 255, 7, 92, 60, kOduDropList),
                   CONTROL(L"", IDC_ODU_LIST_UNIT, WC_LISTVIEW,
                           LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 24, 340, 118),
                   LTEXT(L"", IDC_ODU_STATIC_INFO, 7, 146, 340, 62),
                   LTEXT(L"", IDC_ODU_STATIC_UNUSED, 7, 146, 10, 8).Hidden(),
                   LTEXT(L"", IDC_ODU_PICTURE_FRAME, 354, 7, 159, 104),
                   GROUPBOX(L"Connection ratio", IDC_ODU_GROUP_RATIO, 354, 114, 159, 30),
                   AUTOCHECKBOX(L"Ratio(%)", IDC_ODU_CHECK_RATIO, 361, 127, 80, 10),
                   COMBOBOX(IDC_ODU_COMBO_RATIO, 446, 125, 60, 100, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
                   AUTOCHECKBOX(L"Manual selection", IDC_ODU_CHECK_MANUAL, 361, 127, 10, 10).Hidden(),
                   PUSHBUTTON(L"Auto select", IDC_ODU_BUTTON_AUTO, 354, 148, 159, 14),
                   PUSHBUTTON(L"Detailed", IDC_ODU_BUTTON_DETAIL, 354, 165, 77, 14),
                   PUSHBUTTON(L"Capacity detailed", IDC_ODU_BUTTON_CAPACITY, 436, 165, 77, 14),
                   LTEXT(L"ODU name", IDC_ODU_LABEL_NAME, 354, 183, 80, 17),
                   EDITTEXT(IDC_ODU_EDIT_NAME, 436, 184, 77, 13, ES_AUTOHSCROLL | WS_TABSTOP),
                   LTEXT(L"ODU height", IDC_ODU_LABEL_HEIGHT, 354, 201, 80, 17),
                   EDITTEXT(IDC_ODU_EDIT_HEIGHT, 436, 202, 77, 13, kOduNumber),
                   DEFPUSHBUTTON(L"Ok", IDOK, 354, 224, 77, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 436, 224, 77, 14, WS_TABSTOP),

                   GROUPBOX(L"Design cooling condition", IDC_ODU_GROUP_COOL, 7, 212, 140, 50),
                   LTEXT(L"DBT", IDC_ODU_LABEL_SUMMER_DBT, 13, 226, 70, 8),
                   EDITTEXT(IDC_ODU_EDIT_SUMMER_DBT, 90, 224, 50, 13, kOduNumber),
                   GROUPBOX(L"Design heating condition", IDC_ODU_GROUP_HEAT, 153, 212, 194, 50),
                   LTEXT(L"DBT", IDC_ODU_LABEL_WINTER_DBT, 159, 226, 80, 8),
                   EDITTEXT(IDC_ODU_EDIT_WINTER_DBT, 240, 224, 50, 13, kOduNumber),
                   LTEXT(L"RH(%)", IDC_ODU_LABEL_WINTER_RH, 159, 243, 80, 8),
                   EDITTEXT(IDC_ODU_EDIT_WINTER_RH, 240, 241, 50, 13, kOduNumber),
                   LTEXT(L"WBT", IDC_ODU_LABEL_WINTER_WBT, 159, 243, 80, 8),
                   EDITTEXT(IDC_ODU_EDIT_WINTER_WBT, 240, 241, 50, 13, kOduNumber),

                   GROUPBOX(L"Desgin water condition", IDC_ODU_GROUP_WATER, 7, 264, 506, 32),
                   LTEXT(L"(C)Water inlet temperature", IDC_ODU_LABEL_COOL_INLET, 13, 274, 150, 8),
                   EDITTEXT(IDC_ODU_EDIT_COOL_INLET, 165, 272, 50, 12, kOduNumber),
                   LTEXT(L"(C)Flow rate", IDC_ODU_LABEL_COOL_FLOW, 13, 285, 150, 8),
                   EDITTEXT(IDC_ODU_EDIT_COOL_FLOW, 165, 284, 50, 11, kOduNumber),
                   LTEXT(L"(H)Water inlet temperature", IDC_ODU_LABEL_HEAT_INLET, 270, 274, 150, 8),
                   EDITTEXT(IDC_ODU_EDIT_HEAT_INLET, 422, 272, 50, 12, kOduNumber),
                   LTEXT(L"(H)Flow rate", IDC_ODU_LABEL_HEAT_FLOW, 270, 285, 150, 8),
                   EDITTEXT(IDC_ODU_EDIT_HEAT_FLOW, 422, 284, 50, 11, kOduNumber),
               }),
    },
    {
        MENU(IDR_ODU_QUANTITY_MENU,
             {
                 POPUP(L"Quantity",
                       {
                           MENUITEM(L"0", ID_ODU_QUANTITY_0),
                           MENUITEM(L"1", ID_ODU_QUANTITY_1),
                           MENUITEM(L"2", ID_ODU_QUANTITY_2),
                           MENUITEM(L"3", ID_ODU_QUANTITY_3),
                           MENUITEM(L"4", ID_ODU_QUANTITY_4),
                           MENUITEM(L"5", ID_ODU_QUANTITY_5),
                           MENUITEM(L"6", ID_ODU_QUANTITY_6),
                           MENUITEM(L"7", ID_ODU_QUANTITY_7),
                           MENUITEM(L"8", ID_ODU_QUANTITY_8),
                       }),
             }),
    });

// The eight controls of the water values.
const int kOduWaterControls[] = {IDC_ODU_LABEL_COOL_INLET, IDC_ODU_LABEL_HEAT_INLET, IDC_ODU_EDIT_COOL_INLET,
                              IDC_ODU_EDIT_HEAT_INLET,  IDC_ODU_LABEL_COOL_FLOW,  IDC_ODU_EDIT_COOL_FLOW,
                              IDC_ODU_LABEL_HEAT_FLOW,  IDC_ODU_EDIT_HEAT_FLOW};

// The list columns: title key (the load columns get the unit label) and width.
struct OduColumn {
  const wchar_t* szKey;
  // Zero marks a hidden column that carries data for the code; OduColumnWidth leaves zero as it
  // is.
  int nWidth;
  bool bLoad;
};
// The position in this table is the subitem index used throughout the list code: 0 model, 1
// cooling, 2 heating, 3 and 4 picture names, 5 capacity figure, 6 quantity. Reordering it means
// changing the indexes in UpdateContent, both SelectedModel methods and the click handler as well.
const OduColumn kOduColumns[] = {{L"Model", 105, false},  {L"Cooling Capacity", 120, true}, {L"Heating Capacity", 120, true},
                           {L"bmp", 0, false},       {L"Outbmp", 0, false},           {L"ModelCapacity", 0, false},
                           {L"Quantity", 30, false}};

CString OduTr(const wchar_t* szKey) { return TranslateString(szKey); }

// A key looked up as it stands (no quotes removed).
CString OduLangText(const wchar_t* szKey) {
  // Without a language object the key itself is the text, so titles and labels are not blank.
  return g_pLanguage != nullptr ? g_pLanguage->_GETString(szKey, L"") : CString(szKey);
}

// A label and its translated text.
struct OduLabel {
  int nID;
  CString szText;
};

// A visible column is at least as wide as its title needs.
int OduColumnWidth(CListCtrl& list, const CString& szTitle, int nWidth) {
  // Hidden columns must stay at zero; widening them to their title would bring them into view.
  if (nWidth <= 0) return nWidth;
  CClientDC dc(&list);
  // The title is measured in the list's own font, since the fresh DC holds another one. The old
  // font is selected back before the DC goes.
  CFont* pOld = dc.SelectObject(list.GetFont());
  // 32 pixels are added for the space around the title. A title of 110 pixels in a column of 120
  // gives 142, and the column grows; one of 60 gives 92, and it stays at 120.
  const int nTitle = dc.GetTextExtent(szTitle).cx + 32;
  dc.SelectObject(pOld);
  return nTitle > nWidth ? nTitle : nWidth;
}

CString OduComboText(CComboBox& combo, int nIndex) {
  CString s;
  // An index of -1, which a combo gives when nothing is chosen, returns an empty text instead of
  // asking the combo for an entry it does not have.
  if (nIndex >= 0) combo.GetLBText(nIndex, s);
  return s;
}

// The first entry equal to the text, -1 when none.
int OduFindExact(CComboBox& combo, const CString& szText) {
  // Compares whole texts with regard to case, unlike the combo's own FindStringExact, so two
  // entries differing in case count as two.
  for (int i = 0; i < combo.GetCount(); i++)
    if (OduComboText(combo, i) == szText) return i;
  return -1;
}

}  // namespace

// Typing in the ratio box and typing in the name edit share one handler, which reads back the
// whole dialog. The quantity commands come from the menu of counts 0 to 8 that belongs to the
// list's quantity column.
BEGIN_MESSAGE_MAP(CEditOutUnit, CPropertyDlg)
  ON_CBN_SELCHANGE(IDC_ODU_COMBO_PRODUCT, &CEditOutUnit::OnSelchangeComboStyle)
  ON_CBN_SELCHANGE(IDC_ODU_COMBO_PREFIX, &CEditOutUnit::OnSelchangeComboProductNameProfix)
  ON_CBN_SELCHANGE(IDC_ODU_COMBO_RATIO, &CEditOutUnit::OnSelchangeComboRatio)
  ON_CBN_EDITCHANGE(IDC_ODU_COMBO_RATIO, &CEditOutUnit::OnEnChangeEditOutName)
  ON_EN_CHANGE(IDC_ODU_EDIT_NAME, &CEditOutUnit::OnEnChangeEditOutName)
  ON_NOTIFY(NM_CLICK, IDC_ODU_LIST_UNIT, &CEditOutUnit::OnClickListUnitlist)
  ON_BN_CLICKED(IDC_ODU_BUTTON_DETAIL, &CEditOutUnit::OnButton1)
  ON_WM_SHOWWINDOW()
  ON_WM_PAINT()
  ON_BN_CLICKED(IDC_ODU_BUTTON_AUTO, &CEditOutUnit::OnBnClickBtnAutoSelect)
  ON_BN_CLICKED(IDC_ODU_CHECK_RATIO, &CEditOutUnit::OnBnClickedCheckRatio)
  ON_BN_CLICKED(IDC_ODU_CHECK_MANUAL, &CEditOutUnit::OnBnClickedCheckManual)
  ON_CBN_SELCHANGE(IDC_ODU_COMBO_SELECT_MODE, &CEditOutUnit::OnCbnSelchangeComboSelectMode)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_ODU_LIST_UNIT, &CEditOutUnit::OnLvnItemchangedListUnitlist)
  ON_NOTIFY(NM_RCLICK, IDC_ODU_LIST_UNIT, &CEditOutUnit::OnNMRClickListUnitlist)
  ON_COMMAND(ID_ODU_QUANTITY_0, &CEditOutUnit::OnQuantity_0)
  ON_COMMAND(ID_ODU_QUANTITY_1, &CEditOutUnit::OnQuantity_1)
  ON_COMMAND(ID_ODU_QUANTITY_2, &CEditOutUnit::OnQuantity_2)
  ON_COMMAND(ID_ODU_QUANTITY_3, &CEditOutUnit::OnQuantity_3)
  ON_COMMAND(ID_ODU_QUANTITY_4, &CEditOutUnit::OnQuantity_4)
  ON_COMMAND(ID_ODU_QUANTITY_5, &CEditOutUnit::OnQuantity_5)
  ON_COMMAND(ID_ODU_QUANTITY_6, &CEditOutUnit::OnQuantity_6)
  ON_COMMAND(ID_ODU_QUANTITY_7, &CEditOutUnit::OnQuantity_7)
  ON_COMMAND(ID_ODU_QUANTITY_8, &CEditOutUnit::OnQuantity_8)
  ON_EN_CHANGE(IDC_ODU_EDIT_SUMMER_DBT, &CEditOutUnit::OnEnChangeEditSummeryDBT)
  ON_EN_SETFOCUS(IDC_ODU_EDIT_SUMMER_DBT, &CEditOutUnit::OnEnSetfocusEditSummeryDry)
  ON_EN_CHANGE(IDC_ODU_EDIT_WINTER_DBT, &CEditOutUnit::OnEnChangeEditWinterDBT)
  ON_EN_SETFOCUS(IDC_ODU_EDIT_WINTER_DBT, &CEditOutUnit::OnEnSetfocusEditWinterDry)
  ON_EN_CHANGE(IDC_ODU_EDIT_WINTER_RH, &CEditOutUnit::OnEnChangeEditWinterRH)
  ON_EN_CHANGE(IDC_ODU_EDIT_WINTER_WBT, &CEditOutUnit::OnEnChangeEditWinterWBT)
  ON_EN_SETFOCUS(IDC_ODU_EDIT_WINTER_WBT, &CEditOutUnit::OnEnSetfocusEditWinterWBT)
  ON_EN_CHANGE(IDC_ODU_EDIT_COOL_INLET, &CEditOutUnit::OnEnChangeEditInletWaterTempCool)
  ON_EN_CHANGE(IDC_ODU_EDIT_HEAT_INLET, &CEditOutUnit::OnEnChangeEditInletWaterTempHeat)
  ON_EN_CHANGE(IDC_ODU_EDIT_COOL_FLOW, &CEditOutUnit::OnEnChangeEditWaterFlow)
  ON_EN_CHANGE(IDC_ODU_EDIT_HEAT_FLOW, &CEditOutUnit::OnEnChangeEditWaterFlowH)
  ON_BN_CLICKED(IDC_ODU_BUTTON_CAPACITY, &CEditOutUnit::OnBnClickedButtonDetailed)
  ON_WM_CTLCOLOR()
  ON_WM_MBUTTONDBLCLK()
END_MESSAGE_MAP()

CEditOutUnit::CEditOutUnit(COutUnitMap* pMap, CWnd* pParent) : CPropertyDlg(IDD_EDIT_OUTUNIT, pParent), m_pMap(pMap) {
  // The dialog works on the map's own record, not on a copy, so edits reach the unit before OK and
  // OnCancel has to undo them. Since the unit is taken from the map, a non-null unit also means a
  // non-null map.
  if (m_pMap != nullptr) {
    m_pOutUnit = m_pMap->GetOutUnit();
    m_dbElevation = m_pMap->m_Coordinate.z;
  }
  if (m_pOutUnit != nullptr) {
    m_szSelectModel = m_pOutUnit->m_szModel;
    m_szSelectCapacityTH = m_pOutUnit->GetCoolCapacity();
    m_szSelectCapacityHC = m_pOutUnit->GetHeatCapacity();
    // The record keeps the ratio as a fraction and the dialog as a percentage: 1.3 becomes "130".
    m_szRatio.Format(L"%.0f", m_pOutUnit->m_dbRatio * 100);
    m_bCheckRatio = m_pOutUnit->m_bCheckRatio;
  }
  // First values from the project. The water flows are replaced by those of the unit's system when
  // the dialog shows.
  if (g_pProject != nullptr) {
    m_szSummerDBT = ToStringNoComma(g_pProject->m_dbSummerDry);
    m_szWinterDBT = ToStringNoComma(g_pProject->m_dbWinterDry);
    m_szWinterRH = ToStringNoComma(g_pProject->m_dbWinterRH);
    m_szWinterWBT = ToStringNoComma(g_pProject->m_dbWinterWet);
    m_szCoolWaterFlow = ToStringNoComma(g_pProject->m_dbCoolWaterFlowRate);
    m_szHeatWaterFlow = ToStringNoComma(g_pProject->m_dbHeatWaterFlowRate);
  }
}

CEditOutUnit::~CEditOutUnit() = default;

// Null without a map; callers must test it.
CUnitSystem* CEditOutUnit::GetSystem() const { return m_pMap != nullptr ? m_pMap->GetUnitSystem() : nullptr; }

void CEditOutUnit::DoDataExchange(CDataExchange* pDX) {
  // Binds the controls and moves the values in both directions. UpdateData(TRUE) also reads the
  // info text and the height label back into their members, so a member changed in code must be
  // written out before the next read or it is lost. The height, the temperatures and the water
  // values are not exchanged here; they go through m_shown or are set directly.
  CPropertyDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ODU_COMBO_PRODUCT, m_cbProductName);
  DDX_Control(pDX, IDC_ODU_COMBO_PREFIX, m_cbPrefix);
  DDX_Control(pDX, IDC_ODU_COMBO_RATIO, m_cbRatio);
  DDX_Control(pDX, IDC_ODU_COMBO_SELECT_MODE, m_cbSelectMode);
  DDX_Control(pDX, IDC_ODU_LIST_UNIT, m_List);
  DDX_Control(pDX, IDC_ODU_EDIT_COOL_INLET, m_editCoolInlet);
  DDX_Control(pDX, IDC_ODU_EDIT_HEAT_INLET, m_editHeatInlet);
  DDX_Control(pDX, IDC_ODU_EDIT_SUMMER_DBT, m_editSummerDBT);
  DDX_Control(pDX, IDC_ODU_EDIT_WINTER_DBT, m_editWinterDBT);
  DDX_Control(pDX, IDC_ODU_EDIT_WINTER_RH, m_editWinterRH);
  DDX_Control(pDX, IDC_ODU_EDIT_WINTER_WBT, m_editWinterWBT);
  DDX_Control(pDX, IDC_ODU_CHECK_MANUAL, m_checkManual);
  DDX_Control(pDX, IDC_ODU_CHECK_RATIO, m_checkRatio);
  DDX_Text(pDX, IDC_ODU_STATIC_INFO, m_szInfo);
  DDX_Text(pDX, IDC_ODU_EDIT_NAME, m_szODUName);
  DDX_Text(pDX, IDC_ODU_LABEL_HEIGHT, m_szHeightLabel);
  DDX_Text(pDX, IDC_ODU_COMBO_RATIO, m_szRatio);
  DDX_Check(pDX, IDC_ODU_CHECK_RATIO, m_bCheckRatio);
  DDX_NumberText(pDX, IDC_ODU_EDIT_WINTER_RH, m_szWinterRH);
  // Gives -1 when the combo has no selection, which is why saveToOdu and OnOK turn a negative mode
  // into 0 before using it.
  DDX_CBIndex(pDX, IDC_ODU_COMBO_SELECT_MODE, m_nSelectMode);
}

INT_PTR CEditOutUnit::DoModal() { return CPropertyDlg::DoModal(); }

void CEditOutUnit::SetColumnTitles() {
  // Renews the titles at a showing, because the language or the load unit may differ from the time
  // the columns were made. Columns 3 and 4 get their text but no width, so they stay hidden.
  for (int i = 0; i < 5; i++) {
    CString szTitle = OduLangText(kOduColumns[i].szKey);
    if (kOduColumns[i].bLoad) szTitle += GetLoadUnitText(1);
    LVCOLUMN col{};
    col.mask = LVCF_TEXT;
    col.pszText = const_cast<LPWSTR>(szTitle.GetString());
    m_List.SetColumn(i, &col);
    if (kOduColumns[i].nWidth > 0) m_List.SetColumnWidth(i, OduColumnWidth(m_List, szTitle, kOduColumns[i].nWidth));
  }
}

// Prepares what lasts as long as the window: list columns, combos, grid, tooltip and number
// fields. The model rows, the unit's values and most labels follow in OnShowWindow.
BOOL CEditOutUnit::OnInitDialog() {
  // The base call runs the first data exchange, which binds the list and combo members; none of
  // them can be used before it.
  CPropertyDlg::OnInitDialog();
  // The list is filled when the dialog shows, which follows at once: one
  // reading of the product's table per showing.
  m_bListDeferred = true;
  m_szInfo = OduLangText(L"Equipment Model:");
  m_szHeightLabel = OduTr(L"ODU height") + GetLengthUnitText(1) + L"(H)";
  SetDlgItemText(IDC_ODU_BUTTON_DETAIL, OduTr(L"Detailed"));
  m_cbSelectMode.ResetContent();
  // The entry order is the stored mode: index 0 is the recommended single model, index 1 the
  // customised combination. saveToOdu and ShowODUParameterList depend on these numbers.
  m_cbSelectMode.AddString(OduTr(L"\"Recommend\""));
  m_cbSelectMode.AddString(OduTr(L"\"Customize\""));
  if (CUnitSystem* pSystem = GetSystem()) m_nSelectMode = pSystem->m_nSelectODUMode;
  UpdateData(FALSE);

  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (int i = 0; i < 7; i++) {
    CString szTitle = OduLangText(kOduColumns[i].szKey);
    if (kOduColumns[i].bLoad) szTitle += GetLoadUnitText(1);
    m_List.InsertColumn(i, szTitle, LVCFMT_CENTER, OduColumnWidth(m_List, szTitle, kOduColumns[i].nWidth));
  }

  // Must be judged before the combos are filled. Filling them can write a product name into the
  // record, and LastChoiceFits refuses a record that names another product than the last choice.
  const bool bLastChoiceFits = m_pOutUnit != nullptr && LastChoiceFits(*m_pOutUnit);
  InitProductNamePrefixCombox();
  // Cancel gives back the record with its family's product and prefix, as
  // the combos fill them in, but without a model the dialog put there.
  if (m_pOutUnit != nullptr) {
    m_OutUnitCopy.CopyFrom(*m_pOutUnit);
    // Tells OnShowWindow to keep this copy. The lines below may put the remembered model into the
    // record, and a copy taken later would give that model back on Cancel.
    m_bCopyTakenAtInit = true;
  }
  // The record pointer needs no test of its own here, as bLastChoiceFits is true only with a
  // record.
  if (m_szSelectModel.IsEmpty() && bLastChoiceFits) {
    m_szSelectModel = g_szModel;
    m_pOutUnit->m_szModel = g_szModel;
    m_pOutUnit->m_szProductName = g_szProductName;
  }
  if (m_szSelectCapacityTH.IsEmpty() && bLastChoiceFits) m_szSelectCapacityTH = g_szLoad;

  // The grid must exist before ShowPicture, which returns without drawing as long as the grid has
  // no window.
  InitGrid();
  if (m_pOutUnit != nullptr) {
    m_szBmpFile = m_pOutUnit->GetBMPFile();
    if (!m_szBmpFile.IsEmpty()) ShowPicture();
  }
  InitRatioCombox();
  CString szTitle;
  szTitle.Format(L"%s %s", OduTr(L"ODU Selection").GetString(),
                 m_pOutUnit != nullptr ? OduTr(m_pOutUnit->m_szContents).GetString() : L"");
  SetWindowText(szTitle);
  m_Tip.Create(this);
  if (g_pFont != nullptr) m_Tip.SetFont(g_pFont);
  // These four values belong to the project's design conditions and are shown here for
  // information.
  for (int nID : {IDC_ODU_EDIT_SUMMER_DBT, IDC_ODU_EDIT_WINTER_DBT, IDC_ODU_EDIT_WINTER_RH, IDC_ODU_EDIT_WINTER_WBT})
    GetDlgItem(nID)->EnableWindow(FALSE);
  RefreshControlsStatus();
  GetDlgItem(IDC_ODU_BUTTON_CAPACITY)->ShowWindow(getIsShowCapacityButton() ? SW_SHOW : SW_HIDE);
  AddNumberFields();
  return TRUE;
}

void CEditOutUnit::EnableWaterControls(BOOL bEnable) {
  // A control that cannot be found is skipped.
  for (int nID : kOduWaterControls)
    if (CWnd* pItem = GetDlgItem(nID)) pItem->EnableWindow(bEnable);
}

// Fills the whole dialog from the record, the system and the project at a showing. The order
// matters: first the values for Cancel are kept, then the combos and the list are filled, then the
// model is selected in the list, and last the labels and edits are written.
void CEditOutUnit::OnShowWindow(BOOL bShow, UINT nStatus) {
  CPropertyDlg::OnShowWindow(bShow, nStatus);
  if (m_pOutUnit == nullptr) return;
  m_nSelectMode = m_pOutUnit->m_nCustomSelectMode;
  UpdateData(FALSE);
  // Hiding changes nothing: the next showing fills everything again.
  if (!bShow) {
    // Ends the session, so the next showing keeps a fresh set of values for Cancel.
    m_bSessionOpen = false;
    return;
  }
  // From here on UpdateContent reads the table; InitCombox below is the first to need the rows.
  m_bListDeferred = false;
  CUnitSystem* pSystem = GetSystem();

  // State 8 is set while the dialog is up; saveToOdu and OnCancel set state 2.
  SetDesignPageState(8);
  // What Cancel gives back is taken once a showing begins: a second show
  // message while the dialog is up keeps what the first one took.
  if (!m_bSessionOpen) {
    // On the first showing the copy comes from OnInitDialog; a later showing of the same window
    // takes its own.
    if (!m_bCopyTakenAtInit) m_OutUnitCopy.CopyFrom(*m_pOutUnit);
    // OnCancel restores nothing unless this is set. It is cleared by OK and by Cancel itself.
    m_snapshot.bTaken = true;
    m_snapshot.szNo = m_pOutUnit->m_szNo;
    m_snapshot.dbElevation = m_pMap->m_Coordinate.z;
    if (pSystem != nullptr) {
      m_snapshot.dbCoolInlet = pSystem->m_dbCoolInletWaterTempature;
      m_snapshot.dbHeatInlet = pSystem->m_dbHeatInletWaterTempature;
      m_snapshot.dbCoolFlow = pSystem->m_dbCoolWaterFlowRate;
      m_snapshot.dbHeatFlow = pSystem->m_dbHeatWaterFlowRate;
      m_snapshot.nSelectODUMode = pSystem->m_nSelectODUMode;
    }
    // The remembered choice is kept too, since a list click already overwrites it through
    // saveToOdu.
    m_snapshot.szProductName = g_szProductName;
    m_snapshot.szModel = g_szModel;
    m_snapshot.szLoad = g_szLoad;
    // Both water sets start from the system's values as they are at the start of the showing.
    m_shownWater = m_snapshot;
    m_ownWater = m_snapshot;
    m_bSessionOpen = true;
  }
  // The copy from OnInitDialog is good for one showing; left set, the flag would make the next one
  // hand back an outdated record.
  m_bCopyTakenAtInit = false;

  InitCombox();
  m_dbElevation = m_pMap->m_Coordinate.z;
  // Set before InitRatioCombox, which looks for the entry equal to this text: a stored 0.9 selects
  // "90".
  m_szRatio = ToStringNoComma(m_pOutUnit->m_dbRatio * 100);
  InitRatioCombox();
  // Noted as shown, so saveToOdu takes the ratio back only if the person changes it.
  m_shown.Note(IDC_ODU_COMBO_RATIO, m_szRatio);
  if (pSystem != nullptr) {
    pSystem->CalAllATH();
    pSystem->CalAllAHC();
  }

  if (g_pProject != nullptr) {
    m_szSummerDBT = ToStringNoComma(g_pProject->m_dbSummerDry);
    m_szWinterDBT = ToStringNoComma(g_pProject->m_dbWinterDry);
    m_szWinterRH = ToStringNoComma(g_pProject->m_dbWinterRH);
    m_szWinterWBT = ToStringNoComma(g_pProject->m_dbWinterWet);
  }
  GetDlgItem(IDC_ODU_BUTTON_AUTO)->EnableWindow(TRUE);
  SetColumnTitles();
  SetDlgItemText(IDOK, OduTr(L"Ok"));
  SetDlgItemText(IDCANCEL, OduTr(L"Cancel"));  // both buttons in the person's language
  CString szTitle;
  szTitle.Format(L"%s(%s)", OduTr(L"ODU Selection").GetString(), OduTr(m_pOutUnit->m_szContents).GetString());
  SetWindowText(szTitle);
  m_szInfo = OduTr(L"Equipment Model:") + m_szSelectModel;

  // The system's mode takes the place of the record's read above. The module array holds one entry
  // per module, so a model used twice appears twice.
  if (pSystem != nullptr) {
    m_nSelectMode = pSystem->m_nSelectODUMode;
    pSystem->m_OutUnit.GetUnitModelArray(m_szUnitModelAr);
  }
  // In the customised mode the rows are ticked and counted from the module array; otherwise the
  // one row with the unit's model is selected and its capacities taken.
  if (pSystem != nullptr && pSystem->IsCustomSelectMode()) {
    SelectedModel(m_szUnitModelAr);
  } else {
    SelectedModel(m_szSelectModel);
    ManualSelect(m_szSelectModel, __tstof(m_szSelectCapacityTH), __tstof(m_szSelectCapacityHC));
  }
  // The capacity members hold kW texts; they are converted to the display unit just for this text.
  m_szInfo += L"\n" + OduTr(L"Cooling Capacity") + GetLoadUnitText(1) + L": " + ConvertLoadFromKW(m_szSelectCapacityTH, TRUE);
  m_szInfo += L"\n" + OduTr(L"Heating Capacity") + GetLoadUnitText(1) + L": " + ConvertLoadFromKW(m_szSelectCapacityHC, TRUE);
  UpdateData(FALSE);

  SetDlgItemText(IDC_ODU_BUTTON_DETAIL, OduTr(L"Detailed"));
  SetDlgItemText(IDC_ODU_BUTTON_AUTO, OduTr(L"Auto select"));
  SetDlgItemText(IDC_ODU_BUTTON_CAPACITY, OduTr(L"Capacity detailed"));
  SetDlgItemText(IDC_ODU_LABEL_COOL_INLET, OduTr(L"(C)Water inlet temperature") + GetTempUnitText(1));
  SetDlgItemText(IDC_ODU_LABEL_HEAT_INLET, OduTr(L"(H)Water inlet temperature") + GetTempUnitText(1));
  SetDlgItemText(IDC_ODU_LABEL_COOL_FLOW, OduTr(L"(C)Flow rate") + GetWaterFlowUnitText(1));
  SetDlgItemText(IDC_ODU_LABEL_HEAT_FLOW, OduTr(L"(H)Flow rate") + GetWaterFlowUnitText(1));
  SetDlgItemText(IDC_ODU_GROUP_WATER, OduTr(L"\"Desgin water condition\""));

  if (pSystem != nullptr) {
    m_szCoolInletWaterTemp = ToStringNoComma(pSystem->m_dbCoolInletWaterTempature);
    m_szHeatInletWaterTemp = ToStringNoComma(pSystem->m_dbHeatInletWaterTempature);
    m_szCoolWaterFlow = ToStringNoComma(pSystem->m_dbCoolWaterFlowRate);
    m_szHeatWaterFlow = ToStringNoComma(pSystem->m_dbHeatWaterFlowRate);
  }
  // Follows the record's own series and comes after InitCombox, which sets the same controls from
  // the catalogue entry.
  EnableWaterControls(m_pOutUnit->IsWaterSeries() ? TRUE : FALSE);
  // IsCanSelect also switches the OK button when its check is configured, so calling it is more
  // than a question.
  const BOOL bSelect = IsCanSelect() != 0 ? TRUE : FALSE;
  for (int nID : {IDC_ODU_COMBO_RATIO, IDC_ODU_COMBO_PRODUCT, IDC_ODU_COMBO_PREFIX, IDC_ODU_LIST_UNIT,
                  IDC_ODU_CHECK_MANUAL, IDC_ODU_CHECK_RATIO})
    GetDlgItem(nID)->EnableWindow(bSelect);

  const OduLabel labels[] = {
      {IDC_ODU_GROUP_COOL, OduTr(L"Design cooling condition")},
      {IDC_ODU_GROUP_HEAT, OduTr(L"Design heating condition")},
      {IDC_ODU_LABEL_SUMMER_DBT, OduTr(L"DBT") + GetTempUnitText(1)},
      {IDC_ODU_LABEL_WINTER_DBT, OduTr(L"DBT") + GetTempUnitText(1)},
      {IDC_ODU_LABEL_WINTER_WBT, OduTr(L"WBT") + GetTempUnitText(1)},
      {IDC_ODU_LABEL_WINTER_RH, OduTr(L"RH(%)")},
      {IDC_ODU_GROUP_RATIO, OduTr(L"Connection ratio")},
      {IDC_ODU_CHECK_RATIO, OduTr(L"Ratio(%)")},
      {IDC_ODU_LABEL_NAME, OduTr(L"ODU name")},
  };
  for (const OduLabel& label : labels) SetDlgItemText(label.nID, label.szText);
  // The label goes to its static at once: a change handler that reads the
  // controls back (the air state of the winter dry bulb shown below) would
  // otherwise give the member the label of the unit shown before.
  m_szHeightLabel = OduTr(L"ODU height") + GetLengthUnitText(1) + L"(H)";
  SetDlgItemText(IDC_ODU_LABEL_HEIGHT, m_szHeightLabel);

  // Each value in the display unit with the decimals it needs to read back
  // as stored; OK takes back only what the person changed.
  m_shown.Show(this, IDC_ODU_EDIT_HEIGHT, EditLengthText(m_dbElevation, 1));
  // Not noted in m_shown like the height and water values, because saveToOdu does not take these
  // project values back.
  SetDlgItemText(IDC_ODU_EDIT_SUMMER_DBT, EditTempText(m_szSummerDBT));
  SetDlgItemText(IDC_ODU_EDIT_WINTER_DBT, EditTempText(m_szWinterDBT));
  SetDlgItemText(IDC_ODU_EDIT_WINTER_WBT, EditTempText(m_szWinterWBT));
  if (pSystem != nullptr) {
    m_shown.Show(this, IDC_ODU_EDIT_COOL_INLET, EditTempText(m_szCoolInletWaterTemp));
    m_shown.Show(this, IDC_ODU_EDIT_HEAT_INLET, EditTempText(m_szHeatInletWaterTemp));
    m_shown.Show(this, IDC_ODU_EDIT_COOL_FLOW, EditWaterFlowText(pSystem->m_dbCoolWaterFlowRate));
    m_shown.Show(this, IDC_ODU_EDIT_HEAT_FLOW, EditWaterFlowText(pSystem->m_dbHeatWaterFlowRate));
  }

  // A unit without a name gets one from the prefix and the map's number: "ODU" and 3 give "ODU3".
  // The value for Cancel was kept above, so cancelling a new unit gives back the empty name.
  if (m_pOutUnit->m_szNo.IsEmpty()) {
    CString szPrefix = g_pProject != nullptr ? g_pProject->m_szOutdoorUnitPrefix : CString(L"ODU");
    m_pOutUnit->m_szNo.Format(L"%s%d", szPrefix.GetString(), m_pMap->GetNo());
  }
  // Must precede UpdateData(FALSE), which writes this member into the name edit.
  m_szODUName = m_pOutUnit->m_szNo;
  UpdateData(FALSE);

  // Humidity setting 0, or no project, shows the wet bulb; any other value shows the relative
  // humidity. The two pairs share one place, so exactly one may be visible.
  const bool bWetBulb = g_pProject == nullptr || g_pProject->m_nHumidity == 0;
  GetDlgItem(IDC_ODU_LABEL_WINTER_WBT)->ShowWindow(bWetBulb ? SW_SHOW : SW_HIDE);
  GetDlgItem(IDC_ODU_EDIT_WINTER_WBT)->ShowWindow(bWetBulb ? SW_SHOW : SW_HIDE);
  GetDlgItem(IDC_ODU_LABEL_WINTER_RH)->ShowWindow(bWetBulb ? SW_HIDE : SW_SHOW);
  GetDlgItem(IDC_ODU_EDIT_WINTER_RH)->ShowWindow(bWetBulb ? SW_HIDE : SW_SHOW);
  RefreshControlsStatus();
}

// Nothing is drawn beyond the dialog's own painting.
void CEditOutUnit::OnPaint() { CPropertyDlg::OnPaint(); }

// ---------------------------------------------------------------------------
// Product combos

void CEditOutUnit::InitProductNamePrefixCombox() {
  // Fills the prefix combo from the record's family, chooses the record's prefix and passes on to
  // the product combo. It is the first link of the chain prefix, product, model list.
  if (m_pOutUnit == nullptr) return;
  m_cbPrefix.ResetContent();
  m_szContents = m_pOutUnit->m_szContents;
  m_szRefrigerant = m_pOutUnit->m_szRefrigerant;
  m_szSeries = m_pOutUnit->m_szSeries;
  if (g_pProductCatalogue == nullptr) return;
  m_szProductNamePrefix = g_pProductCatalogue->GetIndexContent(m_pOutUnit).m_szProductNamePrefix;
  // Style 2: a product of the catalogue's "VRF" family (_STYLE); each of its
  // outdoor index records gives its _ProductNamePrefix once.
  if (m_pOutUnit->m_nStyle == 2) {
    CMultiProduct* pProduct = g_pProductCatalogue->GetMultiProduct(m_szContents, m_szRefrigerant, m_szSeries);
    // An unknown family leaves both combos without new entries.
    if (pProduct == nullptr) return;
    for (int i = 0; i < pProduct->m_arrOutdoor.GetSize(); i++) {
      const CString& szPrefix = pProduct->m_arrOutdoor[i].m_szProductNamePrefix;
      if (OduFindExact(m_cbPrefix, szPrefix) < 0) m_cbPrefix.AddString(szPrefix);
    }
  }
  // Without a prefix there is no selection to pass on, so the product combo is not refilled from
  // here.
  if (m_cbPrefix.GetCount() == 0) return;
  // The record's own prefix is chosen if it is listed, and a record without one takes the first
  // entry. A prefix that is not listed is left to SetCombox.
  const int nFound = OduFindExact(m_cbPrefix, m_szProductNamePrefix);
  if (nFound >= 0)
    m_cbPrefix.SetCurSel(nFound);
  else if (m_szProductNamePrefix.IsEmpty())
    m_cbPrefix.SetCurSel(0);
  else
    SetCombox(m_szProductNamePrefix, m_cbPrefix);
  // SetCurSel sends no change message, so the handler is called by hand to fill the product combo.
  OnSelchangeComboProductNameProfix();
}

void CEditOutUnit::OnSelchangeComboProductNameProfix() {
  const int nSel = m_cbPrefix.GetCurSel();
  if (nSel < 0) return;
  m_szProductNamePrefix = OduComboText(m_cbPrefix, nSel);
  // Stored before InitCombox runs, because the catalogue lookups for the product's table and water
  // series use the record's prefix.
  if (m_pOutUnit != nullptr) m_pOutUnit->m_szPrefix = m_szProductNamePrefix;
  InitCombox();
}

void CEditOutUnit::InitCombox() {
  // Refills the product combo for the chosen prefix and selects the record's product, which loads
  // the model list. If that product is not listed, or the unit should start from its own series,
  // the first model of the list is taken and written into the record.
  if (m_pOutUnit == nullptr) return;
  m_cbProductName.ResetContent();
  m_szContents = m_pOutUnit->m_szContents;
  m_szProductName = m_pOutUnit->m_szProductName;
  m_szRefrigerant = m_pOutUnit->m_szRefrigerant;
  m_szSeries = m_pOutUnit->m_szSeries;
  const bool bLastChoiceFits = LastChoiceFits(*m_pOutUnit);
  // Done before the search below, so the remembered product is the one selected for a record that
  // names none.
  if (m_szProductName.IsEmpty() && bLastChoiceFits) m_szProductName = g_szProductName;
  if (g_pProductCatalogue == nullptr) return;
  if (m_pOutUnit->m_nStyle == 2) {
    CMultiProduct* pProduct = g_pProductCatalogue->GetMultiProduct(m_szContents, m_szRefrigerant, m_szSeries);
    if (pProduct == nullptr) return;
    for (int i = 0; i < pProduct->m_arrOutdoor.GetSize(); i++) {
      const CIndexContent& index = pProduct->m_arrOutdoor[i];
      // Products of another prefix in the same family are left out. Several index records may
      // share a product name, so duplicates are dropped as well.
      if (index.m_szProductNamePrefix != m_szProductNamePrefix) continue;
      const CString szName = GetProductNameText(index.m_szProductName);
      if (OduFindExact(m_cbProductName, szName) < 0) m_cbProductName.AddString(szName);
    }
  }
  bool bFound = false;
  for (int i = 0; i < m_cbProductName.GetCount() && !bFound; i++) {
    // The entries are display texts; they are turned back into product names for the comparison,
    // as the record holds the plain name.
    if (GetProductNameFromText(OduComboText(m_cbProductName, i)) == m_szProductName) {
      // The selection has to be set first, since the handler reads the product from it.
      m_cbProductName.SetCurSel(i);
      OnSelchangeComboStyle();
      bFound = true;
    }
  }
  // A unit without a model whose last choice belongs to another series starts
  // from the first model of its own list.
  const bool bOwnFirstModel = m_szSelectModel.IsEmpty() && !g_szModel.IsEmpty() && !bLastChoiceFits;
  // The record's product was found and its model may stand, so the record is left as it is.
  if (bFound && !bOwnFirstModel) return;
  if (!bFound) {
    if (m_cbProductName.GetCount() == 0) return;
    if (m_szProductName.IsEmpty())
      m_cbProductName.SetCurSel(0);
    else
      SetCombox(GetProductNameText(m_szProductName), m_cbProductName);
    OnSelchangeComboStyle();
  }
  // The list is empty while its reading is deferred or when the table cannot be opened; the model
  // and capacities then stay as they were.
  if (m_List.GetItemCount() > 0) {
    m_szSelectModel = m_List.GetItemText(0, 0);
    CString szTH = m_List.GetItemText(0, 1), szHC = m_List.GetItemText(0, 2);
    // The list shows grouped numbers. Outside the European number mode the comma groups thousands
    // and must go before the text is read: "1,234.5" becomes "1234.5".
    if (!IsEuropeNumberMode()) {
      szTH.Remove(L',');
      szHC.Remove(L',');
    }
    // The list shows the display unit, while the members and the record hold kW.
    m_szSelectCapacityTH = ConvertLoadToKW(szTH);
    m_szSelectCapacityHC = ConvertLoadToKW(szHC);
  }
  // Reached with an empty model only if the list gave none; a model from the list comes before the
  // remembered one.
  if (m_szSelectModel.IsEmpty() && bLastChoiceFits) m_szSelectModel = g_szModel;
  m_pOutUnit->m_szProductName = m_szProductName;
  m_pOutUnit->m_szModel = m_szSelectModel;
  WriteCapacities(*m_pOutUnit, m_szSelectCapacityTH, m_szSelectCapacityHC);
}

void CEditOutUnit::OnSelchangeComboStyle() {
  const int nSel = m_cbProductName.GetCurSel();
  if (nSel < 0) return;
  // Takes the selected product, sets the water controls and the mode combo from its index record,
  // and reloads the model list. It is called by the combo and directly by InitCombox.
  m_szProductName = GetProductNameFromText(OduComboText(m_cbProductName, nSel));
  // Without a catalogue or record this stays empty, which switches the water controls off and
  // holds the mode at 0.
  CIndexContent index;
  if (g_pProductCatalogue != nullptr && m_pOutUnit != nullptr)
    index = g_pProductCatalogue->GetIndexContent(m_szProductName, m_szContents, m_szRefrigerant, m_szSeries,
                                                 m_pOutUnit->m_szPrefix);
  // "ISWSERIES": a water-source series.
  EnableWaterControls(index.m_szIsWSeries.CompareNoCase(L"YES") == 0 ? TRUE : FALSE);
  // A series without a module family ("model_string") offers no customised combination.
  if (index.m_szModelString.IsEmpty()) {
    // The member is written out at once; a later UpdateData(TRUE) would otherwise read the old
    // mode back from the combo.
    m_nSelectMode = 0;
    UpdateData(FALSE);
    m_cbSelectMode.EnableWindow(FALSE);
  } else {
    m_cbSelectMode.EnableWindow(TRUE);
  }
  ShowODUParameterList(m_nSelectMode);
}

void CEditOutUnit::InitRatioCombox() {
  m_cbRatio.ResetContent();
  CUnitSystem* pSystem = GetSystem();
  // A system with an air unit stops at 100 and has six entries, 50 to 100; any other goes on to
  // 130 and has nine.
  const int nTop = pSystem != nullptr && pSystem->IsHaveAirUnit() ? 100 : 130;
  for (int r = 50; r <= nTop; r += 10) {
    CString szEntry;
    szEntry.Format(L"%d", r);
    m_cbRatio.AddString(szEntry);
  }
  // Without a match the index is -1, which clears the selection: a ratio of "95" is no entry and
  // is set as plain text below.
  m_cbRatio.SetCurSel(OduFindExact(m_cbRatio, m_szRatio));
  // Without a matching entry the box still shows the ratio text.
  if (m_cbRatio.GetCurSel() < 0) m_cbRatio.SetWindowText(m_szRatio);
}

void CEditOutUnit::OnSelchangeComboRatio() {
  const int nSel = m_cbRatio.GetCurSel();
  // Read from the list entry, because the edit part of a drop-down combo still holds the old text
  // while this message is handled.
  if (nSel >= 0)
    m_szRatio = OduComboText(m_cbRatio, nSel);
  else
    m_cbRatio.GetWindowText(m_szRatio);
}

// Reads back the whole dialog, so the name and ratio members follow the typing.
void CEditOutUnit::OnEnChangeEditOutName() { UpdateData(TRUE); }

// ---------------------------------------------------------------------------
// The model list

// The product's table is the _TableName of its index record.
void CEditOutUnit::ShowODUParameterList(int nMode) {
  // Stays empty without a catalogue or record.
  CString szTable;
  if (g_pProductCatalogue != nullptr && m_pOutUnit != nullptr)
    szTable = g_pProductCatalogue
                  ->GetIndexContent(m_szProductName, m_szContents, m_szRefrigerant, m_szSeries, m_pOutUnit->m_szPrefix)
                  .m_szTableName;
  UpdateContent(szTable, nMode);
  // A counter and not a flag, because list writes nest: a method that raised it may call another
  // that raises and lowers it too. Above zero means the code is changing the list, not the person.
  m_nFilling++;
  if (nMode == 0) {
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() & ~LVS_EX_CHECKBOXES);
    // The quantity column and the check boxes exist for customised combinations; a recommended
    // choice has neither.
    m_List.SetColumnWidth(6, 0);
  } else {
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    m_List.SetColumnWidth(6, OduColumnWidth(m_List, OduLangText(kOduColumns[6].szKey), 60));
  }
  m_nFilling--;
  // Refilling the list dropped the ticks and counts, so they are set again from the module array.
  // The check box style must be on before this.
  if (nMode != 0) SelectedModel(m_szUnitModelAr);
}

void CEditOutUnit::UpdateContent(CString szTable, int nMode) {
  // Until the first showing the list is not read; the callers in OnInitDialog run with an empty
  // list.
  if (m_bListDeferred) return;
  CAdoConnection* pConnection = GetProductConnection();
  // Without an open connection the rows already in the list stay.
  if (pConnection == nullptr || !pConnection->IsOpen()) return;
  // The recommended mode lists the combination table that belongs to the product's table, the
  // customised mode the product's own table.
  if (nMode == 0) szTable = GetCombinationTableName(szTable);
  m_nFilling++;
  // Emptied before the table is opened, so a table that fails to open leaves an empty list and not
  // the rows of another product.
  m_List.DeleteAllItems();
  CAdoRecordSet rs;
  if (!OpenProductTable(rs, szTable)) {
    m_nFilling--;
    UpdateData(FALSE);
    return;
  }
  try {
    // The first field of the table is never one of these.
    CString szCool, szHeat, szModel, szBmp, szOutBmp, szModelCapacity, szHorsePower;
    // Tables differ in the fields they have, so the names are looked up first. A field that is
    // missing keeps an empty name and is not read below.
    for (long i = 1; i < rs.GetFieldsCount(); i++) {
      const CString szName = rs.GetFieldName(i);
      if (szName == L"Capacity+Cooling+kW") szCool = szName;
      else if (szName == L"Capacity+Heating+kW") szHeat = szName;
      else if (szName == L"Model+Model+Model") szModel = szName;
      else if (szName == L"_BMP") szBmp = szName;
      else if (szName == L"_OUTBMP") szOutBmp = szName;
      else if (szName == L"ModelCapacity") szModelCapacity = szName;
      else if (szName == L"HorsePower") szHorsePower = szName;
    }
    int nRow = 0;
    // Without a model field no row is read, as the model is what every later search in the list
    // goes by.
    for (; !szModel.IsEmpty() && !rs.IsEOF(); rs.MoveNext(), nRow++) {
      m_List.InsertItem(nRow, FieldText(rs, szModel));
      m_List.SetItemText(nRow, 1, ConvertLoadFromKW(szCool.IsEmpty() ? CString() : FieldText(rs, szCool), TRUE));
      m_List.SetItemText(nRow, 2, ConvertLoadFromKW(szHeat.IsEmpty() ? CString() : FieldText(rs, szHeat), TRUE));
      if (!szBmp.IsEmpty()) m_List.SetItemText(nRow, 3, FieldText(rs, szBmp));
      if (!szOutBmp.IsEmpty()) m_List.SetItemText(nRow, 4, FieldText(rs, szOutBmp));
      // The stored horse power comes first; without it the figure is derived from the model
      // capacity and rounded to a whole number. It goes into hidden column 5.
      if (!szHorsePower.IsEmpty()) {
        m_List.SetItemText(nRow, 5, FieldText(rs, szHorsePower));
      } else if (!szModelCapacity.IsEmpty()) {
        CString szHP;
        szHP.Format(L"%.0f", GetHorsePower(FieldText(rs, szModelCapacity)));
        m_List.SetItemText(nRow, 5, szHP);
      }
    }
    m_List.SetColumnWidth(0, 150);
  } catch (const _com_error&) {
    // Rows read before the error stay in the list. The box is held back while the dialog is not
    // visible.
    if (IsWindowVisible()) _TRS_AfxMessageBox(OduTr(L"Database error"), 0);
  }
  m_nFilling--;
}

// Selects the first row with this model, takes its capacities and picture, and writes the choice
// into the record. Returns 1 when the row was found and 0 otherwise, in which case the record and
// the selection are untouched.
int CEditOutUnit::SelectedModel(CString szModel) {
  const int nSel = m_cbProductName.GetCurSel();
  if (nSel < 0) return 0;
  m_szProductName = GetProductNameFromText(OduComboText(m_cbProductName, nSel));
  int nRow = -1;
  for (int i = 0; i < m_List.GetItemCount(); i++)
    if (m_List.GetItemText(i, 0) == szModel) {
      nRow = i;
      break;
    }
  if (nRow < 0) return 0;
  m_szSelectModel = m_List.GetItemText(nRow, 0);
  m_szSelectCapacityTH = m_List.GetItemText(nRow, 1);
  m_szSelectCapacityHC = m_List.GetItemText(nRow, 2);
  m_szBmpFile = m_List.GetItemText(nRow, 3);
  m_nFilling++;
  // The row is marked by its cooling capacity. This happens before the conversion to kW, because
  // column 1 holds the display unit.
  SelectListRow(__tstof(m_szSelectCapacityTH), 1);
  m_nFilling--;
  if (!IsEuropeNumberMode()) {
    m_szSelectCapacityTH.Remove(L',');
    m_szSelectCapacityHC.Remove(L',');
  }
  m_szSelectCapacityTH = ConvertLoadToKW(m_szSelectCapacityTH);
  m_szSelectCapacityHC = ConvertLoadToKW(m_szSelectCapacityHC);
  m_szInfo = OduTr(L"Equipment Model:") + szModel;
  // Writes the new info text out before UpdateData(TRUE) below reads the controls; in the other
  // order the old text would overwrite it.
  UpdateData(FALSE);
  // The list holds the bare file name; the picture folder is put in front for ShowPicture.
  m_szBmpFile = BMPFilePath() + m_szBmpFile;
  ShowPicture();
  UpdateData(TRUE);
  if (m_pOutUnit != nullptr) {
    m_pOutUnit->m_szProductName = m_szProductName;
    m_pOutUnit->m_szModel = m_szSelectModel;
    WriteCapacities(*m_pOutUnit, m_szSelectCapacityTH, m_szSelectCapacityHC);
  }
  // The node's height follows the dialog's member, in metres.
  if (m_pMap != nullptr) m_pMap->m_Coordinate.z = m_dbElevation;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  UpdateData(FALSE);
  return 1;
}

// Shows a customised combination: a row is ticked if its model occurs in the array, with the
// number of occurrences as its quantity. An array of A, A, B gives A 2, B 1 and the other rows 0.
// The result is 0 either way.
int CEditOutUnit::SelectedModel(CStringArray& arModules) {
  const int nSel = m_cbProductName.GetCurSel();
  if (nSel < 0) return 0;
  m_szProductName = GetProductNameFromText(OduComboText(m_cbProductName, nSel));
  m_nFilling++;
  for (int i = 0; i < m_List.GetItemCount(); i++) {
    const int n = GetTextCount(m_List.GetItemText(i, 0), arModules);
    m_List.SetCheck(i, n >= 1 ? TRUE : FALSE);
    m_List.SetItemText(i, 6, n >= 1 ? ToString(n) : CString(L"0"));
  }
  m_List.SetColumnWidth(6, OduColumnWidth(m_List, OduLangText(kOduColumns[6].szKey), 60));
  m_nFilling--;
  // Called once the ticks and counts are in place and the filling counter is lowered again.
  CustomSelectUnitModel();
  return 0;
}

void CEditOutUnit::ClearListSelection() {
  // Selection and focus are taken off first, so a new marking does not add to an old one.
  for (int i = 0; i < m_List.GetItemCount(); i++)
    if (m_List.GetItemState(i, LVIS_SELECTED) != 0) m_List.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

void CEditOutUnit::SelectListRow(double dbValue, int nColumn) {
  ClearListSelection();
  SetSelectedColor(m_List, dbValue, nColumn);
}

void CEditOutUnit::SelectListRow(const CString& szText, int nColumn) {
  ClearListSelection();
  SetSelectedColor(m_List, szText, nColumn);
}

void CEditOutUnit::ShowPicture() {
  // Does nothing before InitGrid has made the grid. An empty name or a missing file clears the
  // cell, so the picture of the model shown before does not remain.
  if (m_Grid.GetSafeHwnd() == nullptr) return;
  if (!m_szBmpFile.IsEmpty() && PathFileExists(m_szBmpFile))
    m_Grid.SetItemPicture(0, 0, m_szBmpFile);
  else
    m_Grid.SetItemPicture(0, 0, L"");
  m_Grid.Invalidate();
}

void CEditOutUnit::OnClickListUnitlist(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const int nSel = m_cbProductName.GetCurSel();
  if (nSel < 0) return;
  m_szProductName = GetProductNameFromText(OduComboText(m_cbProductName, nSel));
  // In the customised mode a click on a row chooses no model; a click in the quantity column opens
  // the menu that sets the count.
  if (m_nSelectMode != 0) {
    const auto* pItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    if (pItem->iSubItem == 6) ShowQuantityMenu();
  } else {
    POSITION pos = m_List.GetFirstSelectedItemPosition();
    // A click on the empty part of the list selects no row and changes nothing.
    if (pos == nullptr) return;
    const int nRow = m_List.GetNextSelectedItem(pos);
    m_szSelectModel = m_List.GetItemText(nRow, 0);
    m_szSelectCapacityTH = m_List.GetItemText(nRow, 1);
    m_szSelectCapacityHC = m_List.GetItemText(nRow, 2);
    m_szBmpFile = m_List.GetItemText(nRow, 3);
    if (!IsEuropeNumberMode()) {
      m_szSelectCapacityTH.Remove(L',');
      m_szSelectCapacityHC.Remove(L',');
    }
    m_szSelectCapacityTH = ConvertLoadToKW(m_szSelectCapacityTH);
    m_szSelectCapacityHC = ConvertLoadToKW(m_szSelectCapacityHC);
    // Writes the choice into the record, the node and the system right away, before ManualSelect
    // works with it. OnCancel can still take it back.
    saveToOdu();
    ManualSelect(m_szSelectModel, __tstof(m_szSelectCapacityTH), __tstof(m_szSelectCapacityHC));
    // The info text and the other members go out before the read below, which would otherwise
    // bring back what the controls showed before the click.
    UpdateData(FALSE);
    m_szBmpFile = BMPFilePath() + m_szBmpFile;
    ShowPicture();
  }
  UpdateData(TRUE);
  if (m_pOutUnit != nullptr) {
    m_pOutUnit->m_szProductName = m_szProductName;
    m_pOutUnit->m_szModel = m_szSelectModel;
    WriteCapacities(*m_pOutUnit, m_szSelectCapacityTH, m_szSelectCapacityHC);
  }
  if (m_pMap != nullptr) m_pMap->m_Coordinate.z = m_dbElevation;
  UpdateData(FALSE);
  RefreshControlsStatus();
  m_nListClicked = 1;
}

// ---------------------------------------------------------------------------
// Write-back, OK and Cancel

void CEditOutUnit::saveToOdu() {
  // Writes the dialog's choice into the record, the piping editor's outdoor unit, the node and the
  // system, and remembers it for the next unit. It runs on OK, on a list click and before the
  // detail dialog, so it must bear repeated calls within one showing.
  UpdateData(TRUE);
  if (m_nSelectMode < 0) m_nSelectMode = 0;
  // A combination the calculation could not take is refused before anything
  // of it reaches the record: the system keeps the modules it had.
  if (m_nSelectMode == 1) {
    const CString szRefused = CustomCombinationRefusal(m_szUnitModelAr);
    if (!szRefused.IsEmpty()) {
      _3MessageBox(szRefused);
      return;
    }
  }
  SetDesignPageState(2);
  CUnitSystem* pSystem = GetSystem();
  // The record takes the choice only in selection mode 1 of the project and with product, model
  // and cooling capacity present; a missing heating capacity does not hold it back.
  if (m_pOutUnit != nullptr && g_pProject != nullptr && g_pProject->m_nSelection == 1 && !m_szProductName.IsEmpty() &&
      !m_szSelectModel.IsEmpty() && !m_szSelectCapacityTH.IsEmpty()) {
    m_pOutUnit->m_szProductName = m_szProductName;
    m_pOutUnit->m_szModel = m_szSelectModel;
    WriteCapacities(*m_pOutUnit, m_szSelectCapacityTH, m_szSelectCapacityHC);
    m_pOutUnit->m_szContents = m_szContents;
    m_pOutUnit->m_bCheckRatio = m_bCheckRatio;
    // Back from percent to the stored fraction: "110" becomes 1.1. An untouched text is not taken,
    // so a ratio is not rounded by having been shown.
    if (NumberFieldAccepts(IDC_ODU_COMBO_RATIO) && m_shown.Typed(this, IDC_ODU_COMBO_RATIO))
      m_pOutUnit->m_dbRatio = __tstof(m_szRatio) * 0.01;
    // The editor's system has its own outdoor unit record, which gets the same choice so that both
    // agree.
    if (g_pDrawEquipmentEditor != nullptr && g_pDrawEquipmentEditor->m_pUnitSystem != nullptr) {
      COutUnit& edited = g_pDrawEquipmentEditor->m_pUnitSystem->m_OutUnit;
      edited.m_szProductName = m_szProductName;
      edited.m_szModel = m_szSelectModel;
      WriteCapacities(edited, m_szSelectCapacityTH, m_szSelectCapacityHC);
      edited.m_szContents = m_szContents;
    }
  }
  // The height and the water values only where the person changed them and
  // the text is taken; a disabled edit (the water values of a series without
  // them) is never read.
  CString szText;
  if (NumberFieldAccepts(IDC_ODU_EDIT_HEIGHT) && m_shown.Typed(this, IDC_ODU_EDIT_HEIGHT, szText))
    m_dbElevation = ConvertLengthToMetre(__tstof(szText));
  // Without a typed height this writes back the height the dialog took from the node.
  if (m_pMap != nullptr) m_pMap->m_Coordinate.z = m_dbElevation;
  for (int nID : {IDC_ODU_EDIT_COOL_INLET, IDC_ODU_EDIT_HEAT_INLET, IDC_ODU_EDIT_COOL_FLOW, IDC_ODU_EDIT_HEAT_FLOW})
    ApplyWaterEdit(nID);
  // The editor's window shows the unit's picture and figures at once.
  AfterNodeEdit();
  if (m_pOutUnit != nullptr) m_pOutUnit->m_szNo = m_szODUName;
  // The capacity remembered is the kW text, the form in which OnInitDialog takes it again.
  g_szProductName = m_szProductName;
  g_szModel = m_szSelectModel;
  g_szLoad = m_szSelectCapacityTH;
  if (pSystem == nullptr) return;
  pSystem->SetCustomSelectMode(m_nSelectMode);
  // A recommended model has no module list; modules of an earlier combination must not remain in
  // the system.
  if (m_nSelectMode != 1) {
    pSystem->m_OutUnit.m_szUnitModelAr.RemoveAll();
    return;
  }
  // Emptied before the append, as this method can run several times in a showing and the modules
  // would otherwise pile up.
  pSystem->m_OutUnit.m_szUnitModelAr.RemoveAll();
  pSystem->m_OutUnit.m_szUnitModelAr.Append(m_szUnitModelAr);
}

void CEditOutUnit::OnOK() {
  // Any failed check returns before the base OnOK, which keeps the dialog open with the person's
  // input.
  if (!CheckNumberFields() || TempIsOverRange()) return;
  UpdateData(TRUE);
  if (m_nSelectMode < 0) m_nSelectMode = 0;
  // A combination the calculation could not take: the box says why and the
  // dialog stays open, the system's modules as they were.
  if (m_nSelectMode == 1) {
    const CString szRefused = CustomCombinationRefusal(m_szUnitModelAr);
    if (!szRefused.IsEmpty()) {
      _3MessageBox(szRefused);
      return;
    }
  }
  bool bFound = false;
  // The model must be one of the rows now listed; a model left over from another product's list
  // does not pass.
  for (int i = 0; i < m_List.GetItemCount() && !bFound; i++) bFound = m_List.GetItemText(i, 0) == m_szSelectModel;
  // A customised combination needs one module at least: an empty one would
  // leave the system an outdoor unit without modules.
  if (m_nSelectMode == 1) bFound = m_szUnitModelAr.GetSize() > 0;
  if (!bFound) {
    _3MessageBox(TranslateString(L"\"Please select odu model.\""));
    return;
  }
  // The system's own flows that the model chosen moved: said once, as they
  // are stored.
  const CString szFitted = FittedFlowsText();
  if (!szFitted.IsEmpty()) _TRS_MessageBox(GetSafeHwnd(), szFitted, GetSoftwareTitle(), MB_OK | MB_ICONINFORMATION);
  saveToOdu();
  if (g_pDrawingDlg != nullptr) g_pDrawingDlg->OnCbnSelchangeComboIduCatalog();
  // Clears the kept values after the write-back, so a later OnCancel does not undo an accepted
  // choice.
  m_snapshot.bTaken = false;
  m_bSessionOpen = false;
  CPropertyDlg::OnOK();
}

void CEditOutUnit::OnCancel() {
  // Without a kept set of values there is nothing to restore, and the dialog just closes.
  if (m_pOutUnit != nullptr && m_snapshot.bTaken) {
    // The record is restored as a whole first, then the name, height, system values and remembered
    // choice from the snapshot.
    m_pOutUnit->CopyFrom(m_OutUnitCopy);
    // What a write-back before Cancel changed beside the record's own copy.
    m_pOutUnit->m_szNo = m_snapshot.szNo;
    m_pMap->m_Coordinate.z = m_snapshot.dbElevation;
    m_dbElevation = m_snapshot.dbElevation;
    if (CUnitSystem* pSystem = GetSystem()) {
      pSystem->m_dbCoolInletWaterTempature = m_snapshot.dbCoolInlet;
      pSystem->m_dbHeatInletWaterTempature = m_snapshot.dbHeatInlet;
      pSystem->m_dbCoolWaterFlowRate = m_snapshot.dbCoolFlow;
      pSystem->m_dbHeatWaterFlowRate = m_snapshot.dbHeatFlow;
      pSystem->m_nSelectODUMode = m_snapshot.nSelectODUMode;
    }
    g_szProductName = m_snapshot.szProductName;
    g_szModel = m_snapshot.szModel;
    g_szLoad = m_snapshot.szLoad;
    m_snapshot.bTaken = false;
    // The diagram showed what the dialog wrote while it was up; it shows the
    // unit as it is again.
    if (g_pDrawEquipmentEditor != nullptr) g_pDrawEquipmentEditor->Repaint();
    if (g_pPipingWindows != nullptr) g_pPipingWindows->RefreshSystemManagerStatus();
  }
  m_bSessionOpen = false;
  // The dialog's model follows the restored record; the next showing selects its list row by this
  // member.
  if (m_pOutUnit != nullptr) m_szSelectModel = m_pOutUnit->m_szModel;
  SetDesignPageState(2);
  CPropertyDlg::OnCancel();
}

void CEditOutUnit::OnButton1() {
  // The detail dialog reads the record, so the current choice is written there first. The values
  // kept for Cancel stay, and a Cancel afterwards still undoes it.
  saveToOdu();
  // A unit without pipe data has no details to show.
  if (m_pMap == nullptr || m_pOutUnit == nullptr || m_pOutUnit->GetUnitPipe().IsEmpty()) return;
  // Declared before the dialog, so it is in place when the dialog's template is loaded and is
  // destroyed after the dialog.
  HTempResource resource(L"Corsel.dll");
  COutUnitDetailDlg dlg(m_pOutUnit, nullptr);
  dlg.DoModal();
}

int CEditOutUnit::IsCanSelect() {
  // The check is off unless the configuration turns it on. The choice is then free, and the OK
  // button is left as it is.
  bool bCheck = false;
  if (g_pJsonConfig != nullptr) g_pJsonConfig->getValue("config", "is_enable_check_before_odu_edit", bCheck);
  if (!bCheck) return 1;
  // The piping editor knows which outlets must be filled; without one there
  // is no diagram to wait for.
  const bool bNoEmptyPort = g_pDrawEquipmentEditor == nullptr || g_pDrawEquipmentEditor->IsCanSelect() != 0;
  // Along with the answer the OK button is switched, so a diagram with an outlet still to be
  // filled can be neither changed nor confirmed here.
  GetDlgItem(IDOK)->EnableWindow(bNoEmptyPort ? TRUE : FALSE);
  return bNoEmptyPort ? 1 : 0;
}
