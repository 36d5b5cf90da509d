// A plain top-level window that the tests of the project pages put the
// library's child windows into, in place of the main window.
#pragma once

#include "afxwin.h"
#include "port/resources.h"

#define IDD_PAGES_TEST_HOST 9401

class CPagesTestHost : public CDialog {
 public:
  CPagesTestHost() : CDialog(IDD_PAGES_TEST_HOST) {}
  // Creates the window (hidden) the first time.
  BOOL Make() {
    static const port::ResourceModule s_resources(
        port::ThisModule(), {port::rc::DIALOG(IDD_PAGES_TEST_HOST, 0, 0, 600, 420, L"Host",
                                              WS_POPUP | WS_CAPTION | WS_SYSMENU, {})});
    return GetSafeHwnd() != nullptr || Create(IDD_PAGES_TEST_HOST, nullptr);
  }
  ~CPagesTestHost() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
};
