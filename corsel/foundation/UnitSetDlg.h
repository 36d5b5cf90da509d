// The unit-preferences dialog: display units of each kind of quantity, whether
// prices are printed and their ratio, the humidity input mode and the name
// prefixes of new units, rooms and systems. The project changes only on OK.
#pragma once

#include "GridCtrl.h"
#include "MyDialog.h"

// Template and controls of the dialog.
enum : UINT {
  IDD_UNITSET = 251,
  IDC_COMBO_UNIT_PRESET = 1099,
  IDC_COMBO_PRINT_PRICE = 1100,
  IDC_COMBO_UNIT_LENGTH = 1101,
  IDC_COMBO_UNIT_TEMP = 1102,
  IDC_COMBO_UNIT_DIM = 1103,
  IDC_COMBO_UNIT_WEIGHT = 1104,
  IDC_COMBO_UNIT_PIPE = 1105,
  IDC_COMBO_UNIT_AIRFLOW = 1106,
  IDC_COMBO_UNIT_PRESSURE = 1107,
  IDC_COMBO_UNIT_WATERFLOW = 1108,
  IDC_COMBO_UNIT_LOAD = 1237,
  IDC_COMBO_HUMIDITY = 1238,
  IDC_EDIT_INDOOR_PREFIX = 1243,
  IDC_EDIT_OUTDOOR_PREFIX = 1244,
  IDC_EDIT_SYSTEM_PREFIX = 1245,
  IDC_EDIT_PRICE_RATIO = 1246,
  IDC_EDIT_ROOM_PREFIX = 1249,
  IDC_BUTTON_UNIT_DEFAULT = 1257,
  IDC_GROUP_UNIT = 1239,
  IDC_GROUP_HUMIDITY = 1240,
  IDC_GROUP_PRICE = 1241,
  IDC_GROUP_PREFIX = 1242,
  IDC_GRID_UNIT_REFERENCE = 23011,
};

class AFX_EXT_CLASS CUnitSetDlg : public CMyDialog {
 public:
  explicit CUnitSetDlg(CWnd* pParent = nullptr);
  ~CUnitSetDlg() override;

  BOOL OnInitDialog() override;
  // Places the preset combo, builds the reference grid of English and metric
  // units and fills the choice combos.
  void InitGrid();

  // Dialog data
  int m_nUnitLoad = 1;    // 1237: 0 Btu/h, 1 kW
  int m_nUnitLength = 1;  // 1101: 0 feet, 1 metres
  int m_nPrintPrice = 0;  // 1100: 0 yes, 1 no
  int m_nUnit[7] = {0, 0, 0, 0, 0, 0, 0};  // 1102..1108: temperature, dimension, weight, piping, air flow, pressure, water flow
  int m_nHumidity = 0;  // 1238: 0 wet bulb, 1 relative humidity
  int m_nUnitMode = 0;  // 1099: 0 English, 1 metric
  CString m_szIndoorUnitPrefix;
  CString m_szOutdoorUnitPrefix;
  CString m_szRoomPrefix;
  CString m_szSystemNamePrefix;
  CString m_szPriceRatio;

  CComboBox m_cbPrintPrice;
  CComboBox m_cbHumidity;
  CComboBox m_cbUnitMode;
  CGridCtrl m_Grid;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnCbnSelchangeComboUnit();
  afx_msg void OnBnClickedButtonDefault();
  DECLARE_MESSAGE_MAP()

 private:
  void FillChoiceCombos();
};
