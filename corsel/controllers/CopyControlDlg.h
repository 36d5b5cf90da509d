// The copy-controllers dialog (template 307): copies the wired controllers,
// wireless remote controllers and accessories of one indoor unit to the
// indoor units chosen in a list of all others.
#pragma once

#include "ControllersRes.h"
#include "afxcmn.h"
#include "afxwin.h"

class CInUnitMap;

class AFX_EXT_CLASS CCopyControlDlg : public CDialog {
 public:
  explicit CCopyControlDlg(CInUnitMap* pInUnitMap, CWnd* pParent = nullptr);
  ~CCopyControlDlg() override;

  BOOL OnInitDialog() override;
  void InitList();

  CInUnitMap* m_pInUnitMap;  // the source; not owned
  CListCtrl m_List;
  BOOL m_bVXK = TRUE;   // kind 1, wired controllers (with the group controllers, kind 4)
  BOOL m_bRC = TRUE;    // kind 0, wireless remote controllers
  BOOL m_bASSY = TRUE;  // kind 2, accessories

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnBnClickedButtonCopy();
  afx_msg void OnBnClickedCancel();
  DECLARE_MESSAGE_MAP()
};
