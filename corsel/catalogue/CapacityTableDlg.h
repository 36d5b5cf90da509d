// The capacity (performance) tables of the product database: a list of
// tables, the selected one in a grid, and all of them printed into one new
// word-processor document made from the capacity-table template.
// CCapaticyInTableDlg lists the two tables of an indoor series as given;
// CCapaticyTableDlg lists the cooling and heating tables of outdoor models.
#pragma once

#include <vector>

#include "Adolink.h"
#include "CatalogueRes.h"
#include "GridCtrl.h"
#include "WordAutomation.h"
#include "afxcoll.h"
#include "afxwin.h"

// What the two dialogs share; they differ in their list entries and in the
// query of the table shown.
class AFX_EXT_CLASS CCapacityTableBaseDlg : public CDialog {
 public:
  ~CCapacityTableBaseDlg() override;

  BOOL OnInitDialog() override;
  // 1 when a list entry equals the text exactly.
  int IsHaveString(const CString& szText);
  void InitGrid();
  void ShowGridData(const CString& szEntry);
  void SetGridRcd(CAdoRecordSet& rs);
  void SetMergeCell();
  void PrintToWord();
  void PrintToWordString(const CString& szText, const CString& szStyle);
  Word::Table AddTable(int nRows, int nColumns, BOOL bBold);
  // The entry's table under a progress window; false when its Cancel was
  // pressed (the table then stops after a whole row).
  bool PrintModelToTable(const CString& szEntry);
  void PrintToTableText(Word::Table& table, int nRow, int nColumn, const CString& szText);

  // The table of a list entry: "/", "-", ".", "(" and ")" become "_", blanks go.
  static CString TableNameOf(const CString& szEntry);
  // The columns shown of a record set: every field after the first, "DBF"
  // moved behind "DB" and "Water_Inlet_Temperature_F" behind
  // "Water_Inlet_Temperature" when both of a pair exist. Field indexes.
  static std::vector<long> ShownColumns(CAdoRecordSet& rs);
  // The template to print with: the language's when it exists, else the
  // common one; empty when neither exists.
  static CString TemplatePath();

  CStringArray m_arNames;
  CGridCtrl m_Grid;
  Word::_Document m_Document;
  Word::Range m_Range;
  CListBox m_ListBox;

 protected:
  CCapacityTableBaseDlg(const CStringArray& arNames, CWnd* pParent);
  // The list entries of the names given.
  virtual void FillList() = 0;
  // The query of the table shown in the grid; empty when there is no such table.
  virtual CString GridQuery(const CString& szTable) = 0;
  void DoDataExchange(CDataExchange* pDX) override;
  void LayOut();
  afx_msg void OnLbnSelchangeList();
  afx_msg void OnBnClickedButtonPrint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

class AFX_EXT_CLASS CCapaticyInTableDlg : public CCapacityTableBaseDlg {
 public:
  explicit CCapaticyInTableDlg(const CStringArray& arTables, CWnd* pParent = nullptr);

 protected:
  void FillList() override;
  CString GridQuery(const CString& szTable) override;
};

class AFX_EXT_CLASS CCapaticyTableDlg : public CCapacityTableBaseDlg {
 public:
  CCapaticyTableDlg(const CStringArray& arModels, int bWater, CWnd* pParent = nullptr);

  int m_bWater;  // 1 for a water-source series

 protected:
  void FillList() override;
  CString GridQuery(const CString& szTable) override;
};
