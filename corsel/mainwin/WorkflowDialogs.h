// Small dialogs of the workflow: the picture preview and the selection step
// bar (and, from the piping editor's folder, the first-branch calculation
// method).
#pragma once

#include "BkDialogST.h"
#include "BtnST.h"
#include "FirstBranchMethodDlg.h"
#include "GridCtrl.h"
#include "PagesRes.h"
#include "afxdialogex.h"

class CMProjectDlg;

// A picture file shown in a one-cell grid; any click, or losing the focus,
// closes it.
class AFX_EXT_CLASS CLookPicDlg : public CDialog {
 public:
  CLookPicDlg(CString szPath, CWnd* pParent = nullptr);

  CString m_szPath;
  CGridCtrl m_Grid;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGridClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 private:
  void FitGrid();
};

// The strip of the three selection steps; the host creates it.
class AFX_EXT_CLASS CSelectionDlg : public CBkDialogST {
 public:
  explicit CSelectionDlg(CMProjectDlg* pOwner);

  void SetLanguage();
  // Mark 0 red circle, 1 blue circle; other marks change nothing.
  void SetBtnMark(CButtonST& button, int nMark);
  // Step 0, 1 or 2 red and the others blue; other steps change nothing.
  void SetBtnCheck(int nStep);
  afx_msg void OnButtonIu();

  CMProjectDlg* m_pOwner;
  int m_nStep = 0;
  CButtonST m_btnIdu;
  CButtonST m_btnGroup;
  CButtonST m_btnOdu;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // The bar never closes itself.
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()
};

// The step bar, once it is initialised.
AFX_EXT_DATA extern CSelectionDlg* g_pSelectionDlg;
