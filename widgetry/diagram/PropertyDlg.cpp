// The property dialog base.
#include "PropertyDlg.h"

DIAGRAM_NAMESPACE_BEGIN

#if defined(WIDGETRY_DIAGRAM_DESIGN_BUILD) && defined(DIAGRAM_PROPERTY_DIALOG_ON_MYDIALOG)
// On the design library's base the dialog can be dragged by its client area.
CPropertyDlg::CPropertyDlg(UINT templateId, CWnd* parent) : CMyDialog(templateId, 1, parent) {}
#else
CPropertyDlg::CPropertyDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
#endif

CPropertyDlg::~CPropertyDlg() = default;

BOOL CPropertyDlg::Create(UINT templateId, CWnd* parent) {
  const BOOL result = DIAGRAM_PROPERTY_DIALOG_BASE::Create(templateId, parent);
  SetRedrawWnd(parent);
  return result;
}

CWnd* CPropertyDlg::GetRedrawWnd() { return m_redrawWnd; }
void CPropertyDlg::SetRedrawWnd(CWnd* redrawWnd) { m_redrawWnd = redrawWnd; }

void CPropertyDlg::Redraw() {
  if (m_redrawWnd && m_redrawWnd->m_hWnd) m_redrawWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

DIAGRAM_NAMESPACE_END
