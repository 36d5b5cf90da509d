// CProjectSetDlg: the project-settings page of the main window (template 143),
// and the unit settings it writes as the defaults of new projects.
#pragma once

#include "MyDialog.h"

class AFX_EXT_CLASS CProjectSetDlg : public CMyDialog {
 public:
  explicit CProjectSetDlg(CWnd* pParent = nullptr);
  CProjectSetDlg(const CProjectSetDlg&) = delete;
  CProjectSetDlg& operator=(const CProjectSetDlg&) = delete;
  ~CProjectSetDlg() override;

  // Writes the project's unit settings, name prefixes, price ratio and print
  // flag to "default.ini" in the program folder.
  void SaveUnitSetDefaultData();

  int m_bCheckLoad = 0;  // the detailed-calculation check box: ticked when the project's loads are calculated
};
