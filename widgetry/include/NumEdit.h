// A numeric edit with an optional range, and the small hint window it shows
// its range in.
#pragma once

#include "afxwin.h"

// A one-line hint beside a control that hides itself after a delay.
class CInfoWnd : public CWnd {
 public:
  explicit CInfoWnd(COLORREF crBackground = RGB(255, 255, 0));
  ~CInfoWnd() override;

  virtual BOOL Create(CWnd* pOwner);
  void Show(CWnd* pControl, const wchar_t* pszText);
  void Hide();
  void AttachToSide(int nSide) { m_nSide = nSide; }
  void SetOffsets(int nHorizontal, int nVertical) {
    m_nOffsetX = nHorizontal;
    m_nOffsetY = nVertical;
  }
  void SetDelay(int nMilliseconds) { m_nDelay = nMilliseconds; }
  void SetIsAutoHide(BOOL bAutoHide) { m_bAutoHide = bAutoHide; }

  const CString& GetText() const { return m_strText; }
  const CRect& GetPlacement() const { return m_rcText; }
  int GetDelay() const { return m_nDelay; }
  // The background colour every hint window shares.
  static COLORREF SharedBackground();

 protected:
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

  CWnd* m_pOwner = nullptr;
  CString m_strText;
  CRect m_rcText;
  int m_nOffsetX = 2;
  int m_nOffsetY = 2;
  int m_nSide = 0;
  BOOL m_bAutoHide = TRUE;
  BOOL m_bTimer = TRUE;
  int m_nDelay = 500;
};

// An edit for a number with optional bounds: on focus it shows the allowed
// range beside itself, and its frame is red while the value lies outside.
class CNumEdit : public CEdit {
 public:
  CNumEdit();
  ~CNumEdit() override;

  void SetMin(double dMin);
  void SetMax(double dMax);
  void SetRange(double dMin, double dMax);
  void SetEoorNotice(CString strNotice) { m_strNotice = strNotice; }
  void SetShowDelay(int nMilliseconds);

  double GetValue() const;
  CInfoWnd* GetInfoWnd() const { return m_pInfo; }
  BOOL IsOutOfRange() const { return m_bOver; }
  BOOL IsOverPublic() { return IsOver(); }
  CString GetErrorStringPublic(BOOL bOnlyWhenOutside) { return GetErrorString(bOnlyWhenOutside); }

 protected:
  BOOL IsOver();
  CString GetErrorString(BOOL bOnlyWhenOutside);
  BOOL HasMin() const { return m_dMin > -1e101; }
  BOOL HasMax() const { return m_dMax < 1e101; }

  void PreSubclassWindow() override;
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnNcPaint();
  DECLARE_MESSAGE_MAP()

  double m_dMin = -1e101;
  double m_dMax = 1e101;
  CInfoWnd* m_pInfo;
  CString m_strNotice = L"Value range must be";
  BOOL m_bOver = FALSE;
};
