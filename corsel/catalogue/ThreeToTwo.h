// The three-pipe to two-pipe mapping of table "_3To2_INDEX": for a unit of a
// three-pipe series, its counterpart in the two-pipe series.
#pragma once

#include "afx.h"

// One unit by product name, contents, model, kind ("IN" or "OUT") and series.
class AFX_EXT_CLASS CUnitPara {
 public:
  CString m_szProductName;
  CString m_szContents;
  CString m_szModel;
  CString m_szInOrOut;
  CString m_szSeries;
};

// One row: the three-pipe unit and its two-pipe counterpart.
class AFX_EXT_CLASS CCompare {
 public:
  CUnitPara m_3Unit;
  CUnitPara m_2Unit;
};

class AFX_EXT_CLASS C3To2Compare : public CArray<CCompare*, CCompare*> {
 public:
  // Loads the table through the main window's connection; an unopened table
  // leaves the list empty.
  C3To2Compare();
  C3To2Compare(const C3To2Compare&) = delete;
  C3To2Compare& operator=(const C3To2Compare&) = delete;
  ~C3To2Compare() override;

  void InitCompareAr();
  // The two-pipe side of the first row whose three-pipe side matches the unit;
  // 0, with the output unchanged, when no row does.
  int Find2Unit(CUnitPara unit3, CUnitPara& unit2);
  // 1 when product name, contents, model and kind are equal (exactly).
  int IsEquial(CUnitPara first, CUnitPara second);
};
