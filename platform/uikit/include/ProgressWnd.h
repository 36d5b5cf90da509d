// CProgressWnd: a small window with a line of text, a progress bar and a
// Cancel button. While it is modal (GoModal until it is destroyed) the
// person's input reaches no other window of the program (port::HoldInputFor).
// Its texts are given by its owner in the program's language.
#pragma once

#include "afxcmn.h"
#include "afxwin.h"

class CProgressWnd : public CWnd {
  DECLARE_DYNAMIC(CProgressWnd)

 public:
  CProgressWnd();
  ~CProgressWnd() override;

  BOOL Create(CWnd* pParent, LPCTSTR pszTitle, BOOL bSmooth = FALSE);
  BOOL GoModal(LPCTSTR pszTitle = L"Progress", BOOL bSmooth = FALSE);
  // The window title; shown at once when the window exists.
  void SetTitle(LPCTSTR pszTitle);
  void SetText(LPCTSTR pszText);
  // The Cancel button's text (the owner's translation of "Cancel").
  void SetCancelText(LPCTSTR pszText);
  void SetRange(int nLower, int nUpper, int nStep = 1);
  int SetStep(int nStep);
  int SetPos(int nPos);
  int OffsetPos(int nPos);
  int StepIt();
  void Clear();
  void Hide();
  // Shown and painted at once (bar, text and Cancel), not at the next pass of
  // the event loop: work that holds the loop a while after it is not shown
  // as an empty frame.
  void Show();
  // Dispatches waiting messages; Escape cancels when allowed. FALSE once cancelled.
  BOOL PeekAndPump(BOOL bCancelOnESCkey = TRUE);
  BOOL Cancelled() const { return m_bCancelled; }
  BOOL DestroyWindow() override;
  // Escape anywhere in the window (its Cancel button has the keyboard) cancels
  // as the button does, unless the last PeekAndPump said otherwise.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Whether the Cancel button can be pressed: work that can no longer stop
  // (a document being written) shows none; Escape then cancels nothing.
  void EnableCancel(BOOL bEnable);

  const CString& GetTitle() const { return m_strTitle; }
  const CString& GetText() const { return m_strText; }
  int GetPos() const { return m_nPos; }
  int GetLower() const { return m_nLower; }
  int GetUpper() const { return m_nUpper; }
  int GetStep() const { return m_nStep; }
  int GetStepCount() const { return m_nSteps; }  // StepIt calls so far
  BOOL IsModal() const { return m_bModal; }
  int GetPaintCount() const { return m_nPaints; }  // paints of the window so far

 protected:
  afx_msg void OnCancel();
  afx_msg void OnClose();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  void UpdateControls();
  void ReleaseInput();

  CStatic m_Text;
  CProgressCtrl m_Progress;
  CButton m_CancelButton;
  CString m_strTitle;
  CString m_strText;
  CString m_strCancel = L"Cancel";
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nStep = 10;
  int m_nPos = 0;
  int m_nSteps = 0;
  int m_nPaints = 0;
  BOOL m_bCancelled = FALSE;
  BOOL m_bModal = FALSE;
  BOOL m_bCancelOnEsc = TRUE;
  BOOL m_bCancelEnabled = TRUE;
  HWND m_hHeld = nullptr;  // the window the person's input is held for while modal
};
