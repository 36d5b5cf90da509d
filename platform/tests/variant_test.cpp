/*
 * Checks BSTR texts, VARIANT values and their wrappers, _variant_t and _bstr_t, in what they own
 * and how they convert. The raw tests pair each allocation with its release by hand, while the
 * wrappers release theirs on destruction. Conversions are judged by both the returned HRESULT and
 * the resulting value, with rounding, overflow and unreadable text as the main edges.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "afx.h"
#include "comutil.h"

namespace {

TEST(Variant, BstrKeepsLengthAndEmbeddedNul) {
  // The length is passed because the text has a NUL inside; SysStringLen reports the stored count
  // of 3 and doesn't stop at that NUL. A terminator follows at index 3, outside the count.
  BSTR s = SysAllocStringLen(L"a\0b", 3);
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(s[2], L'b');
  EXPECT_EQ(s[3], L'\0');
  SysFreeString(s);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  SysFreeString(nullptr);
}

TEST(Variant, CopyAndClearOwnTheirTexts) {
  VARIANT a, b;
  VariantInit(&a);
  VariantInit(&b);
  EXPECT_EQ(a.vt, VT_EMPTY);
  a.vt = VT_BSTR;
  a.bstrVal = SysAllocString(L"pipe");
  ASSERT_EQ(VariantCopy(&b, &a), S_OK);
  // The copy must have its own text: a is cleared first, and b is still read and then cleared
  // after it.
  EXPECT_NE(b.bstrVal, a.bstrVal);
  EXPECT_STREQ(b.bstrVal, L"pipe");
  EXPECT_EQ(VariantClear(&a), S_OK);
  EXPECT_EQ(a.vt, VT_EMPTY);
  EXPECT_STREQ(b.bstrVal, L"pipe");
  VariantClear(&b);

  // Not VARIANT types: left to their owner.
  char text[] = "x";
  VARIANT p;
  VariantInit(&p);
  p.vt = VT_LPSTR;
  p.pszVal = text;
  // The text lies on the stack, so freeing it would be an error; the call refuses the type and
  // leaves the tag alone.
  EXPECT_EQ(VariantClear(&p), DISP_E_BADVARTYPE);
  EXPECT_EQ(p.vt, VT_LPSTR);
  EXPECT_EQ(static_cast<void*>(&p.decVal), static_cast<void*>(&p));  // DECIMAL overlays the tag
}

TEST(Variant, ChangeTypeTable) {
  // Halves round to the even neighbour (12.5 to 12, 13.5 to 14, -2.5 to -2), and numbers too large
  // for the target overflow instead of wrapping. Doubles print with up to 15 digits. True is -1,
  // the VARIANT value with all bits set, also as text.
  struct Case {
    _variant_t in;
    VARTYPE vt;
    HRESULT hr;
    const wchar_t* text;  // expected value as text, for successes
  } cases[] = {
      {_variant_t(L" 12.5 "), VT_R8, S_OK, L"12.5"},
      {_variant_t(L"12.5"), VT_I4, S_OK, L"12"},  // half to even
      {_variant_t(L"13.5"), VT_I4, S_OK, L"14"},
      {_variant_t(L"-2.5"), VT_I2, S_OK, L"-2"},
      {_variant_t(L"12,5"), VT_R8, DISP_E_TYPEMISMATCH, nullptr},
      {_variant_t(L""), VT_I4, DISP_E_TYPEMISMATCH, nullptr},
      {_variant_t(L"abc"), VT_R8, DISP_E_TYPEMISMATCH, nullptr},
      {_variant_t(70000L), VT_I2, DISP_E_OVERFLOW, nullptr},
      {_variant_t(static_cast<LONG>(-1)), VT_UI4, DISP_E_OVERFLOW, nullptr},
      {_variant_t(300.0), VT_UI1, DISP_E_OVERFLOW, nullptr},
      {_variant_t(0.1), VT_BSTR, S_OK, L"0.1"},
      {_variant_t(1e20), VT_BSTR, S_OK, L"1E+20"},
      {_variant_t(1.0 / 3.0), VT_BSTR, S_OK, L"0.333333333333333"},
      {_variant_t(true), VT_BSTR, S_OK, L"-1"},
      {_variant_t(L"True"), VT_BOOL, S_OK, L"-1"},
      {_variant_t(L"0"), VT_BOOL, S_OK, L"0"},
      {_variant_t(static_cast<LONG>(42)), VT_BSTR, S_OK, L"42"},
      {_variant_t(18446744073709551615ull), VT_BSTR, S_OK, L"18446744073709551615"},
      {_variant_t(L"2024-02-29 13:05:00"), VT_DATE, S_OK, L"2024-02-29 13:05:00"},
      {_variant_t(L"2023-02-29"), VT_DATE, DISP_E_TYPEMISMATCH, nullptr},
      {_variant_t(45352.5, VT_DATE), VT_BSTR, S_OK, L"2024-03-01 12:00:00"},
      {_variant_t(), VT_I4, S_OK, L"0"},
      {_variant_t(), VT_BSTR, S_OK, L""},
  };
  for (auto& c : cases) {
    _variant_t out;
    HRESULT hr = VariantChangeType(&out, &c.in, 0, c.vt);
    EXPECT_EQ(hr, c.hr) << "to " << c.vt << " from " << static_cast<const wchar_t*>(_bstr_t(c.in));
    if (SUCCEEDED(hr) && c.text) {
      EXPECT_EQ(out.vt, c.vt);
      VARIANT text;
      // The result is turned into text once more, so one column can hold the expected value of any
      // target type. The new text belongs to this loop, which clears it below.
      ASSERT_TRUE(port::VariantTo(out, VT_BSTR, text));
      EXPECT_STREQ(text.bstrVal, c.text);
      VariantClear(&text);
    }
  }
  VARIANT null;
  VariantInit(&null);
  null.vt = VT_NULL;
  _variant_t out;
  // VT_NULL doesn't convert, unlike VT_EMPTY, which the table turns into 0 or an empty text.
  EXPECT_EQ(VariantChangeType(&out, &null, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
  // In place, the source text is replaced by the number.
  _variant_t inPlace(L"7");
  EXPECT_EQ(inPlace.ChangeType(VT_I4), S_OK);
  EXPECT_EQ(inPlace.vt, VT_I4);
  EXPECT_EQ(inPlace.lVal, 7);
}

TEST(Variant, DecimalToDouble) {
  DECIMAL dec{};
  // A DECIMAL is an integer divided by a power of ten, with the sign apart: 123456 / 10^4 =
  // 12.3456, then negated. The way back must find the same scale of 4 from the double.
  dec.Lo64 = 123456;
  dec.scale = 4;
  dec.sign = DECIMAL_NEG;
  double d = 0;
  EXPECT_EQ(VarR8FromDec(&dec, &d), S_OK);
  EXPECT_DOUBLE_EQ(d, -12.3456);
  DECIMAL back{};
  EXPECT_EQ(VarDecFromR8(-12.3456, &back), S_OK);
  EXPECT_EQ(back.Lo64, 123456u);
  EXPECT_EQ(back.scale, 4);
  EXPECT_EQ(back.sign, DECIMAL_NEG);
}

TEST(Variant, WrapperTypesAndConversions) {
  // The tag can depend on the value as well as the C++ type: 1L fits 32 bits and becomes VT_I4,
  // while 1L << 40, also a long, needs VT_I8. A long long is VT_I8 even for 1.
  struct Case { _variant_t v; VARTYPE vt; } cases[] = {
      {_variant_t(static_cast<short>(1)), VT_I2},  {_variant_t(1), VT_I4},
      {_variant_t(1L), VT_I4},                    {_variant_t(1.5f), VT_R4},
      {_variant_t(1L << 40), VT_I8},              {_variant_t(1LL), VT_I8},
      {_variant_t(1.5), VT_R8},                   {_variant_t(2.0, VT_DATE), VT_DATE},
      {_variant_t(true), VT_BOOL},                {_variant_t(L"x"), VT_BSTR},
      {_variant_t("x"), VT_BSTR},                 {_variant_t(static_cast<BYTE>(1)), VT_UI1},
      {_variant_t(1u), VT_UI4},                   {_variant_t(1, VT_BOOL), VT_BOOL},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.vt, c.vt);

  _variant_t price(L"1234.5");
  EXPECT_DOUBLE_EQ(static_cast<double>(price), 1234.5);
  EXPECT_EQ(static_cast<LONG>(price), 1234);
  EXPECT_EQ(static_cast<LONG>(_variant_t(L"no number")), 0);  // no exception, zero
  EXPECT_STREQ(static_cast<const wchar_t*>(_bstr_t(_variant_t(2.25))), L"2.25");
  EXPECT_TRUE(static_cast<bool>(_variant_t(L"TRUE")));

  _variant_t a(L"Pipe"), b(a), c;
  EXPECT_TRUE(a == b);
  c = L"pipe";
  EXPECT_TRUE(a != c);  // ordinal
  c = 3.0;
  EXPECT_EQ(c.vt, VT_R8);
  _variant_t moved(std::move(a));
  // The source is left empty, so only the new owner frees the text; b is an earlier copy with a
  // text of its own.
  EXPECT_EQ(a.vt, VT_EMPTY);
  EXPECT_STREQ(moved.bstrVal, L"Pipe");
  EXPECT_EQ(vtMissing.vt, VT_ERROR);
}

TEST(Variant, BstrWrapper) {
  _bstr_t empty;
  EXPECT_TRUE(!empty);
  // An empty wrapper gives a null pointer, not an empty text, so callers must check before they
  // read it.
  EXPECT_EQ(static_cast<const wchar_t*>(empty), nullptr);
  EXPECT_EQ(empty.length(), 0u);
  _bstr_t a("Caf\xE9");  // ANSI (Windows-1252)
  EXPECT_STREQ(static_cast<const wchar_t*>(a), L"Caf\u00E9");
  EXPECT_STREQ(static_cast<const char*>(a), "Caf\xE9");
  _bstr_t joined = a + L"!";
  EXPECT_STREQ(static_cast<const wchar_t*>(joined), L"Caf\u00E9!");
  EXPECT_STREQ(static_cast<const wchar_t*>(a), L"Caf\u00E9");  // shared data untouched
  EXPECT_TRUE(_bstr_t(L"a") < _bstr_t(L"b"));
  // Ordinal order again: capital B (0x42) comes before small a (0x61).
  EXPECT_TRUE(_bstr_t(L"B") < _bstr_t(L"a"));
  // Detach hands the text to the caller, who must free it; the wrapper no longer does.
  BSTR raw = joined.Detach();
  EXPECT_EQ(SysStringLen(raw), 5u);
  SysFreeString(raw);
}

}  // namespace
