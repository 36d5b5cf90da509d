// Typing into an edit as a person does: the edit emptied (select all, Delete),
// the keys one by one, then the focus moved on. While the keys go in, the edit
// must show exactly what was typed so far (a test failure otherwise); what it
// shows once the focus has left it is returned.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "afxwin.h"

namespace testsupport {

inline CString TypeThenLeave(CWnd* pEdit, const wchar_t* szKeys, CWnd* pNext) {
  CString szShown;
  if (!port::user::SetFocus(pEdit)) {
    ADD_FAILURE() << "the edit takes no focus";
    return szShown;
  }
  pEdit->SendMessage(EM_SETSEL, 0, -1);
  port::user::Key(pEdit, VK_DELETE);
  std::wstring typed;
  for (const wchar_t* p = szKeys; *p != 0; ++p) {
    const wchar_t key[2] = {*p, 0};
    port::user::Type(pEdit, key);
    typed += *p;
    pEdit->GetWindowText(szShown);
    EXPECT_EQ(szShown, CString(typed.c_str())) << "after the key " << typed.size();
  }
  EXPECT_TRUE(port::user::SetFocus(pNext));
  pEdit->GetWindowText(szShown);
  return szShown;
}

}  // namespace testsupport
