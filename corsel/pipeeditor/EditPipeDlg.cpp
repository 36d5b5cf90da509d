#include "EditPipeDlg.h"

#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_EditPipeResources(
    port::ThisModule(),
    {
        DIALOG(IDD_EDIT_PIPE, 0, 0, 220, 140, L"Pipe", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}),
    });

}  // namespace

CEditPipeDlg::CEditPipeDlg(CEquipmentMap* pMap, int nKind, CWnd* pParent)
    : CPropertyDlg(IDD_EDIT_PIPE, pParent), m_pMap(pMap), m_nKind(nKind) {}
