// CReportCtrl: a list control in report view with full-row selection.
#pragma once

#include "afxcmn.h"

class CReportCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CReportCtrl)

 public:
  CReportCtrl() = default;
  ~CReportCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  // Columns from texts ("Name", "Value"), each nWidth pixels wide.
  BOOL SetColumnHeader(const CStringArray& arHeaders, int nWidth = 100);
  // Appends a row of cell texts; the index of the new row or -1.
  int InsertItemText(const CStringArray& arCells);
};
