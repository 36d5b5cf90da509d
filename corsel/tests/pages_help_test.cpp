// The help window over the browser stand-in, and the web archives it reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HelpDialog.h"
#include "IDPEx.h"
#include "port/mhtml.h"
#include "port/responder.h"
#include "testsupport/Modals.h"
#include "testsupport/Pictures.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Parses web archives held in memory, whole and cut short, and then opens the help window on
// archives copied to a temporary program folder. The window tests go through Run, which shows the
// dialog, lets a callback look at it and closes it. What one run leaves in default.ini is what
// Saved reads and the next run starts from, so the order of runs within a test matters.
const char kArchive[] =
    "From: <Saved by the suite>\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/related;\r\n"
    "\tboundary=\"==b1==\";\r\n"
    "\ttype=\"text/html\"\r\n"
    "\r\n"
    "preamble\r\n"
    "--==b1==\r\n"
    "Content-Type: text/html; charset=\"utf-8\"\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "Content-Location: file:///C:/help/page.htm\r\n"
    "\r\n"
    "<p class=3D\"x\">Gr=C3=BC=\r\n"
    "=C3=9Fe</p>=ZZ\r\n"
    "--==b1==\r\n"
    "Content-Type: image/png\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "Content-ID: <pic1@suite>\r\n"
    "\r\n"
    "aGVs\r\n"
    "bG8=\r\n"
    "--==b1==--\r\n";

// The text before the first boundary is no part, which leaves two. In the page "=3D" becomes "=",
// "=C3=BC" the two bytes of ü, and "=" at a line end joins the lines. The base64 body is decoded
// across its line break to "hello", and the content id loses its angle brackets.
TEST(WebArchive, HtmlAndPartsAreDecoded) {
  port::MhtmlArchive archive;
  ASSERT_TRUE(port::ParseMhtml(kArchive, archive));
  ASSERT_EQ(archive.parts.size(), 2u);
  const port::MhtmlPart* html = archive.Html();
  ASSERT_NE(html, nullptr);
  EXPECT_EQ(html->charset, "utf-8");
  EXPECT_EQ(html->location, "file:///C:/help/page.htm");
  // The literal is split before "e" because a hex escape takes in every hex digit that follows,
  // and "e" is one.
  EXPECT_EQ(html->body, "<p class=\"x\">Gr\xC3\xBC\xC3\x9F" "e</p>=ZZ");  // a broken escape stays
  EXPECT_EQ(archive.parts[1].contentType, "image/png");
  EXPECT_EQ(archive.parts[1].contentId, "pic1@suite");
  EXPECT_EQ(archive.parts[1].body, "hello");
}

TEST(WebArchive, WhatIsNotAnArchiveIsRefusedAndCutArchivesKeepWhatTheyHold) {
  port::MhtmlArchive archive;
  EXPECT_FALSE(port::ParseMhtml("<html><body>plain</body></html>", archive));
  EXPECT_FALSE(port::ParseMhtml("Content-Type: multipart/related\r\n\r\n--x\r\n", archive));  // no boundary
  EXPECT_FALSE(port::ParseMhtml("", archive));
  // A page whose text says what an archive's head says, below its first tag,
  // is a page: its lines are not headers.
  EXPECT_FALSE(port::ParseMhtml(
      "<html>\nContent-Type: multipart/related; boundary=\"x\"\n\n--x\nContent-Type: text/html\n\n<p>a</p>\n--x--\n",
      archive));
  const std::string full(kArchive);
  // Cuts the archive at every seventh byte. The results are not looked at, as only returning
  // normally is asked for at an arbitrary cut.
  for (size_t n = 0; n < full.size(); n += 7) port::ParseMhtml(std::string_view(full).substr(0, n), archive);
  // This cut falls right after the second boundary line, so the second part has begun but has
  // neither headers nor body. It still counts, and the earlier parses into the same object add
  // nothing to the two.
  EXPECT_TRUE(port::ParseMhtml(std::string_view(full).substr(0, full.find("Content-Type: image")), archive));
  EXPECT_EQ(archive.parts.size(), 2u);
}

// The help pages of the program folder in a temporary program folder.
class HelpWindow : public testsupport::ModalTest {
 protected:
  // The pages are copied so that the window reads and writes its settings in the temporary folder.
  // The source is found below the working directory.
  void SetUp() override {
    const fs::path source = fs::current_path() / "help";
    ASSERT_TRUE(fs::exists(source / "Project.mht")) << "build the data first";
    fs::copy(source, m_folder.Path() / "help");
  }
  CString Page(const char* name) { return testsupport::WinPath(m_folder.Path() / "help" / name); }
  // Runs the window on a page; the callback sees it open.
  void Run(const CString& szPath, std::function<void(CHelpDialog&)> look) {
    port::CScriptedResponder script;
    script.OnDialog(IDD_HELP, [&](port::CModalRequest& r) {
      look(*static_cast<CHelpDialog*>(r.pWnd));
      return IDCANCEL;
    });
    CHelpDialog dlg(szPath);
    dlg.DoModal();
  }
  CRect Saved() {
    CIDPEx ini;
    // The -1 values remain if the file or a key is missing, and the resulting rectangle matches
    // none that the tests expect.
    int l = -1, t = -1, w = -1, h = -1;
    if (ini.Open(testsupport::WinPath(m_folder.Path() / "default.ini"))) {
      ini.GetSubValue(L"HELP_DIALOG_LEFT", l);
      ini.GetSubValue(L"HELP_DIALOG_TOP", t);
      ini.GetSubValue(L"HELP_DIALOG_WIDTH", w);
      ini.GetSubValue(L"HELP_DIALOG_HEIGHT", h);
    }
    return CRect(l, t, l + w, t + h);
  }
  // Writes the placement as left, top, width and height, not as right and bottom, in the form that
  // Saved converts back to a rectangle.
  void Place(int l, int t, int w, int h) {
    CIDPEx ini;
    ini.SetSubValue(L"HELP_DIALOG_LEFT", l);
    ini.SetSubValue(L"HELP_DIALOG_TOP", t);
    ini.SetSubValue(L"HELP_DIALOG_WIDTH", w);
    ini.SetSubValue(L"HELP_DIALOG_HEIGHT", h);
    ini.SetSubValue(L"m_szCountry", L"Solmira");  // another owner's key
    ASSERT_TRUE(ini.Save(testsupport::WinPath(m_folder.Path() / "default.ini")));
  }

  testsupport::TempProgramFolder m_folder;
};

TEST_F(HelpWindow, ShowsThePageWithItsPictures) {
  Run(Page("Project.mht"), [&](CHelpDialog& dlg) {
    EXPECT_NE(dlg.m_Browser.GetDocumentText().Find(L"Project settings"), -1);
    EXPECT_EQ(dlg.m_Browser.GetImageCount(), 2);
    CRect rcClient, rcBrowser;
    dlg.GetClientRect(&rcClient);
    dlg.m_Browser.GetWindowRect(&rcBrowser);
    // The browser fills the client area, both at the start and after the window has been resized.
    EXPECT_EQ(rcBrowser.Size(), rcClient.Size());
    dlg.MoveWindow(40, 30, 700, 520);  // the browser follows the window
    dlg.GetClientRect(&rcClient);
    dlg.m_Browser.GetWindowRect(&rcBrowser);
    EXPECT_EQ(rcBrowser.Size(), rcClient.Size());
    EXPECT_TRUE(testsupport::SavePicture(&dlg, "pages_help_window.png"));
  });
}

TEST_F(HelpWindow, MissingPageShowsTheBrowsersErrorPage) {
  Run(Page("Nowhere.mht"), [&](CHelpDialog& dlg) {
    EXPECT_NE(dlg.m_Browser.GetDocumentText().Find(L"The page cannot be displayed"), -1);
  });
}

TEST_F(HelpWindow, PlacementIsSavedAndRestored) {
  Run(Page("Disclaimer.mht"), [&](CHelpDialog& dlg) { dlg.MoveWindow(120, 0, 640, 480); });
  // Left 120 plus width 640 gives the right edge 760; top 0 plus height 480 gives 480.
  EXPECT_EQ(Saved(), CRect(120, 0, 760, 480));
  CRect rcShown;
  Run(Page("Disclaimer.mht"), [&](CHelpDialog& dlg) { dlg.GetWindowRect(&rcShown); });
  EXPECT_EQ(rcShown, CRect(120, 0, 760, 480));  // a top edge of 0 is restored

  Place(0, 50, 500, 400);  // a left edge of 0: the template placement
  Run(Page("Disclaimer.mht"), [&](CHelpDialog& dlg) { dlg.GetWindowRect(&rcShown); });
  // The stored width is ignored along with the left edge, so the placement is taken as a whole or
  // not at all.
  EXPECT_NE(rcShown.Width(), 500);
  CIDPEx ini;
  // Read after the dialog has closed, so closing must keep the keys it does not own when it writes
  // the file.
  ASSERT_TRUE(ini.Open(testsupport::WinPath(m_folder.Path() / "default.ini")));
  CString szCountry;
  ini.GetSubValue(L"m_szCountry", szCountry);
  EXPECT_EQ(szCountry, CString(L"Solmira"));  // the other owners' keys stay
}

}  // namespace
