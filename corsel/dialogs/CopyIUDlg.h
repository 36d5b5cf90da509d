// The unit copy dialog (template 257): copies the indoor-unit choice of one
// room row to the rows picked from a list of the project's other rows.
#pragma once

#include "DialogsRes.h"
#include "MyDialog.h"
#include "ReportCtrl.h"

class CRowData;

class AFX_EXT_CLASS CCopyIUDlg : public CMyDialog {
 public:
  CCopyIUDlg(CRowData* pSource, CWnd* pParent);
  ~CCopyIUDlg() override;
  BOOL OnInitDialog() override;
  // One list row per other room row of the project: the room (with the
  // row's number when the room has several rows) and the floor.
  void InitListCtrl();

  CRowData* m_pSource;  // not owned
  CReportCtrl m_List;   // 1133

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Copies the source's unit choice into every selected row, then says so once.
  afx_msg void OnButtonCopy();
  DECLARE_MESSAGE_MAP()
};
