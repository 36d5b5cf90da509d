// Small controls and dialogs: a picture preview, a one-line input dialog, a
// combo box with check boxes, a picture dialog and an icon menu button.
#pragma once

#include "BkDialogST.h"
#include "BtnST.h"
#include "ImageEx.h"
#include "XInfoTip.h"
#include "afxtempl.h"
#include "afxwin.h"
#include "gdiplus.h"

// A static control that shows a picture file stretched to its client area. The
// control must be owner-drawn (SS_OWNERDRAW).
class CImagePreviewStatic : public CStatic {
 public:
  CImagePreviewStatic();
  ~CImagePreviewStatic() override;
  // Loads the picture and makes the drawing surface; 0 before the window exists.
  virtual BOOL Create();
  // Paths of 260 characters or more are refused (the picture is cleared).
  void SetFilename(LPCWSTR pszPath);
  const wchar_t* GetFilename() const { return m_szFilename; }
  bool HasImage() const { return m_pImage != nullptr; }
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void LoadImage();

  wchar_t m_szFilename[MAX_PATH];
  Gdiplus::Image* m_pImage = nullptr;
  bool m_bSurface = false;
};

// One-line text input (template 4004).
class CInputNameDlg : public CDialog {
 public:
  CInputNameDlg(CString strValue, CString strLabel, CString strTitle, CWnd* pParent = nullptr);
  CString GetValue() const { return m_strValue; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strTitle;
  CString m_strLabel;
  CString m_strValue;
};

// A drop-down list whose items carry check boxes; the face shows the checked
// items joined by " / ".
class CMultiComboBox : public CComboBox {
 public:
  CMultiComboBox();
  ~CMultiComboBox() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  int SetCheck(int nIndex, int nCheck);
  int GetCheck(int nIndex);
  void SelectAll(int nCheck);
  void AddStrings(const CStringArray& arStrings);
  int GetSelectedStrings(CStringArray& arOut);
  // Toggles an item as a click on it in the open list does, and tells the
  // parent (CBN_SELCHANGE).
  void ToggleItem(int nIndex);

  // The face text: the checked items in list order joined by " / ".
  const CString& GetFaceText();

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnListInput(const port::ComboListInput& input);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg BOOL OnSelChange();
  DECLARE_MESSAGE_MAP()
  void RecalcText();

  CString m_strText;
  BOOL m_bTextUpdated = FALSE;
  BOOL m_bItemHeightSet = FALSE;
  BOOL m_bToggling = FALSE;
};

// Shows an animated picture over a background bitmap (template 4002).
class CShowGifDialog : public CBkDialogST {
 public:
  explicit CShowGifDialog(CString strPath, CWnd* pParent = nullptr);
  ~CShowGifDialog() override;
  ImageEx* GetImage() const { return m_pImage; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CString m_strPath;
  ImageEx* m_pImage = nullptr;
  HBITMAP m_hBackground = nullptr;
  ULONG_PTR m_gdiplusToken = 0;
};

// One menu entry shown by a CMenuBtn.
class CMenuItem {
 public:
  int m_bEnable = 1;
  int m_nStyle = 0;  // -1 separator, 0 text with icon, 1 icon
  CString m_strText;
  CString m_strText2;
  CString m_strText3;
  CString m_strIconIn;
  CString m_strIconOut;
  CString m_strDescription;
  CString m_strTipBitmap;
  CArray<CMenuItem*, CMenuItem*> m_arSubItems;
};

// An icon button for one menu entry with a rich tool tip.
class CMenuBtn : public CButtonST {
 public:
  explicit CMenuBtn(HINSTANCE hResource);
  ~CMenuBtn() override;
  void SetTipWnd(CXInfoTip* pTip) { m_pTip = pTip; }
  void CreateBtn(CRect rect, UINT nID, CWnd* pParent, BOOL bDrawBorder);
  virtual void OnMenuItemClicked() = 0;

  CMenuItem m_Item;

 protected:
  afx_msg BOOL OnClicked();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  HICON LoadItemIcon(const CString& strName) const;

  HINSTANCE m_hResource;
  CXInfoTip* m_pTip = nullptr;
  UINT m_nID = 0;
};
