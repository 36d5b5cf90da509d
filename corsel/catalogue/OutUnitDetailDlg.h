// The detail dialog of an outdoor unit: the pictures of the combination and of
// its gas side, the branch joints between its modules, the balance pipes and
// tees, and the unit pipes with their lengths, which OK checks against the
// combination's length rules and stores in the unit.
#pragma once

#include <vector>

#include "CatalogueRes.h"
#include "GridCtrl.h"
#include "MyDialog.h"
#include "ShownTexts.h"

class COutUnit;

class AFX_EXT_CLASS COutUnitDetailDlg : public CMyDialog {
 public:
  explicit COutUnitDetailDlg(COutUnit* pOutUnit, CWnd* pParent = nullptr);
  ~COutUnitDetailDlg() override;

  BOOL OnInitDialog() override;
  // Places the two picture grids over their placeholders and the unit-pipe
  // grid inside its group box.
  void LayoutGrids();
  // One row per piece of the unit's pipe set: label, size, length for display.
  void FillUnitPipeGrid();
  // Checks the lengths of the unit-pipe grid against the combination's rules.
  // A length that is no number, or beyond what a system's piping can have,
  // fails with a message naming its row and the range.
  BOOL CheckPipeLengthRules(CString& szMessage);
  // The check itself: the rules ("#"-separated formulas in L1, L2, ...) and
  // the lengths in metres, L1 first; a length of 0 or less defines no
  // variable. Fails with the message that quotes the rules when a rule that
  // can be evaluated gives 0 or less.
  static BOOL CheckPipeLengthRules(const CString& szRules, const std::vector<double>& arLengths,
                                   CString& szMessage);

  COutUnit* m_pOutUnit;
  CGridCtrl m_GridPictureA;
  CGridCtrl m_GridPictureB;
  CGridCtrl m_GridUnitPipe;
  CString m_szBranch;       // text 1117
  CString m_szBalancePipe;  // text 1118
  CString m_szTShapes;      // text 1119
  // The length texts the grid showed, by row: OK takes back only those the
  // person changed. The sizes of the rows as the model keeps them.
  CShownTexts m_shown;
  CStringArray m_arSizes;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnEnChangeEditLegacyLength();
  afx_msg void OnGridUnitPipeEndEdit(NMHDR* pNotifyStruct, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};
