// CDialogEx: a dialog with its own background colour.
#pragma once

#include "afxwin.h"

// Gives a dialog its own background colour: SetBackgroundColor takes it, the erase and
// control-colour handlers serve painting, and the brush and colour members are the state, with
// CLR_NONE at the start.
class CDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDialogEx)

 public:
  CDialogEx();
  explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialogEx(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialogEx() override;

  void SetBackgroundColor(COLORREF color, BOOL bRepaint = TRUE);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  CBrush m_brBkgr;
  COLORREF m_clrBackground = CLR_NONE;
};
