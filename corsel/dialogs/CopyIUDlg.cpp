/*
 * Shows a list of the project's rows other than the source row and copies the source's indoor-unit
 * choice into each one selected. OnInitDialog builds the columns and calls InitListCtrl, which
 * stores a CRowData pointer behind every list line; OnButtonCopy takes those pointers back and
 * writes through them straight into the project's rows. The rows must therefore stay alive while
 * the dialog is open.
 */
#include "CopyIUDlg.h"

#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "Floor.h"
#include "Language.h"
#include "Project.h"
#include "RowData.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_CopyIUResources(
    port::ThisModule(),
    {
        DIALOG(IDD_COPY_IU, 0, 0, 171, 133, L"Copy to...", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   GROUPBOX(L"Object", IDC_COPY_GROUP_OBJECT, 5, 3, 161, 106),
                   CONTROL(L"", IDC_COPY_TARGET_LIST, WC_LISTVIEW,
                           LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 11, 14, 149, 89),
                   PUSHBUTTON(L"COPY", IDC_BUTTON_COPY, 28, 114, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"EXIT", IDCANCEL, 93, 114, 50, 14, WS_TABSTOP),
               }),
    });

}  // namespace

BEGIN_MESSAGE_MAP(CCopyIUDlg, CMyDialog)
  ON_BN_CLICKED(IDC_BUTTON_COPY, &CCopyIUDlg::OnButtonCopy)
END_MESSAGE_MAP()

CCopyIUDlg::CCopyIUDlg(CRowData* pSource, CWnd* pParent) : CMyDialog(IDD_COPY_IU, 1, pParent), m_pSource(pSource) {}

CCopyIUDlg::~CCopyIUDlg() { m_pSource = nullptr; }

void CCopyIUDlg::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_COPY_TARGET_LIST, m_List);
}

BOOL CCopyIUDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  CString szTitle;
  szTitle.Format(L"%s %s", m_pSource != nullptr ? m_pSource->m_szRoomName.GetString() : L"",
                 TranslateString(L"Copy to...").GetString());
  SetWindowText(szTitle);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_List.InsertColumn(0, TranslateString(L"Room"), LVCFMT_CENTER, 90);
  m_List.InsertColumn(1, TranslateString(L"Floor"), LVCFMT_CENTER, 90);
  TranslateDialog(this, nullptr, {{IDC_COPY_GROUP_OBJECT, L"Object"}});
  // Filled last, because the floor text goes into column 1, which must exist by then.
  InitListCtrl();
  return TRUE;
}

void CCopyIUDlg::InitListCtrl() {
  m_List.DeleteAllItems();
  if (g_pProject == nullptr) return;
  int nRow = 0;
  for (POSITION pos = g_pProject->m_ListRowData.GetHeadPosition(); pos != nullptr;) {
    CRowData* pRow = g_pProject->m_ListRowData.GetNext(pos);
    // The source is left out, so it can't be copied onto itself. nRow counts inserted lines only,
    // so skipped rows leave no gap in the list.
    if (pRow == nullptr || pRow == m_pSource) continue;
    CString szRoom;
    // With two linked rows numbered 3 and 4, room A gives A-3 and A-4; a single row gives plain A,
    // and a row without a room an empty text.
    if (pRow->m_pRoom != nullptr && pRow->m_pRoom->m_ListLinkedRow.GetCount() > 1)
      szRoom.Format(L"%s-%d", pRow->m_szRoomName.GetString(), pRow->m_nRowNo);
    else if (pRow->m_pRoom != nullptr)
      szRoom = pRow->m_szRoomName;
    m_List.InsertItem(nRow, szRoom);
    m_List.SetItemText(nRow, 1, pRow->m_szFloorName);
    m_List.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pRow));
    nRow++;
  }
}

void CCopyIUDlg::OnButtonCopy() {
  if (m_pSource == nullptr) return;
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (pos == nullptr) return;
  CUnit& source = m_pSource->m_Unit;
  while (pos != nullptr) {
    // GetNextSelectedItem moves pos on before the null test, so continue can't repeat the same
    // item.
    auto* pTarget = reinterpret_cast<CRowData*>(m_List.GetItemData(m_List.GetNextSelectedItem(pos)));
    if (pTarget == nullptr) continue;
    pTarget->m_szIUStyle = m_pSource->m_szIUStyle;
    CUnit& target = pTarget->m_Unit;
    // Only the fields listed here are copied; the target's room name, row number and floor name
    // are not touched.
    target.m_szContents = source.m_szContents;
    target.m_szProductName = source.m_szProductName;
    target.m_szModel = source.m_szModel;
    target.m_szRefrigerant = source.m_szRefrigerant;
    target.m_szSeries = source.m_szSeries;
    target.m_nStyle = source.m_nStyle;
    target.SetCoolCapacity(source.GetCoolCapacity());
    target.SetHeatCapacity(source.GetHeatCapacity());
    target.SetSensibleCapacity(source.GetSensibleCapacity());
    // The unit is tied to the target's own room, not to the source's.
    target.SetRoom(pTarget->m_pRoom);
  }
  _3MessageBox(TranslateString(L"Unit copy finished"));
}
