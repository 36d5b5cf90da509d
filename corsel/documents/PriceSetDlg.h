// CPriceSetDlg: the price settings (template 315), through which prices travel
// between the price database and a spreadsheet. The quotation subsystem builds
// its Export and Import; until then it says so and closes.
#pragma once

#include "DocumentsRes.h"
#include "afxdialogex.h"

class AFX_EXT_CLASS CPriceSetDlg : public CDialogEx {
 public:
  explicit CPriceSetDlg(CWnd* pParent = nullptr);
  ~CPriceSetDlg() override;

  BOOL OnInitDialog() override;
};
