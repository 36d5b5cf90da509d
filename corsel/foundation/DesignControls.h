// Small controls of the design library: the numeric edit that limits the
// digits after the decimal point.
#pragma once

#include "afxwin.h"

// The design library's numeric edit. Its own namespace keeps it apart from the
// control library's numeric edit, which has the same name in another module.
inline namespace corsel_design {

class AFX_EXT_CLASS CNumEdit : public CEdit {
 public:
  CNumEdit();
  ~CNumEdit() override;

  int GetDecimalLimit() const { return m_nDecimal; }

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

  int m_nDecimal;
};

}  // namespace corsel_design
