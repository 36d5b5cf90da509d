// The main window at the sizes of common screens and below its smallest, with
// the demo's piping page and the system manager beside it: what a person
// clicks stays whole and uncovered whatever size the window had before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControllersRes.h"
#include "DrawingDlg.h"
#include "ElectricSelectionDlg.h"
#include "MainWindowFixture.h"
#include "SystemManagerDlg.h"
#include "TextFit.h"
#include "testsupport/Pictures.h"

namespace {

CRect RectIn(CWnd* pWnd, CWnd* pParent) {
  CRect rc;
  pWnd->GetWindowRect(&rc);
  pParent->ScreenToClient(&rc);
  return rc;
}

struct CNamedRect {
  std::string name;
  CRect rc;
};

using MainWindowSizes = MainWindowTest;

// 1600 x 1000, 1366 x 768, 1280 x 720 and 700 x 450, each reached from each
// other: the window keeps at least its smallest size (700 x 450 is below it);
// every shown button of the window (the navigation column, MAIN, HELP,
// PREVIOUS, NEXT) and of the piping page lies whole inside the window, the
// window's apart from each other; the system manager stands in the piping
// page's lower right quarter, inside the window, over none of them.
TEST_F(MainWindowSizes, ThePanelAndEveryButtonStayWholeFromEverySizeToEvery) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    main.OnButtonDraw();
    CDrawingDlg* pPage = main.m_pDrawingPage;
    ASSERT_TRUE(pPage->IsWindowVisible());
    ASSERT_NE(g_pSystemManagerDlg, nullptr);
    ASSERT_TRUE(g_pSystemManagerDlg->IsWindowVisible());
    const CSize minimum = main.GetMinimumClientSize();
    const CSize sizes[] = {{1600, 1000}, {1366, 768}, {1280, 720}, {700, 450}};
    for (const CSize& from : sizes) {
      for (const CSize& to : sizes) {
        if (from == to) continue;
        SCOPED_TRACE(testing::Message() << from.cx << "x" << from.cy << " to " << to.cx << "x" << to.cy);
        main.MoveWindow(0, 0, from.cx, from.cy);
        main.MoveWindow(0, 0, to.cx, to.cy);
        CRect rcWindow, rcClient;
        main.GetWindowRect(&rcWindow);
        main.GetClientRect(&rcClient);
        const CSize frame(rcWindow.Width() - rcClient.Width(), rcWindow.Height() - rcClient.Height());
        EXPECT_EQ(rcWindow.Width(), std::max<int>(to.cx, minimum.cx + frame.cx));
        EXPECT_EQ(rcWindow.Height(), std::max<int>(to.cy, minimum.cy + frame.cy));

        std::vector<CNamedRect> own;  // the window's buttons
        const struct {
          CWnd* pButton;
          const char* szName;
        } buttons[] = {{&main.m_btnProject, "PROJECT"},       {&main.m_btnDraw, "PIPING DRAWING"},
                       {&main.m_btnIndoor, "INDOOR UNITS"},   {&main.m_btnOutdoor, "OUTDOOR UNITS"},
                       {&main.m_btnCalculate, "CALCULATION"}, {&main.m_btnController, "CONTROLLER"},
                       {&main.m_btnWiring, "WIRING"},         {&main.m_btnResult, "RESULT"},
                       {&main.m_btnClose, "MAIN"},            {&main.m_btnLanguage, "HELP"},
                       {&main.m_btnUp, "PREVIOUS"},           {&main.m_btnNext, "NEXT"}};
        for (const auto& b : buttons)
          if (b.pButton->IsWindowVisible()) own.push_back({b.szName, RectIn(b.pButton, &main)});
        ASSERT_GE(own.size(), 10u);
        std::vector<CNamedRect> page;  // the piping page's controls
        for (CWnd* pControl : std::initializer_list<CWnd*>{&pPage->m_btnZoomIn, &pPage->m_btnZoomOut, &pPage->m_btnDown,
                                                           &pPage->m_sliderZoom, &pPage->m_cbIduCatalog})
          if (pControl->IsWindowVisible()) page.push_back({"page control", RectIn(pControl, &main)});

        for (const CNamedRect& b : own) {
          EXPECT_EQ(b.rc & rcClient, b.rc) << b.name << " is not whole inside the window";
          for (const CNamedRect& other : own) {
            if (&other == &b) continue;
            EXPECT_FALSE(CRect().IntersectRect(b.rc, other.rc)) << b.name << " over " << other.name;
          }
        }
        // The manager: the lower right quarter of the page, 260 wide.
        CRect rcPage;
        pPage->GetClientRect(&rcPage);
        pPage->ClientToScreen(&rcPage);
        main.ScreenToClient(&rcPage);
        const CRect rcManager = RectIn(g_pSystemManagerDlg, &main);
        EXPECT_EQ(rcManager, CRect(rcPage.right - 260, rcPage.top + rcPage.Height() / 2, rcPage.right, rcPage.bottom));
        EXPECT_EQ(rcManager & rcClient, rcManager) << "the system manager reaches outside the window";
        for (const std::vector<CNamedRect>* pList : {&own, &page}) {
          for (const CNamedRect& b : *pList)
            EXPECT_FALSE(CRect().IntersectRect(rcManager, b.rc)) << "the system manager covers " << b.name;
        }
        // Its own buttons show whole.
        for (CWnd* pButton : {static_cast<CWnd*>(&g_pSystemManagerDlg->m_btnCalculation),
                              static_cast<CWnd*>(&g_pSystemManagerDlg->m_btnMore)}) {
          const CRect rc = RectIn(pButton, &main);
          EXPECT_EQ(rc & rcManager, rc) << "a button of the system manager is cut";
        }
        // The window's buttons show their texts whole.
        for (const auto& b : buttons) EXPECT_EQ(textfit::CutTexts(b.pButton), "") << b.szName;
        if (from == sizes[0] || from == sizes[3]) {
          EXPECT_TRUE(testsupport::SavePicture(&main, "main_window_piping_" + std::to_string(from.cx) + "x" +
                                                          std::to_string(from.cy) + "_to_" + std::to_string(to.cx) +
                                                          "x" + std::to_string(to.cy) + ".png"));
        }
      }
    }
  });
}

}  // namespace

namespace {

using MainWindowOnSmallScreens = MainWindowTest;

// A screen of 1024 x 768 holds the main window in every language: the
// smallest window its texts ask for is no larger, and at that size every
// button of the navigation column and the bottom row shows its text whole (a
// navigation text too wide for one line takes two).
TEST_F(MainWindowOnSmallScreens, EveryLanguageFitsAScreenOf1024x768) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    for (const char* szLanguage : {"English", "German", "Russian"}) {
      SCOPED_TRACE(szLanguage);
      g_pLanguage->SetLanguage(CString(szLanguage));
      main.SetLanguage();
      for (const CSize& size : {CSize(1280, 1024), CSize(1024, 768)}) {
        main.MoveWindow(0, 0, size.cx, size.cy);
        CRect rcWindow, rcClient;
        main.GetWindowRect(&rcWindow);
        main.GetClientRect(&rcClient);
        const CSize frame(rcWindow.Width() - rcClient.Width(), rcWindow.Height() - rcClient.Height());
        const CSize minimum = main.GetMinimumClientSize();
        EXPECT_LE(minimum.cx + frame.cx, 1024);
        EXPECT_LE(minimum.cy + frame.cy, 768);
        EXPECT_EQ(rcWindow.Size(), size);
        for (CWnd* pButton : std::initializer_list<CWnd*>{
                 &main.m_btnProject, &main.m_btnDraw, &main.m_btnIndoor, &main.m_btnOutdoor, &main.m_btnCalculate,
                 &main.m_btnController, &main.m_btnWiring, &main.m_btnResult, &main.m_btnClose, &main.m_btnLanguage,
                 &main.m_btnUp, &main.m_btnNext}) {
          if (pButton->IsWindowVisible()) {
            EXPECT_EQ(textfit::CutTexts(pButton), "") << size.cx;
          }
        }
      }
      testsupport::SavePicture(&main, std::string("main_window_1024x768_") + szLanguage + ".png");
    }
    // The controller page at that size: its hint above the grid takes the
    // lines its text needs.
    g_pLanguage->SetLanguage(L"English");
    main.SetLanguage();
    main.OnButtonDraw();
    script.OnMessageBox(IDOK);
    main.OnButtonNext();
    ASSERT_TRUE(main.m_pControllerPage->IsWindowVisible());
    for (const char* szLanguage : {"English", "German", "Russian"}) {
      SCOPED_TRACE(szLanguage);
      g_pLanguage->SetLanguage(CString(szLanguage));
      main.SetLanguage();
      main.MoveWindow(0, 0, 1280, 1024);
      main.MoveWindow(0, 0, 1024, 768);
      CWnd* pHint = main.m_pControllerPage->GetDlgItem(IDC_STATIC_CONTROLLER_HINT);
      ASSERT_NE(pHint, nullptr);
      EXPECT_EQ(textfit::CutTexts(pHint), "");
      testsupport::SavePicture(&main, std::string("controller_page_1024x768_") + szLanguage + ".png");
    }
    g_pLanguage->SetLanguage(L"English");
    main.SetLanguage();
  });
}

}  // namespace
