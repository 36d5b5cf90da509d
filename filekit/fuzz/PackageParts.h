// The parts of an Office Open XML package (a .docx or .xlsx) that the fuzz
// tests' outputs wrote, read back: every XML part must be well-formed for
// libxml2.
#pragma once

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <zip.h>

#include <string>

namespace fuzz {

// Every XML part of a package parses.
inline ::testing::AssertionResult PartsAreWellFormed(const std::string& path) {
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (za == nullptr) return ::testing::AssertionFailure() << path << " is no package";
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0) && result; ++i) {
    zip_stat_t st;
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    const std::string name = st.name;
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    std::string data(static_cast<size_t>(st.size), '\0');
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    const zip_int64_t got = f ? zip_fread(f, data.data(), st.size) : -1;
    if (f) zip_fclose(f);
    xmlDoc* doc = got == static_cast<zip_int64_t>(st.size)
                      ? xmlReadMemory(data.data(), static_cast<int>(data.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)
                      : nullptr;
    if (doc == nullptr) result = ::testing::AssertionFailure() << name << " of " << path << " is not well-formed";
    xmlFreeDoc(doc);
  }
  zip_discard(za);
  return result;
}

}  // namespace fuzz
