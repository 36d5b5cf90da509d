// Option settings: the tables of Parameter.db3 and the option dialog.
#include "OptionDlg.h"

#include <vector>

#include "FileTools.h"
#include "Polyglot.h"
#include "SQLLite.h"
#include "WidgetryConv.h"
#include "WidgetryRes.h"
#include "XRegObject.h"

// Set this before a dialog opens: PositionRoot stores dialog positions under it and falls back to
// a fixed name while it is empty.
CString g_szSoftName;

namespace {

const DWORD kTreeOptions = 25;
const DWORD kComboDropDownList = 3;
const DWORD kImageOptions = 100;

// The translations of a text in every language of the database Polyglot has
// open, read without adding rows. A choice stored under any language still
// finds its option.
std::vector<CString> TranslationsOf(const CString& strText) { return GetTranslations(strText); }

// The two direct comparisons come first, so the translation lookup runs only when the stored value
// is neither the option nor its shown text.
bool ChoiceMatches(const CString& strOption, const CString& strShown, const CString& strValue) {
  if (strValue == strOption || strValue == strShown) return true;
  for (const CString& s : TranslationsOf(strOption))
    if (s == strValue) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// CParameterGroup

CParameterGroup::CParameterGroup() : m_pDatabase(new CSQLLite) {}

CParameterGroup::~CParameterGroup() {
  ResetParameterrArray();
  if (m_pDatabase) m_pDatabase->Close();
  delete m_pDatabase;
}

// Frees the parameters, which this group owns. Option tree items keep raw pointers to them, so the
// tree must be rebuilt before it is read again.
void CParameterGroup::ResetParameterrArray() {
  for (int i = 0; i < m_arParameters.GetSize(); ++i) delete m_arParameters.GetAt(i);
  m_arParameters.RemoveAll();
  m_arGroups.RemoveAll();
}

CString CParameterGroup::QuotedTable() const {
  // The table name is an identifier: quoted, with inner quotes doubled.
  CString strName = m_strTable;
  // Doubling comes before the outer quotes are added: a table named a"b becomes "a""b".
  strName.Replace(L"\"", L"\"\"");
  return L"\"" + strName + L"\"";
}

BOOL CParameterGroup::OpenTable() {
  if (m_strFileName.IsEmpty()) m_strFileName = L"Parameter.db3";
  if (!m_pDatabase->OpenDatabase(GetRunPath() + L"\\" + m_strFileName)) return FALSE;
  if (m_strTable.IsEmpty() || !m_pDatabase->TableExists(m_strTable)) return FALSE;
  return TRUE;
}

// Loads one table into memory. The old parameters go first, so a missing or empty table returns 0
// and leaves the group empty.
int CParameterGroup::Init(CString strTable) {
  if (m_strFileName.IsEmpty()) m_strFileName = L"Parameter.db3";
  m_strTable = strTable;
  ResetParameterrArray();
  if (!OpenTable()) return 0;
  CppSQLite3Query query = m_pDatabase->GetTable(L"select * from " + QuotedTable(), m_strTable);
  if (query.numRows() <= 0) return 0;
  for (int nRow = 0; nRow < query.numRows(); ++nRow) {
    query.setRow(nRow);
    auto* p = new CParameter;
    // Fields are read by position from a select of all columns, so the column order of the table
    // is fixed: the value is column 4 and the type column 5. A new column may only go at the end.
    p->m_strIndex = query.getStringField(0, L"");
    p->m_strGroup = query.getStringField(1, L"");
    p->m_strLabel = query.getStringField(2, L"");
    p->m_strSpare = query.getStringField(3, L"");
    p->m_strValue = query.getStringField(4, L"");
    p->m_nType = query.getIntField(5, 0);
    p->m_strOptions = query.getStringField(6, L"");
    p->m_strDescription = query.getStringField(7, L"");
    if (!IsHaveString(p->m_strGroup, m_arGroups)) m_arGroups.Add(p->m_strGroup);
    m_arParameters.Add(p);
  }
  return 1;
}

// Writes back the VALUE column alone, one UPDATE per parameter, keyed by INDEX; no rows are added.
// A row that fails makes the result 0, but the remaining ones are still written.
int CParameterGroup::Save() {
  if (!OpenTable()) return 0;
  CppSQLite3Query query = m_pDatabase->GetTable(L"select * from " + QuotedTable(), m_strTable);
  if (query.numRows() <= 0) return 0;
  // Values and keys are bound, so any text is stored as typed.
  CppSQLite3Statement statement =
      m_pDatabase->compileStatement(L"UPDATE " + QuotedTable() + L" SET [VALUE] = ? WHERE [INDEX] = ?");
  if (!statement.isValid()) return 0;
  int nResult = 1;
  for (int i = 0; i < m_arParameters.GetSize(); ++i) {
    CParameter* p = m_arParameters.GetAt(i);
    statement.bind(1, p->m_strValue.GetString());
    statement.bind(2, p->m_strIndex.GetString());
    if (statement.execDML() < 0) nResult = 0;
    // SQLite refuses new bindings on a statement that has run until it is reset.
    statement.reset();
  }
  return nResult;
}

// The returned pointer stays owned by the group and dies at the next Init. An index out of range
// gives null.
CParameter* CParameterGroup::GetParameter(int nIndex) {
  if (nIndex < 0 || nIndex >= m_arParameters.GetSize()) return nullptr;
  return m_arParameters.GetAt(nIndex);
}

CParameter* CParameterGroup::GetParameter(CString strIndex) {
  for (int i = 0; i < m_arParameters.GetSize(); ++i)
    if (m_arParameters.GetAt(i)->m_strIndex.CompareNoCase(strIndex) == 0) return m_arParameters.GetAt(i);
  return nullptr;
}

CParameter* CParameterGroup::GetParameter(CString strGroup, CString strLabel) {
  for (int i = 0; i < m_arParameters.GetSize(); ++i) {
    CParameter* p = m_arParameters.GetAt(i);
    if (p->m_strGroup.CompareNoCase(strGroup) == 0 && p->m_strLabel.CompareNoCase(strLabel) == 0) return p;
  }
  return nullptr;
}

void CParameterGroup::SetParameter(CParameter* pParameter) { (void)pParameter; }

// ---------------------------------------------------------------------------
// COptionDlg

IMPLEMENT_DYNAMIC(COptionDlg, CDialog)

BEGIN_MESSAGE_MAP(COptionDlg, CDialog)
  ON_WM_DESTROY()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

COptionDlg::COptionDlg(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

COptionDlg::~COptionDlg() = default;

// A dialog takes its default parameter table and its stored position from this name. A derived
// class therefore needs its own IMPLEMENT_DYNAMIC; without one it reports the base class's name
// and shares both.
CString COptionDlg::ClassName() const { return CString(GetRuntimeClass()->m_lpszClassName); }

CString COptionDlg::PositionRoot() {
  // One root for reading and writing, so a stored position is found again.
  const CString strRoot = g_szSoftName.IsEmpty() ? CString(L"Pelumo\\1.0") : g_szSoftName;
  return strRoot + L"\\DlgPos";
}

// Works before and after the dialog opens. Init frees the parameters that the tree items point to,
// so an existing tree is rebuilt at once.
void COptionDlg::SetParaGroupName(CString strName) {
  m_strGroupName = strName;
  InitParameterGroup();
  if (m_otTree.GetSafeHwnd()) InitOptionTree();
}

int COptionDlg::InitParameterGroup() {
  if (m_strGroupName.IsEmpty()) m_strGroupName = ClassName();
  return m_ParameterGroup.Init(m_strGroupName);
}

// Builds one root per group and under it one item per parameter, by type: 1 an edit box, 2 a
// drop-down list, 4 a picture. Other types get no item. Each item carries its CParameter pointer
// as item data, which is how ReadOptionTreeValue finds where to store the input.
int COptionDlg::InitOptionTree() {
  m_otTree.DeleteAllItems();
  const CStringArray& arGroups = m_ParameterGroup.GetGroupNames();
  for (int g = 0; g < arGroups.GetSize(); ++g) {
    const CString strGroup = arGroups.GetAt(g);
    // Parameters without a group name are not shown, but they stay loaded and Save still writes
    // them.
    if (strGroup.IsEmpty()) continue;
    COptionTreeItem* pRoot = m_otTree.InsertItem(new COptionTreeItem());
    pRoot->SetLabelText(strGroup);
    pRoot->SetInfoText(strGroup);
    for (int i = 0; i < m_ParameterGroup.GetParameterCount(); ++i) {
      CParameter* p = m_ParameterGroup.GetParameter(i);
      if (p->m_strGroup.CompareNoCase(strGroup) != 0) continue;
      if (p->m_nType == 1) {
        auto* pEdit = static_cast<COptionTreeItemEdit*>(m_otTree.InsertItem(new COptionTreeItemEdit(), pRoot));
        pEdit->SetLabelText(TTranslate(p->m_strLabel));
        pEdit->SetInfoText(TTranslate(p->m_strDescription));
        static_cast<COptionTreeItem*>(pEdit)->SetItemData(reinterpret_cast<DWORD_PTR>(p));
        if (pEdit->CreateEditItem(0, 0)) pEdit->SetWindowText(p->m_strValue);
      } else if (p->m_nType == 2) {
        auto* pCombo =
            static_cast<COptionTreeItemComboBox*>(m_otTree.InsertItem(new COptionTreeItemComboBox(), pRoot));
        pCombo->SetLabelText(TTranslate(p->m_strLabel));
        pCombo->SetInfoText(TTranslate(p->m_strDescription));
        static_cast<COptionTreeItem*>(pCombo)->SetItemData(reinterpret_cast<DWORD_PTR>(p));
        CStringArray arOptions;
        SplitCString(arOptions, p->m_strOptions, L";");
        if (pCombo->CreateComboItem(kComboDropDownList)) {
          // The first option is the fallback. For the options A;B;C a stored B gives index 1; a
          // stored X that matches nothing gives 0, and OK then saves A in its place.
          int nSelect = arOptions.GetSize() > 0 ? 0 : -1;
          for (int k = 0; k < arOptions.GetSize(); ++k) {
            const CString strShown = TTranslate(arOptions.GetAt(k));
            pCombo->AddString(strShown);
            if (ChoiceMatches(arOptions.GetAt(k), strShown, p->m_strValue)) nSelect = k;
          }
          if (nSelect >= 0) pCombo->SetCurSel(nSelect);
        }
      } else if (p->m_nType == 4) {
        // A picture item is for display: ReadParameter does not read it back, so its stored value
        // stays.
        auto* pImage = static_cast<COptionTreeItemImage*>(m_otTree.InsertItem(new COptionTreeItemImage(), pRoot));
        pImage->SetLabelText(TTranslate(p->m_strLabel));
        pImage->SetInfoText(TTranslate(p->m_strDescription));
        static_cast<COptionTreeItem*>(pImage)->SetItemData(reinterpret_cast<DWORD_PTR>(p));
        if (pImage->CreateImageItem(kImageOptions, CSize(60, 40), 4)) {
          pImage->SetNumberColumns(1);
          HBITMAP hBitmap = static_cast<HBITMAP>(::LoadImage(nullptr, FilePath() + L"\\res\\OptionImage.bmp",
                                                             IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
          pImage->AddBitmap(hBitmap, RGB(255, 0, 255), L"");
        }
      }
    }
  }
  m_otTree.ExpandAllItems();
  return 1;
}

void COptionDlg::ReadParameter(COptionTreeItem* pItem, CParameter* pParameter) {
  if (pItem == nullptr || pParameter == nullptr) return;
  if (pItem->GetItemType() == OT_ITEM_EDIT) {
    pParameter->m_strValue = pItem->GetValueText();
  } else if (pItem->GetItemType() == OT_ITEM_COMBOBOX) {
    // The option itself is stored, not its translation, so a language change
    // never changes the stored choice.
    auto* pCombo = static_cast<COptionTreeItemComboBox*>(pItem);
    const int nSel = pCombo->GetSafeHwnd() ? pCombo->GetCurSel() : -1;
    CStringArray arOptions;
    SplitCString(arOptions, pParameter->m_strOptions, L";");
    // The combo was filled in the order of m_strOptions, so its index picks the option: for
    // Low;High, index 1 stores High whatever the language. Without a valid selection the shown
    // text is stored.
    if (nSel >= 0 && nSel < arOptions.GetSize())
      pParameter->m_strValue = arOptions.GetAt(nSel);
    else
      pParameter->m_strValue = pItem->GetValueText();
  }
}

// Only the items below the groups are read; the roots carry no parameter.
void COptionDlg::ReadOptionTreeValue() {
  for (COptionTreeItem* pGroup = m_otTree.GetRootItem()->GetChild(); pGroup; pGroup = pGroup->GetSibling())
    for (COptionTreeItem* pItem = pGroup->GetChild(); pItem; pItem = pItem->GetSibling())
      ReadParameter(pItem, reinterpret_cast<CParameter*>(pItem->GetItemData()));
}

BOOL COptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  InitParameterGroup();
  int x = 0, y = 0;
  if (ReadReg(x, y)) {
    CRect rc;
    GetWindowRect(&rc);
    MoveWindow(x, y, rc.Width(), rc.Height());
  }
  CRect rcTree;
  GetWindowRect(&rcTree);
  // For a window of 400 by 300 whose client area is 384 by 261 and starts at 8,31, this gives
  // -8,-31 to 392,269. The intersection then cuts it down to 0,0 to 384,261, the whole client
  // area.
  ScreenToClient(&rcTree);
  CRect rcClient;
  GetClientRect(&rcClient);
  rcTree.IntersectRect(&rcTree, &rcClient);
  if (!m_otTree.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rcTree, this, kTreeOptions,
                       IDC_OPTION_TREE))
    return FALSE;
  m_otTree.SetNotify(TRUE, this);
  InitOptionTree();
  return TRUE;
}

void COptionDlg::OnOK() {
  ReadOptionTreeValue();
  m_ParameterGroup.Save();
  // EndDialog is called directly, so CDialog::OnOK and its UpdateData do not run; a derived dialog
  // with DDX members must fetch them itself.
  EndDialog(IDOK);
}

void COptionDlg::OnClose() {
  CRect rc;
  GetWindowRect(&rc);
  WriteReg(rc.left, rc.top);
  CDialog::OnClose();
}

void COptionDlg::OnDestroy() {
  // WM_DESTROY reaches the dialog before its children are destroyed, so the tree can still be read
  // here. It also covers endings without WM_CLOSE, such as EndDialog. With m_bSaveAtCancel set,
  // the input is saved however the dialog ends.
  CRect rc;
  GetWindowRect(&rc);
  WriteReg(rc.left, rc.top);
  if (m_bSaveAtCancel) {
    ReadOptionTreeValue();
    m_ParameterGroup.Save();
  }
  CDialog::OnDestroy();
}

BOOL COptionDlg::ReadReg(int& x, int& y) {
  CRegProperty reg(PositionRoot(), ClassName());
  DWORD dwX = 0, dwY = 0;
  const bool bX = reg.GetValue(L"x", dwX);
  const bool bY = reg.GetValue(L"y", dwY);
  // Both values must exist, or x and y stay as the caller set them. The casts below restore
  // negative positions: -100 is stored as 4294967196 and comes back as -100.
  if (!bX || !bY) return FALSE;
  x = static_cast<int>(dwX);
  y = static_cast<int>(dwY);
  return TRUE;
}

void COptionDlg::WriteReg(int x, int y) {
  CRegProperty reg(PositionRoot(), ClassName());
  reg.SetValue(L"x", static_cast<DWORD>(x));
  reg.SetValue(L"y", static_cast<DWORD>(y));
}
