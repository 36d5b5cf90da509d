#include "DesignControls.h"

inline namespace corsel_design {

BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

CNumEdit::CNumEdit() : m_nDecimal(2) {}

CNumEdit::~CNumEdit() = default;

// A digit or point is refused once the text already holds m_nDecimal characters
// after its first point, wherever the caret stands; other keys pass unchanged.
// The decision rests on the text before the key alone, so the key is simply not
// passed on rather than inserted and taken back.
void CNumEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if ((nChar >= L'0' && nChar <= L'9') || nChar == L'.') {
    CString szBefore;
    GetWindowText(szBefore);
    int nPoint = szBefore.Find(L'.');
    if (nPoint >= 0 && szBefore.GetLength() - nPoint > m_nDecimal) return;
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
}

}  // namespace corsel_design
