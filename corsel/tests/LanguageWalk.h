// A walk through the demo project as a person reads it in one language: every
// page of the main window, reached by NEXT as a person goes on (the piping
// page's NEXT calculating every system), and every dialog its pages, menus,
// symbols and commands open, the calculation and its result window among
// them. Each window on the way is handed to a look (a picture, its cut texts,
// the texts it shows); every modal is closed again (Cancel, no command from a
// menu), except the program's notices and questions on the way from one page
// to the next, which are agreed to.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CatalogueRes.h"
#include "DatabaseVerDlg.h"
#include "DocumentsRes.h"
#include "DrawEquipmentEditor.h"
#include "DrawShowDialog.h"
#include "DrawingDlg.h"
#include "ElectricDrawEditor.h"
#include "ElectricSelectionDlg.h"
#include "EndDialog.h"
#include "EquipmentSymbols.h"
#include "FileTools.h"
#include "FoundationRes.h"
#include "MP2Map.h"
#include "MProjectDlg.h"
#include "MainWinRes.h"
#include "NodeDrawing.h"
#include "NoticeDlg.h"
#include "OutUnitMap.h"
#include "PagesRes.h"
#include "PipeLineEntity.h"
#include "ProjectSetDlg.h"
#include "PropertyDlg.h"
#include "ReportDlg.h"
#include "ResultDlg.h"
#include "StartWindow.h"
#include "SystemManagerDlg.h"
#include "UnitSystem.h"
#include "WorkflowDialogs.h"
#include "port/responder.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace language_walk {

// What a look is given: the window and a name for it ("dialog 251",
// "page piping", "result window").
using Look = std::function<void(CWnd*, const std::string&)>;

// Answers every modal of the walk: a dialog or a message box is looked at
// and cancelled, a pop-up menu chooses nothing, the rest are cancelled. Each
// request is kept (message boxes and print windows carry their texts).
class CWalkResponder : public port::CModalResponder {
 public:
  explicit CWalkResponder(Look look) : m_look(std::move(look)), m_pPrevious(port::SetModalResponder(this)) {}
  ~CWalkResponder() override { port::SetModalResponder(m_pPrevious); }
  CWalkResponder(const CWalkResponder&) = delete;
  CWalkResponder& operator=(const CWalkResponder&) = delete;

  port::CModalReply Answer(port::CModalRequest& r) override {
    m_requests.push_back(r);
    // Each showing of a dialog (one template may show other controls each time).
    if (r.kind == port::ModalKind::Dialog && r.pWnd != nullptr) {
      const int nShown = ++m_looked[r.nIDTemplate];
      m_look(r.pWnd, "dialog " + std::to_string(r.nIDTemplate) + (nShown > 1 ? "-" + std::to_string(nShown) : ""));
    }
    // Each message box, by its place in the walk (the same in every language).
    if (r.kind == port::ModalKind::MessageBox && r.pWnd != nullptr) m_look(r.pWnd, "box " + std::to_string(++m_nBoxes));
    if (m_bGoingOn && r.kind == port::ModalKind::MessageBox) {
      m_going.push_back(r);
      for (int nAgree : {IDYES, IDOK})
        if (r.HasButton(nAgree)) return port::CModalReply(nAgree);
    }
    return port::CModalReply(r.kind == port::ModalKind::PopupMenu ? 0 : IDCANCEL);
  }

  // Runs a step to the next page as a person who goes on: a notice is read
  // and closed, a question agreed to (Yes, else OK).
  void GoOn(const std::function<void()>& step) {
    m_going.clear();
    m_bGoingOn = true;
    step();
    m_bGoingOn = false;
  }
  // The message boxes of the last step to a page, for a failure message.
  std::string GoingOnBoxes() const {
    std::string boxes;
    for (const port::CModalRequest& r : m_going) boxes += "\n  \"" + port::WideToMultiByte(r.strText.str(), CP_UTF8) + "\"";
    return boxes.empty() ? " none" : boxes;
  }

  // The modals asked for so far.
  const std::vector<port::CModalRequest>& Requests() const { return m_requests; }
  // Looks at a window outside the modals (a page, a modeless window).
  void LookAt(CWnd* pWnd, const std::string& what) { m_look(pWnd, what); }

 private:
  Look m_look;
  port::CModalResponder* m_pPrevious;
  std::map<UINT, int> m_looked;
  int m_nBoxes = 0;
  std::vector<port::CModalRequest> m_requests;
  bool m_bGoingOn = false;
  std::vector<port::CModalRequest> m_going;
};

// The page a walk means to look at is the one a person sees: its window
// shown and every other page hidden, and the navigation's current mark (the
// arrow) on its button and on no other. The end page has no button of its
// own; the mark stays where it was.
inline ::testing::AssertionResult IsPageShown(CMProjectDlg& main, CWnd* pPage, CButtonST* pButton) {
  const std::pair<CWnd*, const char*> pages[] = {{main.m_pProjectPage, "project"}, {main.m_pDrawingPage, "piping"},
                                                 {main.m_pControllerPage, "controllers"}, {main.m_pWiringPage, "wiring"},
                                                 {main.m_pResultPage, "results"}, {main.m_pEndPage, "end"}};
  const std::pair<CButtonST*, const char*> buttons[] = {
      {&main.m_btnProject, "PROJECT"},       {&main.m_btnDraw, "PIPING DRAWING"},   {&main.m_btnIndoor, "INDOOR UNITS"},
      {&main.m_btnOutdoor, "OUTDOOR UNITS"}, {&main.m_btnCalculate, "CALCULATION"}, {&main.m_btnController, "CONTROLLER"},
      {&main.m_btnWiring, "WIRING"},         {&main.m_btnResult, "RESULT"}};
  std::string shown, marked;
  bool bRight = pPage != nullptr && pPage->GetSafeHwnd() != nullptr && pPage->IsWindowVisible();
  for (const auto& [pWnd, szName] : pages) {
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || !pWnd->IsWindowVisible()) continue;
    shown += std::string(" ") + szName;
    bRight = bRight && pWnd == pPage;
  }
  for (const auto& [pNav, szName] : buttons) {
    if (pNav->GetSafeHwnd() == nullptr || pNav->GetIconIn() == nullptr) continue;
    marked += std::string(" ") + szName;
    bRight = bRight && (pButton == nullptr || pNav == pButton);
  }
  if (pButton != nullptr) bRight = bRight && pButton->GetIconIn() != nullptr;
  if (bRight) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pages shown:" << (shown.empty() ? " none" : shown)
                                       << "; the current mark on:" << (marked.empty() ? " none" : marked);
}

// Double-clicks each kind of symbol of the system in the piping editor, and
// one pipe, as a person does, and looks at the property dialog each opens.
inline void LookAtPropertyDialogs(CWalkResponder& walk, const std::string& system) {
  CDrawEquipmentEditor* pEditor = g_pDrawEquipmentEditor;
  ASSERT_NE(pEditor, nullptr);
  CUnitSystem* pSystem = pEditor->m_pUnitSystem;
  ASSERT_NE(pSystem, nullptr);
  std::set<int> kinds;
  auto open = [&](CEntity* pEntity, const std::string& what) {
    if (pEntity == nullptr) return;
    const CPoint pt = pEntity->GetRect().CenterPoint();
    port::user::Mouse(pEditor, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(pEditor, WM_LBUTTONUP, pt);
    port::user::Mouse(pEditor, WM_LBUTTONDBLCLK, pt, MK_LBUTTON);
    port::user::Mouse(pEditor, WM_LBUTTONUP, pt);
    CPropertyDlg* pDlg = pEntity->GetPropertyDialog();
    if (pDlg == nullptr || pDlg->GetSafeHwnd() == nullptr || !pDlg->IsWindowVisible()) return;
    walk.LookAt(pDlg, what);
    if (CWnd* pCancel = pDlg->GetDlgItem(IDCANCEL); pCancel != nullptr && pCancel->IsWindowVisible())
      port::user::Click(pCancel);
    else
      pDlg->ShowWindow(SW_HIDE);
  };
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (pNode == nullptr || !kinds.insert(pNode->getType()).second) continue;
    open(TranslateDiagramEntity(pNode), system + " node " + std::to_string(pNode->getType()));
  }
  if (pEditor->m_PipeLineEntityAr.GetSize() > 0) open(pEditor->m_PipeLineEntityAr[0], system + " pipe");
}

// The controller page's choosers: a double click on each quantity column of
// the first row.
inline void LookAtControllerChoosers(CElectricSelectionDlg& page) {
  CGridCtrl& grid = page.m_Grid;
  if (grid.GetSafeHwnd() == nullptr || grid.GetRowCount() < 2) return;
  for (int nColumn : {7, 9, 10, 11}) {
    CRect rc;
    if (!grid.GetCellRect(1, nColumn, &rc) || rc.Width() <= 0) continue;
    const CPoint pt = rc.CenterPoint();
    port::user::Mouse(&grid, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(&grid, WM_LBUTTONUP, pt);
    port::user::Mouse(&grid, WM_LBUTTONDBLCLK, pt, MK_LBUTTON);
    port::user::Mouse(&grid, WM_LBUTTONUP, pt);
  }
}

// The piping page's own questions and windows: the question of a Delete on a
// unit behind a joint and on the joint and of the outdoor unit's Delete, the
// outdoor unit's capacity table, the calculation and its result window beside
// the system manager.
inline void LookAtPipingCommands(CWalkResponder& walk) {
  CUnitSystem* pSystem = g_pDrawEquipmentEditor->m_pUnitSystem;
  if (auto* pOdu = dynamic_cast<COutUnitMap*>(pSystem->GetEquipmentMap(0))) {
    if (auto* pJoint = dynamic_cast<CMP2Map*>(pOdu->NEXTEQUIPMENT)) {
      for (CEquipmentMap* pNode : {pJoint->LEFT_EQUIPMENT, static_cast<CEquipmentMap*>(pJoint)}) {
        if (CEntity* pSymbol = TranslateDiagramEntity(pNode)) {
          const CPoint pt = pSymbol->GetRect().CenterPoint();
          port::user::Mouse(g_pDrawEquipmentEditor, WM_LBUTTONDOWN, pt, MK_LBUTTON);
          port::user::Mouse(g_pDrawEquipmentEditor, WM_LBUTTONUP, pt);
          port::user::Key(g_pDrawEquipmentEditor, VK_DELETE);
        }
      }
    }
  }
  if (CEntity* pOutdoor = TranslateDiagramEntity(pSystem->GetEquipmentMap(0))) {
    const CPoint pt = pOutdoor->GetRect().CenterPoint();
    port::user::Mouse(g_pDrawEquipmentEditor, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(g_pDrawEquipmentEditor, WM_LBUTTONUP, pt);
    g_pDrawEquipmentEditor->OnMenuDelOut();  // its question cancelled: the unit keeps its model
  }
  g_pDrawEquipmentEditor->OnOutCapacitytable();
  port::user::Click(&g_pSystemManagerDlg->m_btnCalculation);
  if (!g_pDrawShowDialog->IsWindowVisible()) port::user::Click(&g_pSystemManagerDlg->m_btnMore);
  walk.LookAt(g_pDrawShowDialog, "result window");
  port::user::Click(&g_pSystemManagerDlg->m_btnMore);
}

// The whole walk in the language already set, from the demo shown on any
// page: the pages in the order of the workflow, each reached as a person
// reaches it (PROJECT, then NEXT from page to page) and looked at once it is
// the page shown (a walk left on a page fails there), the piping page's
// dialogs and commands and the controller page's choosers on the way; then
// the main menu's commands, the start window and the small dialogs of the
// workflow.
inline void WalkEveryPageAndDialog(CMProjectDlg& main, CWalkResponder& walk) {
  main.SetLanguage();
  const struct {
    CWnd* pPage;
    CButtonST* pButton;
    const char* szName;
  } pages[] = {{main.m_pProjectPage, &main.m_btnProject, "project"},
               {main.m_pDrawingPage, &main.m_btnDraw, "piping"},
               {main.m_pControllerPage, &main.m_btnController, "controllers"},
               {main.m_pWiringPage, &main.m_btnWiring, "wiring"},
               {main.m_pResultPage, &main.m_btnResult, "results"},
               {main.m_pEndPage, nullptr, "end"}};
  for (const auto& page : pages) {
    const std::string name = page.szName;
    walk.GoOn([&] {
      if (name == "project")
        EXPECT_TRUE(port::user::Click(&main.m_btnProject)) << "PROJECT can be clicked";
      else
        EXPECT_TRUE(port::user::Click(&main.m_btnNext)) << "NEXT can be clicked on the way to the " << name << " page";
    });
    ASSERT_TRUE(IsPageShown(main, page.pPage, page.pButton))
        << "the walk did not reach the " << name << " page; the boxes on the way:" << walk.GoingOnBoxes();
    walk.LookAt(&main, "page " + name);
    if (name == "piping") {
      // The symbols' dialogs of both systems; the second has a four-way box.
      LookAtPropertyDialogs(walk, "system1");
      port::user::DoubleClickItem(&g_pSystemManagerDlg->m_listSystem, 1);
      LookAtPropertyDialogs(walk, "system2");
      port::user::DoubleClickItem(&g_pSystemManagerDlg->m_listSystem, 0);
      LookAtPipingCommands(walk);
    }
    if (name == "controllers") LookAtControllerChoosers(*main.m_pControllerPage);
    if (name == "results") main.m_pResultPage->OnBnClickedButtonCad();  // its question cancelled
  }
  main.OnButtonProject();
  main.OnButtonClose();
  main.OnButtonLanguage();
  for (UINT nCommand : {ID_MENU_AUTOSAVEW, ID_MENU_SET, ID_HELP_ABOUT, ID_OPTIONS_IMPORTPRICELIB, ID_OPTIONS_MANAGERDWG,
                        ID_OPTIONS_MODIFYUNITDESC, ID_OPTIONS_MODIFYPASWORD})
    main.SendMessage(WM_COMMAND, nCommand);
  main.OnMenuBrowh();
  {
    COpenDialog start(&main);
    ASSERT_TRUE(start.Create(IDD_OPEN_DIALOG, &main));
    start.ShowWindow(SW_SHOW);
    start.SetLanguage();
    walk.LookAt(&start, "start window");
    start.TransLanguage();  // the language dialog, cancelled
    start.DestroyWindow();
  }
  CSystemNameDlg name;
  name.DoModal();
  CInputNameDlg rename(L"System 1");
  rename.DoModal();
  CFirstBranchCalMethodSetDlg branch(0);
  branch.DoModal();
  CNoticeDlg notice;
  notice.DoModal();
  CQueryDlg query;
  query.DoModal();
  {
    // The database version choice as the start shows it with two versions to
    // choose from; the program folder's list comes back as it was.
    const std::string list = port::NativePath((FilePath() + L"\\Database\\DefaultVersion.txt").str());
    std::ifstream in(list, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::ofstream(list, std::ios::binary) << "V1.0\nV1.1\nSHOWDIALOG_TRUE\n";
    CDatabaseVerDlg version(L"");
    version.DoModal();
    std::ofstream(list, std::ios::binary) << before;
  }
  GReportDlg report;
  report.DoModal();
}

}  // namespace language_walk
