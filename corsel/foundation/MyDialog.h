// CMyDialog: the dialog base of the design library. A white background for the
// dialog, its buttons and its labels, and, on request, moving the dialog by
// pressing anywhere on its client area.
#pragma once

#include <memory>

#include "BkDialogST.h"
#include "NumberFields.h"

class CNewTextBatch;

class AFX_EXT_CLASS CMyDialog : public CBkDialogST {
 public:
  // nDrag non-zero: the client area acts as the caption.
  CMyDialog(UINT nIDTemplate, int nDrag, CWnd* pParent = nullptr);
  ~CMyDialog() override;

  int GetDragFlag() const { return m_nDrag; }

  // The check of a way off (OK, Next, a page switch, Save): every number
  // field the person typed into; the first refused one is told and gets the
  // focus back. FALSE then.
  BOOL CheckNumberFields() { return m_NumberFields.CheckAll() ? TRUE : FALSE; }

  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

 protected:
  DECLARE_MESSAGE_MAP()

  // Hands the number fields the commands of their controls first.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // A number field of the dialog (registered once its window exists).
  void AddNumberField(const CNumberField& field) { m_NumberFields.Add(field); }
  // Whether a number field's text is taken now: change handlers take the
  // value only then.
  bool NumberFieldAccepts(int nID) const { return m_NumberFields.Accepts(nID); }
  CNumberFields& NumberFields() { return m_NumberFields; }

  int m_nDrag;
  // The new texts of the dialog's set-up, written together when it first
  // shows (or is destroyed unshown).
  std::unique_ptr<CNewTextBatch> m_pNewTexts;
  CNumberFields m_NumberFields{this};
};
