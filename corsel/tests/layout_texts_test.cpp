// No text is cut and none is left in English: on the demo project, in
// English, German and Russian, every page of the main window and every dialog
// its pages, menus, symbols and commands open shows each text whole in its
// control (see TextFit.h), and a German or Russian window shows no label the
// English one shows unchanged. A picture of each page and dialog in each
// language stays in the test output.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "CatalogueRes.h"
#include "DatabaseVerDlg.h"
#include "ReportDlg.h"
#include "DocumentsRes.h"
#include "DrawEquipmentEditor.h"
#include "ElectricSelectionDlg.h"
#include "EquipmentSymbols.h"
#include "FoundationRes.h"
#include "Language.h"
#include "MP2Map.h"
#include "MainWinRes.h"
#include "MainWindowFixture.h"
#include "NoticeDlg.h"
#include "OutUnitMap.h"
#include "PagesRes.h"
#include "PipeLineEntity.h"
#include "PropertyDlg.h"
#include "ResultDlg.h"
#include "StartWindow.h"
#include "SystemManagerDlg.h"
#include "TextFit.h"
#include "WorkflowDialogs.h"
#include "testsupport/Pictures.h"

namespace {

// Looks at every dialog shown: notes its cut texts and its labels, keeps its
// picture and closes it (Cancel; no command from a menu).
class CLayoutLook : public port::CModalResponder {
 public:
  explicit CLayoutLook(std::string language) : m_language(std::move(language)), m_pPrevious(port::SetModalResponder(this)) {}
  ~CLayoutLook() override { port::SetModalResponder(m_pPrevious); }
  CLayoutLook(const CLayoutLook&) = delete;
  CLayoutLook& operator=(const CLayoutLook&) = delete;

  port::CModalReply Answer(port::CModalRequest& r) override {
    // Each showing of a dialog (one template may show other controls each time).
    if (r.kind == port::ModalKind::Dialog && r.pWnd != nullptr) {
      const int nShown = ++m_looked[r.nIDTemplate];
      Look(r.pWnd, "dialog " + std::to_string(r.nIDTemplate) + (nShown > 1 ? "-" + std::to_string(nShown) : ""));
    }
    return port::CModalReply(r.kind == port::ModalKind::PopupMenu ? 0 : IDCANCEL);
  }

  // Notes the window's cut texts and labels and keeps its picture.
  void Look(CWnd* pWnd, const std::string& what) {
    port::PumpMessages();
    const std::string cuts = textfit::CutTexts(pWnd);
    if (!cuts.empty()) m_cuts += "\n" + what + ":" + cuts;
    NoteLabels(pWnd, what);
    std::string name = what;
    for (char& c : name)
      if (c == ' ') c = '-';
    testsupport::SavePicture(pWnd, "layout-" + m_language + "-" + name + ".png");
  }

  std::string m_cuts;
  std::map<std::string, std::string> m_labels;  // "window#id" -> the label's text

 private:
  // The texts of the labels, buttons and group boxes a person reads.
  void NoteLabels(CWnd* pWnd, const std::string& what) {
    for (CWnd* pChild = pWnd->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
      if (!pChild->IsWindowVisible()) continue;
      wchar_t szClass[32] = {};
      ::GetClassNameW(pChild->GetSafeHwnd(), szClass, 32);
      if (CString(szClass) == L"Static" || CString(szClass) == L"Button") {
        CString szText;
        pChild->GetWindowText(szText);
        if (!szText.IsEmpty()) m_labels[what + "#" + std::to_string(pChild->GetDlgCtrlID())] = textfit::Utf8(szText);
      }
      NoteLabels(pChild, what);
    }
  }

  std::string m_language;
  port::CModalResponder* m_pPrevious;
  std::map<UINT, int> m_looked;
};

// A word a translation changes: three letters or more, no digit, not an
// abbreviation in capitals (model families, units), not a word German writes
// alike.
bool IsWordToTranslate(const std::string& text) {
  static const std::set<std::string> kAlike = {"Revision", "Gas"};
  if (kAlike.count(text) != 0) return false;
  static const std::regex kWord("[A-Za-z]{3,}");
  static const std::regex kDigit("[0-9]");
  static const std::regex kCapitals("^[A-Z]{2,5}( [A-Z]{2,5})*$");
  return std::regex_search(text, kWord) && !std::regex_search(text, kDigit) && !std::regex_match(text, kCapitals);
}

// Double-clicks each kind of symbol of the system in the piping editor, and
// one pipe, as a person does, and looks at the property dialog each opens.
void LookAtPropertyDialogs(CLayoutLook& look, const std::string& system) {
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
    look.Look(pDlg, what);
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
void LookAtControllerChoosers(CElectricSelectionDlg& page) {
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

using LayoutTexts = MainWindowTest;

TEST_F(LayoutTexts, EveryPageAndDialogShowsItsTextsWholeAndTranslated) {
  namespace fs = std::filesystem;
  fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Path() / "Price.mdb");
  for (const char* szFolder : {"help", "help_German", "pic"})
    fs::copy(fs::current_path() / szFolder, m_folder.Path() / szFolder, fs::copy_options::recursive);
  std::map<std::string, std::map<std::string, std::string>> labels;  // language -> window#id -> text
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    // The size of the window on a screen of 1280 x 1024.
    main.MoveWindow(0, 0, 1280, 1024);
    ShowDemoProject(main);
    for (const char* szLanguage : {"English", "German", "Russian"}) {
      SCOPED_TRACE(szLanguage);
      g_pLanguage->SetLanguage(CString(szLanguage));
      CLayoutLook look(szLanguage);
      main.SetLanguage();
      main.m_bPipeDraw = main.m_bControlSelct = main.m_bElectricDraw = main.m_bResult = 1;
      const struct {
        void (CMProjectDlg::*pfnShow)();
        const char* szName;
      } pages[] = {{&CMProjectDlg::OnButtonProject, "project"},   {&CMProjectDlg::OnButtonDraw, "piping"},
                   {&CMProjectDlg::OnButtonController, "controllers"}, {&CMProjectDlg::OnButtonElectricDraw, "wiring"},
                   {&CMProjectDlg::OnButtonResult, "results"},     {&CMProjectDlg::OnButtonEnd, "end"}};
      for (const auto& page : pages) {
        (main.*page.pfnShow)();
        look.Look(&main, std::string("page ") + page.szName);
        if (std::string(page.szName) == "piping") {
          // The symbols' dialogs of both systems; the second has a four-way box.
          LookAtPropertyDialogs(look, "system1");
          port::user::DoubleClickItem(&g_pSystemManagerDlg->m_listSystem, 1);
          LookAtPropertyDialogs(look, "system2");
          port::user::DoubleClickItem(&g_pSystemManagerDlg->m_listSystem, 0);
          // The question of a Delete on a unit behind a joint, and the
          // outdoor unit's capacity table.
          CUnitSystem* pSystem = g_pDrawEquipmentEditor->m_pUnitSystem;
          if (auto* pOdu = dynamic_cast<COutUnitMap*>(pSystem->GetEquipmentMap(0))) {
            if (auto* pJoint = dynamic_cast<CMP2Map*>(pOdu->NEXTEQUIPMENT)) {
              if (CEntity* pSymbol = TranslateDiagramEntity(pJoint->LEFT_EQUIPMENT)) {
                const CPoint pt = pSymbol->GetRect().CenterPoint();
                port::user::Mouse(g_pDrawEquipmentEditor, WM_LBUTTONDOWN, pt, MK_LBUTTON);
                port::user::Mouse(g_pDrawEquipmentEditor, WM_LBUTTONUP, pt);
                port::user::Key(g_pDrawEquipmentEditor, VK_DELETE);
              }
              // The joint's own question (all, up or down).
              if (CEntity* pSymbol = TranslateDiagramEntity(pJoint)) {
                const CPoint pt = pSymbol->GetRect().CenterPoint();
                port::user::Mouse(g_pDrawEquipmentEditor, WM_LBUTTONDOWN, pt, MK_LBUTTON);
                port::user::Mouse(g_pDrawEquipmentEditor, WM_LBUTTONUP, pt);
                port::user::Key(g_pDrawEquipmentEditor, VK_DELETE);
              }
            }
          }
          g_pDrawEquipmentEditor->OnOutCapacitytable();
          // The calculation result window beside the system manager.
          port::user::Click(&g_pSystemManagerDlg->m_btnCalculation);
          if (!g_pDrawShowDialog->IsWindowVisible()) port::user::Click(&g_pSystemManagerDlg->m_btnMore);
          look.Look(g_pDrawShowDialog, "result window");
          port::user::Click(&g_pSystemManagerDlg->m_btnMore);
        }
        if (std::string(page.szName) == "controllers") LookAtControllerChoosers(*main.m_pControllerPage);
      }
      main.OnButtonProject();
      main.OnButtonClose();
      main.OnButtonLanguage();
      for (UINT nCommand : {ID_MENU_AUTOSAVEW, ID_MENU_SET, ID_HELP_ABOUT, ID_OPTIONS_IMPORTPRICELIB,
                            ID_OPTIONS_MANAGERDWG, ID_OPTIONS_MODIFYUNITDESC, ID_OPTIONS_MODIFYPASWORD})
        main.SendMessage(WM_COMMAND, nCommand);
      main.OnMenuBrowh();
      {
        COpenDialog start(&main);
        ASSERT_TRUE(start.Create(IDD_OPEN_DIALOG, &main));
        start.ShowWindow(SW_SHOW);
        start.SetLanguage();
        look.Look(&start, "start window");
        start.DestroyWindow();
      }
      {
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
      EXPECT_TRUE(look.m_cuts.empty()) << "texts cut in " << szLanguage << ":" << look.m_cuts;
      labels[szLanguage] = look.m_labels;
    }
    g_pLanguage->SetLanguage(L"English");
  });
  // A label the English window shows that a German or Russian one shows
  // unchanged was never translated.
  std::string untranslated;
  for (const auto& [key, english] : labels["English"]) {
    if (!IsWordToTranslate(english)) continue;
    for (const char* szLanguage : {"German", "Russian"}) {
      auto it = labels[szLanguage].find(key);
      if (it != labels[szLanguage].end() && it->second == english)
        untranslated += "\n  " + std::string(szLanguage) + " " + key + ": \"" + english + "\"";
    }
  }
  EXPECT_TRUE(untranslated.empty()) << "texts left in English:" << untranslated;
}

}  // namespace
