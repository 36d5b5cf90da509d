// The piping editor's dialog of a system's first-branch calculation method.
#pragma once

#include "FirstBranchMethodRes.h"
#include "afxdialogex.h"

// The first-branch calculation method of a system: 0 by the outdoor unit's
// capacity, 1 by the indoor units', 2 by comparing both.
class AFX_EXT_CLASS CFirstBranchCalMethodSetDlg : public CDialogEx {
 public:
  explicit CFirstBranchCalMethodSetDlg(int nMethod, CWnd* pParent = nullptr);

  int m_nMethod;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};
