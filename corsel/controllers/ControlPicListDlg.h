// The controller page (template 230) with its controller catalogue, the pop-up
// list of controller pictures (template 231) and the central-controller groups.
#pragma once

#include <stdexcept>
#include <vector>

#include "XInfoTip.h"
#include "afxdialogex.h"
#include "afxwin.h"

class CPictureStatic;

// One controller of the catalogue.
class AFX_EXT_CLASS CControlStyle {
 public:
  CString m_szModel;
  CString m_szNotice;
};

class AFX_EXT_CLASS CControlSystemCatalogue {
 public:
  // The indoor-unit controllers; out of range throws std::invalid_argument.
  const CControlStyle& GetIduControl(int nIndex) const {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_arIduControls.size())) throw std::invalid_argument("controller index");
    return m_arIduControls[static_cast<size_t>(nIndex)];
  }
  // The notices of the records of these models joined with "\n"; empty when none.
  CString GetNoticeInfo(CString szModels) const;

  std::vector<CControlStyle> m_arIduControls;
};

// The controller page; its constructor makes it g_pElectricSelectionDlg.
class AFX_EXT_CLASS CElectricSelectionDlg : public CDialogEx {
 public:
  explicit CElectricSelectionDlg(CWnd* pParent = nullptr);
  ~CElectricSelectionDlg() override;
  CElectricSelectionDlg(const CElectricSelectionDlg&) = delete;
  CElectricSelectionDlg& operator=(const CElectricSelectionDlg&) = delete;

  // Stores the chosen controller for the grid row the list was opened for.
  void SaveControlModel(int nIndex) { m_nSavedControl = nIndex; }

  CControlSystemCatalogue m_ControlSystemCatalogue;
  int m_nSavedControl = -1;
};

AFX_EXT_DATA extern CElectricSelectionDlg* g_pElectricSelectionDlg;

// The pop-up list of controller pictures: owns them, shows their notices in
// its tip window and takes the picture that is clicked.
class AFX_EXT_CLASS CControlPicListDlg : public CDialog {
 public:
  explicit CControlPicListDlg(CWnd* pParent = nullptr);
  ~CControlPicListDlg() override;

  // Finds the selected picture in the list, stores its controller, hides the list.
  void SelectedBitmap();

  CXInfoTip m_tipWnd;
  CPictureStatic* m_pSelectedPicture = nullptr;
  std::vector<CPictureStatic*> m_arPictures;
};

// A central-controller group.
class AFX_EXT_CLASS CCenterControlGroup {
 public:
  void setControllerName(const CString& szName) { m_szControllerName = szName; }
  void setControllerModel(const CString& szModel) { m_szControllerModel = szModel; }
  void setControllerCount(int nCount) { m_nCount = nCount; }
  int& getControllerCount() { return m_nCount; }
  const int& GetControllerCount() const { return m_nCount; }

  CString m_szControllerName;
  CString m_szControllerModel;
  int m_nCount = 0;
};
