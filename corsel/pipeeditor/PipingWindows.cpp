// The windows around the piping editor as its own floor knows them, and the
// answers in force.
#include "PipingWindows.h"

#include "DrawPictureStatic.h"
#include "DrawShowDialog.h"
#include "DrawingDlg.h"

namespace {

// A CWnd object can exist while its window does not, before creation or after destruction, so a
// null handle counts as no window just as a null pointer does.
bool HasPageWindow(const CWnd* pWnd) { return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr; }

CPipingPageWindows s_PipingPageWindows;

}  // namespace

HPipingWindows* g_pPipingWindows = &s_PipingPageWindows;

void SetPipingWindows(HPipingWindows* pWindows) {
  // Only the pointer is kept, with no ownership taken: whoever registers an object must pass null
  // before destroying it, or later requests would go through a dangling pointer.
  g_pPipingWindows = pWindows != nullptr ? pWindows : &s_PipingPageWindows;
}

bool CPipingPageWindows::IsPipingPageVisible() const {
  return HasPageWindow(g_pDrawingDlg) && g_pDrawingDlg->IsWindowVisible();
}

// The drag flag is a plain member of the page object, so the pointer test is enough and no window
// handle is needed.
bool CPipingPageWindows::IsPaletteCarrying() const { return g_pDrawingDlg != nullptr && g_pDrawingDlg->m_bDragging != 0; }

void CPipingPageWindows::HidePictureList() {
  if (g_pDrawingDlg != nullptr && HasPageWindow(g_pDrawingDlg->m_pPicListDlg))
    g_pDrawingDlg->m_pPicListDlg->ShowWindow(SW_HIDE);
}

bool CPipingPageWindows::HasResultWindow() const { return HasPageWindow(g_pDrawShowDialog); }

void CPipingPageWindows::ShowResult(const CStringArray& arLines) {
  if (HasPageWindow(g_pDrawShowDialog)) g_pDrawShowDialog->ShowResult(arLines);
}

void CPipingPageWindows::ShowFailedResult(const CString& szFailure, const CStringArray& arLines) {
  if (HasPageWindow(g_pDrawShowDialog)) g_pDrawShowDialog->ShowFailedResult(szFailure, arLines);
}

void CPipingPageWindows::ToggleResultWindow() {
  // Visibility is read at the moment of the call, so the toggle stays right after the window was
  // hidden by other means.
  if (HasPageWindow(g_pDrawShowDialog))
    g_pDrawShowDialog->ShowWindow(g_pDrawShowDialog->IsWindowVisible() ? SW_HIDE : SW_SHOW);
}
