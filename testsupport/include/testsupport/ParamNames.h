// Names of parameterised tests made from a case's text, so that a test list
// reads as what is tested and does not change from build to build:
//
//   INSTANTIATE_TEST_SUITE_P(Formulas, FormulaTest, ::testing::ValuesIn(kCases),
//                            [](const auto& info) { return testsupport::NameFromText(info.param.szFormula); });
//
// Letters and digits stay, a blank becomes '_', and every other character a
// short word: "2 + 3*4" is "2_plus_3times4", "(-3)" is "open_minus3close".
// Two cases whose texts give one name are refused by GoogleTest when the
// program starts.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace testsupport {

inline std::string NameFromText(std::wstring_view text) {
  if (text.empty()) return "empty";
  if (text.find_first_not_of(L' ') == std::wstring_view::npos) return "blanks";
  static const struct {
    wchar_t ch;
    const char* word;
  } kWords[] = {{L'+', "plus"},  {L'-', "minus"}, {L'*', "times"}, {L'/', "over"},    {L'^', "pow"},
                {L'%', "mod"},   {L'(', "open"},  {L')', "close"}, {L'.', "point"},   {L'=', "eq"},
                {L'!', "bang"},  {L'<', "lt"},    {L'>', "gt"},    {L',', "comma"},   {L'&', "and"},
                {L'|', "or"},    {L'\'', "quote"}, {L'"', "dquote"}, {L'\\', "backslash"}, {L':', "colon"},
                {L';', "semicolon"}};
  std::string name;
  for (wchar_t ch : text) {
    if ((ch >= L'0' && ch <= L'9') || (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z')) {
      name += static_cast<char>(ch);
    } else if (ch == L' ' || ch == L'_') {
      name += '_';
    } else {
      const char* word = nullptr;
      for (const auto& w : kWords)
        if (w.ch == ch) word = w.word;
      if (word) {
        name += word;
      } else {
        char code[16];
        std::snprintf(code, sizeof(code), "u%04X", static_cast<unsigned>(ch));
        name += code;
      }
    }
  }
  return name;
}

}  // namespace testsupport
