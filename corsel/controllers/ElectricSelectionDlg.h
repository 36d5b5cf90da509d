// The controller page (template 230): the controllers of every indoor unit,
// the central controllers and BMS gateways with their quantities, and the
// central-controller groups of projects whose systems are all of the Brio
// series. It owns the program's controller catalogue.
#pragma once

#include "ControlSystemCatalogue.h"
#include "ControllersRes.h"
#include "GridCtrl.h"
#include "NumberFields.h"
#include "TreeListCtrl.h"
#include "XInfoTip.h"
#include "afxdialogex.h"
#include "afxwin.h"

class CInUnitMap;
class CRefusedPictures;
class CUnitSystem;

// The page; its constructor makes it g_pElectricSelectionDlg.
class AFX_EXT_CLASS CElectricSelectionDlg : public CDialogEx, public HControllerCatalogueOwner {
 public:
  explicit CElectricSelectionDlg(CWnd* pParent = nullptr);
  ~CElectricSelectionDlg() override;
  CElectricSelectionDlg(const CElectricSelectionDlg&) = delete;
  CElectricSelectionDlg& operator=(const CElectricSelectionDlg&) = delete;
  CControlSystemCatalogue& GetControllerCatalogue() override { return m_ControlSystemCatalogue; }
  bool IsControllerPageOpen() const override { return GetSafeHwnd() != nullptr; }

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;

  // Captions and grid headers in the current language.
  void SetLanguage();
  void InitGrid1();
  void InitPicGrid();
  // Refills the central and BMS grids from the catalogue.
  void InitGrid();
  // The central controllers' lists after the catalogue changed (a project
  // read or reset): filled now while the page shows; a hidden page fills
  // them when it next shows, as showing rebuilds them.
  void RefreshCentralGrids();
  // Whether showing the page rebuilds its lists (a piping page and a project
  // exist and the page has its grids).
  bool RebuildsWhenShown() const;
  // Appends the rows of one system's indoor units, grouped by control zone.
  void ShowGridData(CUnitSystem* pSystem);
  // ShowGridData in two steps, so that many systems are finished once: the
  // rows (false when there are none to add), and what follows them.
  bool AddSystemRows(CUnitSystem* pSystem);
  void FinishSystemRows();
  void SetRowHeightAndReadOnly();
  void SetGridSize();
  // The unit of a row of the indoor-unit grid, null for a row without one.
  CInUnitMap* GetSelectInUnitMap(int nRow);
  void UpdateProjectControllerDataToGrid();
  void SetHideCenterlziedRow();
  int IsHideCenteralziedModel(CString szModel);

  // Commands.
  void NewClickGrid(int nRow, int nCol, int nGroup, int nMode);
  void SetAssociationModelStatus(CStringArray& arModels);
  void ShowNewCenterController();
  void statisSpecialModelControlCount();
  int statisControlModel(CStringArray& arNames);
  int GetControllerQuantity(CInUnitMap* pInUnitMap, int nType, CString& szModel);
  // Adds and marks the standard controllers of every indoor unit; a standard
  // model that does not fit the unit's or the project's series is not added
  // (the series checks of the showing would delete every choice for it).
  void CheckStandardMatchController();
  // The question before the controller choices that no longer fit the
  // systems' series are deleted (nSeries, nMode: CheckInUnitControllerSeries
  // and CheckCenterControlMode); true when the person agrees, or when nothing
  // needs deleting.
  static bool AskToDeleteChoices(HWND hOwner, int nSeries, int nMode);
  // The person agreed (AskToDeleteChoices) to delete what no longer fits:
  // the next showing deletes it without asking again. A showing without it
  // asks first; nothing is deleted without the person's word.
  void AgreeToDeleteChoices() { m_bDeleteAgreed = true; }
  // The standard controller models of the unit's product or model, each once,
  // appended to the list; 1 when the list is not empty then, 0 when it is or
  // the rules cannot be read. A database error keeps the models read so far.
  int GetStandardMatchControllers(CInUnitMap* pInUnitMap, CStringArray& arModels);
  void MergeControlZoneNo();
  void MergeControlZoneNo(int nZone);
  void SaveControlModel(int nFirstRow, int nLastRow, int nIndex);
  void DelControlModel(int nRow);
  void ClickGrid(int nRow, int nCol);
  int JusticeUnitSystemRight();

  CControlSystemCatalogue m_ControlSystemCatalogue;
  CXInfoTip m_InfoTip;
  bool m_bDeleteAgreed = false;
  CButton m_GroupControllerSelection;
  CButton m_GroupZpn;
  CButton m_GroupBms;
  CGridCtrl m_Grid;
  CGridCtrl m_CenGrid;
  CTreeListCtrl m_TreeList;
  CGridCtrl m_NetGrid;
  int m_nSelectRow = -1;
  CGridCtrl m_PicGrid1;
  CGridCtrl m_PicGrid2;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnGridClick(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnDbGridClick(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnGridRClick(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnGridNetWorkClick(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnNetGridEndEdit(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnGridNetWorkDbClick(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnGridCenClick(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnCenGridEndEdit(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnGridCenDbClick(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnGridPic1DbClick(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnGridPic2DbClick(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnRClickTreeList(NMHDR* pNotifyStruct, LRESULT* pResult);
  afx_msg void OnMenuCopyTo();
  afx_msg void OnCentcontrollerNewgroups();
  afx_msg void OnCentcontrollerEditgroups();
  afx_msg void OnCentcontrollerDeletegroups();
  DECLARE_MESSAGE_MAP()

 private:
  // The rows of one grid cut back to its header row.
  static void CutToHeader(CGridCtrl& grid);
  void FillCentralGrid(CGridCtrl& grid, CGridCtrl& picGrid, CArray<CControlStyle, const CControlStyle&>& records,
                       CButton& group, bool bHideGroupWhenEmpty);
  void WriteQuantityCell(int nRow, int nCol, int nTotal, const CString& szModel,
                         CRefusedPictures* pRefused = nullptr);
  void WriteCheckCell(CGridCtrl& grid, int nRow, bool bChosen, const wchar_t* szCheck, const wchar_t* szUncheck);
  void RebuildUnitGrid();
  void OnCentralClick(CGridCtrl& grid, CGridCtrl& picGrid, NMHDR* pNotifyStruct);
  void OnCentralEndEdit(CGridCtrl& grid, NMHDR* pNotifyStruct, LRESULT* pResult);
  void OnCentralDbClick(CGridCtrl& grid, NMHDR* pNotifyStruct);
  void ShowLinkPicture(CGridCtrl& picGrid, const CControlStyle& rec);
  void ShowPictureOf(CGridCtrl& picGrid);
  void HideMixedOnlyRecord(CGridCtrl& grid, int nRow, const CControlStyle& rec);
  void OnEnterInUnitGrid();
  class CCenterControlGroup* SelectedGroup();
  void UpdateHoverHint(CGridCtrl& grid, CPoint ptScreen);
  void* m_pHintGrid = nullptr;
  int m_nHintRow = -1;
  // Where a refused quantity is told.
  CNumberFields m_NumberFields{this};
};

AFX_EXT_DATA extern CElectricSelectionDlg* g_pElectricSelectionDlg;

// What the controller page asks of the main window, which registers its
// answers while it lives (SetControllerPageHost); without them (null) the
// page asks nothing of anyone.
class HControllerPageHost {
 public:
  // Clears the completion marks of the wiring and results steps and refreshes
  // the navigation buttons.
  virtual void ResetControllerStepMarks() = 0;
  // Runs the picture preview modally for the picture file.
  virtual void ShowPicturePreview(const CString& szPath) = 0;

 protected:
  ~HControllerPageHost() = default;
};
AFX_EXT_API void SetControllerPageHost(HControllerPageHost* pHost);

// The main window clears its completion marks of the controller and wiring
// steps and refreshes its navigation buttons; nothing without a main window.
AFX_EXT_API void ResetControllerStepMarks();
// The main window's picture preview runs modally for the picture file;
// nothing without a main window.
AFX_EXT_API void ShowPicturePreview(const CString& szPath);
