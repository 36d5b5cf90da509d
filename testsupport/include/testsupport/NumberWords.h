// What a number the formatting could not write leaves in a text: the words
// "inf", "infinity" and "nan", which no page, list or drawing may show.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace testsupport {

// Where "inf", "infinity" or "nan" stands as a word of its own in any letter
// case; npos when nowhere.
inline size_t NoNumberWordAt(const std::string& text) {
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (size_t i = 0; i < text.size();) {
    if (!letter(text[i])) {
      i++;
      continue;
    }
    size_t j = i;
    while (j < text.size() && letter(text[j])) j++;
    std::string word = text.substr(i, j - i);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    if (word == "inf" || word == "infinity" || word == "nan") return i;
    i = j;
  }
  return std::string::npos;
}

}  // namespace testsupport
