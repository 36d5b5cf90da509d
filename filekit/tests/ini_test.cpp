// INI access, variant maps and variant formatting.
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "FileTools.h"
#include "XIniEx.h"
#include "XMLEx.h"
#include "testsupport/CommaLocale.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"

namespace {

using testsupport::TempFolderTest;
using testsupport::WriteBytes;

// Sets only the type tag after VariantInit; the caller fills the union member that matches vt.
// Rows that pass the result on as it is use types whose expected text doesn't depend on a payload.
VARIANT Var(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}

using testsupport::ScopedCommaLocale;

}  // namespace

// The inherited folder is reached under two spellings: Win() gives the Windows path that XIniEx
// takes, Native() the path for writing bytes directly.
class XIniExTest : public TempFolderTest {};

TEST_F(XIniExTest, TypedValuesRoundTrip) {
  XIniEx ini(Win("Test.ini"));
  EXPECT_NE(ini.SetIniValue(_T("Global"), _T("Name"), _T("Caf\u00e9 Nord")), 0);
  EXPECT_NE(ini.SetIniValue(_T("Global"), _T("Count"), 42), 0);
  EXPECT_NE(ini.SetIniValue(_T("Global"), _T("Ratio"), 0.1), 0);
  EXPECT_NE(ini.SetIniValue(_T("Global"), _T("Big"), 1e20), 0);
  EXPECT_NE(ini.SetIniValue(_T("Global"), _T("Off"), false), 0);
  EXPECT_NE(ini.SetIniValue(_T("Global"), _T("On"), true), 0);

  CString text;
  // A text read returns the length in characters: "Café Nord" counts 9, with é as one.
  EXPECT_EQ(ini.GetIniValue(_T("Global"), _T("Name"), text), 9);
  EXPECT_EQ(text, _T("Caf\u00e9 Nord"));
  ini.GetIniValue(_T("Global"), _T("Ratio"), text);
  EXPECT_EQ(text, _T("0.1"));
  ini.GetIniValue(_T("Global"), _T("Big"), text);
  EXPECT_EQ(text, _T("1e+20"));
  // Starts at a value the file doesn't hold, so a read that leaves its output untouched fails the
  // check.
  int n = -1;
  EXPECT_EQ(ini.GetIniValue(_T("Global"), _T("Count"), n), 1);
  EXPECT_EQ(n, 42);
  double d = 0;
  ini.GetIniValue(_T("Global"), _T("Ratio"), d);
  // Exact comparison is right here: the stored text "0.1" parses back to the same double as the
  // literal.
  EXPECT_EQ(d, 0.1);
  bool b = true;
  ini.GetIniValue(_T("Global"), _T("Off"), b);
  EXPECT_FALSE(b);
  ini.GetIniValue(_T("Global"), _T("On"), b);
  EXPECT_TRUE(b);
}

TEST_F(XIniExTest, DefaultsAndBoolForms) {
  // The file is written as raw bytes, so parsing is tested apart from what SetIniValue would
  // produce.
  WriteBytes(Native("Custom.ini"), [] {
    std::string s = "[Global]\r\ndebug_mode=TRUE\r\none=1\r\nyes=yes\r\nnum=2.5abc\r\nword=abc\r\n";
    return std::vector<unsigned char>(s.begin(), s.end());
  }());
  // The folder must be set before the default constructor runs. It is changed again before GetPath
  // is checked, so the object has to keep the path it worked out at construction.
  port::SetProgramFolder(port::WindowsPath(Native()));
  XIniEx ini;  // Custom.ini in the program folder
  port::SetProgramFolder(L"");
  EXPECT_EQ(ini.GetPath(), Win() + _T("\\Custom.ini"));

  // Of these forms only TRUE reads as true; 1, yes and an absent key all give false.
  struct Case {
    const wchar_t* key;
    bool value;
  } bools[] = {{L"debug_mode", true}, {L"one", false}, {L"yes", false}, {L"missing", false}};
  for (const auto& c : bools) {
    // Starting from the opposite value proves that even a missing key writes the output.
    bool b = !c.value;
    ini.GetIniValue(_T("Global"), c.key, b);
    EXPECT_EQ(b, c.value) << CStringA(c.key).GetString();
  }
  int n = 7;
  // An integer read returns 1 even for a missing key and sets the output to 0, so the result can't
  // be used to detect absence.
  EXPECT_EQ(ini.GetIniValue(_T("Global"), _T("missing"), n), 1);
  EXPECT_EQ(n, 0);
  double d = 9;
  ini.GetIniValue(_T("Global"), _T("num"), d);
  EXPECT_EQ(d, 2.5);
  ini.GetIniValue(_T("Global"), _T("word"), d);
  EXPECT_EQ(d, 0.0);
  CString text = _T("old");
  // A missing section yields length 0 and clears the old text.
  EXPECT_EQ(ini.GetIniValue(_T("Nothing"), _T("x"), text), 0);
  EXPECT_TRUE(text.IsEmpty());

  // Nothing creates the subfolder "none", so the write fails and returns 0.
  XIniEx missing(Win("none\\x.ini"));
  EXPECT_EQ(missing.SetIniValue(_T("A"), _T("B"), 1), 0);
}

TEST_F(XIniExTest, NumberTexts) {
  // The longest plain decimal prefix counts: "12e" gives 12 because the exponent has no digits,
  // "0x10" stops after the 0, and "1,5" stops at the comma. The words inf and nan give 0, while
  // overflow gives a signed HUGE_VAL and underflow 0.
  struct Case {
    const wchar_t* text;
    double value;
  } cases[] = {{L"2.5abc", 2.5},  {L"-1e3", -1000}, {L"+.5", 0.5},       {L"abc", 0},      {L"inf", 0},
               {L"nan", 0},       {L"0x10", 0},     {L"1,5", 1},         {L"1e999", HUGE_VAL}, {L"-1e999", -HUGE_VAL},
               {L"1e-999", 0},    {L"7.", 7},       {L"12e", 12}};
  XIniEx ini(Win("num.ini"));
  for (const auto& c : cases) {
    ini.SetIniValue(_T("N"), _T("K"), c.text);
    // No case expects -1, so a skipped write would show.
    double d = -1;
    ini.GetIniValue(_T("N"), _T("K"), d);
    EXPECT_EQ(d, c.value) << CStringA(c.text).GetString();
  }
}

TEST_F(XIniExTest, NumbersUseThePointWhateverTheLocale) {
  ScopedCommaLocale locale;
  // Without a comma locale the checks below would pass and prove nothing, hence a skip.
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma installed";
  XIniEx ini(Win("n.ini"));
  ini.SetIniValue(_T("S"), _T("K"), 2.5);
  CString text;
  ini.GetIniValue(_T("S"), _T("K"), text);
  EXPECT_EQ(text, _T("2.5"));
  double d = 0;
  ini.GetIniValue(_T("S"), _T("K"), d);
  EXPECT_EQ(d, 2.5);
  VARIANT v = Var(VT_R8);
  v.dblVal = 0.25;
  EXPECT_EQ(FormatVariant(v, true), _T("0.25"));
  VARIANT dec = Var(VT_DECIMAL);
  VarDecFromR8(12.5, &dec.decVal);
  // In a VARIANT the DECIMAL overlays the whole structure, including vt, so the tag has to be set
  // again after the conversion writes decVal.
  dec.vt = VT_DECIMAL;
  EXPECT_EQ(FormatVariant(dec, false), _T("12.5000"));

  CXMLEx store;
  store.SetSubValue(_T("Ratio"), 0.125);
  store.GetSubValue(_T("Ratio"), text);
  EXPECT_EQ(text, _T("0.125"));
  double back = 0;
  store.GetSubValue(_T("Ratio"), back);
  EXPECT_EQ(back, 0.125);
}

TEST(VariantMap, OrderListsAndOwnership) {
  XMapVariant map;
  wchar_t name[] = L"A'B";
  VARIANT text = Var(VT_LPWSTR);
  text.pwszVal = name;
  VARIANT num = Var(VT_I4);
  num.lVal = 5;
  map.Insert(_T("NUM"), num);
  map.Insert(_T("INDEX"), text);
  name[0] = L'Z';  // the map holds its own copy
  VARIANT other = Var(VT_I4);
  other.lVal = 99;
  map.Insert(_T("NUM"), other);  // the first value stays

  // NUM went in first but INDEX is listed first: the order follows the keys, not insertion. The
  // flag puts brackets around keys and, for values, quotes around text with inner quotes doubled.
  EXPECT_EQ(map.getCStringKeyList(true), _T("[INDEX],[NUM]"));
  EXPECT_EQ(map.getCStringKeyList(false), _T("INDEX,NUM"));
  EXPECT_EQ(map.getCStringValueList(true), _T("'A''B',5"));
  EXPECT_EQ(map.getCStringValueList(false), _T("A'B,5"));
  EXPECT_EQ(map.getCStringFieldsList(), _T("INDEX CHAR(1024),NUM INT"));

  // Since a map holds its own strings, copy construction and assignment must both carry the text
  // across.
  XMapVariant copy(map);
  XMapVariant assigned;
  assigned = map;
  EXPECT_EQ(copy.getCStringValueList(true), _T("'A''B',5"));
  EXPECT_EQ(assigned.getCStringValueList(true), _T("'A''B',5"));

  XMapVariant ansi;
  // E9 is é in the Western single-byte code page and would be incomplete as UTF-8, so this checks
  // the narrow-to-wide conversion.
  char bytes[] = "Caf\xE9";
  VARIANT narrow = Var(VT_LPSTR);
  narrow.pszVal = bytes;
  ansi.Insert(_T("N"), narrow);
  EXPECT_EQ(ansi.getCStringValueList(false), _T("Caf\u00e9"));
}

TEST(FormatVariantTest, Table) {
  auto make = [](VARTYPE vt, auto set) {
    VARIANT v = Var(vt);
    set(v);
    return v;
  };
  // The table row borrows this pointer, so it may be freed only after the loop.
  BSTR bstr = SysAllocString(L"it's");
  struct Case {
    const char* name;
    VARIANT value;
    const wchar_t* plain;
    // Quoting changes more than text: a bool turns from TRUE into 1, and an empty variant becomes
    // '' while a null one stays blank. Numbers and dates remain bare. The date 45000.75 is 45000
    // days after 1899-12-30 plus three quarters of a day, hence 18:00.
    const wchar_t* quoted;
    const wchar_t* type;
  } cases[] = {
      {"empty", Var(VT_EMPTY), L"", L"''", L""},
      {"null", Var(VT_NULL), L"", L"", L""},
      {"i2", make(VT_I2, [](VARIANT& v) { v.iVal = -3; }), L"-3", L"-3", L"INT"},
      {"i4", make(VT_I4, [](VARIANT& v) { v.lVal = -2147483647 - 1; }), L"-2147483648", L"-2147483648", L"INT"},
      {"int", make(VT_INT, [](VARIANT& v) { v.intVal = 7; }), L"7", L"7", L"INT"},
      {"r4", make(VT_R4, [](VARIANT& v) { v.fltVal = 1.5f; }), L"1.5", L"1.5", L"float"},
      {"r8", make(VT_R8, [](VARIANT& v) { v.dblVal = 1e20; }), L"1e+20", L"1e+20", L"double"},
      {"date", make(VT_DATE, [](VARIANT& v) { v.date = 45000.75; }), L"2023-03-15 18:00:00", L"2023-03-15 18:00:00",
       L"Date"},
      {"bstr", make(VT_BSTR, [&](VARIANT& v) { v.bstrVal = bstr; }), L"it's", L"'it''s'", L"CHAR(64)"},
      {"bool true", make(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; }), L"TRUE", L"1", L"bool"},
      {"bool false", make(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_FALSE; }), L"FALSE", L"0", L"bool"},
      {"decimal", make(VT_DECIMAL, [](VARIANT& v) { VarDecFromR8(12.5, &v.decVal); v.vt = VT_DECIMAL; }),
       L"12.5000", L"12.5000", L"double"},
      {"ui2", make(VT_UI2, [](VARIANT& v) { v.uiVal = 65535; }), L"65535", L"65535", L"INT"},
      {"ui4", make(VT_UI4, [](VARIANT& v) { v.ulVal = 3000000000u; }), L"3000000000", L"3000000000", L"INT"},
      {"uint", make(VT_UINT, [](VARIANT& v) { v.uintVal = 4294967295u; }), L"4294967295", L"4294967295", L"INT"},
      {"i8", make(VT_I8, [](VARIANT& v) { v.llVal = -9000000000LL; }), L"-9000000000", L"-9000000000", L"INT"},
      {"ui8", make(VT_UI8, [](VARIANT& v) { v.ullVal = 18446744073709551615ull; }), L"18446744073709551615",
       L"18446744073709551615", L"INT"},
      {"dispatch", Var(VT_DISPATCH), L"UN_KNOW", L"'UN_KNOW'", L"UN_KNOW"},
      {"array", Var(VT_ARRAY | VT_I4), L"UN_KNOW", L"'UN_KNOW'", L"UN_KNOW"},
      {"byref", Var(VT_BYREF | VT_BSTR), L"UN_KNOW", L"'UN_KNOW'", L"UN_KNOW"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatVariant(c.value, false), CString(c.plain)) << c.name;
    EXPECT_EQ(FormatVariant(c.value, true), CString(c.quoted)) << c.name;
    // The 64 appears only in the text type, as CHAR(64); the other types ignore it.
    EXPECT_EQ(FormatVariantType(c.value, 64), CString(c.type)) << c.name;
  }
  SysFreeString(bstr);
}
