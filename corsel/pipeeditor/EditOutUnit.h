// The outdoor unit's property dialog (template 173).
#pragma once

#include "PipeEditorRes.h"
#include "PropertyDlg.h"

class COutUnitMap;

class AFX_EXT_CLASS CEditOutUnit : public CPropertyDlg {
 public:
  CEditOutUnit(COutUnitMap* pMap, CWnd* pParent);
  void SetValues() override {}

  COutUnitMap* m_pMap;  // not owned
};
