// CProjectSetDlg: the project-settings page of the main window (template 143):
// the project information, the location, the design conditions and the
// selection method, the project commands New, Open, Save and Save As, and the
// defaults of new projects in "default.ini".
#pragma once

#include "CityTable.h"
#include "DesignConditions.h"
#include "MainWinRes.h"
#include "MyDialog.h"
#include "PagesRes.h"
#include "ShownTexts.h"
#include "XInfoTip.h"
#include "afxcmn.h"

class AFX_EXT_CLASS CProjectSetDlg : public CMyDialog {
 public:
  explicit CProjectSetDlg(CWnd* pParent = nullptr);
  CProjectSetDlg(const CProjectSetDlg&) = delete;
  CProjectSetDlg& operator=(const CProjectSetDlg&) = delete;
  ~CProjectSetDlg() override;

  BOOL OnInitDialog() override;

  // Clears the project for a new one; 1 when done, 0 when the user cancelled
  // or the save it asked for did not happen.
  int OnButtonNew();
  // Refreshes the page and the other pages from the project that the host has
  // just read; 0 without a project, else 1.
  int OnButtonOpen(CString szPath = CString());
  // Stores the page's texts, asks for a path when the project has none (Save)
  // or always (Save As), then has the host write the file; 1 when the host
  // wrote it, 0 otherwise.
  int OnButtonSave();
  int OnButtonSaveas();
  // Prepares the page and the project for a new project: the current values
  // become the defaults, the language's defaults of the product database and
  // the defaults file fill the page.
  void ResetData();
  // Empties the project for a new one (CProject::DeleteAll) but keeps the
  // display units the person chose: DeleteAll alone would switch a new
  // project back to metric units under labels still showing the old ones.
  static void DeleteAllKeepingUnits(CProject& project);
  // Moves the rows below the hidden State row up.
  void AdjustSize();
  // Fits the page to "setup.bmp" of the program folder when it exists.
  void ShowBackGroundBmp();
  // Visits every system; nothing to change.
  void UpdateAllDesignConditionsToEveryOutUnit();
  // The drawing-mode boxes enabled, drawing directly off.
  void EnableDrawingModes();

  // Design conditions: 1 when a value is out of range (after one message).
  int TempIsOverRange();
  // Whether the person may leave the shown page (any way off: Next, a page
  // button, Calculate): every typed number is readable and in its range, and
  // the design conditions pass their range check. The first refusal is told.
  bool CanLeave();
  // Completes the three air states in the project's humidity mode.
  void UpdateAirStatePoint();
  void SetEditColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  int MousePointIsAtEdit(int nID);

  // Location lists over the city climate table.
  void InitNationCmb(CString szCountry);
  // Without bApplyCity the state list is built and no city is applied.
  void InitStateCmb(CString szCountry, CString szState, bool bApplyCity = true);
  void InitCityCmb(CString szCountry, CString szState, CString szCity);
  void InitCityCmb(CString szCountry, CString szCity);
  int IsHaveString(CString szText, CComboBox& combo);
  afx_msg void OnCbnSelchangeComboCity();

  // Defaults file and labels.
  void SaveDefaultData();
  void ReadDefaultData();
  void SaveUnitSetDefaultData();
  void ReadUnitSetDefaultData();
  // Relabels the page in the current language and units and shows the fields
  // of the humidity mode.
  void SetLanguage();

  int m_bCheckLoad = 0;     // 1059 "Detailed Calculation"
  int m_bCheckGusuan = 1;   // 1060 "Rough Calculation by estimate"
  int m_bLoad = 0;          // 1057 "Drawing according to Load and Selection"
  int m_bDraw = 1;          // 1058 "Drawing directly"
  int m_bCool = 1;          // 1064 selection by cooling capacity
  int m_bHeat = 0;          // 1065 selection by heating capacity
  CString m_szProjectName;
  CString m_szProjectSite;
  CString m_szSurName;
  CString m_szJobTitle;
  CString m_szReference;
  CString m_szRevision;
  CString m_szCountry;
  CString m_szState;
  CString m_szCity;
  CString m_szAltitude;  // m
  CString m_szLabel;
  CString m_szPress = L"98503";
  CString m_szVelocity = L"0.7";
  CString m_szLongitude = L"113";
  CString m_szLatitude = L"23";
  CTime m_Date;
  CDesignConditionTexts m_Cond;  // design temperatures °F, humidities %, flows L/min
  // The outdoor dry bulbs' texts as read from the project: Save writes them
  // back only where they changed since (a text rounded to a tenth is no value
  // to store over the project's own).
  CShownTexts m_condRead;
  CWaterFlowRange m_FlowRange;
  CityTable m_CityTable;
  CComboBox m_cbCountry, m_cbCity, m_cbState;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnChangeProjectText();
  afx_msg void OnChangeLocationText(UINT nID);
  afx_msg void OnDateChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDateKillFocus(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnConditionChange(UINT nID);
  afx_msg void OnConditionFocus(UINT nID);
  afx_msg void OnConditionKillFocus(UINT nID);
  afx_msg void OnCheckDetailed();
  afx_msg void OnCheckRough();
  afx_msg void OnCheckByCooling();
  afx_msg void OnCheckByHeating();
  afx_msg void OnCbnSelchangeComboCountry();
  afx_msg void OnCbnSelendcancelComboCountry();
  afx_msg void OnCbnSetfocusComboCountry();
  afx_msg void OnCbnEditchangeComboCountry();
  afx_msg void OnCbnSelchangeComboState();
  afx_msg void OnCbnSelendcancelComboState();
  afx_msg void OnCbnSetfocusComboState();
  afx_msg void OnCbnEditchangeComboState();
  afx_msg void OnCbnEditchangeComboCity();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnDestroy();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  CDateTimeCtrl m_DateCtrl;
  CXInfoTip m_Tip;
  CFont m_BoldFont;
  HBITMAP m_hBitmap = nullptr;
  bool m_bFilling = false;

 private:
  // Moves the page values to the controls without the change handlers
  // writing half-filled controls back into the project.
  void FillControls();
  void FillPage() { FillControls(); }
  void ShowConditionEdits();
  void EnableCheck(int nID, BOOL bEnable);
  // Save and Save As after the path question.
  int SaveProject(bool bAskPath);
  // The page's values from the project.
  void ReadFromProject();
  void ReadConditionsFromProject();
  // The page's number fields and the ranges they take.
  void AddNumberFields();
};
