// The property dialogs of the two-way branch joint (template 176), the
// four-way distributor box (264) and the mode-selection box (262).
#pragma once

#include "PipeEditorRes.h"
#include "PropertyDlg.h"

class CMP2Map;
class CMP4Map;
class CMSMap;

class AFX_EXT_CLASS CEditMp2Dlg : public CPropertyDlg {
 public:
  CEditMp2Dlg(CMP2Map* pMap, CWnd* pParent);
  void SetValues() override {}
  // Binds the dialog to the joint (null or a joint without model: nothing).
  void SetBranchModel(CMP2Map* pMap);

  CMP2Map* m_pMap;  // not owned
};

class AFX_EXT_CLASS CEditMp4Dlg : public CPropertyDlg {
 public:
  CEditMp4Dlg(CMP4Map* pMap, CWnd* pParent);
  void SetValues() override {}
  void SetBranchModel(CMP4Map* pMap);

  CMP4Map* m_pMap;  // not owned
};

class AFX_EXT_CLASS CEditMSDlg : public CPropertyDlg {
 public:
  CEditMSDlg(CMSMap* pMap, CWnd* pParent);
  void SetValues() override {}
  void SetMSModel(CMSMap* pMap);

  CMSMap* m_pMap;  // not owned
};
