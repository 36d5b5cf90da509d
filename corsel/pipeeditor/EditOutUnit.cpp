#include "EditOutUnit.h"

#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_EditOutUnitResources(
    port::ThisModule(),
    {
        DIALOG(IDD_EDIT_OUTUNIT, 0, 0, 463, 268, L"Outdoor Unit", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}),
    });

}  // namespace

CEditOutUnit::CEditOutUnit(COutUnitMap* pMap, CWnd* pParent) : CPropertyDlg(IDD_EDIT_OUTUNIT, pParent), m_pMap(pMap) {}
