#include "EditInUnit.h"

#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_EditInUnitResources(
    port::ThisModule(),
    {
        DIALOG(IDD_EDIT_INUNIT, 0, 0, 391, 307, L"Indoor Unit", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}),
    });

}  // namespace

CEditInUnit::CEditInUnit(CInUnitMap* pMap, CWnd* pParent) : CPropertyDlg(IDD_EDIT_INUNIT, pParent), m_pMap(pMap) {}
