// Option settings kept in an SQLite database (Parameter.db3 by default): one
// table per option dialog, one row per option, shown as a property tree.
#pragma once

#include "OptionTree.h"
#include "afxtempl.h"
#include "afxwin.h"

class CSQLLite;

// The root the host names its registry keys under ("Pelumo\1.0"); empty until
// the host sets it.
extern CString g_szSoftName;

// One option (one row of a table).
class CParameter {
 public:
  CParameter() = default;
  CParameter(const CParameter& other) = default;
  CParameter& operator=(const CParameter& other) = default;
  virtual ~CParameter() = default;

  CString m_strIndex;
  CString m_strGroup;
  CString m_strLabel;
  CString m_strSpare;
  CString m_strValue;
  int m_nType = 0;  // 1 text, 2 choice list, 4 image
  CString m_strOptions;
  CString m_strDescription;
};

// The options of one table.
class CParameterGroup {
 public:
  CParameterGroup();
  virtual ~CParameterGroup();
  CParameterGroup(const CParameterGroup&) = delete;
  CParameterGroup& operator=(const CParameterGroup&) = delete;

  int Init(CString strTable);
  int Save();
  int GetParameterCount() const { return static_cast<int>(m_arParameters.GetSize()); }
  // nullptr for an index outside the list.
  CParameter* GetParameter(int nIndex);
  CParameter* GetParameter(CString strIndex);
  CParameter* GetParameter(CString strGroup, CString strLabel);
  void SetParameter(CParameter* pParameter);
  void SetSqliteFileName(CString strFileName) { m_strFileName = strFileName; }
  void ResetParameterrArray();
  const CStringArray& GetGroupNames() const { return m_arGroups; }
  CString GetTableName() const { return m_strTable; }

 protected:
  // Opens the database and checks that the table exists and has rows.
  BOOL OpenTable();
  CString QuotedTable() const;

  CString m_strTable;
  CString m_strFileName;
  CStringArray m_arGroups;
  CArray<CParameter*, CParameter*> m_arParameters;
  CSQLLite* m_pDatabase;
};

class COptionDlg : public CDialog {
  DECLARE_DYNAMIC(COptionDlg)

 public:
  COptionDlg(UINT nIDTemplate, CWnd* pParent = nullptr);
  ~COptionDlg() override;

  void SetParaGroupName(CString strName);
  void SetSqliteFileName(CString strFileName) { m_ParameterGroup.SetSqliteFileName(strFileName); }
  void SetIsSaveAtCancel(BOOL bSave) { m_bSaveAtCancel = bSave; }
  CParameterGroup& GetParameterGroup() { return m_ParameterGroup; }
  COptionTree& GetOptionTree() { return m_otTree; }

  // The registry key the dialog position is kept under.
  static CString PositionRoot();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  virtual int InitParameterGroup();
  int InitOptionTree();
  void ReadOptionTreeValue();
  void ReadParameter(COptionTreeItem* pItem, CParameter* pParameter);
  BOOL ReadReg(int& x, int& y);
  void WriteReg(int x, int y);
  CString ClassName() const;

  COptionTree m_otTree;
  CString m_strGroupName;
  CParameterGroup m_ParameterGroup;
  BOOL m_bSaveAtCancel = FALSE;
};
