// The unit-preferences dialog: display units of each kind of quantity, whether
// prices are printed and their ratio, the humidity input mode and the name
// prefixes of new units, rooms and systems. The project changes only on OK.
#pragma once

#include "FoundationRes.h"
#include "GridCtrl.h"
#include "MyDialog.h"
#include "ShownTexts.h"

class AFX_EXT_CLASS CUnitSetDlg : public CMyDialog {
 public:
  explicit CUnitSetDlg(CWnd* pParent = nullptr);
  ~CUnitSetDlg() override;

  BOOL OnInitDialog() override;
  // Places the preset combo, builds the reference grid of English and metric
  // units and fills the choice combos.
  void InitGrid();

  // Dialog data
  int m_nUnitLoad = 1;    // 0 Btu/h, 1 kW
  int m_nUnitLength = 1;  // 0 feet, 1 metres
  int m_nPrintPrice = 0;  // 0 yes, 1 no
  int m_nUnit[7] = {0, 0, 0, 0, 0, 0, 0};  // temperature, dimension, weight, piping, air flow, pressure, water flow
  int m_nHumidity = 0;  // 0 wet bulb, 1 relative humidity
  int m_nUnitMode = 0;  // 0 English, 1 metric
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
  // The ratio as the dialog showed it, and whether a preset was chosen: OK
  // writes either only where the person changed it.
  CShownTexts m_shown;
  bool m_bPresetChosen = false;

  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnCbnSelchangeComboUnit();
  afx_msg void OnBnClickedButtonDefault();
  DECLARE_MESSAGE_MAP()

 private:
  void FillChoiceCombos();
};
