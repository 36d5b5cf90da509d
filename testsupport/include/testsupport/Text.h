// Texts in tests: CString values printed readably in failure messages, as
// UTF-8 text for comparisons and messages, and the ANSI code page switched for
// one scope.
#pragma once

#include <ostream>
#include <string>

#include "afxstr.h"
#include "win/codepage.h"

// Found by argument-dependent lookup, so it lives beside CString.
inline void PrintTo(const CString& s, std::ostream* os) { *os << '"' << port::WideToMultiByte(s.str(), CP_UTF8) << '"'; }

namespace testsupport {

// The text as UTF-8.
inline std::string Utf8(const CString& szText) { return port::WideToMultiByte(szText.str(), CP_UTF8); }

// Sets the ANSI code page and restores the previous one.
class ScopedCodePage {
 public:
  explicit ScopedCodePage(UINT cp) : m_old(GetACP()) { port::SetAnsiCodePage(cp); }
  ~ScopedCodePage() { port::SetAnsiCodePage(m_old); }
  ScopedCodePage(const ScopedCodePage&) = delete;
  ScopedCodePage& operator=(const ScopedCodePage&) = delete;

 private:
  UINT m_old;
};

}  // namespace testsupport
