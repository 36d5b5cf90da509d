// The controller selection dialog (template 306): which controllers of the
// catalogue's indoor-unit list are attached to one indoor unit, in which
// quantity, and which wired controller the wiring diagram draws. It works on a
// copy of the unit's controller entries; the caller takes the copy after OK.
#pragma once

#include "ControllerLists.h"
#include "ControllerRules.h"
#include "ControllersRes.h"
#include "GridCtrl.h"
#include "NumberFields.h"
#include "afxwin.h"

class CInUnitMap;

// A controller quantity typed into a grid cell: a whole number of pieces,
// none up to far more than any project needs (as much as a project file's
// controller list may hold).
inline CNumberField ControllerQuantityCell(int nGridID) {
  return CNumberField::Whole(nGridID, L"Quantity", 0, kMostControllers);
}

class AFX_EXT_CLASS CControllerSelectDlg : public CDialog {
 public:
  CControllerSelectDlg(CInUnitMap* pInUnitMap, CArray<Controller, const Controller&>& arControllers, int nShowType,
                       CWnd* pParent = nullptr);
  ~CControllerSelectDlg() override;

  BOOL OnInitDialog() override;
  void InitGridData();
  void HideControlByShowType();
  // 1 when the working copy holds an entry of the model; its model and draw
  // flag are then copied into the out entry.
  int IsHaveController(CString szModel, Controller& found);
  void SetInUniMapControllerDraw(int nRow);
  void SetOtherRowControllerNotSelected(int nRow);

  CArray<Controller, const Controller&> m_SelectControllerArray;
  CInUnitMap* m_pInUnitMap;  // not owned
  int m_nShowType;           // 0 every controller, 1 single-unit ones, 2 several-unit ones
  CGridCtrl m_Grid;

 protected:
  afx_msg void OnGridCenClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnGridEndEdit(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnBnClickedOk();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  // The layer sends no sizing message; resizing needs nothing beyond OnSize.
  void OnSizing(UINT, LPRECT) {}
  DECLARE_MESSAGE_MAP()

 private:
  // Removes the first entry of the model.
  void RemoveFirst(const CString& szModel);
  // The working copy follows the row's tick in column 0, as a click on it:
  // a ticked row's controller is added (and drawn when it is the one wired
  // controller), an unticked row's removed.
  void TickChanged(int nRow);
  // Where a refused quantity is told.
  CNumberFields m_NumberFields{this};
};
