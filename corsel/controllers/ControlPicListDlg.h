// The pop-up list of controller pictures (template 231) that the controller
// page opens for a range of its rows: it owns the pictures, shows their
// notices in its tip window and applies the picture that is clicked.
#pragma once

#include <vector>

#include "ElectricSelectionDlg.h"
#include "XInfoTip.h"
#include "afxwin.h"

class CPictureStatic;

class AFX_EXT_CLASS CControlPicListDlg : public CDialog {
 public:
  explicit CControlPicListDlg(CWnd* pParent = nullptr);
  ~CControlPicListDlg() override;

  // Finds the selected picture in the list, applies its controller to the
  // page's rows, hides the list.
  void SelectedBitmap();

  std::vector<CPictureStatic*> m_PictureArray;
  CStringArray m_FileNameAr;
  CPictureStatic* m_pSelectPicture = nullptr;
  CXInfoTip m_InfoTip;
  int m_nStartRow = -1;
  int m_nEndRow = -1;
};
