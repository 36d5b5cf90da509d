// The sample dialog through the whole road: template, message map, data exchange,
// notifications from user actions, a scripted message box, the dialog keyboard.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <functional>
#include <string>

#include "sample_dialog.h"
#include "testsupport/Modals.h"

namespace {

class SampleDialogTest : public testsupport::ModalTest {};

TEST_F(SampleDialogTest, TemplateBuildsControlsAndDataGoesIntoThem) {
  CSampleDlg dlg;
  dlg.m_strName = L"Room 12";
  dlg.m_nKind = 2;
  dlg.m_bHeating = TRUE;
  dlg.m_nCount = 7;
  dlg.m_nMode = 1;
  port::CScriptedResponder script;
  script.OnDialog(IDD_SAMPLE, [&](port::CModalRequest& r) {
    CWnd* p = r.pWnd;
    CString s;
    p->GetDlgItemText(IDC_NAME, s);
    EXPECT_EQ(s, L"Room 12");
    auto* pKind = static_cast<CComboBox*>(p->GetDlgItem(IDC_KIND));
    EXPECT_EQ(pKind->GetCount(), 3);
    EXPECT_EQ(pKind->GetCurSel(), 2);
    EXPECT_EQ(p->IsDlgButtonChecked(IDC_HEATING), BST_CHECKED);
    EXPECT_EQ(p->IsDlgButtonChecked(IDC_MODE_B), BST_CHECKED);
    EXPECT_EQ(p->IsDlgButtonChecked(IDC_MODE_A), BST_UNCHECKED);
    p->GetDlgItemText(IDC_COUNT, s);
    EXPECT_EQ(s, L"7");
    // Hidden by its template, the others shown.
    EXPECT_FALSE(p->GetDlgItem(IDC_SECRET)->IsWindowVisible());
    EXPECT_TRUE(p->GetDlgItem(IDC_NAME)->IsWindowVisible());
    // The controls that DDX_Control subclassed are the dialog's members.
    EXPECT_EQ(p->GetDlgItem(IDC_UNITS), &dlg.m_list);
    EXPECT_EQ(p->GetDlgItem(IDC_COUNT), &dlg.m_count);
    EXPECT_EQ(dlg.m_list.GetItemCount(), 3);
    EXPECT_EQ(dlg.m_list.GetItemText(1, 1), L"5.6");
    EXPECT_EQ(dlg.m_list.GetItemData(2), 102u);
    EXPECT_EQ(r.strCaption, L"Sample Units");
    EXPECT_EQ(r.ButtonText(IDOK), L"OK");
    EXPECT_TRUE(r.HasButton(IDC_DELETE));
    return IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  // Loading values into the controls does not reach the handlers.
  EXPECT_EQ(dlg.m_nNameChanges, 0);
}

TEST_F(SampleDialogTest, UserActionsReachHandlersAndOkSavesData) {
  CSampleDlg dlg;
  port::CScriptedResponder script;
  script.OnDialog(IDD_SAMPLE, [&](port::CModalRequest& r) {
    CWnd* p = r.pWnd;
    port::user::Type(p->GetDlgItem(IDC_NAME), L"Office");
    EXPECT_EQ(dlg.m_nNameChanges, 6);
    port::user::SelectItem(p->GetDlgItem(IDC_KIND), 0);
    EXPECT_EQ(dlg.m_nKindChanges, 1);
    EXPECT_EQ(dlg.m_nNameKillFocus, 1);  // the focus left the name for the combo
    // A program's own selection sends no notification.
    static_cast<CComboBox*>(p->GetDlgItem(IDC_KIND))->SetCurSel(1);
    EXPECT_EQ(dlg.m_nKindChanges, 1);
    port::user::Click(p->GetDlgItem(IDC_HEATING));
    EXPECT_EQ(dlg.m_nHeatingClicks, 1);
    port::user::Click(p->GetDlgItem(IDC_MODE_B));
    port::user::SelectItem(&dlg.m_list, 2);
    EXPECT_EQ(dlg.m_nListClicks, 1);
    EXPECT_EQ(dlg.m_selectedRows, std::vector<int>{2});
    port::user::Type(&dlg.m_count, L"4x2");
    EXPECT_EQ(dlg.m_count.m_nRefused, 1);
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strName, L"Office");
  EXPECT_EQ(dlg.m_nKind, 1);
  EXPECT_EQ(dlg.m_bHeating, TRUE);
  EXPECT_EQ(dlg.m_nMode, 1);
  EXPECT_EQ(dlg.m_nCount, 42);
}

// Setting an edit's text leaves it as Windows does, whatever it held before:
// the text, the caret at its end, nothing selected, nothing to undo, not
// modified, and one change told; also when the text is the one it shows.
TEST_F(SampleDialogTest, SettingAnEditsTextLeavesItTheSameWayWhateverItHeld) {
  struct Case {
    const char* what;
    void (*before)(CEdit& edit);
  };
  const Case cases[] = {
      {"as set", [](CEdit&) {}},
      {"typed", [](CEdit& e) { port::user::Type(&e, L"x"); e.SendMessage(WM_CHAR, VK_BACK, 0); }},
      {"selected", [](CEdit& e) { e.SetSel(0, -1); }},
      {"caret moved", [](CEdit& e) { e.SetSel(1, 1); }},
      {"undone", [](CEdit& e) { port::user::Type(&e, L"x"); e.Undo(); }},
  };
  CSampleDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
  auto& edit = *static_cast<CEdit*>(dlg.GetDlgItem(IDC_NAME));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    edit.SetWindowText(L"Office");
    edit.SetSel(6, 6);
    c.before(edit);
    const int nChanges = dlg.m_nNameChanges;
    edit.SetWindowText(L"Office");
    CString strText;
    edit.GetWindowText(strText);
    EXPECT_EQ(strText, L"Office");
    int nStart = -1, nEnd = -1;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 6);
    EXPECT_EQ(nEnd, 6);
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_FALSE(edit.GetModify());
    EXPECT_EQ(dlg.m_nNameChanges, nChanges + 1);
  }
  dlg.DestroyWindow();
}

// The Delete button asks; the scripted answer decides whether the row goes.
TEST_F(SampleDialogTest, ScriptedMessageBoxAnswerDrivesTheBranch) {
  struct Case {
    int nAnswer;
    int nRowsLeft;
  };
  for (Case c : {Case{IDNO, 3}, Case{IDYES, 2}}) {
    CSampleDlg dlg;
    int nRows = -1;
    port::CScriptedResponder script;
    script.OnDialog(IDD_SAMPLE, [&](port::CModalRequest& r) {
      port::user::SelectItem(&dlg.m_list, 1);
      port::user::Click(r.pWnd->GetDlgItem(IDC_DELETE));
      nRows = dlg.m_list.GetItemCount();
      return IDCANCEL;
    });
    script.OnMessageBox(c.nAnswer);
    dlg.DoModal();
    EXPECT_EQ(nRows, c.nRowsLeft);
    ASSERT_EQ(script.Shown().size(), 2u);
    const port::CModalRequest& box = script.Shown()[1];
    EXPECT_EQ(box.kind, port::ModalKind::MessageBox);
    EXPECT_EQ(box.strText, L"Delete C-56?");
    EXPECT_EQ(box.strCaption, L"Sample");
    EXPECT_EQ(box.nIcon, static_cast<UINT>(MB_ICONQUESTION));
    ASSERT_EQ(box.buttons.size(), 2u);
    EXPECT_EQ(box.buttons[0].first, IDYES);
    EXPECT_EQ(box.buttons[1].first, IDNO);
  }
}

// Letters that have no virtual key (Cyrillic) arrive as Latin ones do: each
// key is one change of the edit, and the text is what was typed.
TEST_F(SampleDialogTest, LettersWithoutAVirtualKeyArriveAsLatinOnesDo) {
  const CString typed = L"Зал-7 Hall ёж";
  CSampleDlg dlg;
  port::CScriptedResponder script;
  script.OnDialog(IDD_SAMPLE, [&](port::CModalRequest& r) {
    port::user::Type(r.pWnd->GetDlgItem(IDC_NAME), typed);
    EXPECT_EQ(dlg.m_nNameChanges, typed.GetLength());
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strName, typed);
}

// A number the exchange cannot read keeps the dialog open with MFC's message.
TEST_F(SampleDialogTest, BadNumberIsRefusedAndTheDialogStaysOpen) {
  CSampleDlg dlg;
  port::CScriptedResponder script;
  script.OnDialog(IDD_SAMPLE, [&](port::CModalRequest& r) {
    r.pWnd->SetDlgItemText(IDC_COUNT, L"99999999999");
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_SAMPLE, [&](port::CModalRequest& r) {
    EXPECT_FALSE(static_cast<CDialog*>(r.pWnd)->IsEnded_());
    EXPECT_EQ(CWnd::GetFocus(), &dlg.m_count);
    r.pWnd->SetDlgItemText(IDC_COUNT, L"12");
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.Shown()[1].strText, L"Please enter an integer.");
  EXPECT_EQ(dlg.m_nCount, 12);
}

// A number of the dialog's data shows with the program's decimal mark and is
// read back with it (or the point); a text with two marks is refused.
class CMarkDlg : public CSampleDlg {
 public:
  double m_dbValue = 2.5;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CSampleDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SECRET, m_dbValue);
  }
};

TEST_F(SampleDialogTest, NumbersShowAndReadTheDecimalMark) {
  port::SetDecimalMark(L',');
  struct {
    const wchar_t* szTyped;
    double dbRead;
  } cases[] = {{L"3,75", 3.75}, {L"1.5", 1.5}, {L" -0,5 ", -0.5}};
  for (const auto& c : cases) {
    CMarkDlg dlg;
    port::CScriptedResponder script;
    script.OnDialog(IDD_SAMPLE, [&](port::CModalRequest& r) {
      CString s;
      r.pWnd->GetDlgItemText(IDC_SECRET, s);
      EXPECT_EQ(s, L"2,5");
      r.pWnd->SetDlgItemText(IDC_SECRET, L"1,2.5");
      return IDOK;
    });
    script.OnMessageBox(IDOK);
    script.OnDialog(IDD_SAMPLE, [&](port::CModalRequest& r) {
      r.pWnd->SetDlgItemText(IDC_SECRET, c.szTyped);
      return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(script.Shown()[1].strText, L"Please enter a number.");
    EXPECT_DOUBLE_EQ(dlg.m_dbValue, c.dbRead) << CStringA(c.szTyped).GetString();
  }
  port::SetDecimalMark(L'.');
}

TEST_F(SampleDialogTest, EnterAndEscapeWorkThroughPreTranslateMessage) {
  for (UINT vk : {VK_RETURN, VK_ESCAPE}) {
    CSampleDlg dlg;
    port::CScriptedResponder script;
    script.OnDialog(IDD_SAMPLE, [&](port::CModalRequest& r) {
      port::user::Key(r.pWnd->GetDlgItem(IDC_NAME), vk);
      return 0;
    });
    EXPECT_EQ(dlg.DoModal(), vk == VK_RETURN ? IDOK : IDCANCEL);
  }
}

// An open list keeps Escape (the list closes, the choice stays) and Return (the
// highlighted item is taken); the dialog sees neither. Closed, the combo box
// leaves both to the dialog.
TEST_F(SampleDialogTest, OpenListKeepsEscapeAndReturn) {
  for (UINT vk : {VK_RETURN, VK_ESCAPE}) {
    CSampleDlg dlg;
    port::CScriptedResponder script;
    script.OnDialog(IDD_SAMPLE, [&](port::CModalRequest& r) {
      auto* pKind = static_cast<CComboBox*>(r.pWnd->GetDlgItem(IDC_KIND));
      pKind->ShowDropDown(TRUE);
      EXPECT_TRUE(pKind->GetDroppedState());
      port::user::Key(pKind, VK_DOWN);
      port::user::Key(pKind, VK_ESCAPE);
      EXPECT_FALSE(pKind->GetDroppedState());
      EXPECT_EQ(pKind->GetCurSel(), 1);
      EXPECT_EQ(dlg.m_nKindChanges, 0);
      pKind->ShowDropDown(TRUE);
      port::user::Key(pKind, VK_DOWN);
      port::user::Key(pKind, VK_RETURN);
      EXPECT_FALSE(pKind->GetDroppedState());
      EXPECT_EQ(pKind->GetCurSel(), 2);
      EXPECT_EQ(dlg.m_nKindChanges, 1);
      EXPECT_FALSE(dlg.IsEnded_());
      port::user::Key(pKind, vk);
      return 0;
    });
    EXPECT_EQ(dlg.DoModal(), vk == VK_RETURN ? IDOK : IDCANCEL);
    EXPECT_EQ(dlg.m_nKind, vk == VK_RETURN ? 2 : 1);
  }
}

// The list opened by a click and closed without a new choice (Escape, a click
// on the item already chosen, the program closing it) sends no change notice,
// as on Windows; Escape and the program end it with CBN_SELENDCANCEL. A new
// item chosen sends the change and CBN_SELENDOK.
TEST_F(SampleDialogTest, ListClosedWithoutANewChoiceSendsNoChange) {
  const struct {
    const char* szWhat;
    std::function<void(CComboBox*)> close;
    int nSel;
    const char* szNotices;
  } cases[] = {
      {"Escape", [](CComboBox* p) { port::user::Key(p, VK_ESCAPE); }, 1, "cancel closeup "},
      {"Escape after moving in the list",
       [](CComboBox* p) {
         port::user::Key(p, VK_DOWN);
         port::user::Key(p, VK_ESCAPE);
       },
       1, "cancel closeup "},
      {"the same item clicked", [](CComboBox* p) { port::user::SelectItem(p, 1); }, 1, "closeup ok "},
      {"closed by the program", [](CComboBox* p) { p->ShowDropDown(FALSE); }, 1, "cancel closeup "},
      {"another item clicked", [](CComboBox* p) { port::user::SelectItem(p, 2); }, 2, "closeup change ok "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    CSampleDlg dlg;
    port::CScriptedResponder script;
    script.OnDialog(IDD_SAMPLE, [&](port::CModalRequest& r) {
      auto* pKind = static_cast<CComboBox*>(r.pWnd->GetDlgItem(IDC_KIND));
      port::user::Click(pKind);
      EXPECT_TRUE(pKind->GetDroppedState());
      c.close(pKind);
      EXPECT_FALSE(pKind->GetDroppedState());
      EXPECT_EQ(pKind->GetCurSel(), c.nSel);
      EXPECT_EQ(dlg.m_strKindNotices, c.szNotices);
      return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nKind, c.nSel);
  }
}

TEST_F(SampleDialogTest, MenuCommandsRouteThroughTheMessageMap) {
  CSampleDlg dlg;
  port::CScriptedResponder script;
  HMENU hBar = nullptr, hPopup = nullptr;
  script.OnDialog(IDD_SAMPLE, [&](port::CModalRequest& r) {
    CWnd* p = r.pWnd;
    if (p->GetMenu() == nullptr) {
      ADD_FAILURE() << "the template's menu is missing";
      return IDCANCEL;
    }
    hBar = p->GetMenu()->GetSafeHmenu();
    hPopup = ::GetSubMenu(hBar, 0);
    EXPECT_EQ(p->GetMenu()->GetSubMenu(0)->GetMenuItemCount(), 5u);
    EXPECT_TRUE(port::user::MenuCommand(p, ID_SAMPLE_SECOND));
    // The update handler disables Locked, so choosing it does nothing.
    EXPECT_FALSE(port::user::MenuCommand(p, ID_SAMPLE_LOCKED));
    dlg.m_bLockedEnabled = true;
    EXPECT_TRUE(port::user::MenuCommand(p, ID_SAMPLE_LOCKED));
    // Sent directly, a disabled command is refused as well.
    dlg.m_bLockedEnabled = false;
    p->SendMessage(WM_COMMAND, ID_SAMPLE_LOCKED);
    p->SendMessage(WM_COMMAND, ID_SAMPLE_THIRD);
    return IDCANCEL;
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.m_commands, (std::vector<UINT>{ID_SAMPLE_SECOND, ID_SAMPLE_LOCKED, ID_SAMPLE_THIRD}));
  // The menu bar and its popups went with the window.
  ASSERT_NE(hBar, nullptr);
  EXPECT_EQ(::GetMenuItemCount(hBar), -1);
  EXPECT_EQ(::GetMenuItemCount(hPopup), -1);
  EXPECT_EQ(CMenu::FromHandle(hBar), nullptr);
}

TEST_F(SampleDialogTest, ModelessDialogSeesTimersAndUserMessages) {
  CSampleDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
  EXPECT_EQ(dlg.SendMessage(WM_SAMPLE_PING, 5), 42);
  EXPECT_EQ(dlg.m_nPings, 1);
  EXPECT_TRUE(dlg.PostMessage(WM_SAMPLE_PING, 6));
  EXPECT_EQ(dlg.m_nPings, 1);  // queued until the loop runs
  EXPECT_TRUE(port::PumpUntil([&] { return dlg.m_nPings == 2; }, 2000));
  EXPECT_EQ(dlg.m_lastPing, 6u);
  dlg.SetTimer(1, 10, nullptr);
  EXPECT_TRUE(port::PumpUntil([&] { return dlg.m_nTimerTicks >= 2; }, 3000));
  dlg.KillTimer(1);
  int n = dlg.m_nTimerTicks;
  port::PumpMessages(50);
  EXPECT_EQ(dlg.m_nTimerTicks, n);
  HWND hWnd = dlg.m_hWnd;
  dlg.DestroyWindow();
  EXPECT_FALSE(::PostMessageW(hWnd, WM_SAMPLE_PING, 0, 0));
}

// A dialog whose first control is a tab stop: the focus starts there, and the tab
// order skips what is not a tab stop, disabled or hidden, and wraps both ways.
TEST_F(SampleDialogTest, TabOrderStartsAtTheFirstTabStopAndWraps) {
  using namespace port::rc;
  enum { IDD_TABS = 9400, IDC_FIRST = 9401, IDC_OFF = 9402, IDC_LABEL = 9403, IDC_HIDDEN = 9404 };
  port::ResourceModule tabs(reinterpret_cast<HMODULE>(0x7C000),
                            {DIALOG(IDD_TABS, 0, 0, 160, 80, L"Tabs", WS_POPUP | WS_CAPTION,
                                    {
                                        EDITTEXT(IDC_FIRST, 7, 7, 100, 14),
                                        EDITTEXT(IDC_OFF, 7, 25, 100, 14).Disabled(),
                                        LTEXT(L"Label", IDC_LABEL, 7, 43, 40, 8),
                                        EDITTEXT(IDC_HIDDEN, 50, 43, 40, 12).Hidden(),
                                        DEFPUSHBUTTON(L"OK", IDOK, 50, 60, 50, 14),
                                        PUSHBUTTON(L"Cancel", IDCANCEL, 103, 60, 50, 14),
                                    })});
  // OnInitDialog returns TRUE: the modal dialog opens with the focus on the first edit.
  {
    CDialog dlg(IDD_TABS);
    port::CScriptedResponder script;
    int nFocus = 0;
    script.OnDialog(IDD_TABS, [&](port::CModalRequest&) {
      if (CWnd* pFocus = CWnd::GetFocus()) nFocus = pFocus->GetDlgCtrlID();
      return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(nFocus, static_cast<int>(IDC_FIRST));
  }
  CDialog dlg(IDD_TABS);
  ASSERT_TRUE(dlg.Create(IDD_TABS));
  EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDC_FIRST));
  struct Case {
    int nFrom;  // 0: no control
    BOOL bPrevious;
    int nExpected;
  };
  for (Case c : {Case{0, FALSE, IDC_FIRST}, Case{0, TRUE, IDCANCEL}, Case{IDC_FIRST, FALSE, IDOK},
                 Case{IDOK, FALSE, IDCANCEL}, Case{IDCANCEL, FALSE, IDC_FIRST}, Case{IDC_FIRST, TRUE, IDCANCEL},
                 Case{IDOK, TRUE, IDC_FIRST}, Case{IDC_LABEL, FALSE, IDOK}}) {
    CWnd* pFrom = c.nFrom ? dlg.GetDlgItem(c.nFrom) : nullptr;
    CWnd* pNext = dlg.GetNextDlgTabItem(pFrom, c.bPrevious);
    ASSERT_NE(pNext, nullptr) << c.nFrom << " " << c.bPrevious;
    EXPECT_EQ(pNext->GetDlgCtrlID(), c.nExpected) << c.nFrom << " " << c.bPrevious;
  }
  // With only one tab stop left, it is its own next.
  dlg.GetDlgItem(IDOK)->EnableWindow(FALSE);
  dlg.GetDlgItem(IDCANCEL)->ShowWindow(SW_HIDE);
  EXPECT_EQ(dlg.GetNextDlgTabItem(dlg.GetDlgItem(IDC_FIRST)), dlg.GetDlgItem(IDC_FIRST));
  dlg.DestroyWindow();
}

TEST_F(SampleDialogTest, MissingTemplateGivesMinusOne) {
  CDialog dlg(4242);
  EXPECT_EQ(dlg.DoModal(), -1);
}

}  // namespace


// The keypad's Enter is Return: in an open list it takes the highlighted item
// and the dialog sees nothing, whether the window system asks first whether
// the key is a shortcut (as it asks for a real keyboard's key) or not; with the
// list closed it presses the dialog's OK.
TEST_F(SampleDialogTest, KeypadEnterActsAsReturn) {
  const auto send = [](QWidget* w, int nKey, bool bShortcutAsked) {
    const Qt::KeyboardModifiers mods = nKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    if (bShortcutAsked) {
      QKeyEvent asked(QEvent::ShortcutOverride, nKey, mods, QStringLiteral("\r"));
      QCoreApplication::sendEvent(w, &asked);
    }
    QKeyEvent press(QEvent::KeyPress, nKey, mods, QStringLiteral("\r"));
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, mods, QStringLiteral("\r"));
    QCoreApplication::sendEvent(w, &release);
  };
  for (bool bShortcutAsked : {false, true}) {
    SCOPED_TRACE(bShortcutAsked ? "asked as a shortcut first" : "pressed only");
    std::string results[2];
    for (int nKey : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
      CSampleDlg dlg;
      port::CScriptedResponder script;
      std::string& result = results[nKey == Qt::Key_Enter ? 1 : 0];
      script.OnDialog(IDD_SAMPLE, [&](port::CModalRequest& r) {
        auto* pKind = static_cast<CComboBox*>(r.pWnd->GetDlgItem(IDC_KIND));
        pKind->ShowDropDown(TRUE);
        port::user::Key(pKind, VK_DOWN);
        QComboBox* pOpen = nullptr;
        for (QWidget* w : QApplication::allWidgets())
          if (auto* cb = qobject_cast<QComboBox*>(w); cb != nullptr && cb->view()->isVisible()) pOpen = cb;
        if (pOpen == nullptr) {
          ADD_FAILURE() << "the list did not open";
          return IDCANCEL;
        }
        send(pOpen->view(), nKey, bShortcutAsked);
        result = "open " + std::to_string(pKind->GetDroppedState()) + " item " + std::to_string(pKind->GetCurSel()) +
                 " changes " + std::to_string(dlg.m_nKindChanges) + " ended " + std::to_string(dlg.IsEnded_());
        send(pOpen, nKey, bShortcutAsked);
        return 0;
      });
      EXPECT_EQ(dlg.DoModal(), IDOK);
      EXPECT_EQ(dlg.m_nKind, 2);
    }
    EXPECT_EQ(results[0].substr(0, 14), "open 0 item 2 ");
    EXPECT_NE(results[0].find("ended 0"), std::string::npos) << results[0];
    EXPECT_EQ(results[1], results[0]);
  }
}
