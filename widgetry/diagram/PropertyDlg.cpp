// The property dialog base.
#include "PropertyDlg.h"

DIAGRAM_NAMESPACE_BEGIN

CPropertyDlg::CPropertyDlg(UINT templateId, CWnd* parent) : CDiagramDialogBase(templateId, parent) {}

CPropertyDlg::~CPropertyDlg() = default;

BOOL CPropertyDlg::Create(UINT templateId, CWnd* parent) {
  const BOOL result = CDiagramDialogBase::Create(templateId, parent);
  SetRedrawWnd(parent);
  return result;
}

CWnd* CPropertyDlg::GetRedrawWnd() { return m_redrawWnd; }
void CPropertyDlg::SetRedrawWnd(CWnd* redrawWnd) { m_redrawWnd = redrawWnd; }

void CPropertyDlg::Redraw() {
  if (m_redrawWnd && m_redrawWnd->m_hWnd) m_redrawWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

DIAGRAM_NAMESPACE_END
