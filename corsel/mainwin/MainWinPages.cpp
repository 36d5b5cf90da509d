// The main window's page flow: the page commands with their guards, Next and
// Previous, the navigation marks (computed by CPageFlow) and the load check.
#include <initializer_list>

#include "AnsweringWork.h"
#include "CorselModule.h"
#include "ControllerRules.h"
#include "Language.h"
#include "ControlPicListDlg.h"
#include "DesignMessageBoxes.h"
#include "DrawEquipmentEditor.h"
#include "DrawPictureStatic.h"
#include "DrawShowDialog.h"
#include "DrawingDlg.h"
#include "ElectricDrawEditor.h"
#include "ElectricSelectionDlg.h"
#include "EndDialog.h"
#include "FileTools.h"
#include "Floor.h"
#include "HtmlReport.h"
#include "MProjectDlg.h"
#include "NumberFields.h"
#include "Numbers.h"
#include "PictureStamps.h"
#include "PipingCalculation.h"
#include "ProductDb.h"
#include "ResultMarks.h"
#include "Project.h"
#include "ProjectSetDlg.h"
#include "ResourceDll.h"
#include "ResultDlg.h"
#include "ResultFolder.h"
#include "SystemManagerDlg.h"
#include "RowData.h"
#include "UnitSystem.h"

namespace {

// A navigation button takes its look: enabled or not, the arrow icon or none.
void ApplyLook(CButtonST* pButton, const CNavLook& look) {
  if (pButton->GetSafeHwnd() == nullptr) return;
  pButton->EnableWindow(look.bEnabled ? TRUE : FALSE);
  const bool bHasIcon = pButton->GetIconIn() != nullptr;
  if (look.bArrow && !bHasIcon) pButton->SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_ARROW"));
  if (!look.bArrow && bHasIcon) pButton->SetIcon(nullptr);
}

void ShowPage(CWnd* pPage, bool bShow) {
  if (pPage != nullptr && pPage->GetSafeHwnd() != nullptr) pPage->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

}  // namespace

CStepFlags CMProjectDlg::GetStepFlags() const {
  CStepFlags flags;
  flags.m_bPipeDraw = m_bPipeDraw;
  flags.m_bControlSelct = m_bControlSelct;
  flags.m_bElectricDraw = m_bElectricDraw;
  flags.m_bResult = m_bResult;
  flags.m_bEnd = m_bEnd;
  return flags;
}

void CMProjectDlg::SetStepFlags(const CStepFlags& flags) {
  m_bPipeDraw = flags.m_bPipeDraw;
  m_bControlSelct = flags.m_bControlSelct;
  m_bElectricDraw = flags.m_bElectricDraw;
  m_bResult = flags.m_bResult;
  m_bEnd = flags.m_bEnd;
}

void CMProjectDlg::SaveFirstWhenConfigured() {
  bool bSaveFirst = false;
  if (g_pJsonConfig != nullptr) g_pJsonConfig->getValue("config", "is_enable_first_save_project", bSaveFirst);
  if (bSaveFirst) SendToHost(WM_HOST_SAVE_PROJECT);
}

// Every way off the project page (Next, a page button, Calculate) checks it
// first: nothing the person typed there is carried on unchecked. Every way
// off the piping page ends the property dialogs open on it first: nothing
// typed into one is dropped without the person's word.
bool CMProjectDlg::CanLeaveShownPage(const CWnd* pTarget) {
  // A refusal of something typed on the page, still to be told, is told
  // here: the person stays with it.
  if (CNumberFields::TellWaiting()) return false;
  if (m_pProjectPage != nullptr && !m_pProjectPage->CanLeave()) return false;
  return pTarget == m_pDrawingPage || EndPipingDialogs();
}

bool CMProjectDlg::EndPipingDialogs() {
  if (m_pDrawingPage == nullptr || m_pDrawingPage->GetSafeHwnd() == nullptr || !m_pDrawingPage->IsWindowVisible())
    return true;
  CDrawEquipmentEditor* pEditor = m_pDrawingPage->GetEditor();
  return pEditor == nullptr || pEditor->GetSafeHwnd() == nullptr || pEditor->EndEditDialogs();
}

bool CMProjectDlg::ShownPageTakesItsNumbers() {
  return m_pProjectPage == nullptr || m_pProjectPage->GetSafeHwnd() == nullptr ||
         !m_pProjectPage->IsWindowVisible() || m_pProjectPage->CheckNumberFields();
}

// Hides the system manager, the calculation-result window and the piping
// page's picture list as asked.
void CMProjectDlg::HideAuxiliaryWindows(bool bSystemManager, bool bResultWindow, bool bPictureList) {
  if (bSystemManager) ShowPage(g_pSystemManagerDlg, false);
  if (bResultWindow) ShowPage(g_pDrawShowDialog, false);
  if (bPictureList && m_pDrawingPage != nullptr) ShowPage(m_pDrawingPage->m_pPicListDlg, false);
}

// Shows one page and hides the others.
void CMProjectDlg::ShowPages(CWnd* pShown) {
  CWnd* pages[] = {m_pProjectPage, m_pDrawingPage, m_pControllerPage, m_pWiringPage, m_pResultPage, m_pEndPage};
  for (CWnd* pPage : pages)
    if (pPage != pShown) ShowPage(pPage, false);
  ShowPage(pShown, true);
}

void CMProjectDlg::OnBnClickedButtonProject() {
  // A refusal of something typed on the page left, still to be told, is
  // told here: the person stays with it.
  if (!CNumberFields::TellWaiting()) OnButtonProject();
}

void CMProjectDlg::OnButtonProject() {
  if (!EndPipingDialogs()) return;
  m_nCurrentPage = 1;
  ShowPages(m_pProjectPage);
  HideAuxiliaryWindows(true, true, true);
  RefreshButtonStatus();
}

void CMProjectDlg::OnButtonDraw() {
  if (!m_bPipeDraw || !CanLeaveShownPage(m_pDrawingPage)) return;
  SaveFirstWhenConfigured();
  m_nCurrentPage = 2;
  ShowPages(m_pDrawingPage);
  HideAuxiliaryWindows(false, true, true);
  RefreshButtonStatus();
}

void CMProjectDlg::OnBnClickedButtonIndoor() { OnButtonDraw(); }

void CMProjectDlg::OnBnClickedButtonOutdoorunits() { OnButtonDraw(); }

void CMProjectDlg::OnBnClickedButtonCalculate() {
  if (m_pDrawingPage != nullptr && m_pDrawingPage->GetSafeHwnd() != nullptr && m_pDrawingPage->IsWindowVisible()) {
    m_nCurrentPage = 9;
    RefreshButtonStatus();
    if (CDrawEquipmentEditor* pEditor = m_pDrawingPage->GetEditor()) pEditor->Calculate(1);
    return;
  }
  if (!CanLeaveShownPage()) return;
  OnButtonDraw();
  m_nCurrentPage = 9;
  RefreshButtonStatus();
}

void CMProjectDlg::OnButtonController() {
  if (!m_bControlSelct || !CanLeaveShownPage()) return;
  // Controller choices that no longer fit the systems' series are deleted by
  // the controller page when it shows; the user agrees first.
  const int nSeries = CheckInUnitControllerSeries();
  const int nMode = CheckCenterControlMode();
  if (!CElectricSelectionDlg::AskToDeleteChoices(GetSafeHwnd(), nSeries, nMode)) return;
  // The showing deletes what the person agreed to; a page shown already
  // does not show again.
  if ((nSeries == 0 || nMode != 0) && m_pControllerPage != nullptr && m_pControllerPage->GetSafeHwnd() != nullptr &&
      !m_pControllerPage->IsWindowVisible())
    m_pControllerPage->AgreeToDeleteChoices();
  m_nCurrentPage = 3;
  ShowPages(m_pControllerPage);
  HideAuxiliaryWindows(true, true, true);
  RefreshButtonStatus();
}

void CMProjectDlg::OnButtonElectricDraw() {
  if (!m_bElectricDraw || !CanLeaveShownPage()) return;
  SaveFirstWhenConfigured();
  m_nCurrentPage = 4;
  ShowPages(m_pWiringPage);
  HideAuxiliaryWindows(false, true, false);
  // Every system's wiring images are written while the page is shown.
  if (g_pSystemManagerDlg != nullptr && g_pSystemManagerDlg->GetSafeHwnd() != nullptr)
    g_pSystemManagerDlg->OnMenuCalculateAll();
  RefreshButtonStatus();
}

void CMProjectDlg::OnButtonResult() { NextToResultPage(1); }

// The selection-result page that the results page shows; written anew on
// every entry to that page.
int CMProjectDlg::MakeResultHtml() {
  CResultHtmlReport report(this);
  return report.Run();
}

// The systems whose part of the results was made from the state each has now
// (the piping part: the stamps given; the wiring part: the state the
// system's lines were made from, which is its state once they stand).
std::unordered_set<const CUnitSystem*> CMProjectDlg::CurrentSystems(
    ResultPart ePart, const std::unordered_map<const CUnitSystem*, uint64_t>* pStampsNow) {
  std::unordered_set<const CUnitSystem*> current;
  if (g_pProject == nullptr) return current;
  for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    uint64_t nNow = ResultMadeFrom(*pSystem, RESULT_PIPING);
    if (pStampsNow != nullptr) {
      const auto it = pStampsNow->find(pSystem);
      nNow = it != pStampsNow->end() ? it->second : 0;
    }
    if (CheckResultMade(*pSystem, ePart, nNow) == RESULT_CURRENT) current.insert(pSystem);
  }
  return current;
}

void CMProjectDlg::NextToResultPage(int bFromButton) {
  if (!m_bControlSelct || !CanLeaveShownPage()) return;
  // From here until the results page is on the screen no window takes the
  // person's input but the steps' progress windows and the boxes shown: a
  // click made meanwhile does not act after the work on what it left.
  CInputHeldUntilShown held(this);
  // The checks, the calculations and the page are made from one state of
  // the product database: a change meanwhile is said, and no page shown.
  CProductDataWatch watch;
  // Every system's models, whichever the piping page shows and whether its
  // results stand or not: a model the product data lacks has no figures to
  // show. Each is named with its system and its units, all in one box.
  if (g_pProject != nullptr) {
    const CProductTableRun tables;
    CString szMissing;
    for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem) {
      const CString szSystem = CPipingCalculation::ModelsNotInProductData(pSystem);
      if (!szSystem.IsEmpty()) szMissing += (szMissing.IsEmpty() ? L"" : L"\n") + pSystem->GetSystemName() + L": " + szSystem;
      held.AnswerIfDue();
    }
    if (!szMissing.IsEmpty()) {
      _TRS_AfxMessageBox(szMissing, 0);
      return;
    }
  }
  // RESULT calculates and draws again only what was not made from the
  // systems' state now (ResultMarks.h): each system is stamped once.
  const bool bMarks = bFromButton && m_pDrawingPage != nullptr && g_pProject != nullptr;
  if (bMarks) {
    // The pictures are named by the systems' places.
    g_pProject->InitSystemName();
    // The results page reads each outdoor unit's record from the catalogue
    // again as it shows it; read here first, each system is stamped (and
    // calculated) in the state the page leaves it in.
    {
      const CProductTableRun tables;
      for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem) {
        if (pSystem != nullptr) pSystem->m_OutUnit.ReadCatalogueRecord();
        held.AnswerIfDue();
      }
    }
    std::unordered_map<const CUnitSystem*, uint64_t> now;
    if (std::unique_ptr<CPictureStamps> pStamps = MakeResultStamps())
      for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem) {
        if (pSystem != nullptr) now[pSystem] = pStamps->Of(*pSystem);
        held.AnswerIfDue();
      }
    const std::unordered_set<const CUnitSystem*> piping = CurrentSystems(RESULT_PIPING, &now);
    held.AnswerIfDue();
    if (!m_pDrawingPage->JusticeUnitSystemRight(&piping)) {
      // A check that said what and why is not followed by a second box.
      if (!m_pDrawingPage->m_bCheckToldWhy) _3MessageBox(MainText(L"Pls check drawing page."));
      return;
    }
  } else if (bFromButton && m_pDrawingPage != nullptr && !m_pDrawingPage->JusticeUnitSystemRight()) {
    if (!m_pDrawingPage->m_bCheckToldWhy) _3MessageBox(MainText(L"Pls check drawing page."));
    return;
  }
  // A project just opened has no wiring images: they are drawn from the
  // systems' trees as the wiring page draws them. After RESULT's calculation
  // every system's lines stand, made from its state now: the wiring pictures
  // stand when they were made from the same state.
  if (m_pWiringPage != nullptr) {
    const std::unordered_set<const CUnitSystem*> wiring = CurrentSystems(RESULT_WIRING, nullptr);
    held.Answer();
    if (!m_pWiringPage->MakeMissingImages(bMarks ? &wiring : nullptr)) return;
    held.Answer();
  }
  if (m_pWiringPage != nullptr && !m_pWiringPage->JusticeUnitSystemRight()) return;
  // A page that could not be written (the box said why) is not shown as the
  // result: the page shown stays.
  if (!MakeResultHtml()) return;
  watch.Done();
  held.Answer();
  m_nCurrentPage = 5;
  ShowPages(m_pResultPage);
  HideAuxiliaryWindows(true, true, true);
  RefreshButtonStatus();
}

void CMProjectDlg::OnButtonElectricSelection() {
  if (!CanLeaveShownPage()) return;
  m_nCurrentPage = 3;
  CWnd* hidden[] = {m_pDrawingPage, m_pProjectPage, m_pResultPage, m_pWiringPage};
  for (CWnd* pPage : hidden) ShowPage(pPage, false);
  ShowPage(m_pControllerPage, true);
  HideAuxiliaryWindows(true, true, false);
}

void CMProjectDlg::OnButtonEnd() {
  if (!CanLeaveShownPage()) return;
  SaveFirstWhenConfigured();
  m_nCurrentPage = 6;
  ShowPages(m_pEndPage);
  HideAuxiliaryWindows(true, true, false);
  RefreshButtonStatus();
}

void CMProjectDlg::OnButtonNext() {
  switch (CPageFlow::Next(m_nCurrentPage)) {
    case NEXT_FROM_PROJECT: {
      if (m_pProjectPage != nullptr && !m_pProjectPage->CheckNumberFields()) return;
      if (g_pProject != nullptr && g_pProject->m_szProjectFilePath.IsEmpty() && m_nSaveStyle == 0) {
        CString szPath;
        if (!AskProjectSavePath(L"Data File", false, szPath)) return;
        g_pProject->m_szProjectFilePath = szPath;  // nothing is written yet
      }
      m_bPipeDraw = 1;
      if (g_pProject != nullptr) g_pProject->m_bPipeDraw = 1;
      if (m_pProjectPage == nullptr || m_pProjectPage->TempIsOverRange() == 0) OnButtonDraw();
      break;
    }
    case NEXT_FROM_PIPING: {
      if (!EndPipingDialogs()) return;
      HideAuxiliaryWindows(false, false, true);
      CDrawEquipmentEditor* pEditor = m_pDrawingPage != nullptr ? m_pDrawingPage->GetEditor() : nullptr;
      if (pEditor != nullptr && pEditor->IsCanSelect() && pEditor->m_pUnitSystem != nullptr &&
          pEditor->m_pUnitSystem->m_OutUnit.m_szModel.IsEmpty()) {
        pEditor->ShowOutdoorUnitEditDlg();
        break;
      }
      if (m_pDrawingPage != nullptr && m_pDrawingPage->JusticeUnitSystemRight()) {
        m_bControlSelct = 1;
        if (g_pProject != nullptr) g_pProject->m_bControlSelct = 1;
        OnButtonController();
      }
      break;
    }
    case NEXT_FROM_CONTROLLER:
      m_bElectricDraw = 1;
      if (g_pProject != nullptr) g_pProject->m_bElectricDraw = 1;
      OnButtonElectricDraw();
      break;
    case NEXT_FROM_WIRING:
      if (g_pElectricDrawEditor != nullptr) g_pElectricDrawEditor->DrawPipes();
      if (m_pWiringPage != nullptr && m_pWiringPage->JusticeUnitSystemRight()) {
        m_bResult = 1;
        if (g_pProject != nullptr) g_pProject->m_bResult = 1;
        NextToResultPage(0);
      }
      break;
    case NEXT_FROM_RESULTS:
      m_bEnd = 1;
      if (g_pProject != nullptr) g_pProject->m_bEnd = 1;
      OnButtonEnd();
      break;
    case NEXT_NONE:
      break;
  }
}

void CMProjectDlg::OnButtonUp() {
  HideAuxiliaryWindows(false, false, true);
  switch (CPageFlow::Previous(m_nCurrentPage)) {
    case PREVIOUS_PROJECT: OnBnClickedButtonProject(); break;
    case PREVIOUS_DRAW: OnButtonDraw(); break;
    case PREVIOUS_CONTROLLER: OnButtonController(); break;
    case PREVIOUS_WIRING: OnButtonElectricDraw(); break;
    case PREVIOUS_RESULTS: NextToResultPage(0); break;
    case PREVIOUS_NONE: break;
  }
}

// The piping editor's three facts; all false while the piping page has no editor.
CEditorFacts CMProjectDlg::GetEditorFacts() const {
  CEditorFacts facts;
  CDrawEquipmentEditor* pEditor = m_pDrawingPage != nullptr ? m_pDrawingPage->GetEditor() : nullptr;
  if (pEditor == nullptr) return facts;
  facts.bNoEmptyPort = pEditor->IsCanSelect() != 0;
  facts.bDrawingFinished = pEditor->IsFinishDraw() != 0;
  facts.bSystemCalculated = pEditor->m_pUnitSystem != nullptr && pEditor->m_pUnitSystem->m_bCalculated != 0;
  return facts;
}

void CMProjectDlg::SetMainCheckNavagation(CButtonST* pButton, int nMark) {
  for (int i = 0; i < NAV_COUNT; i++) {
    if (NavButton(static_cast<::NavButton>(i)) != pButton) continue;
    CStepFlags flags = GetStepFlags();
    CPageFlow::MarkButton(static_cast<::NavButton>(i), nMark, m_looks[i], flags);
    SetStepFlags(flags);
    ApplyLook(pButton, m_looks[i]);
    return;
  }
}

void CMProjectDlg::RefreshButtonStatus() {
  const CPageFlowResult r = CPageFlow::Refresh(m_nCurrentPage, GetStepFlags(), GetEditorFacts(), m_looks);
  if (r.bHideAll) ShowAllBtn(0);
  SetStepFlags(r.flags);
  for (int i = 0; i < NAV_COUNT; i++) {
    m_looks[i] = r.looks[i];
    ApplyLook(NavButton(static_cast<::NavButton>(i)), m_looks[i]);
  }
  if (m_btnNext.GetSafeHwnd() != nullptr) m_btnNext.ShowWindow(r.bShowNext ? SW_SHOW : SW_HIDE);
  if (m_btnUp.GetSafeHwnd() != nullptr) m_btnUp.ShowWindow(SW_HIDE);
}

void CMProjectDlg::ShowAllBtn(int bShow) {
  CButtonST* shown[] = {&m_btnProject,    &m_btnDraw,    &m_btnIndoor, &m_btnOutdoor, &m_btnCalculate,
                        &m_btnController, &m_btnWiring,  &m_btnResult, &m_btnClose,   &m_btnLanguage};
  for (CButtonST* pButton : shown)
    if (pButton->GetSafeHwnd() != nullptr) pButton->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  CButtonST* hidden[] = {&m_btnBrowse, &m_btnEconomics, &m_btnSave, &m_btnMax, &m_btnMin, &m_btnExit, &m_btnNext, &m_btnUp};
  for (CButtonST* pButton : hidden)
    if (pButton->GetSafeHwnd() != nullptr) pButton->ShowWindow(SW_HIDE);
}

int CMProjectDlg::JusticeLoadRight() {
  if (g_pProject == nullptr || g_pProject->GetFloorCount() < 1) {
    _3MessageBox(MainText(L"Haven't finished load calculation,Floor quantity less than 1"));
    return 0;
  }
  CProject& project = *g_pProject;
  for (int f = 0; f < project.GetFloorCount(); f++) {
    CFloor* pFloor = project.GetFloor(f);
    for (int r = 0; pFloor != nullptr && r < pFloor->GetRoomCount(); r++) {
      CRoom* pRoom = pFloor->GetRoom(r);
      if (pRoom == nullptr) continue;
      pRoom->Calculate();
      if (__tstof(pRoom->m_szLoad) <= 0) {
        CString szText;
        szText.Format(L"%s %s", static_cast<LPCTSTR>(pRoom->m_szRoomName),
                      static_cast<LPCTSTR>(MainText(L"Load haven't been calculated")));
        _3MessageBox(szText);
        return 0;
      }
    }
  }
  for (int f = 0; f < project.GetFloorCount(); f++) {
    CFloor* pFloor = project.GetFloor(f);
    for (int r = 0; pFloor != nullptr && r < pFloor->GetRoomCount(); r++) {
      CRoom* pRoom = pFloor->GetRoom(r);
      if (pRoom == nullptr) continue;
      CRowData* pRow = project.GetExistData(pRoom);
      if (pRow != nullptr) {
        pRoom->Calculate();
      } else {
        pRow = new CRowData;
        pRow->m_pRoom = pRoom;
        pRow->m_szNoofIDU = L"1";
        project.m_ListRowData.AddTail(pRow);
      }
      // Rows find their room by its number within the floor.
      pRow->m_szRoomName = pRoom->m_szRoomNo;
      pRow->m_szFloorName = pFloor->m_szName;
      pRow->m_szHeatLoad = TranslateWTokW(pRoom->m_szHeatLoad);
      pRow->m_szCoolLoad = TranslateWTokW(pRoom->m_szLoad);
    }
  }
  project.SortRowDataNo();
  return 1;
}

void CMProjectDlg::UpdateRowListData() {
  if (g_pProject != nullptr) g_pProject->DeleteAllRowData();
}
