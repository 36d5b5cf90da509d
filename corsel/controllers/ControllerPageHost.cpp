// The main window's answers to the controller page, as registered.
#include "ElectricSelectionDlg.h"

namespace {

HControllerPageHost* s_pControllerPageHost = nullptr;

}  // namespace

void SetControllerPageHost(HControllerPageHost* pHost) { s_pControllerPageHost = pHost; }

void ResetControllerStepMarks() {
  if (s_pControllerPageHost != nullptr) s_pControllerPageHost->ResetControllerStepMarks();
}

void ShowPicturePreview(const CString& szPath) {
  if (s_pControllerPageHost != nullptr) s_pControllerPageHost->ShowPicturePreview(szPath);
}
