// A walk through the demo project as a person reads it in one language: every
// page of the main window and every dialog its pages, menus, symbols and
// commands open, the calculation and its result window among them. Each
// window on the way is handed to a look (a picture, its cut texts, the texts
// it shows); every modal is closed again (Cancel, no command from a menu).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "CatalogueRes.h"
#include "DatabaseVerDlg.h"
#include "DocumentsRes.h"
#include "DrawEquipmentEditor.h"
#include "DrawShowDialog.h"
#include "ElectricSelectionDlg.h"
#include "EquipmentSymbols.h"
#include "FoundationRes.h"
#include "MP2Map.h"
#include "MProjectDlg.h"
#include "MainWinRes.h"
#include "NodeDrawing.h"
#include "NoticeDlg.h"
#include "OutUnitMap.h"
#include "PagesRes.h"
#include "PipeLineEntity.h"
#include "PropertyDlg.h"
#include "ReportDlg.h"
#include "ResultDlg.h"
#include "StartWindow.h"
#include "SystemManagerDlg.h"
#include "UnitSystem.h"
#include "WorkflowDialogs.h"
#include "port/responder.h"

namespace language_walk {

// What a look is given: the window and a name for it ("dialog 251",
// "page piping", "result window").
using Look = std::function<void(CWnd*, const std::string&)>;

// Answers every modal of the walk: a dialog is looked at and cancelled, a
// pop-up menu chooses nothing, a message box and the rest are cancelled. Each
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
    return port::CModalReply(r.kind == port::ModalKind::PopupMenu ? 0 : IDCANCEL);
  }

  // The modals asked for so far.
  const std::vector<port::CModalRequest>& Requests() const { return m_requests; }
  // Looks at a window outside the modals (a page, a modeless window).
  void LookAt(CWnd* pWnd, const std::string& what) { m_look(pWnd, what); }

 private:
  Look m_look;
  port::CModalResponder* m_pPrevious;
  std::map<UINT, int> m_looked;
  std::vector<port::CModalRequest> m_requests;
};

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
// unit behind a joint and on the joint, the outdoor unit's capacity table, the
// calculation and its result window beside the system manager.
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
  g_pDrawEquipmentEditor->OnOutCapacitytable();
  port::user::Click(&g_pSystemManagerDlg->m_btnCalculation);
  if (!g_pDrawShowDialog->IsWindowVisible()) port::user::Click(&g_pSystemManagerDlg->m_btnMore);
  walk.LookAt(g_pDrawShowDialog, "result window");
  port::user::Click(&g_pSystemManagerDlg->m_btnMore);
}

// The whole walk in the language already set: the pages in the order of the
// workflow (each looked at, the piping page's dialogs and commands and the
// controller page's choosers on the way), then the main menu's commands, the
// start window and the small dialogs of the workflow.
inline void WalkEveryPageAndDialog(CMProjectDlg& main, CWalkResponder& walk) {
  main.SetLanguage();
  main.m_bPipeDraw = main.m_bControlSelct = main.m_bElectricDraw = main.m_bResult = 1;
  const struct {
    void (CMProjectDlg::*pfnShow)();
    const char* szName;
  } pages[] = {{&CMProjectDlg::OnButtonProject, "project"},       {&CMProjectDlg::OnButtonDraw, "piping"},
               {&CMProjectDlg::OnButtonController, "controllers"}, {&CMProjectDlg::OnButtonElectricDraw, "wiring"},
               {&CMProjectDlg::OnButtonResult, "results"},         {&CMProjectDlg::OnButtonEnd, "end"}};
  for (const auto& page : pages) {
    (main.*page.pfnShow)();
    walk.LookAt(&main, std::string("page ") + page.szName);
    if (std::string(page.szName) == "piping") {
      // The symbols' dialogs of both systems; the second has a four-way box.
      LookAtPropertyDialogs(walk, "system1");
      port::user::DoubleClickItem(&g_pSystemManagerDlg->m_listSystem, 1);
      LookAtPropertyDialogs(walk, "system2");
      port::user::DoubleClickItem(&g_pSystemManagerDlg->m_listSystem, 0);
      LookAtPipingCommands(walk);
    }
    if (std::string(page.szName) == "controllers") LookAtControllerChoosers(*main.m_pControllerPage);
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
  CDatabaseVerDlg version(L"V1.0");
  version.DoModal();
  GReportDlg report;
  report.DoModal();
}

}  // namespace language_walk
