// The product-database version dialog that the main window runs before it
// opens its database: it closes by itself when the project's version is
// listed, or when there is nothing to choose, and otherwise lets the user pick
// a version. The chosen version is recorded in "version.ini".
#pragma once

#include "CatalogueRes.h"
#include "afxdialogex.h"

class AFX_EXT_CLASS CDatabaseVerDlg : public CDialogEx {
 public:
  // The version stored in the project being opened (empty for none).
  explicit CDatabaseVerDlg(const CString& szVersion, CWnd* pParent = nullptr);
  ~CDatabaseVerDlg() override;

  BOOL OnInitDialog() override;
  // Writes the version under "CurrentDatabase" of section "Software info" of
  // "version.ini" in the program folder.
  void SaveDefaultVersion(const CString& szVersion);

  CString m_szVersion;   // on entry the project's version; after IDOK the one to use
  int m_bShowDialog = 0;  // the version list's show switch

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnBnClickedOk();
  DECLARE_MESSAGE_MAP()

  CListBox m_ListBox;
};
