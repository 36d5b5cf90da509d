// Typing into an edit whose change handler shows every value again in its own
// format: the edit keeps what the person typed while they type, and shows the
// handler's text once they are done with it (the focus leaves, or Enter).
#include <QClipboard>
#include <QGuiApplication>
#include <cwchar>
#include <vector>

#include "testsupport/Modals.h"

namespace {

using namespace port::rc;

constexpr UINT IDD_FORMATTED = 7401;
constexpr UINT IDC_TEMP = 7402;     // typed: shown again as "%.1f"
constexpr UINT IDC_DOUBLED = 7403;  // derived: twice the temperature
constexpr UINT IDC_OTHER = 7404;    // somewhere for the focus to go
constexpr UINT IDD_HOLDER = 7405;   // a window holding a page
constexpr UINT IDD_PAGE_OF = 7406;  // the page: a child dialog with a field
constexpr UINT IDC_PAGE_FIELD = 7407;
constexpr UINT IDD_NAMES = 7408;  // a name edit and an editable list
constexpr UINT IDC_NAME_EDIT = 7409;
constexpr UINT IDC_NAME_LIST = 7410;

const port::ResourceModule s_typingResources(
    port::ThisModule(),
    {
        DIALOG(IDD_FORMATTED, 0, 0, 160, 80, L"Formatted", DS_MODALFRAME | WS_POPUP | WS_CAPTION,
               {
                   EDITTEXT(IDC_TEMP, 7, 7, 60, 14, ES_AUTOHSCROLL),
                   EDITTEXT(IDC_DOUBLED, 7, 25, 60, 14, ES_AUTOHSCROLL),
                   EDITTEXT(IDC_OTHER, 7, 43, 60, 14, ES_AUTOHSCROLL),
                   DEFPUSHBUTTON(L"OK", IDOK, 100, 60, 50, 14),
               }),
        DIALOG(IDD_HOLDER, 0, 0, 200, 120, L"Holder", WS_POPUP | WS_CAPTION, {}),
        DIALOG(IDD_PAGE_OF, 0, 0, 150, 60, L"", WS_CHILD | DS_CONTROL,
               {EDITTEXT(IDC_PAGE_FIELD, 7, 7, 60, 14, ES_AUTOHSCROLL)}),
        DIALOG(IDD_NAMES, 0, 0, 160, 60, L"Names", WS_POPUP | WS_CAPTION,
               {
                   EDITTEXT(IDC_NAME_EDIT, 7, 7, 140, 14, ES_AUTOHSCROLL),
                   COMBOBOX(IDC_NAME_LIST, 7, 25, 140, 60, CBS_DROPDOWN | CBS_AUTOHSCROLL).Items({L"Hall"}),
               }),
    });

// A page that, like the design conditions, takes the typed number at every
// change and then shows all its values again, the typed one among them.
class CFormattedDlg : public CDialog {
 public:
  CFormattedDlg() : CDialog(IDD_FORMATTED) {}
  double m_dbValue = 0;
  int m_nChanges = 0;
  CString m_strAtKillFocus;  // what the edit showed when its EN_KILLFOCUS came
  CString m_strAtOk;         // what the edit showed when OK read it

  void ShowAll() {
    m_bFilling = true;
    CString s;
    s.Format(L"%.1f", m_dbValue);
    SetDlgItemText(IDC_TEMP, s);
    s.Format(L"%.1f", 2 * m_dbValue);
    SetDlgItemText(IDC_DOUBLED, s);
    m_bFilling = false;
  }

 protected:
  bool m_bFilling = false;
  void OnChangeTemp() {
    if (m_bFilling) return;
    ++m_nChanges;
    CString s;
    GetDlgItemText(IDC_TEMP, s);
    m_dbValue = _wtof(s);
    ShowAll();
  }
  void OnKillFocusTemp() { GetDlgItemText(IDC_TEMP, m_strAtKillFocus); }
  void OnOK() override {
    GetDlgItemText(IDC_TEMP, m_strAtOk);
    CDialog::OnOK();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFormattedDlg, CDialog)
  ON_EN_CHANGE(IDC_TEMP, &CFormattedDlg::OnChangeTemp)
  ON_EN_KILLFOCUS(IDC_TEMP, &CFormattedDlg::OnKillFocusTemp)
END_MESSAGE_MAP()

// A page whose change handler sets the edit's text only on the first key
// the person types (as a field that fills in a default the moment it is
// touched), and leaves it alone afterwards.
class CFirstKeyDlg : public CDialog {
 public:
  CFirstKeyDlg() : CDialog(IDD_FORMATTED) {}
  int m_nChanges = 0;
  CString m_strAtOk;  // what the edit showed when OK read it

 protected:
  void OnChangeTemp() {
    if (++m_nChanges == 1) SetDlgItemText(IDC_TEMP, L"20.0");
  }
  void OnOK() override {
    GetDlgItemText(IDC_TEMP, m_strAtOk);
    CDialog::OnOK();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFirstKeyDlg, CDialog)
  ON_EN_CHANGE(IDC_TEMP, &CFirstKeyDlg::OnChangeTemp)
END_MESSAGE_MAP()

// A window that holds a page, counting its OK and Cancel.
class CHolderDlg : public CDialog {
 public:
  CHolderDlg() : CDialog(IDD_HOLDER) {}
  int m_nOk = 0, m_nCancel = 0;

 protected:
  void OnOK() override { ++m_nOk; }
  void OnCancel() override { ++m_nCancel; }
};

CString TextOf(CWnd* pDlg, UINT nID) {
  CString s;
  pDlg->GetDlgItemText(nID, s);
  return s;
}

class TypingTest : public testsupport::ModalTest {
 protected:
  // The dialog on screen showing its values, its temperature edit with the
  // focus and all its text selected.
  static CWnd* FocusTemperature(CFormattedDlg& dlg) {
    EXPECT_TRUE(dlg.Create(IDD_FORMATTED));
    dlg.ShowAll();
    dlg.ShowWindow(SW_SHOW);
    CWnd* pTemp = dlg.GetDlgItem(IDC_TEMP);
    EXPECT_TRUE(port::user::SetFocus(pTemp));
    static_cast<CEdit*>(pTemp)->SetSel(0, -1);
    return pTemp;
  }
};

TEST_F(TypingTest, AnEditKeepsWhatIsTypedAndShowsTheHandlersTextWhenThePersonIsDone) {
  struct Case {
    const wchar_t* keys;  // typed one by one into the emptied edit
    double dbValue;       // what the handler took from the last change
    const wchar_t* done;  // the edit once the focus has left it
    const wchar_t* doubled;
  };
  const Case cases[] = {
      {L"26", 26.0, L"26.0", L"52.0"},
      {L"-5", -5.0, L"-5.0", L"-10.0"},
      {L"2.5", 2.5, L"2.5", L"5.0"},
      {L"19.", 19.0, L"19.0", L"38.0"},
      {L"abc", 0.0, L"0.0", L"0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys);
    CFormattedDlg dlg;
    dlg.m_dbValue = 27;
    CWnd* pTemp = FocusTemperature(dlg);
    port::user::Key(pTemp, VK_DELETE);
    std::wstring typed;
    for (const wchar_t* k = c.keys; *k; ++k) {
      const wchar_t key[2] = {*k, 0};
      port::user::Type(pTemp, key);
      typed += *k;
      // The edit shows exactly what was typed so far, caret at its end.
      EXPECT_EQ(TextOf(&dlg, IDC_TEMP), CString(typed.c_str()));
      int nStart = -1, nEnd = -1;
      static_cast<CEdit*>(pTemp)->GetSel(nStart, nEnd);
      EXPECT_EQ(nStart, static_cast<int>(typed.size()));
    }
    // The handler took every change, and the other edit follows at once.
    EXPECT_EQ(dlg.m_nChanges, static_cast<int>(wcslen(c.keys)) + 1);
    EXPECT_DOUBLE_EQ(dlg.m_dbValue, c.dbValue);
    EXPECT_EQ(TextOf(&dlg, IDC_DOUBLED), CString(c.doubled));
    ASSERT_TRUE(port::user::SetFocus(dlg.GetDlgItem(IDC_OTHER)));
    EXPECT_EQ(TextOf(&dlg, IDC_TEMP), CString(c.done));
    // The handler's text shows before the parent hears of the focus leaving.
    EXPECT_EQ(dlg.m_strAtKillFocus, CString(c.done));
    EXPECT_DOUBLE_EQ(dlg.m_dbValue, c.dbValue);
    dlg.DestroyWindow();
  }
}

TEST_F(TypingTest, EnterShowsTheHandlersTextBeforeTheDialogTakesIt) {
  CFormattedDlg dlg;
  CWnd* pTemp = FocusTemperature(dlg);
  port::user::Type(pTemp, L"7");
  EXPECT_EQ(TextOf(&dlg, IDC_TEMP), L"7");
  port::user::Key(pTemp, VK_RETURN);
  EXPECT_EQ(dlg.m_strAtOk, L"7.0");
  dlg.DestroyWindow();
}

// A text a handler set on the first key is dropped by the next key: what the
// person typed afterwards is what the edit shows once they leave it, or
// press Enter. Typed once only, the handler's text shows when they are done.
TEST_F(TypingTest, WhatIsTypedAfterAHandlersTextWins) {
  const struct Case {
    const wchar_t* keys;
    UINT nDone;  // how the person leaves the edit: 0 the focus moves, else the key
    const wchar_t* shown;
  } cases[] = {
      {L"26", 0, L"26"},
      {L"265", VK_RETURN, L"265"},
      {L"2", 0, L"20.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys << (c.nDone == 0 ? ", focus moved" : ", Enter"));
    CFirstKeyDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_FORMATTED));
    dlg.SetDlgItemText(IDC_TEMP, L"27.0");
    dlg.m_nChanges = 0;
    dlg.ShowWindow(SW_SHOW);
    CWnd* pTemp = dlg.GetDlgItem(IDC_TEMP);
    ASSERT_TRUE(port::user::SetFocus(pTemp));
    static_cast<CEdit*>(pTemp)->SetSel(0, -1);
    for (const wchar_t* k = c.keys; *k; ++k) {
      const wchar_t key[2] = {*k, 0};
      port::user::Type(pTemp, key);
    }
    if (c.nDone == 0) {
      ASSERT_TRUE(port::user::SetFocus(dlg.GetDlgItem(IDC_OTHER)));
      EXPECT_EQ(TextOf(&dlg, IDC_TEMP), CString(c.shown));
    } else {
      port::user::Key(pTemp, c.nDone);
      EXPECT_EQ(dlg.m_strAtOk, CString(c.shown));
    }
    dlg.DestroyWindow();
  }
}

// Outside the person's own change a new text shows at once, also in the edit
// with the focus; a kept text that a later set replaced never shows.
TEST_F(TypingTest, TextsSetOutsideThePersonsChangeShowAtOnce) {
  CFormattedDlg dlg;
  CWnd* pTemp = FocusTemperature(dlg);
  port::user::Type(pTemp, L"3");
  EXPECT_EQ(TextOf(&dlg, IDC_TEMP), L"3");
  pTemp->SetWindowText(L"12.5");
  EXPECT_EQ(TextOf(&dlg, IDC_TEMP), L"12.5");
  EXPECT_DOUBLE_EQ(dlg.m_dbValue, 12.5);
  ASSERT_TRUE(port::user::SetFocus(dlg.GetDlgItem(IDC_OTHER)));
  EXPECT_EQ(TextOf(&dlg, IDC_TEMP), L"12.5");
  dlg.DestroyWindow();
}

// Enter and Escape on a field of a page (a child dialog inside another
// window) go to the window that holds the page, as Windows' dialog manager
// sends them: the page never ends itself and stays where it is.
TEST_F(TypingTest, EnterAndEscapeOnAPagesFieldGoToTheWindowHoldingThePage) {
  CHolderDlg holder;
  ASSERT_TRUE(holder.Create(IDD_HOLDER));
  holder.ShowWindow(SW_SHOW);
  CDialog page(IDD_PAGE_OF, &holder);
  ASSERT_TRUE(page.Create(IDD_PAGE_OF, &holder));
  page.ShowWindow(SW_SHOW);
  CWnd* pField = page.GetDlgItem(IDC_PAGE_FIELD);
  port::user::Type(pField, L"26");
  port::user::Key(pField, VK_RETURN);
  EXPECT_EQ(holder.m_nOk, 1);
  port::user::Key(pField, VK_ESCAPE);
  EXPECT_EQ(holder.m_nCancel, 1);
  EXPECT_TRUE(page.IsWindowVisible());
  EXPECT_EQ(TextOf(&page, IDC_PAGE_FIELD), L"26");
  page.DestroyWindow();
  holder.DestroyWindow();
}

// A one-line field keeps one line: a line break (CR LF as one) or a tab
// pasted in, by the keyboard or by a Paste command, becomes a space, in an
// edit and in an editable list. A text the program sets shows as it is.
TEST_F(TypingTest, PastedLineBreaksAndTabsBecomeSpacesInOneLineFields) {
  CDialog dlg(IDD_NAMES);
  ASSERT_TRUE(dlg.Create(IDD_NAMES));
  dlg.ShowWindow(SW_SHOW);
  const struct {
    const char* szWhat;
    UINT nID;
    bool bKeys;  // Ctrl+V, else WM_PASTE
  } cases[] = {
      {"edit, Ctrl+V", IDC_NAME_EDIT, true},
      {"edit, Paste command", IDC_NAME_EDIT, false},
      {"editable list, Ctrl+V", IDC_NAME_LIST, true},
      {"editable list, Paste command", IDC_NAME_LIST, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    CWnd* pField = dlg.GetDlgItem(c.nID);
    pField->SetWindowText(L"");
    ASSERT_TRUE(port::user::Type(pField, L"A-"));
    QGuiApplication::clipboard()->setText(QString::fromWCharArray(L"\u0412\u0411-1\r\nStore\t2\n\x0b"));
    if (c.bKeys)
      port::user::Key(pField, 'V', MK_CONTROL);
    else
      pField->SendMessage(WM_PASTE);
    EXPECT_EQ(TextOf(&dlg, c.nID), CString(L"A-\u0412\u0411-1 Store 2  "));
    port::user::Type(pField, L"x");  // the caret stays at the end of what was pasted
    EXPECT_EQ(TextOf(&dlg, c.nID), CString(L"A-\u0412\u0411-1 Store 2  x"));
    pField->SetWindowText(L"Old\nname");
    EXPECT_EQ(TextOf(&dlg, c.nID), CString(L"Old\nname"));
  }
  dlg.DestroyWindow();
}

}  // namespace
