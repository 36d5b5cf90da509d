/*
 * Runs the three edit dialogs for a branch joint, a distributor box and a mode-selection box of
 * the piping diagram, and builds the connected-capacity text they show. At each showing the node's
 * model, capacity and, for the two kinds of box, count are copied into members and pushed to the
 * controls with UpdateData(FALSE). Choices stay in those members until OK, or SetValues for the
 * model, writes them to the node. OK then repaints the editor, or rebuilds its picture first where
 * a count may have changed. The dialogs hold a plain pointer to the node and never delete it, so
 * the node must outlive their use of it. The model lists depend on the system shown in the editor,
 * whose rule set is selected before the lists are read.
 */
#include "EditBranchDlgs.h"

#include <algorithm>

#include "AhuRules.h"
#include "AhuWalks.h"
#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "DrawEquipmentEditor.h"
#include "Language.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "MSModel.h"
#include "Numbers.h"
#include "UnitSystem.h"
#include "Units.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

constexpr DWORD kBranchDlgStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kBoxDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// Hidden controls are still created, so the label and length calls below reach them by id whether
// or not they are visible. The joint's hidden model combo starts at the same position as its model
// text. The CS template has no length field, which is why its dialog handles no length.
const port::ResourceModule s_EditBranchResources(
    port::ThisModule(),
    {
        DIALOG(IDD_EDIT_MP2, 0, 0, 250, 88, L"Distributor Edit", kBranchDlgStyle,
               {
                   LTEXT(L"", IDC_BOX_LOAD, 10, 10, 230, 22),
                   LTEXT(L"", IDC_BOX_MODEL, 10, 36, 230, 10),
                   COMBOBOX(IDC_BOX_COMBO_MODEL, 10, 36, 120, 80, kBoxDropList).Hidden(),
                   LTEXT(L"Length", IDC_BOX_LABEL_LENGTH, 10, 52, 60, 8).Hidden(),
                   EDITTEXT(IDC_BOX_EDIT_LENGTH, 75, 50, 55, 13, ES_AUTOHSCROLL | WS_TABSTOP).Hidden(),
                   DEFPUSHBUTTON(L"Ok", IDOK, 134, 68, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 190, 68, 50, 14, WS_TABSTOP),
               }),
        DIALOG(IDD_EDIT_MP4, 0, 0, 210, 100, L"Four divergence box Edit", kBranchDlgStyle,
               {
                   LTEXT(L"", IDC_BOX_LOAD, 10, 10, 190, 10),
                   LTEXT(L"", IDC_BOX_MODEL, 10, 26, 80, 10),
                   COMBOBOX(IDC_BOX_COMBO_MODEL, 95, 24, 105, 80, kBoxDropList),
                   LTEXT(L"Unit Count", IDC_BOX_LABEL_COUNT, 10, 46, 80, 8),
                   COMBOBOX(IDC_BOX_COMBO_COUNT, 95, 44, 105, 80, kBoxDropList),
                   LTEXT(L"Length", IDC_BOX_LABEL_LENGTH, 10, 64, 80, 8).Hidden(),
                   EDITTEXT(IDC_BOX_EDIT_LENGTH, 95, 62, 105, 13, ES_AUTOHSCROLL | WS_TABSTOP).Hidden(),
                   DEFPUSHBUTTON(L"Ok", IDOK, 94, 80, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 150, 80, 50, 14, WS_TABSTOP),
               }),
        DIALOG(IDD_EDIT_MS, 0, 0, 210, 100, L"CS Edit", kBranchDlgStyle,
               {
                   LTEXT(L"", IDC_BOX_LOAD, 10, 10, 190, 10),
                   LTEXT(L"", IDC_BOX_MODEL, 10, 26, 80, 10),
                   COMBOBOX(IDC_BOX_COMBO_MODEL, 95, 24, 105, 80, kBoxDropList),
                   LTEXT(L"Number of Group", IDC_BOX_LABEL_COUNT, 10, 46, 80, 8),
                   COMBOBOX(IDC_BOX_COMBO_COUNT, 95, 44, 105, 80, kBoxDropList),
                   AUTOCHECKBOX(L"Connect assist ms", IDC_BOX_CHECK_MAIN_MS, 10, 62, 190, 10, WS_TABSTOP),
                   DEFPUSHBUTTON(L"Ok", IDOK, 94, 80, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 150, 80, 50, 14, WS_TABSTOP),
               }),
    });

const DialogText kBoxButtonTexts[] = {{IDOK, L"\"Ok\""}, {IDCANCEL, L"\"Cancel\""}};

// The system whose rules the dialogs read: the one the editor shows, else the node's.
CUnitSystem* BoxRuleSystem(CEquipmentMap* pNode) {
  // The editor's system wins even when the node would name another one; the node is asked only
  // when the editor is absent or shows no system. A null node is accepted and then gives null.
  if (g_pDrawEquipmentEditor != nullptr && g_pDrawEquipmentEditor->m_pUnitSystem != nullptr)
    return g_pDrawEquipmentEditor->m_pUnitSystem;
  return pNode != nullptr ? pNode->GetUnitSystem() : nullptr;
}

// Loads the pipe-size rule set of the system's outdoor unit; null without a system.
CPipeCalRule* LoadBoxRuleSet(CEquipmentMap* pNode) {
  CUnitSystem* pSystem = BoxRuleSystem(pNode);
  if (pSystem == nullptr) return nullptr;
  COutUnit& out = pSystem->m_OutUnit;
  // The index selects the table of this outdoor unit, so it must be set before a model list is
  // read from the rule set. The returned pointer refers to a member of the system's outdoor unit:
  // it is not the caller's to delete and is valid only as long as the system.
  out.m_PipeCalRule.SetSearchIndex(out.GetPipeCalRuleTableName());
  return &out.m_PipeCalRule;
}

void RepaintBoxEditor() { AfterNodeEdit(); }

void RebuildBoxEditor() {
  // The rebuild comes before the repaint so that the repaint shows the new picture. Without an
  // editor only the repaint step runs.
  if (g_pDrawEquipmentEditor != nullptr) g_pDrawEquipmentEditor->DrawAllEquipmentMap();
  RepaintBoxEditor();
}

// The handle is tested first because a dialog object may exist before its window does.
bool IsShownDialog(CWnd* pDlg) { return pDlg->GetSafeHwnd() != nullptr && pDlg->IsWindowVisible(); }

CString BoxLengthLabel() { return TranslateString(L"Length") + GetLengthUnitText(1); }

// Fills a count combo with "1" to nLast.
void FillBoxCounts(CComboBox& combo, int nLast) {
  // Emptying the list also drops its selection, so every caller has to select a count again
  // afterwards.
  combo.ResetContent();
  for (int i = 1; i <= nLast; i++) combo.AddString(ToString(i));
}

}  // namespace

// Joins the translated label, the converted load and the unit. bWideUnit only decides the space
// before the unit: a value of 5.6 in kW reads "5.6 kW" with it and "5.6kW" without. A null node
// gives an empty string, which lets dialogs without a node call this freely.
CString ConnectedCapacityText(CEquipmentMap* pNode, bool bWideUnit, bool bActualLine) {
  if (pNode == nullptr) return CString();
  CString szText;
  szText.Format(bWideUnit ? L"%s: %s %s" : L"%s: %s%s", TranslateString(L"IDU connected capacity").GetString(),
                ConvertLoadFromKW(pNode->GetLoad(), TRUE).GetString(), GetLoadUnitText(0).GetString());
  // The second line appears only for an actual capacity above zero; zero leaves the text at one
  // line.
  if (bActualLine && pNode->GetActualCapcity() > 0) {
    CString szActual;
    szActual.Format(L"\n%s: %s%s", TranslateString(L"IDU connected capacity(actual)").GetString(),
                    ConvertLoadFromKW(pNode->GetActualCapcity(), TRUE).GetString(), GetLoadUnitText(0).GetString());
    szText += szActual;
  }
  return szText;
}

// ---- The branch-joint and distributor-box dialogs' common part ----

BEGIN_MESSAGE_MAP(CBranchDlgBase, CPropertyDlg)
  ON_CBN_SELCHANGE(IDC_BOX_COMBO_MODEL, &CBranchDlgBase::OnSelchangeComboBranch)
END_MESSAGE_MAP()

void CBranchDlgBase::DoDataExchange(CDataExchange* pDX) {
  CPropertyDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_BOX_COMBO_MODEL, m_cbModel);
  DDX_Text(pDX, IDC_BOX_LOAD, m_szLoad);
  // The model is exchanged with a static text, not with the combo. UpdateData(TRUE) therefore
  // reads back whatever the label holds, so each change of m_szModel must be pushed with
  // UpdateData(FALSE) or OK would take the older text.
  DDX_Text(pDX, IDC_BOX_MODEL, m_szModel);
}

// Offers the current model and its direct neighbours in m_arModels, so a joint can move one size
// at a time. With models A, B, C, D and current C the list is B, C, D; with current A it is A, B.
// A model not in the array brings the whole array. A joint that serves only AHUs gets the AHU
// joint models instead.
void CBranchDlgBase::FillModelList(CEquipmentMap* pNode, const CString& szModel) {
  if (m_cbModel.GetSafeHwnd() == nullptr) return;
  m_cbModel.ResetContent();
  // Empty texts and repeats are dropped here. FindStringExact ignores case, so two names differing
  // only in case give one entry.
  auto add = [&](const CString& szText) {
    if (!szText.IsEmpty() && m_cbModel.FindStringExact(-1, szText) < 0) m_cbModel.AddString(szText);
  };
  if (pNode != nullptr && pNode->getType() == EQUIPMENT_MP2 && IsAhuOnlyBranch(pNode)) {
    CStringArray arAhuModels;
    GetAhuBranchJointModels(arAhuModels);
    for (int i = 0; i < arAhuModels.GetSize(); i++) add(arAhuModels[i]);
  } else {
    // The loop does not stop at a match, so when a model occurs twice its last position decides
    // the neighbours.
    int nPos = -1;
    for (int i = 0; i < m_arModels.GetSize(); i++)
      if (m_arModels[i] == szModel) nPos = i;
    if (nPos >= 0) {
      for (int i = nPos - 1; i <= nPos + 1; i++)
        if (i >= 0 && i < m_arModels.GetSize()) add(m_arModels[i]);
    } else {
      for (int i = 0; i < m_arModels.GetSize(); i++) add(m_arModels[i]);
    }
  }
  // A model missing from the list gives -1, which clears the selection. m_szModel keeps its text,
  // so OK without a new choice writes the same model back.
  m_cbModel.SetCurSel(szModel.IsEmpty() ? -1 : m_cbModel.FindStringExact(-1, szModel));
}

// m_szLength keeps metres while the field shows the display unit. The text goes in through m_shown
// because ReadChangedLength later asks the same object whether a length was typed.
void CBranchDlgBase::ShowLength(double dbMetre) {
  m_szLength = port::PointFormat(L"%g", dbMetre);
  m_shown.Show(this, IDC_BOX_EDIT_LENGTH, EditLengthText(dbMetre, 1));
}

// On false dbMetre is left untouched and the callers leave the pipe's length alone. On true the
// typed text has been converted from the display unit to metres.
bool CBranchDlgBase::ReadChangedLength(double& dbMetre) {
  CString szText;
  if (!m_shown.Typed(this, IDC_BOX_EDIT_LENGTH, szText)) return false;
  m_szLength = ConvertLengthToMetre(szText);
  dbMetre = __tstof(m_szLength);
  return true;
}

void CBranchDlgBase::OnSelchangeComboBranch() {
  const int nSel = m_cbModel.GetCurSel();
  if (nSel < 0) return;
  // The label must receive the chosen model at once, since OK reads the model from the label.
  // Without a selection the handler has already returned and the model stays.
  m_cbModel.GetLBText(nSel, m_szModel);
  UpdateData(FALSE);
}

// ---- Branch joint ----

BEGIN_MESSAGE_MAP(CEditMp2Dlg, CBranchDlgBase)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CEditMp2Dlg::CEditMp2Dlg(CMP2Map* pMap, CWnd* pParent) : CBranchDlgBase(IDD_EDIT_MP2, pParent), m_pMap(pMap) {}

// Builds the dialog without a node: load, model and list come from the caller, and OK then has
// nothing to write them to. The array is copied, so the caller's may go afterwards.
CEditMp2Dlg::CEditMp2Dlg(CString szLoad, CString szModel, const CStringArray& arModels, CWnd* pParent)
    : CBranchDlgBase(IDD_EDIT_MP2, pParent), m_pMap(nullptr) {
  m_szLoad = szLoad;
  m_szModel = szModel;
  m_arModels.Copy(arModels);
}

CString CEditMp2Dlg::LoadText() { return ConnectedCapacityText(m_pMap, false, true); }

void CEditMp2Dlg::SetValues() {
  // The framework also calls this whenever the symbol is placed; only a shown
  // dialog holds the node's model to write back.
  if (m_pMap != nullptr && IsShownDialog(this)) m_pMap->Model = m_szModel;
}

// Turns the dialog to another node; a null node or one without a model is ignored and the former
// node stays. m_pMap is set before LoadText, which reads it. Only members change here; the
// controls follow at the next showing.
void CEditMp2Dlg::SetBranchModel(CMP2Map* pMap) {
  if (pMap == nullptr || pMap->Model.IsEmpty()) return;
  m_pMap = pMap;
  m_szLoad = LoadText();
  m_szModel = pMap->Model;
}

BOOL CEditMp2Dlg::OnInitDialog() {
  CBranchDlgBase::OnInitDialog();
  if (m_pMap != nullptr) {
    // With no system to take rules from, the list stays as it was. Without a node this block is
    // skipped, so the list handed to the constructor is kept.
    if (CPipeCalRule* pRules = LoadBoxRuleSet(m_pMap)) pRules->GetBranchModelAr(m_arModels, 1);
    m_szModel = m_pMap->Model;
    m_szLength = port::PointFormat(L"%g", m_pMap->pipe.m_dbLength);
  }
  FillModelList(m_pMap, m_szModel);
  TranslateDialog(this, L"Distributor Edit", kBoxButtonTexts);
  UpdateData(FALSE);
  return TRUE;
}

// Reads everything from the node again, because the node may have been exchanged or changed since
// the dialog was created, and a model picked but cancelled must not remain. The handler does not
// test bShow, so it runs at hiding too.
void CEditMp2Dlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CBranchDlgBase::OnShowWindow(bShow, nStatus);
  if (m_pMap == nullptr) {
    FillModelList(nullptr, m_szModel);
    UpdateData(FALSE);
    return;
  }
  FillModelList(m_pMap, m_pMap->Model);
  SetDlgItemText(IDC_BOX_LABEL_LENGTH, BoxLengthLabel());
  SetWindowText(TranslateString(L"Distributor Edit"));
  m_szLoad = LoadText();
  m_szModel = m_pMap->Model;
  UpdateData(FALSE);
  ShowLength(m_pMap->pipe.m_dbLength);
}

void CEditMp2Dlg::OnOK() {
  // A failed exchange leaves the dialog open with the node unchanged.
  if (!UpdateData(TRUE)) return;
  double dbLength = 0;
  const bool bLength = ReadChangedLength(dbLength);
  if (m_pMap != nullptr) {
    m_pMap->Model = m_szModel;
    if (bLength) m_pMap->pipe.m_dbLength = dbLength;
  }
  // A joint has no count to change here, so a repaint is enough; the two box dialogs rebuild the
  // picture instead.
  RepaintBoxEditor();
  EndDialog(IDOK);
}

// ---- Distributor box ----

BEGIN_MESSAGE_MAP(CEditMp4Dlg, CBranchDlgBase)
  ON_WM_SHOWWINDOW()
  ON_CBN_SELCHANGE(IDC_BOX_COMBO_COUNT, &CEditMp4Dlg::OnSelchangeComboCount)
END_MESSAGE_MAP()

CEditMp4Dlg::CEditMp4Dlg(CMP4Map* pMap, CWnd* pParent)
    : CBranchDlgBase(IDD_EDIT_MP4, pParent), m_pMap(pMap), m_nCount(pMap != nullptr ? pMap->Count : 0) {}

CEditMp4Dlg::CEditMp4Dlg(CString szLoad, CString szModel, const CStringArray& arModels, CWnd* pParent)
    : CBranchDlgBase(IDD_EDIT_MP4, pParent), m_pMap(nullptr) {
  m_szLoad = szLoad;
  m_szModel = szModel;
  m_arModels.Copy(arModels);
}

CString CEditMp4Dlg::LoadText() { return ConnectedCapacityText(m_pMap, true, false); }

void CEditMp4Dlg::DoDataExchange(CDataExchange* pDX) {
  CBranchDlgBase::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_BOX_COMBO_COUNT, m_cbCount);
}

void CEditMp4Dlg::SetValues() {
  // The framework also calls this whenever the symbol is placed; only a shown
  // dialog holds the node's model to write back.
  if (m_pMap != nullptr && IsShownDialog(this)) m_pMap->Model = m_szModel;
}

// Works as for the joint but also takes the pipe length. The count is not taken here; OnShowWindow
// reads it from the box.
void CEditMp4Dlg::SetBranchModel(CMP4Map* pMap) {
  if (pMap == nullptr || pMap->Model.IsEmpty()) return;
  m_pMap = pMap;
  m_szLoad = LoadText();
  m_szModel = pMap->Model;
  m_szLength = port::PointFormat(L"%g", pMap->pipe.m_dbLength);
}

void CEditMp4Dlg::SelectCount() {
  // The list starts at "1", so the index is one below the count: 3 selects index 2. A count
  // outside 1 to 4 clears the selection.
  m_cbCount.SetCurSel(m_nCount >= 1 && m_nCount <= 4 ? m_nCount - 1 : -1);
}

BOOL CEditMp4Dlg::OnInitDialog() {
  CBranchDlgBase::OnInitDialog();
  FillBoxCounts(m_cbCount, 4);
  SelectCount();
  if (m_pMap != nullptr) {
    // Called only to select the rule set's table; the returned pointer is not needed.
    LoadBoxRuleSet(m_pMap);
    m_arModels.RemoveAll();
    // One model is the whole list, so a box with another model shows no selection and keeps its
    // own model unless this one is picked.
    m_arModels.Add(GetMP4());
    m_szModel = m_pMap->Model;
    m_szLength = port::PointFormat(L"%g", m_pMap->pipe.m_dbLength);
  }
  FillModelList(m_pMap, m_szModel);
  TranslateDialog(this, L"Four divergence box Edit", {{IDC_BOX_LABEL_COUNT, L"Unit Count"}, kBoxButtonTexts[0],
                                                       kBoxButtonTexts[1]});
  UpdateData(FALSE);
  return TRUE;
}

void CEditMp4Dlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CBranchDlgBase::OnShowWindow(bShow, nStatus);
  if (m_pMap == nullptr) {
    FillModelList(nullptr, m_szModel);
    SelectCount();
    UpdateData(FALSE);
    return;
  }
  FillModelList(m_pMap, m_pMap->Model);
  // The count comes from the box at every showing: a count picked and then
  // cancelled must not come back and be applied by a later OK.
  m_nCount = m_pMap->Count;
  SelectCount();
  SetDlgItemText(IDC_BOX_LABEL_LENGTH, BoxLengthLabel());
  SetDlgItemText(IDC_BOX_LABEL_COUNT, TranslateString(L"Unit Count"));
  SetWindowText(TranslateString(L"Four divergence box Edit"));
  m_szLoad = LoadText();
  m_szModel = m_pMap->Model;
  UpdateData(FALSE);
  ShowLength(m_pMap->pipe.m_dbLength);
}

void CEditMp4Dlg::OnSelchangeComboCount() {
  const int nSel = m_cbCount.GetCurSel();
  if (nSel < 0) return;
  // The count is held only in the dialog until OK; the box itself is not touched here.
  m_nCount = nSel + 1;
  UpdateData(FALSE);
}

void CEditMp4Dlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  double dbLength = 0;
  const bool bLength = ReadChangedLength(dbLength);
  if (m_pMap != nullptr) {
    m_pMap->Model = m_szModel;
    if (bLength) m_pMap->pipe.m_dbLength = dbLength;
    // A count outside 1 to 4 leaves the box's count as it is. The new count must be stored before
    // the rebuild, which works from it.
    if (m_nCount >= 1 && m_nCount <= 4) m_pMap->Count = m_nCount;
    // The picture's rebuild takes away what hangs above the new count.
    RebuildBoxEditor();
  } else {
    RepaintBoxEditor();
  }
  EndDialog(IDOK);
}

// ---- Mode-selection box ----

BEGIN_MESSAGE_MAP(CEditMSDlg, CPropertyDlg)
  ON_WM_SHOWWINDOW()
  ON_CBN_SELCHANGE(IDC_BOX_COMBO_MODEL, &CEditMSDlg::OnSelchangeComboBranch)
  ON_CBN_SELCHANGE(IDC_BOX_COMBO_COUNT, &CEditMSDlg::OnSelchangeComboCount)
END_MESSAGE_MAP()

CEditMSDlg::CEditMSDlg(CMSMap* pMap, CWnd* pParent)
    : CPropertyDlg(IDD_EDIT_MS, pParent),
      m_pMap(pMap),
      m_nCount(pMap != nullptr ? pMap->GetCount() : 0),
      m_bMainMS(pMap != nullptr ? pMap->MAIN_MS : 0) {}

// This dialog does not derive from CBranchDlgBase, so it attaches its controls itself. As there,
// the model is read back from a static text and must be pushed after each change.
void CEditMSDlg::DoDataExchange(CDataExchange* pDX) {
  CPropertyDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_BOX_COMBO_MODEL, m_cbModel);
  DDX_Control(pDX, IDC_BOX_COMBO_COUNT, m_cbCount);
  DDX_Text(pDX, IDC_BOX_LOAD, m_szLoad);
  DDX_Text(pDX, IDC_BOX_MODEL, m_szModel);
  DDX_Check(pDX, IDC_BOX_CHECK_MAIN_MS, m_bMainMS);
}

// Connect-pipe style 1 is the case tested; without a system the answer is false and the dialog
// takes the other path.
bool CEditMSDlg::IsThreePipe() const {
  CUnitSystem* pSystem = BoxRuleSystem(m_pMap);
  return pSystem != nullptr && pSystem->GetConnectPipeStyle() == 1;
}

void CEditMSDlg::SetValues() {
  // The framework also calls this whenever the symbol is placed; only a shown
  // dialog holds the node's model to write back.
  if (m_pMap != nullptr && IsShownDialog(this)) m_pMap->Model = m_szModel;
}

void CEditMSDlg::SetMSModel(CMSMap* pMap) {
  if (pMap == nullptr || pMap->Model.IsEmpty()) return;
  m_pMap = pMap;
  m_szLoad = ConnectedCapacityText(pMap, false, false);
  m_szModel = pMap->Model;
}

// Unlike the base dialogs' list, this one offers every model that is not empty, without narrowing
// to neighbours or removing repeats.
void CEditMSDlg::FillModelList() {
  m_cbModel.ResetContent();
  for (int i = 0; i < m_arModels.GetSize(); i++)
    if (!m_arModels[i].IsEmpty()) m_cbModel.AddString(m_arModels[i]);
  m_cbModel.SetCurSel(m_szModel.IsEmpty() ? -1 : m_cbModel.FindStringExact(-1, m_szModel));
}

void CEditMSDlg::SelectCount() {
  // The count is looked up by its text, so a list that ends below it clears the selection: 5 is
  // not found in "1" to "4". A count outside 1 to 6 leaves the selection alone.
  if (m_nCount >= 1 && m_nCount <= 6) m_cbCount.SetCurSel(m_cbCount.FindStringExact(-1, ToString(m_nCount)));
}

BOOL CEditMSDlg::OnInitDialog() {
  CPropertyDlg::OnInitDialog();
  GetDlgItem(IDC_BOX_CHECK_MAIN_MS)->EnableWindow(FALSE);
  // Only the three-pipe case fills the counts here. Otherwise the list stays empty until
  // OnShowWindow calls OnSelchangeComboBranch, which fills it to suit the model.
  if (IsThreePipe()) {
    FillBoxCounts(m_cbCount, 6);
    if (m_nCount >= 1 && m_nCount <= 6) m_cbCount.SetCurSel(m_nCount - 1);
    m_cbCount.EnableWindow(TRUE);
    GetDlgItem(IDC_BOX_CHECK_MAIN_MS)->ShowWindow(SW_HIDE);
  }
  if (CPipeCalRule* pRules = LoadBoxRuleSet(m_pMap)) {
    m_arModels.RemoveAll();
    // Three-pipe systems offer three fixed models; the others take their list from the rule set.
    if (IsThreePipe()) {
      m_arModels.Add(GetMS02());
      m_arModels.Add(GetMS04());
      m_arModels.Add(GetMS06());
    } else {
      pRules->GetMSModelAr(m_arModels);
    }
  }
  if (m_pMap != nullptr) m_szModel = m_pMap->Model;
  FillModelList();
  TranslateDialog(this, L"CS Edit",
                  {{IDC_BOX_LABEL_COUNT, L"Number of Group"},
                   {IDC_BOX_CHECK_MAIN_MS, L"Connect assist ms"},
                   kBoxButtonTexts[0],
                   kBoxButtonTexts[1]});
  UpdateData(FALSE);
  return TRUE;
}

void CEditMSDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CPropertyDlg::OnShowWindow(bShow, nStatus);
  if (m_pMap != nullptr) {
    m_szModel = m_pMap->Model;
    // The count comes from the box at every showing, as for the distributor.
    m_nCount = m_pMap->GetCount();
  }
  FillModelList();
  SelectCount();
  // Called by hand to fit the count list to the model just selected. It must follow the reading of
  // the count, which it looks up in the new list.
  OnSelchangeComboBranch();
  SetDlgItemText(IDC_BOX_CHECK_MAIN_MS, TranslateString(L"Connect assist ms"));
  SetDlgItemText(IDC_BOX_LABEL_COUNT, TranslateString(L"Number of Group"));
  SetWindowText(TranslateString(L"CS Edit"));
  m_szLoad = ConnectedCapacityText(m_pMap, false, false);
  if (m_pMap != nullptr) m_szModel = m_pMap->Model;
  UpdateData(FALSE);
}

// Limits the count list to what the model takes, then selects the former count again if it still
// fits. With count 4, picking the GetMS02 model leaves "1" and "2", so nothing is selected but
// m_nCount stays 4; picking the GetMS06 model next selects 4 again. An empty model forces count 1,
// and a model not tested here leaves the list as it stands.
void CEditMSDlg::OnSelchangeComboBranch() {
  const int nSel = m_cbModel.GetCurSel();
  if (nSel >= 0) m_cbModel.GetLBText(nSel, m_szModel);
  if (m_szModel == GetMS02()) {
    FillBoxCounts(m_cbCount, 2);
  } else if (m_szModel.IsEmpty()) {
    FillBoxCounts(m_cbCount, 1);
    m_nCount = 1;
  } else if (m_szModel == GetMS04()) {
    FillBoxCounts(m_cbCount, 4);
  } else if (m_szModel == GetMS06()) {
    FillBoxCounts(m_cbCount, 6);
  }
  const int nEntry = m_cbCount.FindStringExact(-1, ToString(m_nCount));
  m_cbCount.SetCurSel(nEntry);
  // SetCurSel sends no selection notice, so the count handler is called directly.
  if (nEntry >= 0) OnSelchangeComboCount();
  UpdateData(FALSE);
}

void CEditMSDlg::OnSelchangeComboCount() {
  const int nSel = m_cbCount.GetCurSel();
  if (nSel < 0) return;
  CString szEntry;
  // The number is taken from the entry's text rather than from its index.
  m_cbCount.GetLBText(nSel, szEntry);
  m_nCount = _wtoi(szEntry);
  UpdateData(FALSE);
}

void CEditMSDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pMap != nullptr) {
    // m_nCount may exceed the model's limit when the shorter list had no such entry, so a local
    // copy is cut down: 4 with the GetMS02 model becomes 2. Models not tested below keep the count
    // as it is.
    int nCount = m_nCount;
    if (m_szModel.IsEmpty()) {
      nCount = 1;
    } else if (m_szModel == GetMS02()) {
      nCount = std::min(nCount, 2);
    } else if (m_szModel == GetMS04()) {
      nCount = std::min(nCount, 4);
    } else if (m_szModel == GetMS06()) {
      nCount = std::min(nCount, 6);
    } else if (m_szModel == GetMS02N1()) {
      // This model takes a single indoor unit, while a joint at port 1 would lead to several. The
      // choice is refused before anything is written to the box, and the dialog stays open.
      CEquipmentMap* pPort1 = m_pMap->GetPort(1);
      if (pPort1 != nullptr && pPort1->getType() == EQUIPMENT_MP2) {
        _3MessageBox(TranslateString(L"\"MSMODEL_02_OLD can connect with one indoor unit only.\""));
        // The box's own values are restored first, because FillModelList selects by m_szModel and
        // the handler after it looks up m_nCount and refreshes the labels.
        m_szModel = m_pMap->Model;
        m_nCount = m_pMap->GetCount();
        FillModelList();
        OnSelchangeComboBranch();
        return;
      }
      nCount = 1;
    }
    m_pMap->Model = m_szModel;
    m_pMap->SetCount(nCount);
    // The argument is the first number past the new count: count 2 passes 3. Count 6 is the
    // highest the lists offer, so nothing lies beyond it. This comes before the rebuild, so the
    // picture is drawn from the reduced box.
    if (nCount >= 1 && nCount <= 5) m_pMap->DeleteEntity(nCount + 1);
  }
  RebuildBoxEditor();
  EndDialog(IDOK);
}
