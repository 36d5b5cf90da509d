// Typing into a number field as a person does and leaving it: the box that
// refuses a text (answered OK), the field given its text back and the focus;
// or the text taken without a word.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NumberFields.h"
#include "afxwin.h"
#include "port/responder.h"
#include "testsupport/Typing.h"

namespace numberfields {

// What is typed into a field, and the box it brings (empty: taken, no box).
struct Typed {
  CString szKeys;
  CString szBox;
};

// Waits until the checks that leaving a field started have run.
inline bool Settle() {
  return port::PumpUntil([] { return !CNumberFields::AnyPending(); }, 5000) != FALSE;
}

// What every number field refuses, and what it says: letters, nothing, a
// lone minus, an exponent beyond any number the program holds, and the
// field's own text out of range. szRange is the line that names the field and
// its range.
inline std::vector<Typed> Refused(const CString& szRange, const CString& szOutOfRange) {
  return {{L"abc", L"\"abc\" is not a number.\n" + szRange},
          {L"", L"Nothing was typed.\n" + szRange},
          {L"-", L"\"-\" is not a number.\n" + szRange},
          {L"1e400", L"\"1e400\" is not a number.\n" + szRange},
          {szOutOfRange, szOutOfRange + L" is outside the range.\n" + szRange}};
}

inline CString TextOf(CWnd* pWnd) {
  CString sz;
  pWnd->GetWindowText(sz);
  return sz;
}

// Types into an edit key by key (testsupport::TypeThenLeave) or into the edit
// of a combo box, and moves the focus to pNext.
inline void TypeThenLeave(CWnd* pField, const CString& szKeys, CWnd* pNext) {
  TCHAR szClass[16] = {0};
  ::GetClassNameW(pField->GetSafeHwnd(), szClass, 16);
  if (_wcsicmp(szClass, L"ComboBox") != 0) {
    testsupport::TypeThenLeave(pField, szKeys, pNext);
    return;
  }
  ASSERT_TRUE(port::user::SetFocus(pField));
  pField->SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  port::user::Key(pField, VK_DELETE);
  for (int i = 0; i < szKeys.GetLength(); i++) {
    const wchar_t key[2] = {szKeys[i], 0};
    port::user::Type(pField, key);
  }
  EXPECT_EQ(TextOf(pField), szKeys);
  EXPECT_TRUE(port::user::SetFocus(pNext));
}

// Types and leaves the field, waits for its check; a refused text brings its
// box (checked and answered), then the field shows szBefore again and has the
// focus. Returns the boxes shown.
inline std::vector<CString> TypeAndLeave(CWnd* pField, CWnd* pNext, const Typed& typed, const CString& szBefore) {
  port::CScriptedResponder script;
  if (!typed.szBox.IsEmpty()) script.OnMessageBox(IDOK);
  TypeThenLeave(pField, typed.szKeys, pNext);
  EXPECT_TRUE(Settle());
  std::vector<CString> boxes;
  for (const port::CModalRequest& r : script.Shown()) boxes.push_back(r.strText);
  if (typed.szBox.IsEmpty()) {
    EXPECT_TRUE(boxes.empty());
    return boxes;
  }
  EXPECT_EQ(boxes, std::vector<CString>{typed.szBox});
  if (!script.Shown().empty()) {
    EXPECT_EQ(script.Shown()[0].nIcon, static_cast<UINT>(MB_ICONERROR));
  }
  EXPECT_EQ(TextOf(pField), szBefore);
  EXPECT_EQ(CWnd::GetFocus(), pField);
  return boxes;
}

// A field of a dialog: the line of its box that names it and its range, a
// text out of the range and one within it.
struct DialogField {
  int nID;
  CString szRange;
  CString szOutOfRange;
  CString szInRange;
};

// Each field refuses what every field refuses and its own text out of range,
// leaving what describe() tells as it was and the dialog open; then it takes
// its text within the range, and a refusal after that gives back the text
// taken, not the one the dialog showed first, and keeps what describe() told
// with it. The focus leaves for the control nNextID.
inline void TypeIntoFields(CWnd& dlg, int nNextID, const std::vector<DialogField>& fields,
                           const std::function<std::string()>& describe) {
  CWnd* pNext = dlg.GetDlgItem(nNextID);
  for (const DialogField& f : fields) {
    SCOPED_TRACE(CStringA(f.szRange).GetString());
    CWnd* pField = dlg.GetDlgItem(f.nID);
    ASSERT_TRUE(pField->IsWindowVisible() && pField->IsWindowEnabled());
    for (const Typed& t : Refused(f.szRange, f.szOutOfRange)) {
      SCOPED_TRACE(CStringA(t.szKeys).GetString());
      const std::string before = describe();
      TypeAndLeave(pField, pNext, t, TextOf(pField));
      EXPECT_EQ(describe(), before);
      EXPECT_TRUE(dlg.IsWindowVisible());
    }
    TypeAndLeave(pField, pNext, Typed{f.szInRange, CString()}, CString());
    EXPECT_EQ(TextOf(pField).Left(f.szInRange.GetLength()), f.szInRange);
    const CString szTaken = TextOf(pField);
    const std::string taken = describe();
    TypeAndLeave(pField, pNext, Typed{f.szOutOfRange, f.szOutOfRange + L" is outside the range.\n" + f.szRange},
                 szTaken);
    EXPECT_EQ(describe(), taken);
  }
}

}  // namespace numberfields
