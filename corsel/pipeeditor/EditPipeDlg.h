// The pipe's property dialog (template 327): length, bends, the gas,
// high-pressure gas and liquid sizes and whether the sizes are the user's own.
#pragma once

#include "PipeEditorRes.h"
#include "PropertyDlg.h"
#include "ShownTexts.h"

class CEquipmentMap;
class PIPE;

// nKind: 0 the node's own pipe, 1 an AHU kit's outgoing pipe.
class AFX_EXT_CLASS CEditPipeDlg : public CPropertyDlg {
 public:
  CEditPipeDlg(CEquipmentMap* pMap, int nKind, CWnd* pParent);
  // Without a node: shows the number and the length (m) given; OK writes nothing.
  CEditPipeDlg(CString szNo, CString szText, double dbLength, CWnd* pParent);
  // The pipe is loaded at every showing instead.
  void SetValues() override {}
  BOOL OnInitDialog() override;
  // Fills the three size lists from the pipe-size table, each size once, in
  // the project's pipe-size unit.
  void Init();

  CEquipmentMap* m_pMap;  // not owned
  int m_nKind;
  CString m_szNo;       // label 1060
  CString m_szText;     // label 1062 (hidden)
  double m_dbLength = 3.0;  // m
  CString m_szLength;   // edit 10068, in the display unit
  CString m_szBow;      // edit 1196
  CString m_szGas;      // shown sizes
  CString m_szGas1;
  CString m_szLiquid;
  int m_bCustomPipeDN = 0;
  CComboBox m_cbGas;
  CComboBox m_cbGas1;
  CComboBox m_cbLiquid;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSelchangeComboPipe();
  afx_msg void OnSelchangeComboPipe1();
  afx_msg void OnSelchangeComboPipeLiquid();
  afx_msg void OnBnClickedCheckDn();
  afx_msg void OnChangeEditBow();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  // The pipe the dialog edits: the node's own, or a kit's outgoing one; null
  // for any other selection.
  PIPE* SelectedPipe() const;
  void EnableSizes(BOOL bEnable);

  CShownTexts m_shown;  // the length and size texts as the showing wrote them
  int m_nSizesUnit = -2;  // the pipe-size unit the size lists were filled in
};
