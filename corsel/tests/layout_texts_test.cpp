// No text is cut and none is left in English: on the demo project, in
// English, German and Russian, on screens of 1280 x 1024 and 1024 x 768,
// every page of the main window and every dialog its pages, menus, symbols
// and commands open shows each text whole in its control (see TextFit.h), and
// a German or Russian window shows no label the English one shows unchanged;
// every window of its own (a dialog, the result window) fits a screen of
// 1024 x 768. A picture of each page and dialog in each language stays in the
// test output.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "Language.h"
#include "LanguageWalk.h"
#include "MainWindowFixture.h"
#include "ResourceDll.h"
#include "TextFit.h"
#include "testsupport/Pictures.h"

namespace {

// Looks at every window of the walk: notes its cut texts and its labels and
// keeps its picture.
class CLayoutLook {
 public:
  explicit CLayoutLook(std::string language) : m_language(std::move(language)) {}

  // Notes the window's cut texts and labels and keeps its picture.
  void Look(CWnd* pWnd, const std::string& what) {
    port::PumpMessages();
    const std::string cuts = textfit::CutTexts(pWnd);
    if (!cuts.empty()) m_cuts += "\n" + what + ":" + cuts;
    // The main window has its own test of its smallest size; a window shown
    // maximised takes the screen it is on.
    if ((pWnd->GetStyle() & WS_CHILD) == 0 && what.rfind("page ", 0) != 0 && !pWnd->IsZoomed()) {
      CRect rc;
      pWnd->GetWindowRect(&rc);
      if (rc.Width() > 1024 || rc.Height() > 768)
        m_large += "\n" + what + ": " + std::to_string(rc.Width()) + "x" + std::to_string(rc.Height());
    }
    NoteLabels(pWnd, what);
    std::string name = what;
    for (char& c : name)
      if (c == ' ') c = '-';
    testsupport::SavePicture(pWnd, "layout-" + m_language + "-" + name + ".png");
  }

  std::string m_cuts;
  std::string m_large;  // windows larger than a screen of 1024 x 768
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
};

// A word a translation changes: three letters or more, no digit, not an
// abbreviation in capitals (model families, units), not a word German writes
// alike, not a program's name.
bool IsWordToTranslate(const std::string& text) {
  static const std::set<std::string> kAlike = {"Revision", "Gas", "Excel"};
  if (kAlike.count(text) != 0) return false;
  static const std::regex kWord("[A-Za-z]{3,}");
  static const std::regex kDigit("[0-9]");
  static const std::regex kCapitals("^[A-Z]{2,5}( [A-Z]{2,5})*$");
  return std::regex_search(text, kWord) && !std::regex_search(text, kDigit) && !std::regex_match(text, kCapitals);
}

using LayoutTexts = MainWindowTest;

TEST_F(LayoutTexts, EveryPageAndDialogShowsItsTextsWholeAndTranslated) {
  namespace fs = std::filesystem;
  fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Path() / "Price.mdb");
  for (const char* szFolder : {"help", "help_German", "pic"})
    fs::copy(fs::current_path() / szFolder, m_folder.Path() / szFolder, fs::copy_options::recursive);
  // The main window's pictures (the navigation's current mark among them), as
  // the program loads them from its folder.
  fs::create_directory_symlink(fs::current_path() / "pictora", m_folder.Path() / "pictora");
  CResourceDll::InitResourceDll(testsupport::WinPath(fs::current_path() / "Pictora.dll"));
  std::map<std::string, std::map<std::string, std::string>> labels;  // language -> window#id -> text
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    // The window on a screen of 1280 x 1024, then on one of 1024 x 768.
    main.MoveWindow(0, 0, 1280, 1024);
    ShowDemoProject(main);
    for (const CSize& screen : {CSize(1280, 1024), CSize(1024, 768)}) {
      main.MoveWindow(0, 0, screen.cx, screen.cy);
      const std::string size = std::to_string(screen.cx) + "x" + std::to_string(screen.cy);
      for (const char* szLanguage : {"English", "German", "Russian"}) {
        SCOPED_TRACE(std::string(szLanguage) + " at " + size);
        g_pLanguage->SetLanguage(CString(szLanguage));
        CLayoutLook look(screen.cx == 1280 ? std::string(szLanguage) : std::string(szLanguage) + "-" + size);
        language_walk::CWalkResponder walk([&](CWnd* pWnd, const std::string& what) { look.Look(pWnd, what); });
        language_walk::WalkEveryPageAndDialog(main, walk);
        EXPECT_TRUE(look.m_cuts.empty()) << "texts cut in " << szLanguage << " at " << size << ":" << look.m_cuts;
        EXPECT_TRUE(look.m_large.empty()) << "windows larger than 1024 x 768 in " << szLanguage << ":" << look.m_large;
        if (screen.cx == 1280) labels[szLanguage] = look.m_labels;
      }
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
