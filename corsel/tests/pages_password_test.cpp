// The price password: legacy and salted digests, storing a new password in
// the price database, and the change dialog driven through the responder.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Adolink.h"
#include "FileTools.h"
#include "ModifyPassword.h"
#include "PricePassword.h"
#include "port/responder.h"
#include "testsupport/Modals.h"
#include "testsupport/Pictures.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"

namespace fs = std::filesystem;

namespace {

TEST(PasswordDigest, LegacyMd5IsComparedExactly) {
  const CString szStored = MD5(L"prices");
  ASSERT_EQ(szStored.GetLength(), 32);
  EXPECT_TRUE(CheckPasswordDigest(L"prices", szStored));
  EXPECT_FALSE(CheckPasswordDigest(L"Prices", szStored));
  EXPECT_FALSE(CheckPasswordDigest(L"", szStored));
  CString szLower = szStored;
  szLower.MakeLower();
  EXPECT_FALSE(CheckPasswordDigest(L"prices", szLower));  // the computed digest is upper case
  // The digest of the empty text is a password like any other.
  EXPECT_TRUE(CheckPasswordDigest(L"", MD5(L"")));
  // No stored digest: no password is set.
  EXPECT_TRUE(CheckPasswordDigest(L"anything", L""));
}

// A legacy digest is of the password's bytes in the ANSI code page of the
// system it was set on (digests worked out beside the program): the password
// is accepted whatever that code page was, while a text a code page cannot
// hold is never hashed in it, so neither "?" for each letter nor another text
// of as many letters passes for it.
TEST(PasswordDigest, ALegacyDigestIsOfThePasswordsBytesInItsOwnCodePage) {
  const struct Case {
    const char* szHashed;    // the text hashed and the code page it was hashed in
    const wchar_t* szStored;
    const wchar_t* szTyped;
    bool bAccepted;
  } cases[] = {
      {"Cyrillic in 1251", L"749789E4982B0C563F6729AAC100A614", L"пароль", true},
      {"Cyrillic in 1251", L"749789E4982B0C563F6729AAC100A614", L"секрет", false},
      {"Cyrillic in 1251", L"749789E4982B0C563F6729AAC100A614", L"??????", false},
      {"Cyrillic in 1251", L"749789E4982B0C563F6729AAC100A614", L"пароли", false},
      {"German in 1252", L"E682E5D097523765CDE5E59DF6139363", L"Größe", true},
      {"German in 1252", L"E682E5D097523765CDE5E59DF6139363", L"Grösse", false},
      {"Greek in 1253", L"B3B3156459C70A8F626E8E428FA39F8E", L"κλειδί", true},
      {"Japanese in 932", L"3120E4D4A15A151CD4DDFA5313EBD9F8", L"パスワード", true},
      // Set in 1252, a Cyrillic password became "??????": only that text was
      // hashed, and no Cyrillic text is taken for it.
      {"Cyrillic in 1252", L"DF64DC2EB4A0B85091DD31EB4923EAAC", L"пароль", false},
      {"Cyrillic in 1252", L"DF64DC2EB4A0B85091DD31EB4923EAAC", L"??????", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.szHashed << ", typed " << CStringA(c.szTyped).GetString());
    EXPECT_EQ(CheckPasswordDigest(c.szTyped, c.szStored), c.bAccepted);
  }
}

// The code page the suite runs in is tried too: set there, a password is
// accepted whatever else the legacy list holds. Thorn and eth stand in 1252
// alone (1254 and 1250 put other letters on those bytes), Cyrillic in 1251.
TEST(PasswordDigest, ALegacyDigestIsTriedInTheCodePageInForce) {
  const struct Case {
    UINT nInForce;
    const wchar_t* szStored;  // MD5 of the password's bytes in that code page
    const wchar_t* szTyped;
    bool bAccepted;
  } cases[] = {
      {1251, L"749789E4982B0C563F6729AAC100A614", L"\u043F\u0430\u0440\u043E\u043B\u044C", true},  // "пароль"
      {1251, L"749789E4982B0C563F6729AAC100A614", L"??????", false},
      {1252, L"440FC746F04A74F588544270CB92397E", L"\u00DE\u00F3r", true},                     // "Þór"
      {1252, L"FF917793D265D2392F835BA51D897FEA", L"\u00F0\u00D0\u00FE\u00DE", true},       // "ðÐþÞ"
      {1252, L"440FC746F04A74F588544270CB92397E", L"?\u00F3r", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code page " << c.nInForce << ", typed " << CStringA(c.szTyped).GetString());
    testsupport::ScopedCodePage codePage(c.nInForce);
    EXPECT_EQ(CheckPasswordDigest(c.szTyped, c.szStored), c.bAccepted);
  }
}

TEST(PasswordDigest, NewDigestsAreSaltedArgon2id) {
  const CString a = MakePasswordDigest(L"Schlüssel 1");
  const CString b = MakePasswordDigest(L"Schlüssel 1");
  EXPECT_EQ(a.Left(10), CString(L"$argon2id$"));
  EXPECT_NE(a, b);  // a salt of its own each time
  EXPECT_TRUE(CheckPasswordDigest(L"Schlüssel 1", a));
  EXPECT_TRUE(CheckPasswordDigest(L"Schlüssel 1", b));
  EXPECT_FALSE(CheckPasswordDigest(L"Schlussel 1", a));
  EXPECT_FALSE(CheckPasswordDigest(L"", a));
  // A damaged text never matches.
  EXPECT_FALSE(CheckPasswordDigest(L"Schlüssel 1", a.Left(a.GetLength() - 4)));
}

// A copy of the demo price database in a temporary program folder.
class PricePasswordTest : public testsupport::ModalTest {
 protected:
  void SetUp() override {
    const fs::path source = fs::current_path() / "Price.mdb";
    ASSERT_TRUE(fs::exists(source)) << "build the data first";
    fs::copy_file(source, m_folder.Path() / "Price.mdb");
  }
  void SetStored(const CString& szDigest) {
    XAdo ado;
    ASSERT_TRUE(ado.OpenDatabase(FilePath() + L"\\Price.mdb"));
    XRecord r(ado);
    ASSERT_TRUE(r.Execute(L"UPDATE PricePassword SET [Password] = '" + SqlText(szDigest) + L"'"));
  }
  CString Stored() {
    XAdo ado;
    if (!ado.OpenDatabase(FilePath() + L"\\Price.mdb")) return L"<no database>";
    XRecord r(ado);
    CString sz;
    if (!r.QueryData(L"select [Password] from PricePassword") || r.GetRecordCount() == 0) return L"<no row>";
    r.MoveFirst();
    r.GetFieldValue(L"Password", sz);
    return sz;
  }
  testsupport::TempProgramFolder m_folder;
};

TEST_F(PricePasswordTest, SaveStoresAnArgon2idTextThatOnlyTheNewPasswordOpens) {
  SetStored(MD5(L"old"));
  EXPECT_TRUE(CheckPasswordDigest(L"old", Stored()));
  ASSERT_EQ(SavePricePassword(L"n\u00E9w'pass"), 1);
  const CString szStored = Stored();
  EXPECT_EQ(szStored.Left(10), CString(L"$argon2id$"));
  EXPECT_TRUE(CheckPasswordDigest(L"n\u00E9w'pass", szStored));
  EXPECT_FALSE(CheckPasswordDigest(L"old", szStored));
}

TEST_F(PricePasswordTest, SaveFailuresAreReported) {
  XAdo ado;
  ASSERT_TRUE(ado.OpenDatabase(FilePath() + L"\\Price.mdb"));
  XRecord(ado).Execute(L"Delete * from PricePassword");
  ado.Close();
  EXPECT_EQ(SavePricePassword(L"x"), 0);  // no row to hold the password
  EXPECT_EQ(Stored(), CString(L"<no row>"));
  fs::remove(m_folder.Path() / "Price.mdb");
  EXPECT_EQ(SavePricePassword(L"x"), 0);
}

TEST_F(PricePasswordTest, ChangeDialogChecksOldThenNewThenStores) {
  SetStored(MD5(L"old"));
  port::CScriptedResponder script;
  // A wrong old password with two different new ones: only the old-password message.
  script.OnDialog(IDD_MODIFY_PASSWORD, [&](port::CModalRequest& r) -> port::CModalReply {
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "pages_modify_password.png"));
    port::user::Type(r.pWnd->GetDlgItem(IDC_EDIT_OLD_PASSWORD), L"wrong");
    port::user::Type(r.pWnd->GetDlgItem(IDC_EDIT_NEW_PASSWORD), L"a");
    port::user::Type(r.pWnd->GetDlgItem(IDC_EDIT_CONFIRM_PASSWORD), L"b");
    r.pWnd->SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(r.pWnd->IsWindowVisible());
    // Old now right, the new entries still differ.
    r.pWnd->SetDlgItemText(IDC_EDIT_OLD_PASSWORD, L"old");
    r.pWnd->SendMessage(WM_COMMAND, IDOK);
    CString sz;
    r.pWnd->GetDlgItemText(IDC_EDIT_CONFIRM_PASSWORD, sz);
    EXPECT_EQ(sz, CString(L"b"));  // the typed texts stay
    r.pWnd->SetDlgItemText(IDC_EDIT_CONFIRM_PASSWORD, L"a");
    r.pWnd->SendMessage(WM_COMMAND, IDOK);
    return port::CModalReply(IDCANCEL);  // not reached when OK closed the dialog
  });
  script.OnMessageBox(IDOK).OnMessageBox(IDOK).OnMessageBox(IDOK);
  CModifyPassword dlg(Stored());
  EXPECT_EQ(dlg.DoModal(), IDOK);
  const auto& shown = script.Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1].strText, CString(L"The old password is incorrect."));
  EXPECT_EQ(shown[2].strText, CString(L"You type two difference new password."));
  EXPECT_EQ(shown[3].strText, CString(L"Modify succeed."));
  EXPECT_TRUE(CheckPasswordDigest(L"a", Stored()));
  EXPECT_FALSE(CheckPasswordDigest(L"old", Stored()));
}

TEST_F(PricePasswordTest, NoStoredPasswordAcceptsAnyOldTextAndEmptyNewOnes) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_MODIFY_PASSWORD, [&](port::CModalRequest& r) -> port::CModalReply {
    port::user::Type(r.pWnd->GetDlgItem(IDC_EDIT_OLD_PASSWORD), L"whatever");
    r.pWnd->SendMessage(WM_COMMAND, IDOK);
    return port::CModalReply(IDCANCEL);
  });
  script.OnMessageBox(IDOK);
  CModifyPassword dlg(L"");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(CheckPasswordDigest(L"", Stored()));
  EXPECT_NE(Stored(), CString());  // the empty password is now a set password
}

TEST_F(PricePasswordTest, FailedStoreKeepsTheDialogOpen) {
  fs::remove(m_folder.Path() / "Price.mdb");
  port::CScriptedResponder script;
  script.OnDialog(IDD_MODIFY_PASSWORD, [&](port::CModalRequest& r) -> port::CModalReply {
    port::user::Type(r.pWnd->GetDlgItem(IDC_EDIT_NEW_PASSWORD), L"n");
    port::user::Type(r.pWnd->GetDlgItem(IDC_EDIT_CONFIRM_PASSWORD), L"n");
    r.pWnd->SendMessage(WM_COMMAND, IDOK);
    return port::CModalReply(IDCANCEL);
  });
  script.OnMessageBox(IDOK);
  CModifyPassword dlg(L"");
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].strText, CString(L"The password could not be saved."));
}

}  // namespace
