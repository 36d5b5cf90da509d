#include "EditBranchDlgs.h"

#include "port/resources.h"

namespace {

using namespace port::rc;

constexpr DWORD kBranchDlgStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

const port::ResourceModule s_EditBranchResources(
    port::ThisModule(),
    {
        DIALOG(IDD_EDIT_MP2, 0, 0, 200, 100, L"Branch Joint", kBranchDlgStyle, {}),
        DIALOG(IDD_EDIT_MP4, 0, 0, 200, 110, L"Distributor Box", kBranchDlgStyle, {}),
        DIALOG(IDD_EDIT_MS, 0, 0, 200, 110, L"Mode Selection Box", kBranchDlgStyle, {}),
    });

}  // namespace

CEditMp2Dlg::CEditMp2Dlg(CMP2Map* pMap, CWnd* pParent) : CPropertyDlg(IDD_EDIT_MP2, pParent), m_pMap(pMap) {}

void CEditMp2Dlg::SetBranchModel(CMP2Map* pMap) {
  if (pMap) m_pMap = pMap;
}

CEditMp4Dlg::CEditMp4Dlg(CMP4Map* pMap, CWnd* pParent) : CPropertyDlg(IDD_EDIT_MP4, pParent), m_pMap(pMap) {}

void CEditMp4Dlg::SetBranchModel(CMP4Map* pMap) {
  if (pMap) m_pMap = pMap;
}

CEditMSDlg::CEditMSDlg(CMSMap* pMap, CWnd* pParent) : CPropertyDlg(IDD_EDIT_MS, pParent), m_pMap(pMap) {}

void CEditMSDlg::SetMSModel(CMSMap* pMap) {
  if (pMap) m_pMap = pMap;
}
