// The controller and accessory chooser (template 328): the controllers of one
// kind (the mode: 0 wireless remote controllers, 1 wired controllers, 2
// accessories, 4 group controllers) of one indoor unit, each with a quantity.
// OK replaces the unit's entries of that kind after the rule checks; a failed
// check puts the unit's lists back as they were.
#pragma once

#include "ControlSystemCatalogue.h"
#include "ControllerLists.h"
#include "ControllersRes.h"
#include "GridListCtrlEx.h"
#include "afxdialogex.h"

class CInUnitMap;

class AFX_EXT_CLASS CWireControllerDlg : public CDialogEx {
 public:
  CWireControllerDlg(CInUnitMap* pInUnitMap, bool bGroup, int nMode, CWnd* pParent = nullptr);
  ~CWireControllerDlg() override;

  BOOL OnInitDialog() override;
  void InitList();
  BOOL IsStandardControllerSelected();
  // TRUE (after the rule's message) when the controller combination is forbidden.
  BOOL IsControllerMutex();
  BOOL IsControllerMutexOfUnit();
  BOOL IsControllerMutexOfZone();
  // TRUE (after its message) when a quantity exceeds its limit.
  BOOL IsOverMaxConnectQuantity();
  // The largest quantity of the model in the control status; 0: no limit.
  int GetMaxConnectQuantity(CString szModel, int nControlStatus);
  BOOL IsAllCanMatchControllerSelected();
  BOOL IsCanMatchControllerSelected(CString szModel);
  // Moves the Brio-only records of the dialog's own copy of the catalogue's
  // indoor-unit controllers to its head (front not 0) or to its end; the
  // catalogue keeps its order.
  void SortBrioController(int nFront);

  CInUnitMap* m_pInUnitMap;  // not owned
  bool m_bGroup;
  int m_nMode;
  CGridListCtrlEx m_List;
  // The catalogue's indoor-unit controllers in the order the list offers them.
  CArray<CControlStyle, const CControlStyle&> m_arControllers;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnLvnItemchangedList(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnNMDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnLvnEndlabeleditList(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CControlStyle RecordOf(const CString& szModel) const;
  // One entry per checked row: model, quantity (at least 1), the record's kind.
  HArrayController CheckedRows() const;
  // The units of the unit's control zone; true when it holds at most one.
  bool ZoneUnits(CArray<CInUnitMap*, CInUnitMap*>& arUnits) const;
  // Shows an error with the caption "Notice" over the dialog.
  void Notice(const CString& szText);
  bool m_bFilling = false;
};
