/*
 * Checks the registry wrapper by writing through CRegProperty and reading back, either through the
 * wrapper or with plain Win32 calls that reveal the stored type. Single values go straight through
 * SetValue and GetValue. Bound values take another path: a sub key gives a handle, variables are
 * attached to that handle, and Init, Store or Read then moves them together. A second object on
 * the same path reads into fresh variables, which shows that the values come from the registry and
 * not from memory.
 */
#include <cstring>

#include "XRegObject.h"
#include "widgetry_fixture.h"

namespace {

// The tests use separate paths, so their values do not mix. The checks for a missing key need
// those paths to be absent at the start.
class RegistryTest : public WidgetryTest {};

// Goes around the wrapper to show how a value is really stored. A key that cannot be opened gives
// REG_NONE.
DWORD RawType(const wchar_t* pszKey, const wchar_t* pszName, std::vector<BYTE>* pData = nullptr) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, pszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return REG_NONE;
  DWORD dwType = REG_NONE, dwSize = 0;
  // Passing no buffer returns just the type and the size in bytes, which the second query needs
  // for its buffer.
  RegQueryValueExW(hKey, pszName, nullptr, &dwType, nullptr, &dwSize);
  if (pData) {
    pData->assign(dwSize, 0);
    RegQueryValueExW(hKey, pszName, nullptr, nullptr, pData->data(), &dwSize);
  }
  RegCloseKey(hKey);
  return dwType;
}

// Opens and never creates, so the check cannot bring about the key it is looking for.
bool KeyExists(const wchar_t* pszKey) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, pszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  RegCloseKey(hKey);
  return true;
}

TEST_F(RegistryTest, DialogPositionKeyHoldsDwords) {
  // The two parts are joined with a backslash, giving the path that RawType opens below.
  CRegProperty root(L"Pelumo\\1.0\\DlgPos", L"COptionDlg");
  // The cast selects the DWORD overload; a plain 120 would go to the one for int.
  EXPECT_TRUE(root.SetValue(L"x", static_cast<DWORD>(120)));
  EXPECT_EQ(RawType(L"Pelumo\\1.0\\DlgPos\\COptionDlg", L"x"), static_cast<DWORD>(REG_DWORD));
  DWORD x = 0;
  EXPECT_TRUE(root.GetValue(L"x", x));
  EXPECT_EQ(x, 120u);
}

TEST_F(RegistryTest, EveryValueTypeRoundTrips) {
  CRegProperty root(L"WidgetryTest\\Types", L"Values");
  // The null pointer ends the list, as no count is passed.
  const wchar_t* list[] = {L"one", L"two", nullptr};
  // The zero byte in the middle shows that the length given counts, and not a terminator.
  const BYTE blob[] = {1, 2, 0, 255};
  ASSERT_TRUE(root.SetValue(L"text", L"C:\\Projects", false));
  ASSERT_TRUE(root.SetValue(L"expand", L"%HOME%\\x", true));
  ASSERT_TRUE(root.SetValue(L"dword", static_cast<DWORD>(0xFFFFFFFE)));
  ASSERT_TRUE(root.SetValue(L"int", -42));
  ASSERT_TRUE(root.SetValue(L"bool", true));
  ASSERT_TRUE(root.SetValue(L"double", 2.5));
  ASSERT_TRUE(root.SetValue(L"blob", blob, sizeof(blob)));
  ASSERT_TRUE(root.SetValue(L"list", list));

  const wchar_t* key = L"WidgetryTest\\Types\\Values";
  EXPECT_EQ(RawType(key, L"text"), static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(RawType(key, L"expand"), static_cast<DWORD>(REG_EXPAND_SZ));
  std::vector<BYTE> data;
  EXPECT_EQ(RawType(key, L"bool", &data), static_cast<DWORD>(REG_BINARY));
  // A bool takes a single byte of binary data, whereas a double is stored as text.
  EXPECT_EQ(data, std::vector<BYTE>{1});
  EXPECT_EQ(RawType(key, L"double", &data), static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(RawType(key, L"list", &data), static_cast<DWORD>(REG_MULTI_SZ));
  std::wstring multi(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
  // Nine characters: "one" and "two" with a terminator each make eight, and one more ends the
  // list. The length is given because the string would otherwise stop at the first zero.
  EXPECT_EQ(multi, std::wstring(L"one\0two\0\0", 9));

  CString text;
  // Starts as true so that the false checked below must have been written by the call.
  bool bExpand = true;
  EXPECT_TRUE(root.GetValue(L"text", text, &bExpand));
  EXPECT_EQ(text, L"C:\\Projects");
  EXPECT_FALSE(bExpand);
  EXPECT_TRUE(root.GetValue(L"expand", text, &bExpand));
  EXPECT_TRUE(bExpand);
  DWORD dw = 0;
  EXPECT_TRUE(root.GetValue(L"dword", dw));
  EXPECT_EQ(dw, 0xFFFFFFFEu);
  int n = 0;
  EXPECT_TRUE(root.GetValue(L"int", n));
  EXPECT_EQ(n, -42);
  bool b = false;
  EXPECT_TRUE(root.GetValue(L"bool", b));
  EXPECT_TRUE(b);
  double d = 0;
  EXPECT_TRUE(root.GetValue(L"double", d));
  EXPECT_DOUBLE_EQ(d, 2.5);
  BYTE back[4] = {};
  EXPECT_TRUE(root.GetValue(L"blob", back, 4));
  EXPECT_EQ(std::memcmp(back, blob, 4), 0);

  // A read of another type fails and leaves the variable (a DWORD becomes 0).
  n = 7;
  EXPECT_FALSE(root.GetValue(L"text", n));
  EXPECT_EQ(n, 7);
  dw = 9;
  EXPECT_FALSE(root.GetValue(L"text", dw));
  EXPECT_EQ(dw, 0u);
  EXPECT_FALSE(root.GetValue(L"missing", dw));
  EXPECT_EQ(dw, 0u);
}

// A text that does not fit is cut and the read still succeeds: of ABCDEFGH, five characters hold
// ABCD and the terminator.
TEST_F(RegistryTest, TextIntoABufferIsAlwaysTerminated) {
  CRegProperty root(L"WidgetryTest\\Buffer", L"Values");
  ASSERT_TRUE(root.SetValue(L"name", L"ABCDEFGH", false));
  wchar_t buffer[5];
  // The filler makes a missing terminator visible.
  std::wmemset(buffer, L'#', 5);
  EXPECT_TRUE(root.GetValue(L"name", buffer, 5, nullptr));
  EXPECT_STREQ(buffer, L"ABCD");
  wchar_t big[20];
  EXPECT_TRUE(root.GetValue(L"name", big, 20, nullptr));
  EXPECT_STREQ(big, L"ABCDEFGH");
}

TEST_F(RegistryTest, VersionedSubKeyAndBindings) {
  CRegProperty root(L"WidgetryTest\\Versioned", L"", 2.5);
  // The version is written with six decimals, so 2.5 becomes "2.500000" and forms the last part of
  // the root key.
  EXPECT_EQ(root.GetVersion(), L"2.500000");
  EXPECT_EQ(root.GetRootKey(true), L"WidgetryTest\\Versioned\\2.500000");
  // With no class name given, one is made from "Class" and the key's name.
  const DWORD hGrid = root.CreateSubKey(L"Grid", true, nullptr);
  CXRegObject* pGrid = root.LookUp(hGrid);
  ASSERT_NE(pGrid, nullptr);
  EXPECT_EQ(pGrid->GetClassname(), L"ClassGrid");
  // An unknown handle gives null here, and AttachValue refuses it below.
  EXPECT_EQ(root.LookUp(hGrid + 100), nullptr);

  DWORD dwWidth = 640;
  int nCols = 3;
  bool bVisible = true;
  CString strName = L"Main";
  // The address is kept and used by later calls, so an attached variable must outlive them.
  EXPECT_TRUE(root.AttachValue(hGrid, &dwWidth, L"width"));
  EXPECT_TRUE(root.AttachValue(hGrid, &nCols, L"cols"));
  EXPECT_TRUE(root.AttachValue(hGrid, &bVisible, L"visible"));
  EXPECT_TRUE(root.AttachValue(hGrid, &strName, L"name"));
  EXPECT_FALSE(root.AttachValue(hGrid + 100, &nCols, L"cols"));

  // A missing key: Init stores the current values as defaults.
  EXPECT_FALSE(KeyExists(L"WidgetryTest\\Versioned\\2.500000\\Grid"));
  EXPECT_TRUE(root.Init());
  EXPECT_TRUE(KeyExists(L"WidgetryTest\\Versioned\\2.500000\\Grid"));

  // An existing key: Init reads.
  CRegProperty again(L"WidgetryTest\\Versioned", L"", 2.5);
  const DWORD h = again.CreateSubKey(L"Grid", true, nullptr);
  // The starting values differ from the stored ones, so a match proves that Init read them.
  DWORD w = 0;
  int c = 0;
  bool v = false;
  CString s;
  again.AttachValue(h, &w, L"width");
  again.AttachValue(h, &c, L"cols");
  again.AttachValue(h, &v, L"visible");
  again.AttachValue(h, &s, L"name");
  EXPECT_TRUE(again.Init());
  EXPECT_EQ(w, 640u);
  EXPECT_EQ(c, 3);
  EXPECT_TRUE(v);
  EXPECT_EQ(s, L"Main");
}

// A long is stored as a 32-bit DWORD and read back sign-extended into the
// whole variable, whatever it held before.
TEST_F(RegistryTest, LongValuesKeepTheirSign) {
  CRegProperty root(L"WidgetryTest\\Long", L"Values");
  const DWORD h = root.CreateSubKey(L"Offsets");
  long lOffset = -5;
  long lCount = 70000;
  ASSERT_TRUE(root.AttachValue(h, &lOffset, L"offset"));
  ASSERT_TRUE(root.AttachValue(h, &lCount, L"count"));
  ASSERT_TRUE(root.Store());
  DWORD dwStored = 0;
  ASSERT_TRUE(root.LookUp(h)->GetValue(L"offset", dwStored));
  // -5 in 32 bits is 0x100000000 minus 5, which is 0xFFFFFFFB.
  EXPECT_EQ(dwStored, 0xFFFFFFFBu);

  CRegProperty again(L"WidgetryTest\\Long", L"Values");
  const DWORD hAgain = again.CreateSubKey(L"Offsets");
  long lReadOffset = 0;
  // Starting at -1 sets every bit. Where a long has 64 bits, writing just the lower half would
  // leave the upper bits set and not give 70000.
  long lReadCount = -1;
  again.AttachValue(hAgain, &lReadOffset, L"offset");
  again.AttachValue(hAgain, &lReadCount, L"count");
  again.Read();
  EXPECT_EQ(lReadOffset, -5);
  EXPECT_EQ(lReadCount, 70000);
}

TEST_F(RegistryTest, MissingValuesAndKeys) {
  CRegProperty root(L"WidgetryTest\\Missing", L"Fresh");
  const DWORD h = root.CreateSubKey(L"Bound", false, L"MyClass");
  DWORD dw = 5;
  int n = 5;
  // Both variables are bound to the same absent name, so the differing results come from their
  // types alone.
  root.AttachValue(h, &dw, L"absent");
  root.AttachValue(h, &n, L"absent");
  root.Read();
  EXPECT_EQ(dw, 0u);  // a DWORD is cleared by a failed read
  EXPECT_EQ(n, 5);    // an int keeps its value
  // Reading any value of a missing key creates the key.
  EXPECT_FALSE(KeyExists(L"WidgetryTest\\Missing\\Fresh"));
  CString s;
  // The bound Read above did not create the key, while this direct read does so even though it
  // fails.
  EXPECT_FALSE(root.GetValue(L"nothing", s));
  EXPECT_TRUE(KeyExists(L"WidgetryTest\\Missing\\Fresh"));
}

TEST_F(RegistryTest, ReadValueShowsRegFailOnRegistryError) {
  CRegProperty root(L"WidgetryTest\\ReadValue", L"Key");
  root.SetValue(L"v", static_cast<DWORD>(7));
  DWORD dw = 0;
  EXPECT_TRUE(CRegProperty::ReadValue(nullptr, L"WidgetryTest\\ReadValue\\Key", L"v", reinterpret_cast<BYTE*>(&dw), 4));
  EXPECT_EQ(dw, 7u);
  BYTE small[2];
  // A DWORD needs four bytes, so a buffer of two makes the read fail.
  EXPECT_FALSE(CRegProperty::ReadValue(nullptr, L"WidgetryTest\\ReadValue\\Key", L"v", small, 2));
  port::CScriptedResponder script;
  // The reply is queued first, because the missing key brings up a message box that has to be
  // answered.
  script.OnMessageBox(IDOK);
  EXPECT_FALSE(CRegProperty::ReadValue(nullptr, L"WidgetryTest\\NoSuchKey", L"v", small, 2));
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText, L"Reg Fail");
}

}  // namespace
