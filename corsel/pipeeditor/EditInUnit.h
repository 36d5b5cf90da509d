// The indoor unit's property dialog (template 174): names, room, height and
// group control number of one indoor-unit node, the type, series and model of
// its unit, the fan speed, the room's design conditions with the required
// capacities, and the manual and automatic choice of the model. The symbol of
// the node owns one (modeless, shown and hidden again); placing a new unit
// runs a fresh one modally. OK checks the input and writes it into the node
// and its unit record; every show reloads the controls from the node.
#pragma once

#include <memory>

#include "NumEdit.h"
#include "ProductCatalogue.h"
#include "PipeEditorRes.h"
#include "PropertyDlg.h"
#include "ReportCtrl.h"
#include "ShownTexts.h"
#include "XInfoTip.h"
#include "afxcmn.h"

class CInUnitMap;
class CUnit;
class CUnitSystem;

class AFX_EXT_CLASS CEditInUnit : public CPropertyDlg {
 public:
  CEditInUnit(CInUnitMap* pMap, CWnd* pParent);
  ~CEditInUnit() override;
  // The dialog fills itself on every show; the entity's refresh does nothing.
  void SetValues() override {}

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- Lists and values
  void InitIduCatalog();
  void InitCombox(CString szCatalog);
  void UpdateContent(CString szTable);
  void UpdateCurrentModelInfo();
  // The product name of the chosen series entry; empty when none is chosen.
  CString GetCurString();
  // Chooses the series entry shown as the text, as a user would.
  void SetCurString(CString szText);
  void ShowPic(int nFlag);
  // Derives the cooling wet bulb or relative humidity from the other values.
  void UpdateAirStatePoint();
  void SetEditStateByOverrideProjectDesign();

  // ---- Selection
  int ManualSelectCool(CString szModel);
  int ManualSelectHeat(CString szModel);
  int AutoSelectCool();
  int AutoSelectHeat();
  void SetSelectedCoolCapacity(double dbCapacityTH, double dbActualTH, double dbActualSH, CString szModel);
  void SetSelectedHeatCapacity(double dbCapacityHC, double dbActualHC, CString szModel);
  int SelectedModelByCool();
  int SelectedModelByHeat();
  int JusticCoolValueIsRight(int nUnused = 0);
  int JusticHeatValueIsRight(int nUnused = 0);
  int JusticRSCAndRTC();
  int TempIsOverRange();
  void SetEditColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  int IsFreshUnit();
  void RefreshControlsStatus();
  void UpdateControlZoneNoCombox();
  bool getIsShowCapacityButton();
  int MousePointIsAtEdit(int nID);
  // 1 when the control's text is shown red (an input out of its range).
  int IsEditMarked(int nID);
  // The picture file the unit picture shows; empty without a picture.
  CString GetPictureFile() const;

  CInUnitMap* m_pMap;  // not owned
  CUnit* m_pUnit;      // the working copy, owned

  // Dialog values (temperatures are °F texts, capacities kW).
  int m_nFanSpeed = 0;
  CString m_szIduCatalog;
  CString m_szProductName;
  CString m_szContents;
  CString m_szSelectedModel;
  CString m_szInfo;
  CString m_szCapacityTH;
  CString m_szCapacitySH;
  CString m_szCapacityHC;
  double m_dbAvailableTH = 0;
  double m_dbAvailableSH = 0;
  double m_dbAvailableHC = 0;
  double m_dbSelectedTH = 0;  // nominal, of the selected model
  double m_dbSelectedHC = 0;
  CString m_szIduName;
  CString m_szRoomName;
  double m_dbPipeLength = 0;
  double m_dbHeight = 0;
  CString m_szHeightCaption;
  CString m_szPipeCaption;
  int m_bOverride = 0;
  int m_bSelectByRTC = 0;
  int m_bSelectByRSC = 0;
  CString m_szCoolDBT;
  CString m_szCoolRH;
  CString m_szCoolWBT;
  CString m_szHeatDBT;
  double m_dbCoolRTC = 0;
  double m_dbCoolRSC = 0;
  double m_dbHeatRTC = 0;
  int m_nCoolSafelyFactor = 0;
  int m_nHeatSafelyFactor = 0;
  // The safety factors' edits: a text the fields refuse leaves the factor.
  CString m_szCoolSafety;
  CString m_szHeatSafety;
  int m_nGroupUnitCount = 0;
  // A model was chosen (list click, double click, automatic selection) since
  // the dialog was last shown; OK writes the selection only then.
  int m_bModelChosen = 0;
  // The texts the last show wrote into the height, design-condition and
  // capacity edits: a value is taken back only where the person changed its
  // edit, so a value is never rounded by being shown.
  CShownTexts m_shown;

  CReportCtrl m_ListUnit;
  CComboBox m_cbSeries;
  CComboBox m_cbFan;
  CButton m_chkManual;
  CComboBox m_cbZone;
  CNumEdit m_editCoolDBT;
  CNumEdit m_editCoolWBT;
  CNumEdit m_editHeatDBT;
  CNumEdit m_editCoolRH;
  CSpinButtonCtrl m_spinCool;
  CSpinButtonCtrl m_spinHeat;
  CComboBox m_cbType;
  CXInfoTip m_Tip;
  std::unique_ptr<CWnd> m_pPicture;  // the unit picture over static 1047

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnClickListUnitlist(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDblclkListUnitlist(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSelchangeComboStyle();
  afx_msg void OnSelchangeComboFan();
  afx_msg void OnCbnSelchangeComboIDUType();
  afx_msg void OnCbnSelchangeComboZoneno();
  afx_msg void OnCbnEditchangeComboGroupno();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnBnClickBtnAutoSelect();
  afx_msg void OnBnClickBtnDetailed();
  afx_msg void OnBnClickedCheckOverrideDesignProjectPara();
  afx_msg void OnBnClickedRadioRtcorrsc();
  afx_msg void OnBnClickedRadio5();
  afx_msg void OnBnClickedCheckManual();
  afx_msg void OnReadControls();
  afx_msg void OnEnChangeEditCoolDBT();
  afx_msg void OnEnChangeEditCoolRH();
  afx_msg void OnEnChangeEditCoolWBT();
  afx_msg void OnEnChangeEditCoolRTC();
  afx_msg void OnEnChangeEditCoolRSC();
  afx_msg void OnEnChangeEditHeatDBT();
  afx_msg void OnEnChangeEditHeatRTC();
  afx_msg void OnEnSetfocusEditCoolDBT();
  afx_msg void OnEnSetfocusEditCoolRH();
  afx_msg void OnEnSetfocusEditCoolWBT();
  afx_msg void OnEnSetfocusEditHeatDBT();
  afx_msg void OnEnKillfocusEditHDbt();
  afx_msg void OnDeltaposSpinH(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CUnit* NodeUnit() const;
  // The catalogue records of the node unit's family, whose contents the
  // dialog takes; null without a node unit or family.
  const CIndexContentArray* NodeFamilyRecords();
  // The working copy takes the node unit's keys and fan speed.
  void TakeWorkingCopy();
  // The system the piping editor shows, else the node's own.
  CUnitSystem* ShownSystem() const;
  bool IsThreePipeSystem() const;
  void FillFanCombo(const CString& szProductName, const CString& szModel);
  void SetListHeadings();
  // The model of the selected list row becomes the current one; with bTip
  // the info text is shown at the mouse.
  void ChooseListedModel(bool bTip);
  // The common steps after an automatic choice found its list row.
  int ShowSelectedModel();
  CString AvailableInfoText(const wchar_t* pszModelKey, const wchar_t* pszTotalKey, const wchar_t* pszSensibleKey,
                            const wchar_t* pszHeatKey, const CString& szModel, double dbTotal, double dbSensible,
                            double dbHeat, bool bFresh) const;
  void ShowTip(int nID, const CString& szText);
  // The group unit count of a zone number and the label that shows it.
  void SetGroupCount(int nZone);
  // Reads the controls into the values; false without a window or when a
  // value cannot be read.
  bool ReadControls();
  void WriteControls();
  // The dialog's number fields and the ranges they take.
  void AddNumberFields();
  bool IsShown() const { return GetSafeHwnd() != nullptr && IsWindowVisible(); }
  int FindModelRow(const CString& szModel);
  void ClearListSelection();
  void Enable(int nID, BOOL bEnable);
  void Show(int nID, BOOL bShow);
  void SetItemText(int nID, const CString& szText);
  CString ItemText(int nID);
  // Sets an edit's text without its change handler taking it as typed.
  void SetOwnText(int nID, const CString& szText);
  // The design texts into their edits, in the display unit, noted as shown.
  void ShowDesignTexts();
  // The edit's temperature (°F text) or load (kW) where the person changed
  // the edit; else the value given, the one the unit holds.
  CString TypedTemperature(int nID, const CString& szStored);
  double TypedLoad(int nID, double dbStored);

  bool m_bLoading = false;   // the dialog is writing its own controls
  bool m_bKeepList = false;  // the list holds the series table read for this show
  CString m_szListTable;
};
