// The property dialogs of the two-way branch joint (template 176), the
// four-way distributor box (264) and the mode-selection box (262): the
// indoor-unit capacity connected below the node, its model and, for the two
// boxes, the model and the number of units or groups to write back.
#pragma once

#include "PipeEditorRes.h"
#include "PropertyDlg.h"
#include "ShownTexts.h"
#include "afxcoll.h"

class CEquipmentMap;
class CMP2Map;
class CMP4Map;
class CMSMap;
class CUnitSystem;

// What the branch-joint and distributor-box dialogs share: the capacity and
// model texts, the candidate models with their neighbour rule, and the hidden
// pipe-length edit.
class AFX_EXT_CLASS CBranchDlgBase : public CPropertyDlg {
 public:
  CBranchDlgBase(UINT nIDTemplate, CWnd* pParent) : CPropertyDlg(nIDTemplate, pParent) {}

  CString m_szLoad;      // static 1062
  CString m_szModel;     // static 1063
  CString m_szLength;    // the pipe length in metres, "%g"
  CStringArray m_arModels;  // the candidate models
  CComboBox m_cbModel;   // 1061

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Candidate models at the neighbours of the node's model (every non-empty
  // one when the model is not a candidate); the AHU joint models for a joint
  // that leads only to AHU kits; then the model selected.
  void FillModelList(CEquipmentMap* pNode, const CString& szModel);
  // The pipe length into the hidden edit, in the display unit.
  void ShowLength(double dbMetre);
  // The length the edit holds where the person changed it, in metres; false
  // when it still shows what ShowLength wrote (or cannot be typed into).
  bool ReadChangedLength(double& dbMetre);
  afx_msg void OnSelchangeComboBranch();
  DECLARE_MESSAGE_MAP()

  CShownTexts m_shown;  // the length text as the showing wrote it
};

class AFX_EXT_CLASS CEditMp2Dlg : public CBranchDlgBase {
 public:
  CEditMp2Dlg(CMP2Map* pMap, CWnd* pParent);
  // Without a node: OK writes nothing until SetBranchModel binds one.
  CEditMp2Dlg(CString szLoad, CString szModel, const CStringArray& arModels, CWnd* pParent);
  // The node's model = the model text (the framework's refresh), while the
  // dialog is shown.
  void SetValues() override;
  // Binds the dialog to the joint (null or a joint without model: nothing).
  void SetBranchModel(CMP2Map* pMap);
  BOOL OnInitDialog() override;

  CMP2Map* m_pMap;  // not owned

 protected:
  void OnOK() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

  CString LoadText();
};

class AFX_EXT_CLASS CEditMp4Dlg : public CBranchDlgBase {
 public:
  CEditMp4Dlg(CMP4Map* pMap, CWnd* pParent);
  CEditMp4Dlg(CString szLoad, CString szModel, const CStringArray& arModels, CWnd* pParent);
  void SetValues() override;
  void SetBranchModel(CMP4Map* pMap);
  BOOL OnInitDialog() override;

  CMP4Map* m_pMap;  // not owned
  int m_nCount = 0;  // the unit count, 1 to 4
  CComboBox m_cbCount;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSelchangeComboCount();
  DECLARE_MESSAGE_MAP()

  void SelectCount();
  CString LoadText();
};

class AFX_EXT_CLASS CEditMSDlg : public CPropertyDlg {
 public:
  CEditMSDlg(CMSMap* pMap, CWnd* pParent);
  void SetValues() override;
  void SetMSModel(CMSMap* pMap);
  BOOL OnInitDialog() override;

  CMSMap* m_pMap;  // not owned
  CString m_szLoad;
  CString m_szModel;
  CStringArray m_arModels;
  int m_nCount = 0;     // the group count, 1 to 6
  int m_bMainMS = 0;    // the connect-assist box; never written to the node
  CComboBox m_cbModel;
  CComboBox m_cbCount;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSelchangeComboBranch();
  afx_msg void OnSelchangeComboCount();
  DECLARE_MESSAGE_MAP()

  void FillModelList();
  void SelectCount();
  bool IsThreePipe() const;
};

// The connected-capacity text of a node: "label: value unit" (one blank more
// before the unit with bWideUnit), and for a joint with an actual capacity a
// second line with it.
CString ConnectedCapacityText(CEquipmentMap* pNode, bool bWideUnit, bool bActualLine);
