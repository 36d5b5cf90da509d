// CXInfoTip: a rich tool tip: an icon, a text of one or more lines and an
// optional picture, shown in a small popup near the cursor.
#pragma once

#include "afxwin.h"

class CXInfoTip : public CWnd {
  DECLARE_DYNAMIC(CXInfoTip)

 public:
  CXInfoTip();
  ~CXInfoTip() override;

  BOOL Create(CWnd* pParentWnd);
  // Shows the text at a screen point (nullptr: below the cursor).
  void Show(CString szText, CPoint* pt = nullptr);
  void Hide();
  // Fed the messages of the window it serves: a press of a mouse button or a
  // key, a wheel turn, or a mouse move over another window than the one the
  // tip was shown over hides it, as a tool tip goes away.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The tip takes the icon and frees it.
  void SetIcon(HICON hIcon);
  // A picture shown under the text: a bitmap resource name or a picture file.
  void SetTipBitmap(LPCTSTR lpszBitmap);

  const CString& GetText() const { return m_strText; }
  HICON GetTipIcon() const { return m_hIcon; }
  const CString& GetTipBitmap() const { return m_strBitmap; }

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CString m_strText;
  CString m_strBitmap;
  HICON m_hIcon = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HWND m_hShownOver = nullptr;  // the window under the cursor when shown
};
