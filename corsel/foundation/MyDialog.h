// CMyDialog: the dialog base of the design library. A white background for the
// dialog, its buttons and its labels, and, on request, moving the dialog by
// pressing anywhere on its client area.
#pragma once

#include <memory>

#include "BkDialogST.h"

class CNewTextBatch;

class AFX_EXT_CLASS CMyDialog : public CBkDialogST {
 public:
  // nDrag non-zero: the client area acts as the caption.
  CMyDialog(UINT nIDTemplate, int nDrag, CWnd* pParent = nullptr);
  ~CMyDialog() override;

  int GetDragFlag() const { return m_nDrag; }

  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

 protected:
  DECLARE_MESSAGE_MAP()

  int m_nDrag;
  // The new texts of the dialog's set-up, written together when it first
  // shows (or is destroyed unshown).
  std::unique_ptr<CNewTextBatch> m_pNewTexts;
};
