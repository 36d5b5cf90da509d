// The project-settings page of the main window, as far as the unit preferences
// need it: writing the unit settings as defaults for new projects, and the
// group-box font the page creates. The page's own issue makes it the dialog it is.
#pragma once

#include "afxwin.h"

class AFX_EXT_CLASS CProjectSetDlg {
 public:
  CProjectSetDlg() = default;
  CProjectSetDlg(const CProjectSetDlg&) = delete;
  CProjectSetDlg& operator=(const CProjectSetDlg&) = delete;
  virtual ~CProjectSetDlg() = default;

  // Writes the project's unit settings, name prefixes, price ratio and print
  // flag to "default.ini" in the program folder.
  void SaveUnitSetDefaultData();
};

// The group-box font that the project-settings page creates; null until then.
AFX_EXT_DATA extern CFont* g_pProjectSetGroupFont;
