// The pipe's property dialog (template 327).
#pragma once

#include "PipeEditorRes.h"
#include "PropertyDlg.h"

class CEquipmentMap;

// nKind: 0 the node's own pipe, 1 an AHU kit's second pipe.
class AFX_EXT_CLASS CEditPipeDlg : public CPropertyDlg {
 public:
  CEditPipeDlg(CEquipmentMap* pMap, int nKind, CWnd* pParent);
  void SetValues() override {}

  CEquipmentMap* m_pMap;  // not owned
  int m_nKind;
};
