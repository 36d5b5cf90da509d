// Text helpers shared by the outside stand-ins.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace outside {

// The shortest text that reads back as the same double: "28", "22.4", never
// "28.0" or "22.399999999999999".
inline std::wstring ShortestReal(double dValue) {
  if (std::isnan(dValue)) return L"NaN";
  if (std::isinf(dValue)) return dValue > 0 ? L"Inf" : L"-Inf";
  if (dValue == 0) dValue = 0;  // no "-0"
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), dValue);
  return std::wstring(buffer, result.ptr);
}

}  // namespace outside
