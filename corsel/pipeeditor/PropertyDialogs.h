// The property dialogs of the piping symbols: the outdoor unit (template 173),
// the indoor unit (174), the two-way branch joint (176), the four-way
// distributor box (264), the mode-selection box (262) and the pipe (327).
// Each symbol owns one and shows it on a double-click; the controls, checks and
// write-back of each dialog live in its own source file.
#pragma once

#include "PipeEditorRes.h"
#include "PropertyDlg.h"

class COutUnitMap;
class CInUnitMap;
class CMP2Map;
class CMP4Map;
class CMSMap;
class CEquipmentMap;

class AFX_EXT_CLASS CEditOutUnit : public CPropertyDlg {
 public:
  CEditOutUnit(COutUnitMap* pMap, CWnd* pParent);
  void SetValues() override {}

  COutUnitMap* m_pMap;  // not owned
};

class AFX_EXT_CLASS CEditInUnit : public CPropertyDlg {
 public:
  CEditInUnit(CInUnitMap* pMap, CWnd* pParent);
  void SetValues() override {}

  CInUnitMap* m_pMap;  // not owned
};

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

// nKind: 0 the node's own pipe, 1 an AHU kit's second pipe.
class AFX_EXT_CLASS CEditPipeDlg : public CPropertyDlg {
 public:
  CEditPipeDlg(CEquipmentMap* pMap, int nKind, CWnd* pParent);
  void SetValues() override {}

  CEquipmentMap* m_pMap;  // not owned
  int m_nKind;
};
