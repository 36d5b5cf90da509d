// A sample dialog written against the window layer the way the suite's dialogs are:
// a template, a message map, data exchange, a combo box, a list control, a check
// box, a hidden control, a subclassed number edit and a menu.
#pragma once

#include <string>
#include <vector>

#include "afxcmn.h"
#include "afxwin.h"

#define IDD_SAMPLE 9100
#define IDR_SAMPLE_MENU 9101
#define IDC_NAME 9110
#define IDC_KIND 9111
#define IDC_UNITS 9112
#define IDC_HEATING 9113
#define IDC_SECRET 9114
#define IDC_COUNT 9115
#define IDC_DELETE 9116
#define IDC_MARK 9117
#define IDC_MODE_A 9118
#define IDC_MODE_B 9119
#define IDC_CANVAS 9120
#define ID_SAMPLE_FIRST 9130
#define ID_SAMPLE_SECOND 9131
#define ID_SAMPLE_THIRD 9132
#define ID_SAMPLE_LOCKED 9133
#define WM_SAMPLE_PING (WM_USER + 100)

// An edit that takes digits only, by filtering its characters.
class CDigitEdit : public CEdit {
 public:
  int m_nRefused = 0;

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
};

// A child window that paints itself.
class CCanvasWnd : public CWnd {
 public:
  int m_nPaints = 0;
  UINT m_nLastFlags = 0;
  bool m_bShiftSeen = false;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

class CSampleDlg : public CDialog {
 public:
  explicit CSampleDlg(CWnd* pParent = nullptr);

  // Data
  CString m_strName;
  int m_nKind = 1;
  BOOL m_bHeating = FALSE;
  int m_nCount = 0;
  int m_nMode = 0;
  CListCtrl m_list;
  CDigitEdit m_count;

  // What the handlers saw
  int m_nNameChanges = 0;
  int m_nNameKillFocus = 0;
  int m_nKindChanges = 0;
  std::string m_strKindNotices;  // the combo's notices after its selection changes, in order: "change ok closeup ..."
  int m_nDropDowns = 0;
  int m_nHeatingClicks = 0;
  int m_nListClicks = 0;
  std::vector<int> m_selectedRows;
  std::vector<UINT> m_commands;
  int m_nPings = 0;
  WPARAM m_lastPing = 0;
  int m_nTimerTicks = 0;
  bool m_bLockedEnabled = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnEnChangeName();
  afx_msg void OnEnKillfocusName();
  afx_msg void OnCbnSelchangeKind();
  afx_msg void OnCbnDropdownKind();
  afx_msg void OnCbnSelendokKind() { m_strKindNotices += "ok "; }
  afx_msg void OnCbnSelendcancelKind() { m_strKindNotices += "cancel "; }
  afx_msg void OnCbnCloseupKind() { m_strKindNotices += "closeup "; }
  afx_msg void OnBnClickedHeating();
  afx_msg void OnBnClickedDelete();
  afx_msg void OnNMClickUnits(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnLvnItemchangedUnits(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSampleCommand(UINT nID);
  afx_msg void OnUpdateSampleLocked(CCmdUI* pCmdUI);
  afx_msg LRESULT OnPing(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()
};
