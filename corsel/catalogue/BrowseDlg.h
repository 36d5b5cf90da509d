// The product-database browser: a tree of the catalogue's series and, for the
// series chosen, its specification table in a grid with the fields as rows
// (under their three header levels) and the models as columns. Opened for
// modification it writes edited cells back and adds and deletes models.
#pragma once

#include "Adolink.h"
#include "CatalogueRes.h"
#include "GridCtrl.h"
#include "MyDialog.h"
#include "afxcmn.h"

class AFX_EXT_CLASS CBrowseDlg : public CMyDialog {
 public:
  explicit CBrowseDlg(CWnd* pParent = nullptr);
  ~CBrowseDlg() override;

  BOOL OnInitDialog() override;
  void InitTree();
  void InitGrid();
  void SetGridRcd(CAdoRecordSet& rs);
  void SetMergeCell();
  // Writes the text into the field of the grid row of the record (from 0);
  // FALSE when the table did not open or the database refused the value.
  BOOL SaveData(long nRecord, int nRow, const CString& szText);
  // The first record number not taken (the first field read as an integer).
  long GetNo(CAdoRecordSet& rs);

  CTreeCtrl m_Tree;
  CGridCtrl m_Grid;
  CStringArray m_ArrayField;  // the field of each grid row
  CString m_szTableName;
  int m_bEdit = 0;
  int m_nSelCol = -1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Opens the shown table for reading and writing; on failure fetches the
  // connection's error and shows the dialog's data again.
  BOOL OpenTable(CAdoRecordSet& rs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSelchangedListTree(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnGridEndEdit(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnGridRClick(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnMenuAddmodel();
  afx_msg void OnMenuDelmodel();
  DECLARE_MESSAGE_MAP()
};

// The open browser; the main window keeps its modeless browser here.
AFX_EXT_DATA extern CBrowseDlg* g_pBrowseDlg;
