// The dialog base that the design library gives its build of the diagram
// framework (PropertyDlg.h): its property dialogs, and the equipment property
// dialogs built on them, are CMyDialog dialogs that can be dragged by their
// client area.
#pragma once

#include "MyDialog.h"

class AFX_EXT_CLASS CDiagramDialogBase : public CMyDialog {
 public:
  CDiagramDialogBase(UINT nIDTemplate, CWnd* pParent) : CMyDialog(nIDTemplate, 1, pParent) {}
};
