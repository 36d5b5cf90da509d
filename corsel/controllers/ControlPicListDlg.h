// The controller page (template 230) with its controller catalogue, the pop-up
// list of controller pictures (template 231) and the central-controller groups.
#pragma once

#include <vector>

#include "CenterControl.h"
#include "ControlSystemCatalogue.h"
#include "XInfoTip.h"
#include "afxdialogex.h"
#include "afxwin.h"

class CInUnitMap;
class CPictureStatic;

// The controller page; its constructor makes it g_pElectricSelectionDlg.
class AFX_EXT_CLASS CElectricSelectionDlg : public CDialogEx, public HControllerCatalogueOwner {
 public:
  explicit CElectricSelectionDlg(CWnd* pParent = nullptr);
  ~CElectricSelectionDlg() override;
  CControlSystemCatalogue& GetControllerCatalogue() override { return m_ControlSystemCatalogue; }
  bool IsControllerPageOpen() const override { return GetSafeHwnd() != nullptr; }
  CElectricSelectionDlg(const CElectricSelectionDlg&) = delete;
  CElectricSelectionDlg& operator=(const CElectricSelectionDlg&) = delete;

  // Shows the page's name in the current language until the page is built.
  BOOL OnInitDialog() override;
  // Relabels the page in the current language.
  void SetLanguage();
  // Rebuilds the grids from the catalogue and the project; the page has no
  // grids yet.
  void InitGrid() {}

  // The standard controller models of the unit's product or model, each once,
  // appended to the list; 1 when the list is not empty then, 0 when it is or
  // the rules cannot be read. A database error keeps the models read so far.
  int GetStandardMatchControllers(CInUnitMap* pInUnitMap, CStringArray& arModels);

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
