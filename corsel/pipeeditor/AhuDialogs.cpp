/*
 * Shows and edits the AHU nodes of a design through three property dialogs, whose templates are
 * built here in code. The node holds the data: showing a window copies its values into string
 * members and from there into the controls, and OK in the kit and AHU dialogs writes them back,
 * calls AfterNodeEdit and closes. Capacities and heights stay in kW and m in the node and are
 * converted only for showing and typing. The kit dialog also changes a value of the whole system,
 * its AHU type, which decides the models on offer.
 */
#include "AhuDialogs.h"

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "AhuRules.h"
#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "DrawEquipmentEditor.h"
#include "Language.h"
#include "Numbers.h"
#include "UnitSystem.h"
#include "Units.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

constexpr DWORD kAhuDlgStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Without CBS_SORT the entries keep the order in which they are added, so the first entry is the
// first model the rules return.
constexpr DWORD kAhuDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// The English captions are replaced by translations once a window exists. WS_GROUP on the first
// radio button starts a group that WS_GROUP on the kit's model list ends; DDX_Radio counts the
// buttons within that group, so the tab order and these flags must stay together.
const port::ResourceModule s_AhuDialogsResources(
    port::ThisModule(),
    {
        DIALOG(IDD_EDIT_AHU, 0, 0, 220, 120, L"AHU", kAhuDlgStyle,
               {
                   LTEXT(L"AHU name", IDC_AHU_LABEL_NAME, 10, 10, 90, 8),
                   EDITTEXT(IDC_AHU_EDIT_NAME, 105, 8, 105, 13, ES_AUTOHSCROLL | WS_TABSTOP),
                   LTEXT(L"Capacity (kW)", IDC_AHU_LABEL_CAPACITY, 10, 28, 90, 8),
                   EDITTEXT(IDC_AHU_EDIT_CAPACITY, 105, 26, 105, 13, ES_AUTOHSCROLL | WS_TABSTOP),
                   LTEXT(L"", IDC_AHU_TEXT, 105, 42, 105, 8),
                   LTEXT(L"Height (m)", IDC_AHU_LABEL_HEIGHT, 10, 56, 90, 8),
                   EDITTEXT(IDC_AHU_EDIT_HEIGHT, 105, 54, 105, 13, ES_AUTOHSCROLL | WS_TABSTOP),
                   AUTOCHECKBOX(L"Fresh unit", IDC_AHU_CHECK_FRESH, 10, 74, 200, 10, WS_TABSTOP),
                   DEFPUSHBUTTON(L"Ok", IDOK, 104, 98, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 160, 98, 50, 14, WS_TABSTOP),
               }),
        DIALOG(IDD_EDIT_AHU_MP2, 0, 0, 220, 76, L"AHU", kAhuDlgStyle,
               {
                   LTEXT(L"", IDC_AHU_TEXT, 10, 10, 200, 10),
                   COMBOBOX(IDC_AHU_COMBO_JOINT, 10, 26, 200, 80, kAhuDropList),
                   DEFPUSHBUTTON(L"Ok", IDOK, 104, 54, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 160, 54, 50, 14, WS_TABSTOP),
               }),
        DIALOG(IDD_EDIT_AHU_BOX, 0, 0, 220, 96, L"AhuBox", kAhuDlgStyle,
               {
                   AUTORADIOBUTTON(L"First generation", IDC_AHU_RADIO_FIRST, 10, 10, 95, 10, WS_GROUP | WS_TABSTOP),
                   AUTORADIOBUTTON(L"Second generation", IDC_AHU_RADIO_SECOND, 110, 10, 100, 10),
                   COMBOBOX(IDC_AHU_COMBO_MODEL, 10, 28, 200, 80, kAhuDropList | WS_GROUP),
                   LTEXT(L"", IDC_AHU_TEXT, 10, 48, 200, 10),
                   DEFPUSHBUTTON(L"Ok", IDOK, 104, 74, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 160, 74, 50, 14, WS_TABSTOP),
               }),
    });

// The first entry equal to the text, else the first entry.
void SetComboxOrFirst(CComboBox& combo, const CString& szText) {
  const int nFound = combo.FindStringExact(-1, szText);
  // An empty list gets -1, which means no selection.
  combo.SetCurSel(nFound >= 0 ? nFound : (combo.GetCount() > 0 ? 0 : -1));
}

const DialogText kOkCancel[] = {{IDOK, L"\"Ok\""}, {IDCANCEL, L"\"Cancel\""}};

// The argument picks the form of the unit text: 2 is compared here as the bare unit, 1 goes into
// labels as the bracketed unit, and 0 is appended straight after a number.
bool LoadInBtuh() { return GetLoadUnitText(2) == L"Btu/h"; }

// A kit's or AHU's capacity as the dialogs show it: kW as the rules write it
// ("%g"), Btu/h whole and grouped as every load in Btu/h is shown.
CString CapacityText(double dbKW) {
  if (LoadInBtuh()) return ConvertLoadFromKW(dbKW, TRUE);
  CString szText;
  // "%g" gives at most six significant digits and drops trailing zeros, so 14.0 reads "14". The
  // AHU's capacity edit box is formatted separately, because its text can be read back into the
  // node.
  szText.Format(L"%g", dbKW);
  return szText;
}

CString CapacityWithUnit(double dbKW) { return CapacityText(dbKW) + (LoadInBtuh() ? GetLoadUnitText(0) : L" kW"); }

bool LengthInFeet() { return GetLengthUnitText(2) == L"ft"; }

// A capacity range in brackets, the unit once at its end: "(11.2-14 kW)".
CString CapacityRangeText(double dbLowKW, double dbHighKW) {
  return L"(" + CapacityText(dbLowKW) + L"-" + CapacityWithUnit(dbHighKW) + L")";
}

// A label whose key names its metric unit in brackets at its end ("Height
// (m)"): in metric units the key's translation as it stands; in others its
// words with the project's unit in place of the bracket.
CString LabelInProjectUnit(const wchar_t* pszKey, bool bMetric, const CString& szUnitInBrackets) {
  CString szText = TranslateString(pszKey);
  if (bMetric) return szText;
  // The last bracket is taken, so earlier brackets in the words survive. For "Height (m)" nOpen is
  // 7, the words become "Height", and with "(ft)" the label is "Height (ft)". A translation with
  // no blank before its bracket gets none here either, and one without this bracket character has
  // the unit appended.
  const int nOpen = szText.ReverseFind(L'(');
  if (nOpen < 0) return szText + L" " + szUnitInBrackets;
  const bool bBlank = nOpen > 0 && szText[nOpen - 1] == L' ';
  return szText.Left(nOpen).TrimRight() + (bBlank ? L" " : L"") + szUnitInBrackets;
}

}  // namespace

// ---- AHU kit ----

BEGIN_MESSAGE_MAP(CEditAhuBoxDlg, CPropertyDlg)
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_AHU_RADIO_FIRST, &CEditAhuBoxDlg::OnBnClickedRadioGeneration)
  ON_BN_CLICKED(IDC_AHU_RADIO_SECOND, &CEditAhuBoxDlg::OnBnClickedRadioGeneration)
  ON_CBN_SELCHANGE(IDC_AHU_COMBO_MODEL, &CEditAhuBoxDlg::OnCbnSelchangeComboModel)
END_MESSAGE_MAP()

CEditAhuBoxDlg::CEditAhuBoxDlg(CAHUBoxMap* pMap, CWnd* pParent) : CPropertyDlg(IDD_EDIT_AHU_BOX, pParent), m_pMap(pMap) {
  if (CUnitSystem* pSystem = System()) {
    // Every type but 1 selects the second button here, even the unset -1, which OnShowWindow turns
    // into type 1 before it sets the generation again.
    m_nGeneration = pSystem->getAhuType() == 1 ? 0 : 1;
    if (pSystem->IsHaveAhuMp2()) {
      // This writes to the system itself, at construction and not at OK.
      pSystem->setAhuType(2);
      m_nGeneration = 1;
    }
  }
}

// Falls back to the system open in the editor when the node belongs to none. The result can still
// be null, so each caller tests it.
CUnitSystem* CEditAhuBoxDlg::System() const {
  if (m_pMap != nullptr && m_pMap->GetUnitSystem() != nullptr) return m_pMap->GetUnitSystem();
  return g_pDrawEquipmentEditor != nullptr ? g_pDrawEquipmentEditor->m_pUnitSystem : nullptr;
}

void CEditAhuBoxDlg::DoDataExchange(CDataExchange* pDX) {
  CPropertyDlg::DoDataExchange(pDX);
  // Attaches the combo box to its control in the first exchange; the list can be filled only after
  // that.
  DDX_Control(pDX, IDC_AHU_COMBO_MODEL, m_cbModel);
  DDX_Radio(pDX, IDC_AHU_RADIO_FIRST, m_nGeneration);
  DDX_Text(pDX, IDC_AHU_TEXT, m_szCapacity);
}

void CEditAhuBoxDlg::FillModels(int nAhuType) {
  m_cbModel.ResetContent();
  CStringArray arModels;
  GetAhuModelsOfType(arModels, nAhuType);
  for (int i = 0; i < arModels.GetSize(); i++) m_cbModel.AddString(arModels[i]);
  // Selecting an entry from code sends no CBN_SELCHANGE, so a caller that also needs the capacity
  // text refreshed must call OnCbnSelchangeComboModel itself.
  SetComboxOrFirst(m_cbModel, m_pMap != nullptr ? m_pMap->Model : CString());
}

BOOL CEditAhuBoxDlg::OnInitDialog() {
  CPropertyDlg::OnInitDialog();
  CUnitSystem* pSystem = System();
  // A first filling only: OnShowWindow fills the list again after it has settled the type.
  FillModels(pSystem != nullptr ? pSystem->getAhuType() : 1);
  TranslateDialog(this, L"\"AhuBox\"",
                  {{IDC_AHU_RADIO_FIRST, L"\"First generation\""},
                   {IDC_AHU_RADIO_SECOND, L"\"Second generation\""},
                   kOkCancel[0],
                   kOkCancel[1]});
  UpdateData(FALSE);
  return TRUE;
}

void CEditAhuBoxDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CPropertyDlg::OnShowWindow(bShow, nStatus);
  CUnitSystem* pSystem = System();
  if (m_pMap == nullptr || pSystem == nullptr) return;
  // Must come before the generation is derived below, where -1 would count as the second
  // generation.
  if (pSystem->getAhuType() == -1) pSystem->setAhuType(1);
  const BOOL bFree = pSystem->IsHaveAhuMp2() ? FALSE : TRUE;
  // A system with an AHU branch joint is held at type 2, and both buttons are disabled so that the
  // person cannot leave it.
  if (!bFree) pSystem->setAhuType(2);
  GetDlgItem(IDC_AHU_RADIO_FIRST)->EnableWindow(bFree);
  GetDlgItem(IDC_AHU_RADIO_SECOND)->EnableWindow(bFree);
  m_nGeneration = pSystem->getAhuType() == 1 ? 0 : 1;
  SetDlgItemText(IDC_AHU_RADIO_FIRST, TranslateString(L"\"First generation\""));
  SetDlgItemText(IDC_AHU_RADIO_SECOND, TranslateString(L"\"Second generation\""));
  // The rules decide which generations exist.
  const int bFirst = HasAhuType(1);
  const int bSecond = HasAhuType(2);
  // Both buttons are shown again first, since an earlier showing may have hidden one of them.
  GetDlgItem(IDC_AHU_RADIO_FIRST)->ShowWindow(SW_SHOW);
  GetDlgItem(IDC_AHU_RADIO_SECOND)->ShowWindow(SW_SHOW);
  // With rules for both generations the system's type stands. With only the second, type 2 is set
  // and the first button hidden; without the second, type 1 is set, even if the first has no rules
  // either. This comes last and so overrides the type chosen above.
  if (bSecond && !bFirst) {
    m_nGeneration = 1;
    pSystem->setAhuType(2);
    GetDlgItem(IDC_AHU_RADIO_FIRST)->ShowWindow(SW_HIDE);
  } else if (!bSecond) {
    m_nGeneration = 0;
    pSystem->setAhuType(1);
    GetDlgItem(IDC_AHU_RADIO_SECOND)->ShowWindow(SW_HIDE);
  }
  // Must follow the choice of type, which may have just changed the list the models come from.
  FillModels(pSystem->getAhuType());
  SetDlgItemText(IDOK, TranslateString(L"\"Ok\""));
  SetDlgItemText(IDCANCEL, TranslateString(L"\"Cancel\""));
  SetWindowText(TranslateString(L"\"AhuBox\""));
  if (m_cbModel.GetCount() > 0) OnCbnSelchangeComboModel();
  // Needed for an empty list, where the call above is skipped and the radio buttons would not yet
  // show m_nGeneration.
  UpdateData(FALSE);
}

// Only the list and the capacity text follow the button; the system's AHU type is not written
// until OK. The exchange must run first, as it brings the new choice into m_nGeneration.
void CEditAhuBoxDlg::OnBnClickedRadioGeneration() {
  UpdateData(TRUE);
  FillModels(m_nGeneration + 1);
  OnCbnSelchangeComboModel();
}

void CEditAhuBoxDlg::OnCbnSelchangeComboModel() {
  const int nSel = m_cbModel.GetCurSel();
  if (nSel < 0) return;
  CString szModel, szPipeIn, szPipeOut;
  m_cbModel.GetLBText(nSel, szModel);
  double dbCapacity = 0, dbMin = 0, dbMax = 0;
  // The pipe sizes are returned too but not used here. A rule of 14 kW with limits 11.2 and 14
  // gives "14 kW (11.2-14 kW)".
  if (GetAhuCalRule(szModel, szPipeIn, szPipeOut, dbCapacity, dbMin, dbMax, m_nGeneration + 1))
    m_szCapacity = CapacityWithUnit(dbCapacity) + L" " + CapacityRangeText(dbMin, dbMax);
  UpdateData(FALSE);
}

void CEditAhuBoxDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pMap != nullptr) {
    CString szModel;
    // With nothing selected the model stays empty, and that empty text is what the node gets.
    if (m_cbModel.GetCurSel() >= 0) m_cbModel.GetLBText(m_cbModel.GetCurSel(), szModel);
    m_pMap->Model = szModel;
    if (CUnitSystem* pSystem = System()) pSystem->setAhuType(m_nGeneration + 1);
    CString szPipeIn, szPipeOut;
    double dbCapacity = 0, dbMin = 0, dbMax = 0;
    // The capacities are looked up again from the model and generation chosen, not read from the
    // text shown, which is rounded and in the project's unit. Without a rule the node keeps its
    // capacities.
    if (GetAhuCalRule(szModel, szPipeIn, szPipeOut, dbCapacity, dbMin, dbMax, m_nGeneration + 1)) {
      m_pMap->SetCapacity(dbCapacity);
      m_pMap->SetCapacityMin(dbMin);
      m_pMap->SetCapacityMax(dbMax);
    }
  }
  // Runs after the node and the system have their new values, so that whatever it updates sees
  // them.
  AfterNodeEdit();
  // Closing hides the window, which runs OnShowWindow again and reloads the members from the node;
  // the values must therefore be stored by now.
  EndDialog(IDOK);
}

// ---- AHU ----

BEGIN_MESSAGE_MAP(CEditAhuDlg, CPropertyDlg)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CEditAhuDlg::CEditAhuDlg(CAHUMap* pMap, CWnd* pParent) : CPropertyDlg(IDD_EDIT_AHU, pParent), m_pMap(pMap) {}

void CEditAhuDlg::DoDataExchange(CDataExchange* pDX) {
  CPropertyDlg::DoDataExchange(pDX);
  // Capacity and height are exchanged as plain text, so MFC neither parses nor rejects them; the
  // number fields added in OnShowWindow do the checking.
  DDX_Text(pDX, IDC_AHU_EDIT_CAPACITY, m_szCapacity);
  DDX_Text(pDX, IDC_AHU_EDIT_HEIGHT, m_szHeight);
  DDX_Text(pDX, IDC_AHU_EDIT_NAME, m_szName);
  DDX_Check(pDX, IDC_AHU_CHECK_FRESH, m_bFresh);
  DDX_Text(pDX, IDC_AHU_TEXT, m_szRange);
}

void CEditAhuDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CPropertyDlg::OnShowWindow(bShow, nStatus);
  if (m_pMap == nullptr) return;
  // Every digit the value has: shown and taken back, it is the value stored
  // (kW and m in the model, whatever the project shows).
  const auto same = [](double db) { return db; };
  m_szCapacity = LoadInBtuh() ? EditLoadText(m_pMap->GetLoad()) : EditNumberText(m_pMap->GetLoad(), same, same, 0, 0);
  m_szHeight = EditLengthText(m_pMap->m_Coordinate.z, 0);
  m_szName = m_pMap->GetAhuName();
  // An unnamed AHU with number 3 is shown as "AHU-3". OK stores the name box as it stands, so this
  // default then becomes the AHU's real name.
  if (m_szName.IsEmpty()) m_szName.Format(L"AHU-%d", m_pMap->GetNo());
  m_bFresh = m_pMap->GetAhuFreshUnit() ? TRUE : FALSE;
  double dbMin = 0, dbMax = 0;
  m_pMap->GetAhuBoxCapacityRange(dbMin, dbMax);
  m_szRange = CapacityRangeText(dbMin, dbMax);
  // A range from 0 or less to 0 or more, such as the starting values 0 and 0, is shown as no text
  // at all.
  if (dbMin <= 0 && dbMax >= 0) m_szRange.Empty();
  TranslateDialog(this, L"\"AHU\"",
                  {kOkCancel[0],
                   kOkCancel[1],
                   {IDC_AHU_LABEL_NAME, L"\"AHU name\""},
                   {IDC_AHU_CHECK_FRESH, L"\"Fresh unit\""}});
  // The two labels that name a unit are left out of the translation list above, because their text
  // depends on the project's units as well as on the language.
  SetDlgItemText(IDC_AHU_LABEL_CAPACITY,
                 LabelInProjectUnit(L"\"Capacity (kW)\"", !LoadInBtuh(), GetLoadUnitText(1)));
  SetDlgItemText(IDC_AHU_LABEL_HEIGHT,
                 LabelInProjectUnit(L"\"Height (m)\"", !LengthInFeet(), GetLengthUnitText(1)));
  UpdateData(FALSE);
  // Noted once the boxes are filled, so that OnOK can tell a typed text from the one shown. An
  // untouched value is never converted back from Btu/h or ft, and rounding cannot creep into the
  // node.
  m_shown.Note(IDC_AHU_EDIT_CAPACITY, m_szCapacity);
  m_shown.Note(IDC_AHU_EDIT_HEIGHT, m_szHeight);
  // An AHU of no capacity is none; the largest kits feed far less than
  // 1000 kW. Its height takes what a unit on at most 1000 m of pipe can have.
  // A new AHU's capacity of 0 (or a damaged one of a file) is refused at OK
  // as a typed one is: the kits cannot be chosen for it. Both are typed and
  // refused in the project's units.
  AddNumberField((LoadInBtuh() ? CNumberField::Load(IDC_AHU_EDIT_CAPACITY, L"AHU capacity", 0, 1000)
                               : CNumberField::Plain(IDC_AHU_EDIT_CAPACITY, L"AHU capacity", 0, 1000, 0, L"kW"))
                     .AboveLow()
                     .Required());
  // Zero and negative heights lie inside the range, so unlike the capacity this field is not
  // marked as having to be above its low end.
  AddNumberField(CNumberField::Length(IDC_AHU_EDIT_HEIGHT, L"AHU height", -1000, 1000, 0));
}

void CEditAhuDlg::OnOK() {
  // A capacity or height that is no number, or lies outside its range, is
  // refused where it was typed; the dialog stays open.
  if (!CheckNumberFields() || !UpdateData(TRUE)) return;
  if (m_pMap != nullptr) {
    m_pMap->SetAhuFreshUnit(m_bFresh ? 1 : 0);
    // What was typed is read in the unit the label names.
    double dbTyped = 0;
    // dbTyped serves both fields, but each store depends on its own successful read, so the
    // capacity cannot slip into the height.
    if (m_shown.Typed(this, IDC_AHU_EDIT_CAPACITY) && ReadNumberText(m_szCapacity, dbTyped))
      m_pMap->SetLoad(ConvertLoadToKWValue(dbTyped));
    if (m_shown.Typed(this, IDC_AHU_EDIT_HEIGHT) && ReadNumberText(m_szHeight, dbTyped))
      m_pMap->m_Coordinate.z = LengthInFeet() ? FeetToMetre(dbTyped) : dbTyped;
    m_pMap->SetAhuName(m_szName);
  }
  // The AHU's capacity counts in the system's ratio.
  AfterNodeEdit();
  EndDialog(IDOK);
}

// ---- AHU branch joint ----

BEGIN_MESSAGE_MAP(CEditAhuMp2Dlg, CPropertyDlg)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CEditAhuMp2Dlg::CEditAhuMp2Dlg(CAHUMP2Map* pMap, CWnd* pParent)
    : CPropertyDlg(IDD_EDIT_AHU_MP2, pParent), m_pMap(pMap) {}

void CEditAhuMp2Dlg::DoDataExchange(CDataExchange* pDX) {
  CPropertyDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_AHU_COMBO_JOINT, m_cbModel);
  DDX_Text(pDX, IDC_AHU_TEXT, m_szLoad);
}

BOOL CEditAhuMp2Dlg::OnInitDialog() {
  CPropertyDlg::OnInitDialog();
  CStringArray arModels;
  GetAhuBranchJointModels(arModels);
  // The list is filled once per window, because these models do not depend on a generation as the
  // kit's do; a later showing only selects again.
  for (int i = 0; i < arModels.GetSize(); i++) m_cbModel.AddString(arModels[i]);
  UpdateData(FALSE);
  return TRUE;
}

void CEditAhuMp2Dlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CPropertyDlg::OnShowWindow(bShow, nStatus);
  if (m_pMap == nullptr) return;
  m_szLoad = CapacityWithUnit(m_pMap->GetLoad());
  TranslateDialog(this, L"\"AHU\"", kOkCancel);
  // If the joint's model is not in the list, the first entry is selected, so the model seen here
  // need not be the one the node holds.
  SetComboxOrFirst(m_cbModel, m_pMap->Model);
  UpdateData(FALSE);
}
