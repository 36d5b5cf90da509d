// The outdoor unit's property dialog (template 173): the product (prefix and
// name), the model in "Recommend" mode (a row of the series' combination
// table) or in "Customize" mode (modules with quantities), the connection
// ratio, the automatic selection, the capacity summary with its ratio
// warnings, the name and height of the unit and the water values of a
// water-source series. OK writes the choice back into the system's
// outdoor-unit record, the node and the system; Cancel restores everything
// the dialog wrote since it was shown.
//
// EditOutUnit.cpp builds the dialog and writes back; EditOutUnitSelect.cpp
// holds the selections, the summary and the checks.
#pragma once

#include <memory>

#include "NumEdit.h"
#include "GridCtrl.h"
#include "OutUnit.h"
#include "PipeEditorRes.h"
#include "PropertyDlg.h"
#include "ReportCtrl.h"
#include "ShownTexts.h"
#include "XInfoTip.h"

class COutUnitMap;
class CUnitSystem;

// The last product, model and cooling capacity (kW) chosen with the dialog; a
// new outdoor unit without a model starts from them.
AFX_EXT_DATA extern CString g_szProductName;
AFX_EXT_DATA extern CString g_szModel;
AFX_EXT_DATA extern CString g_szLoad;

class AFX_EXT_CLASS CEditOutUnit : public CPropertyDlg {
 public:
  CEditOutUnit(COutUnitMap* pMap, CWnd* pParent);
  ~CEditOutUnit() override;
  void SetValues() override {}

  BOOL OnInitDialog() override;
  INT_PTR DoModal() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Fills.
  void InitRatioCombox();
  void InitProductNamePrefixCombox();
  void InitCombox();
  void ShowODUParameterList(int nMode);
  void UpdateContent(CString szTable, int nMode);
  // Takes the row of the model as the selection; 1 when found.
  int SelectedModel(CString szModel);
  // Checks the rows of the modules with their quantities; 0.
  int SelectedModel(CStringArray& arModules);
  // The write-back into the record, the node and the system.
  void saveToOdu();
  // Why a customised combination of these modules cannot be taken: more
  // modules than the series combines, or a horsepower total that no
  // combination row of the series has (the calculation takes the system's
  // indoor-unit limit from that row). Empty when it can.
  CString CustomCombinationRefusal(CStringArray& arModules) const;
  int IsCanSelect();

  // Selection.
  int AutoSelectCool();
  int AutoSelectHeat();
  int ManualSelect(CString szModel, double dbCapacityTH, double dbCapacityHC);
  int ManualSelect(CStringArray& arModules, double dbCapacityTH, double dbCapacityHC);
  int CustomSelectUnitModel();
  void clickMenu(int nQuantity);
  void RefreshControlsStatus();
  void UpdateAirStatePoint();
  int IsOutOfRange();
  bool getIsShowCapacityButton();
  void InitGrid();

  afx_msg void OnBnClickedCheckRatio();
  afx_msg void OnBnClickedCheckManual() { OnBnClickedCheckRatio(); }

  COutUnitMap* m_pMap;                  // not owned
  COutUnit* m_pOutUnit = nullptr;       // the node's record, not owned
  COutUnit m_OutUnitCopy;               // the record as it was shown
  CString m_szProductName;
  CString m_szContents;
  CString m_szRefrigerant;
  CString m_szSeries;
  CString m_szProductNamePrefix;
  CString m_szSelectModel;
  CString m_szSelectCapacityTH;         // kW
  CString m_szSelectCapacityHC;         // kW
  CString m_szBmpFile;
  int m_nSelectMode = 0;                // 0 Recommend, 1 Customize
  CStringArray m_szUnitModelAr;         // one entry per module
  CString m_szRatio;                    // percent
  int m_bCheckRatio = 0;
  int m_bCheckManual = 0;
  double m_dbElevation = 0;             // metres
  CString m_szHeightLabel;
  CString m_szInfo;
  CString m_szODUName;
  CString m_szCoolInletWaterTemp;       // °F
  CString m_szHeatInletWaterTemp;       // °F
  CString m_szCoolWaterFlow;            // L/min
  CString m_szHeatWaterFlow;            // L/min
  CString m_szSummerDBT;                // °F
  CString m_szWinterDBT;                // °F
  CString m_szWinterRH;                 // %
  CString m_szWinterWBT;                // °F
  int m_nListClicked = 0;

  CComboBox m_cbProductName;
  CComboBox m_cbPrefix;
  CComboBox m_cbRatio;
  CComboBox m_cbSelectMode;
  CReportCtrl m_List;
  CNumEdit m_editCoolInlet;
  CNumEdit m_editHeatInlet;
  CNumEdit m_editSummerDBT;
  CNumEdit m_editWinterDBT;
  CNumEdit m_editWinterRH;
  CNumEdit m_editWinterWBT;
  CButton m_checkManual;
  CButton m_checkRatio;
  CGridCtrl m_Grid;
  CXInfoTip m_Tip;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnPaint();
  afx_msg void OnSelchangeComboStyle();
  afx_msg void OnSelchangeComboProductNameProfix();
  afx_msg void OnSelchangeComboRatio();
  afx_msg void OnEnChangeEditOutName();
  afx_msg void OnClickListUnitlist(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnButton1();
  afx_msg void OnBnClickBtnAutoSelect();
  afx_msg void OnCbnSelchangeComboSelectMode();
  afx_msg void OnLvnItemchangedListUnitlist(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnNMRClickListUnitlist(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnQuantity_0() { clickMenu(0); }
  afx_msg void OnQuantity_1() { clickMenu(1); }
  afx_msg void OnQuantity_2() { clickMenu(2); }
  afx_msg void OnQuantity_3() { clickMenu(3); }
  afx_msg void OnQuantity_4() { clickMenu(4); }
  afx_msg void OnQuantity_5() { clickMenu(5); }
  afx_msg void OnQuantity_6() { clickMenu(6); }
  afx_msg void OnQuantity_7() { clickMenu(7); }
  afx_msg void OnQuantity_8() { clickMenu(8); }
  afx_msg void OnEnChangeEditSummeryDBT();
  afx_msg void OnEnSetfocusEditSummeryDry();
  afx_msg void OnEnChangeEditWinterDBT();
  afx_msg void OnEnSetfocusEditWinterDry();
  afx_msg void OnEnChangeEditWinterRH();
  afx_msg void OnEnChangeEditWinterWBT();
  afx_msg void OnEnSetfocusEditWinterWBT();
  afx_msg void OnEnChangeEditInletWaterTempCool();
  afx_msg void OnEnChangeEditInletWaterTempHeat();
  afx_msg void OnEnChangeEditWaterFlow();
  afx_msg void OnEnChangeEditWaterFlowH();
  afx_msg void OnBnClickedButtonDetailed();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // Everything a write-back changes outside the record's own copy: taken at
  // the show, restored on Cancel.
  struct Snapshot {
    bool bTaken = false;
    CString szNo;
    double dbElevation = 0;
    double dbCoolInlet = 0, dbHeatInlet = 0, dbCoolFlow = 0, dbHeatFlow = 0;
    int nSelectODUMode = 0;
    CString szProductName, szModel, szLoad;
  };

  // A water flow of a water-source unit: its edit, its name, the system's
  // value, the dialog's snapshots of it and the dialog's text of it.
  struct FlowField {
    int nID;
    const wchar_t* szName;
    double CUnitSystem::*pValue;
    double Snapshot::*pStored;
    CString CEditOutUnit::*pText;
  };
  static const FlowField kFlowFields[2];

  int TempIsOverRange();
  // The water flows of a water-source unit take the system's own flows, the
  // nearest bound of the chosen model's range where they lie outside it: a
  // flow fitted to a model chosen before is never fitted again.
  void FitWaterFlowsToModel();
  // The system's own flows as they stand: a flow the person typed is theirs.
  void TakeTypedFlows();
  // One line for each of the system's own flows that the chosen model's
  // range moves, which says where to and why; empty when none moves.
  CString FittedFlowsText();
  bool HasFlowsToFit() const;
  // A flow (L/min) in the display unit with its unit label.
  static CString WaterFlowText(double dbLpm);
  // The water-flow range of the chosen model, L/min.
  SNumberLimits WaterFlowRange() const;
  // The dialog's number fields and the ranges they take.
  void AddNumberFields();
  int AutoSelectByMode(int nMode);
  void SetEditColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  // The system the node belongs to; null for a node outside a system.
  CUnitSystem* GetSystem() const;
  // The summary text of one evaluated combination (ManualSelect).
  void BuildInfoText(const CString& szModel, double dbActualTH, double dbActualHC);
  // The largest module count of the product's series (1000 without a limit).
  int GetMaxCombinationQuantity() const;
  // Loads the quantity menu and tracks it at the cursor.
  void ShowQuantityMenu();
  void ShowPicture();
  void EnableWaterControls(BOOL bEnable);
  void SetColumnTitles();
  // Takes the row found by the value or text as the list's one selection.
  void SelectListRow(double dbValue, int nColumn);
  void SelectListRow(const CString& szText, int nColumn);
  void ClearListSelection();
  // The water value of the edit into the system (and the dialog's text of
  // it): the text the person typed, converted; else the value stored when the
  // dialog was shown.
  void ApplyWaterEdit(int nID);

  Snapshot m_snapshot;
  // The water values as the edits show them: those of the snapshot, or the
  // flows fitted to the model; an edit the person did not type keeps them.
  Snapshot m_shownWater;
  // The system's own flows: those of the snapshot, or those the person typed
  // since; the flows shown are these fitted to the model chosen.
  Snapshot m_ownWater;
  // The texts the height, ratio and water edits showed.
  CShownTexts m_shown;
  // While the dialog fills the list itself, its item-change notices change nothing.
  int m_nFilling = 0;
  // Between the dialog's creation and its first showing the list stays empty.
  bool m_bListDeferred = false;
  // The record's copy was taken before the dialog's initialisation filled it
  // in; the showing that follows keeps that copy.
  bool m_bCopyTakenAtInit = false;
  // Between a showing's first show message and its OK, Cancel or hiding.
  bool m_bSessionOpen = false;
  // While the dependent winter value is worked out, its edits' notices change nothing.
  int m_nAirUpdate = 0;
};
