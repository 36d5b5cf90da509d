// The product drawing manager: the rows of "_index" with the PDF drawing each
// names; a double click on a drawing cell assigns a new PDF, copied into the
// picture folder and written into the open product database.
#pragma once

#include "CatalogueRes.h"
#include "GridCtrl.h"
#include "afxdialogex.h"

class AFX_EXT_CLASS CDrawingManagerDlg : public CDialogEx {
 public:
  explicit CDrawingManagerDlg(CWnd* pParent = nullptr);
  ~CDrawingManagerDlg() override;

  BOOL OnInitDialog() override;
  // Assigns the drawing file (a Windows path) to the row of the grid: copies
  // it into the picture folder, unless it lies there already, then updates
  // every "_index" row of that product name and contents. FALSE, with the
  // message shown and nothing changed, when the copy or the update fails.
  BOOL AssignDrawing(int nRow, const CString& szPath, const CString& szFileName);

  CGridCtrl m_Grid;

 protected:
  void FillGrid();
  // The contents and the product name of each row (from row 1), as "_index"
  // keeps them; the grid shows them in the language.
  CStringArray m_arRowContents, m_arRowProducts;
  afx_msg void OnGridDblClick(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
