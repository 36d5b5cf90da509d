// The pop-up list of controller pictures (template 231): a column of pictures,
// one per file, picture i standing for record i of the catalogue's indoor-unit
// controller list. A pick applies that controller to a range of the controller
// page's rows; the list hides itself on a pick, a click beside the pictures or
// when it loses the focus. Shown without pictures, it hides again at once.
#pragma once

#include "ElectricSelectionDlg.h"
#include "XInfoTip.h"
#include "afxwin.h"

class CPictureStatic;

class AFX_EXT_CLASS CControlPicListDlg : public CDialog {
 public:
  // The file list argument is not read: UpdateFileNameAr gives the files.
  explicit CControlPicListDlg(CStringArray& arFiles, CWnd* pParent = nullptr);
  ~CControlPicListDlg() override;
  CControlPicListDlg(const CControlPicListDlg&) = delete;
  CControlPicListDlg& operator=(const CControlPicListDlg&) = delete;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Replaces the files and rebuilds the pictures, 36 pixels high.
  void UpdateFileNameAr(CStringArray& arFiles);
  // Applies the picked picture's controller to the page's rows, hides the list.
  void SelectedBitmap();
  // Clears the selection frame and the pressed state of every picture.
  void DeleteAllEquipmentRect();

  CArray<CPictureStatic*, CPictureStatic*> m_PictureArray;
  CStringArray m_FileNameAr;
  CPictureStatic* m_pSelectPicture = nullptr;
  CXInfoTip m_InfoTip;
  int m_nStartRow = -1;
  int m_nEndRow = -1;

 protected:
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnHideIfEmpty(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildPictures(int nHeight);
  void DeleteAllPictures();
};
