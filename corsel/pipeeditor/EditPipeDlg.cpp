#include "EditPipeDlg.h"

#include "AHUBoxMap.h"
#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "DrawEquipmentEditor.h"
#include "Language.h"
#include "Material.h"
#include "Metric.h"
#include "Numbers.h"
#include "ProductDb.h"
#include "Project.h"
#include "Units.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

constexpr DWORD kPipeDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

const port::ResourceModule s_EditPipeResources(
    port::ThisModule(),
    {
        DIALOG(IDD_EDIT_PIPE, 0, 0, 230, 150, L"Pipe edit", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   LTEXT(L"", IDC_PIPE_NO, 10, 8, 60, 10),
                   LTEXT(L"", IDC_PIPE_HIDDEN, 75, 8, 145, 10).Hidden(),
                   LTEXT(L"Pipe length", IDC_PIPE_LABEL_LENGTH, 10, 24, 100, 8),
                   EDITTEXT(IDC_PIPE_EDIT_LENGTH, 115, 22, 105, 13, ES_AUTOHSCROLL | WS_TABSTOP),
                   LTEXT(L"Number of bends", IDC_PIPE_LABEL_BOW, 10, 42, 100, 8),
                   EDITTEXT(IDC_PIPE_EDIT_BOW, 115, 40, 105, 13, ES_AUTOHSCROLL | WS_TABSTOP),
                   AUTOCHECKBOX(L"Custom pipe diameter", IDC_PIPE_CHECK_DN, 10, 60, 210, 10, WS_TABSTOP),
                   LTEXT(L"Gas", IDC_PIPE_LABEL_GAS, 10, 78, 100, 8),
                   COMBOBOX(IDC_PIPE_COMBO_GAS, 115, 76, 105, 100, kPipeDropList),
                   LTEXT(L"Gas(High)", IDC_PIPE_LABEL_GAS1, 10, 94, 100, 8),
                   COMBOBOX(IDC_PIPE_COMBO_GAS1, 115, 92, 105, 100, kPipeDropList),
                   LTEXT(L"Liquid", IDC_PIPE_LABEL_LIQUID, 10, 110, 100, 8),
                   COMBOBOX(IDC_PIPE_COMBO_LIQUID, 115, 108, 105, 100, kPipeDropList),
                   DEFPUSHBUTTON(L"Ok", IDOK, 114, 130, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 170, 130, 50, 14, WS_TABSTOP),
               }),
    });

CString PipeLengthLabel() { return TranslateString(L"Pipe length") + GetLengthUnitText(1); }

// The list's entry for the shown size: its text or its text without marks;
// the last such entry when several match.
void SelectSize(CComboBox& combo, const CString& szShown) {
  const CString szBare = StripPipeSizeMarks(szShown);
  int nFound = -1;
  for (int i = 0; i < combo.GetCount(); i++) {
    CString szItem;
    combo.GetLBText(i, szItem);
    if (szItem == szShown || szItem == szBare) nFound = i;
  }
  combo.SetCurSel(nFound);
}

// The longest pipe the dialog takes, in metres: no system's rules allow more
// piping than that in all; and at most one bend per metre of it.
constexpr double kLongestPipe = 1000;
constexpr int kMostBends = 1000;

}  // namespace

BEGIN_MESSAGE_MAP(CEditPipeDlg, CPropertyDlg)
  ON_WM_SHOWWINDOW()
  ON_WM_CTLCOLOR()
  ON_CBN_SELCHANGE(IDC_PIPE_COMBO_GAS, &CEditPipeDlg::OnSelchangeComboPipe)
  ON_CBN_SELCHANGE(IDC_PIPE_COMBO_GAS1, &CEditPipeDlg::OnSelchangeComboPipe1)
  ON_CBN_SELCHANGE(IDC_PIPE_COMBO_LIQUID, &CEditPipeDlg::OnSelchangeComboPipeLiquid)
  ON_BN_CLICKED(IDC_PIPE_CHECK_DN, &CEditPipeDlg::OnBnClickedCheckDn)
  ON_EN_CHANGE(IDC_PIPE_EDIT_BOW, &CEditPipeDlg::OnChangeEditBow)
END_MESSAGE_MAP()

CEditPipeDlg::CEditPipeDlg(CEquipmentMap* pMap, int nKind, CWnd* pParent)
    : CPropertyDlg(IDD_EDIT_PIPE, pParent), m_pMap(pMap), m_nKind(nKind) {
  if (pMap != nullptr) {
    m_szNo = pMap->pipe.GetNoText();
    m_dbLength = pMap->pipe.m_dbLength;
    m_szGas = ShownPipeSize(pMap->pipe.m_szGasPipe);
    m_szGas1 = ShownPipeSize(pMap->pipe.m_szGasPipe1);
    m_szLiquid = ShownPipeSize(pMap->pipe.m_szLiquitPipe);
  }
}

CEditPipeDlg::CEditPipeDlg(CString szNo, CString szText, double dbLength, CWnd* pParent)
    : CPropertyDlg(IDD_EDIT_PIPE, pParent), m_pMap(nullptr), m_nKind(0), m_szNo(szNo), m_szText(szText),
      m_dbLength(dbLength) {}

void CEditPipeDlg::DoDataExchange(CDataExchange* pDX) {
  CPropertyDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PIPE_COMBO_GAS, m_cbGas);
  DDX_Control(pDX, IDC_PIPE_COMBO_GAS1, m_cbGas1);
  DDX_Control(pDX, IDC_PIPE_COMBO_LIQUID, m_cbLiquid);
  DDX_Text(pDX, IDC_PIPE_NO, m_szNo);
  DDX_Text(pDX, IDC_PIPE_HIDDEN, m_szText);
  DDX_Text(pDX, IDC_PIPE_EDIT_LENGTH, m_szLength);
  DDX_Text(pDX, IDC_PIPE_EDIT_BOW, m_szBow);
  DDX_Check(pDX, IDC_PIPE_CHECK_DN, m_bCustomPipeDN);
}

PIPE* CEditPipeDlg::SelectedPipe() const {
  if (m_pMap == nullptr) return nullptr;
  if (m_nKind == 0) return &m_pMap->pipe;
  if (m_pMap->getType() == EQUIPMENT_AHUBOX) return &static_cast<CAHUBoxMap*>(m_pMap)->OutPipe;
  return nullptr;
}

BOOL CEditPipeDlg::OnInitDialog() {
  CPropertyDlg::OnInitDialog();
  SetWindowText(TranslateString(L"Pipe edit"));
  SetDlgItemText(IDC_PIPE_LABEL_LENGTH, PipeLengthLabel());
  SetDlgItemText(IDC_PIPE_LABEL_BOW, TranslateString(L"Number of bends"));
  UpdateData(FALSE);
  // A pipe has a length (of 0 it would be no pipe) within what a system's
  // piping can have.
  AddNumberField(CNumberField::Length(IDC_PIPE_EDIT_LENGTH, L"Pipe length", 0, kLongestPipe, 2).AboveLow());
  AddNumberField(CNumberField::Whole(IDC_PIPE_EDIT_BOW, L"Number of bends", 0, kMostBends));
  // The pipe-size rules are read as the dialog has always read them; the
  // dialog itself offers the sizes of the size table.
  CPipeDimensionList dimensions;
  dimensions.Load();
  Init();
  return TRUE;
}

void CEditPipeDlg::Init() {
  m_cbGas.ResetContent();
  m_cbLiquid.ResetContent();
  m_cbGas1.ResetContent();
  m_nSizesUnit = g_pProject != nullptr ? g_pProject->m_nUnit_Pipe : -1;
  const bool bMetric = m_nSizesUnit == 1;
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, CString(L"select * From ") + L"_Metric")) return;
    CStringArray arTaken;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const CString szValue = FieldText(rs, bMetric ? L"Metric" : L"British");
      if (szValue.IsEmpty()) continue;
      // The sizes as the pipes show them, in the language's decimal mark.
      const CString szSize = ShownDecimals(AddDiameterMark(szValue));
      if (IsHaveAr(szSize, arTaken)) continue;
      arTaken.Add(szSize);
      m_cbGas.AddString(szSize);
      m_cbLiquid.AddString(szSize);
      m_cbGas1.AddString(szSize);
    }
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"Database Find error!"));
  }
}

void CEditPipeDlg::EnableSizes(BOOL bEnable) {
  for (int nID : {IDC_PIPE_LABEL_LIQUID, IDC_PIPE_COMBO_LIQUID, IDC_PIPE_LABEL_GAS, IDC_PIPE_COMBO_GAS,
                  IDC_PIPE_LABEL_GAS1, IDC_PIPE_COMBO_GAS1})
    GetDlgItem(nID)->EnableWindow(bEnable);
}

void CEditPipeDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CPropertyDlg::OnShowWindow(bShow, nStatus);
  SetWindowText(TranslateString(L"Pipe edit"));
  PIPE pipe;
  if (const PIPE* pSelected = SelectedPipe()) {
    pipe = *pSelected;
    m_szNo = pipe.GetNoText();
  } else if (m_pMap == nullptr) {
    pipe.m_dbLength = m_dbLength;  // the values the node-less dialog was given
  } else {
    m_szNo = pipe.GetNoText();
  }
  SetDlgItemText(IDC_PIPE_LABEL_LENGTH, PipeLengthLabel());
  // The size lists offer the sizes in the unit the sizes are shown in, which
  // Unit selection may have changed since they were filled.
  if (bShow && m_nSizesUnit != (g_pProject != nullptr ? g_pProject->m_nUnit_Pipe : -1)) Init();
  m_dbLength = pipe.m_dbLength;
  m_szLength = EditLengthText(m_dbLength, 2);
  m_shown.Note(IDC_PIPE_EDIT_LENGTH, m_szLength);
  SetDlgItemText(IDC_PIPE_CHECK_DN, TranslateString(L"\"Custom pipe diameter\""));
  SetDlgItemText(IDC_PIPE_LABEL_BOW, TranslateString(L"Number of bends"));
  m_szGas = ShownPipeSize(pipe.m_szGasPipe);
  m_szGas1 = ShownPipeSize(pipe.m_szGasPipe1);
  m_szLiquid = ShownPipeSize(pipe.m_szLiquitPipe);
  m_shown.Note(IDC_PIPE_COMBO_GAS, m_szGas);
  m_shown.Note(IDC_PIPE_COMBO_GAS1, m_szGas1);
  m_shown.Note(IDC_PIPE_COMBO_LIQUID, m_szLiquid);
  m_szBow.Format(L"%d", pipe.m_nBowCount);
  const int nHigh = m_szGas1.IsEmpty() || StripPipeSizeMarks(m_szGas1).IsEmpty() ? SW_HIDE : SW_SHOW;
  GetDlgItem(IDC_PIPE_COMBO_GAS1)->ShowWindow(nHigh);
  GetDlgItem(IDC_PIPE_LABEL_GAS1)->ShowWindow(nHigh);
  SetDlgItemText(IDC_PIPE_LABEL_GAS, TranslateString(L"Gas"));
  SetDlgItemText(IDC_PIPE_LABEL_GAS1, TranslateString(L"Gas(High)"));
  SetDlgItemText(IDC_PIPE_LABEL_LIQUID, TranslateString(L"Liquid"));
  SelectSize(m_cbGas, m_szGas);
  SelectSize(m_cbGas1, m_szGas1);
  SelectSize(m_cbLiquid, m_szLiquid);
  m_bCustomPipeDN = pipe.m_bCustomPipeDN;
  UpdateData(FALSE);
  EnableSizes(m_bCustomPipeDN ? TRUE : FALSE);
  SetDlgItemText(IDOK, TranslateString(L"\"Ok\""));
  SetDlgItemText(IDCANCEL, TranslateString(L"\"Cancel\""));
}

void CEditPipeDlg::OnSelchangeComboPipe() {
  m_szGas.Empty();
  if (m_cbGas.GetCurSel() >= 0) m_cbGas.GetLBText(m_cbGas.GetCurSel(), m_szGas);
  UpdateData(FALSE);
}

void CEditPipeDlg::OnSelchangeComboPipe1() {
  m_szGas1.Empty();
  if (m_cbGas1.GetCurSel() >= 0) m_cbGas1.GetLBText(m_cbGas1.GetCurSel(), m_szGas1);
  UpdateData(FALSE);
}

void CEditPipeDlg::OnSelchangeComboPipeLiquid() {
  m_szLiquid.Empty();
  if (m_cbLiquid.GetCurSel() >= 0) m_cbLiquid.GetLBText(m_cbLiquid.GetCurSel(), m_szLiquid);
  UpdateData(FALSE);
}

void CEditPipeDlg::OnBnClickedCheckDn() {
  UpdateData(TRUE);
  EnableSizes(m_bCustomPipeDN ? TRUE : FALSE);
}

void CEditPipeDlg::OnChangeEditBow() { UpdateData(TRUE); }

HBRUSH CEditPipeDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  return CPropertyDlg::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CEditPipeDlg::OnOK() {
  // A length or bend count that is no number, or lies outside its range, is
  // refused where it was typed; the dialog stays open.
  if (!CheckNumberFields() || !UpdateData(TRUE)) return;
  // The values are written before the dialog hides: hiding reloads the
  // controls from the pipe.
  if (PIPE* pPipe = SelectedPipe()) {
    // A size only where the person chose another one; the size lists are
    // disabled without a custom diameter, and a size shown in the display
    // unit is no size to store for one the person left as it was.
    const struct {
      int nID;
      const CString& szShown;
      CString PIPE::*pSize;
    } sizes[] = {{IDC_PIPE_COMBO_GAS, m_szGas, &PIPE::m_szGasPipe},
                 {IDC_PIPE_COMBO_GAS1, m_szGas1, &PIPE::m_szGasPipe1},
                 {IDC_PIPE_COMBO_LIQUID, m_szLiquid, &PIPE::m_szLiquitPipe}};
    for (const auto& size : sizes)
      if (m_bCustomPipeDN && m_shown.Changed(size.nID, size.szShown))
        (*pPipe).*size.pSize = ClearLoneDiameterMark(size.szShown);
    // The edit shows the length in the display unit: an unchanged text keeps
    // the stored length as it is.
    if (m_shown.Changed(IDC_PIPE_EDIT_LENGTH, m_szLength) && NumberFieldAccepts(IDC_PIPE_EDIT_LENGTH))
      pPipe->m_dbLength = __tstof(ConvertLengthToMetre(m_szLength));
    ReadWholeNumberText(m_szBow, pPipe->m_nBowCount);
    pPipe->m_bCustomPipeDN = m_bCustomPipeDN;
  }
  EndDialog(IDOK);
  AfterNodeEdit();
}
