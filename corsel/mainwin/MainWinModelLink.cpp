// The main window's answers to the model (ProjectWindow.h).
#include "MProjectDlg.h"
#include "ProjectSetDlg.h"

void CMProjectDlg::RefreshProjectTitle() { UpdateDialogTitle(); }

void CMProjectDlg::SetDetailedCalculationBox(bool bChecked) {
  if (m_pProjectPage != nullptr) m_pProjectPage->m_bCheckLoad = bChecked ? 1 : 0;
}
