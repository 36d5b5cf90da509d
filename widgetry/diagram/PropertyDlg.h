// The base of the modeless dialog that edits one entity's properties.
#pragma once

#include "afxwin.h"

#include <vector>

#include "DiagramFwd.h"

// The dialog base is the building module's. Widgetry builds the class on
// CDialog. The design library's build names, in DIAGRAM_DIALOG_BASE_HEADER, a
// header of its own that declares CDiagramDialogBase, constructed from (template
// id, parent); the framework never names a header of that library itself.
#if defined(WIDGETRY_DIAGRAM_DESIGN_BUILD) && defined(DIAGRAM_DIALOG_BASE_HEADER)
#include DIAGRAM_DIALOG_BASE_HEADER
#else
using CDiagramDialogBase = CDialog;
#endif

DIAGRAM_NAMESPACE_BEGIN

class CPropertyDlg : public CDiagramDialogBase {
 public:
  CPropertyDlg(UINT templateId, CWnd* parent);
  ~CPropertyDlg() override;

  BOOL Create(UINT templateId, CWnd* parent) override;
  using CDiagramDialogBase::Create;

  virtual CWnd* GetRedrawWnd();
  virtual void SetRedrawWnd(CWnd* redrawWnd);
  // Repaints the window that shows the entity (the dialog's parent).
  virtual void Redraw();
  // Fills the controls from the entity; also called while the dialog has no window.
  virtual void SetValues() = 0;

  void SetEntity(CEntity* entity) { m_entity = entity; }
  CEntity* GetEntity() const { return m_entity; }

  // What the person may change in the dialog (the texts of its edits and
  // combo boxes, its ticks, the rows chosen in its lists), noted once it has
  // shown itself; whether any of it differs now. A dialog that is not shown
  // has nothing changed.
  void NoteShownControls();
  bool ControlsChangedSinceShown() const;

 private:
  std::vector<CString> ControlStates() const;

  CEntity* m_entity = nullptr;
  std::vector<CString> m_shownControls;
  CWnd* m_redrawWnd = nullptr;
};

DIAGRAM_NAMESPACE_END
