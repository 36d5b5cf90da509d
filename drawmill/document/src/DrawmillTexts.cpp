#include "DrawmillTexts.h"

namespace drawmill {

int ShowMessage(const CString& szText, UINT nType) {
  if ((nType & MB_ICONMASK) == 0) {
    switch (nType & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL: nType |= MB_ICONEXCLAMATION; break;
      case MB_YESNO:
      case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
      default: break;
    }
  }
  return _TRS_MessageBox(CWnd::GetSafeHwnd(AfxGetMainWnd()), szText, AfxGetAppName(), nType);
}

}  // namespace drawmill
