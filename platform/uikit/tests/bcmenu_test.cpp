// The owner-drawn menu kit: loading a menu resource, sub-menus, re-captioned
// items with their swatch, removal by command and tracking through the modal
// responder.
#include <gtest/gtest.h>

#include "BCMenu.h"
#include "port/resources.h"
#include "port/responder.h"

namespace {

#define IDR_TEST_MENU 900
#define ID_TEST_NEW 901
#define ID_TEST_OPEN 902
#define ID_TEST_CAD 903
#define ID_TEST_ABOUT 904

using namespace port::rc;

// Open starts greyed so that the test can see its state outlive a new caption, and CAD output is
// there to be removed.
const port::ResourceModule s_resources(
    port::ThisModule(), {},
    {
        MENU(IDR_TEST_MENU,
             {
                 POPUP(L"File", {MENUITEM(L"New", ID_TEST_NEW), MENUITEM(L"Open", ID_TEST_OPEN, MF_GRAYED),
                                 MENUITEM(L"CAD output", ID_TEST_CAD)}),
                 POPUP(L"Help", {MENUITEM(L"Software Version", ID_TEST_ABOUT)}),
             }),
    });

class CMenuOwner : public CWnd {
 public:
  afx_msg void OnNew() { m_nChosen = ID_TEST_NEW; }
  // Stays 0 until OnNew runs, so the final check proves that the command reached the window.
  UINT m_nChosen = 0;

 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
  ON_COMMAND(ID_TEST_NEW, &CMenuOwner::OnNew)
END_MESSAGE_MAP()

TEST(BCMenuTest, RecaptionsRemovesAndTracksThroughTheResponder) {
  BCMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
  BCMenu* pFile = menu.GetSubMenu(0);
  ASSERT_NE(pFile, nullptr);
  EXPECT_EQ(menu.GetSubMenu(0), pFile);  // one wrapper per pop-up
  // The menu has just two pop-ups, so index 5 has nothing to return.
  EXPECT_EQ(menu.GetSubMenu(5), nullptr);

  EXPECT_TRUE(pFile->ModifyODMenu(L"New project", ID_TEST_NEW, RGB(52, 174, 204), 0, -1));
  EXPECT_TRUE(pFile->ModifyODMenu(L"Open a project", ID_TEST_OPEN, RGB(52, 174, 204), 0, -1));
  EXPECT_FALSE(pFile->ModifyODMenu(L"About", ID_TEST_ABOUT, 0, 0));  // in the other pop-up
  ASSERT_NE(pFile->GetSwatch(ID_TEST_NEW), nullptr);
  // A COLORREF keeps red in the lowest byte: 52 + 174 * 256 + 204 * 65536 = 13413940.
  EXPECT_EQ(pFile->GetSwatch(ID_TEST_NEW)->fill, static_cast<COLORREF>(13413940));
  EXPECT_EQ(pFile->GetSwatch(ID_TEST_NEW)->nHatchStyle, -1);
  // CAD output was never re-captioned, so it has no swatch.
  EXPECT_EQ(pFile->GetSwatch(ID_TEST_CAD), nullptr);
  EXPECT_TRUE(pFile->RemoveMenu(ID_TEST_CAD, MF_BYCOMMAND));
  EXPECT_EQ(pFile->GetMenuItemCount(), 2u);

  CMenuOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  port::CScriptedResponder script;
  // The answer has to be scripted before the menu is tracked, because TrackPopupMenu is modal.
  script.OnPopupMenu(ID_TEST_NEW);
  EXPECT_TRUE(pFile->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, 10, 20, &owner));
  // Messages are pumped before the choice is checked, so that a posted command reaches OnNew.
  port::PumpMessages();
  EXPECT_EQ(owner.m_nChosen, static_cast<UINT>(ID_TEST_NEW));
  ASSERT_EQ(script.Shown().size(), 1u);
  const auto& items = script.Shown()[0].menu;
  // Two of the three items are left after RemoveMenu.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].strText, CString(L"New project"));
  EXPECT_EQ(items[1].strText, CString(L"Open a project"));
  EXPECT_TRUE(items[1].nFlags & MF_GRAYED);  // the state survives the new text
  // The window is destroyed before its CMenuOwner goes out of scope.
  owner.DestroyWindow();
}

}  // namespace
