// The base of the modeless dialog that edits one entity's properties.
#pragma once

#include "afxwin.h"

#include "DiagramFwd.h"

// The design library builds this class on its own dialog base (CMyDialog) once
// that base exists; the build option CORSEL_PROPERTY_DIALOG_ON_MYDIALOG selects it.
#if defined(WIDGETRY_DIAGRAM_DESIGN_BUILD) && defined(DIAGRAM_PROPERTY_DIALOG_ON_MYDIALOG)
#include "MyDialog.h"
#define DIAGRAM_PROPERTY_DIALOG_BASE CMyDialog
#else
#define DIAGRAM_PROPERTY_DIALOG_BASE CDialog
#endif

DIAGRAM_NAMESPACE_BEGIN

class CPropertyDlg : public DIAGRAM_PROPERTY_DIALOG_BASE {
 public:
  CPropertyDlg(UINT templateId, CWnd* parent);
  ~CPropertyDlg() override;

  BOOL Create(UINT templateId, CWnd* parent) override;
  using DIAGRAM_PROPERTY_DIALOG_BASE::Create;

  virtual CWnd* GetRedrawWnd();
  virtual void SetRedrawWnd(CWnd* redrawWnd);
  // Repaints the window that shows the entity (the dialog's parent).
  virtual void Redraw();
  // Fills the controls from the entity; also called while the dialog has no window.
  virtual void SetValues() = 0;

  void SetEntity(CEntity* entity) { m_entity = entity; }
  CEntity* GetEntity() const { return m_entity; }

 private:
  CEntity* m_entity = nullptr;
  CWnd* m_redrawWnd = nullptr;
};

DIAGRAM_NAMESPACE_END
