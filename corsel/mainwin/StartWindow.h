// COpenDialog: the start window over the main window: a background picture,
// New project and Open a project, and the main, options and help menus. Every
// action goes to the main window and its project page.
#pragma once

#include "BkDialogST.h"
#include "BtnST.h"
#include "PagesRes.h"

class AFX_EXT_CLASS COpenDialog : public CBkDialogST {
 public:
  explicit COpenDialog(CWnd* pParent = nullptr);
  ~COpenDialog() override;

  // Creates the window on template 233 over the parent, with the design
  // library's resources switched in (for the host).
  BOOL CreateOver(CWnd* pParent);

  // Loads "main.bmp" of the program folder as the background, and fills the
  // parent's client area.
  void ShowBackGroundBmp();
  // Covers the parent's whole client area (the host calls it whenever the
  // main window changes its size).
  void FillParent();
  void SetLanguage();
  // Lets the user choose the interface language and applies it.
  void TransLanguage();
  void ReSize();
  // The New and Open icons of a language: "IDI_ICON_NEW_" and "IDI_ICON_OPEN_"
  // with the language in upper case, else the language's pair of the fixed
  // table, else the plain pair.
  static void GetLanguageIcons(const CString& szLanguage, CString& szOpen, CString& szNew);

  afx_msg void OnButtonNew();
  afx_msg void OnButtonOpen();
  afx_msg void OnButtonClose();
  afx_msg void OnButtonLanguage();
  afx_msg void OnBnClickedButtonHelp();
  afx_msg void OnButtonMax();
  afx_msg void OnButtonMin();
  afx_msg void OnButtonExit();

  CButtonST m_btnNew, m_btnOpen, m_btnMain, m_btnOptions, m_btnHelp, m_btnMax, m_btnMin, m_btnExit;
  CString m_szTitle;
  HBITMAP m_hBackground = nullptr;  // shown by the base dialog, which owns it

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}
  void OnCancel() override {}
  // The menu commands go on to the main window; when one of them started or
  // opened a project (the page state left 0), the start window gives way.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  // The background picture at the window's height, its proportions kept, from
  // the left edge; its right-hand column goes on to the right edge.
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnMove(int x, int y);
  DECLARE_MESSAGE_MAP()

 private:
  void SetLanguageIcons();
  // Opens one sub-menu of the main window's menu at the button.
  void TrackMenu(CButtonST& button, int nSubMenu);
};
