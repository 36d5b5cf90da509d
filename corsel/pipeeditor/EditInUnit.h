// The indoor unit's property dialog (template 174).
#pragma once

#include "PipeEditorRes.h"
#include "PropertyDlg.h"

class CInUnitMap;

class AFX_EXT_CLASS CEditInUnit : public CPropertyDlg {
 public:
  CEditInUnit(CInUnitMap* pMap, CWnd* pParent);
  void SetValues() override {}

  CInUnitMap* m_pMap;  // not owned
};
