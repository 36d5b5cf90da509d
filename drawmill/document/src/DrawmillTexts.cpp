/*
 * Passes a message to the suite's box and returns the answer.
 */
#include "DrawmillTexts.h"

namespace drawmill {

int ShowMessage(const CString& szText, UINT nType) {
  return _TRS_MessageBox(CWnd::GetSafeHwnd(AfxGetMainWnd()), szText, AfxGetAppName(), nType);
}

}  // namespace drawmill
