#include "AhuDialogs.h"

#include "port/resources.h"

namespace {

using namespace port::rc;

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

const port::ResourceModule s_AhuDialogsResources(
    port::ThisModule(),
    {
        DIALOG(IDD_EDIT_AHU, 0, 0, 220, 140, L"AHU", kStyle, {}),
        DIALOG(IDD_EDIT_AHU_MP2, 0, 0, 220, 100, L"AHU Branch", kStyle, {}),
        DIALOG(IDD_EDIT_AHU_BOX, 0, 0, 220, 120, L"AHU Box", kStyle, {}),
    });

}  // namespace

CEditAhuBoxDlg::CEditAhuBoxDlg(CAHUBoxMap* pMap, CWnd* pParent) : CPropertyDlg(IDD_EDIT_AHU_BOX, pParent), m_pMap(pMap) {}

CEditAhuDlg::CEditAhuDlg(CAHUMap* pMap, CWnd* pParent) : CPropertyDlg(IDD_EDIT_AHU, pParent), m_pMap(pMap) {}

CEditAhuMp2Dlg::CEditAhuMp2Dlg(CAHUMP2Map* pMap, CWnd* pParent)
    : CPropertyDlg(IDD_EDIT_AHU_MP2, pParent), m_pMap(pMap) {}
