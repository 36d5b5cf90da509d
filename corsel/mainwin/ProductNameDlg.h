// CManagerProductNameDlg: the product database's "_ProductName" (one row per
// product, one column per language) in a grid; every edited description is
// written back at once.
#pragma once

#include "GridCtrl.h"
#include "PagesRes.h"
#include "afxdialogex.h"

class AFX_EXT_CLASS CManagerProductNameDlg : public CDialogEx {
 public:
  explicit CManagerProductNameDlg(CWnd* pParent = nullptr);

  // Writes the text of a cell of a description column (row 1 and up, column
  // 2 and up) into the database; other cells are not stored. 1 when the
  // database took the value.
  int StoreCell(int nRow, int nCol);

  CGridCtrl m_Grid;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGridEndEdit(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadGrid();
};
