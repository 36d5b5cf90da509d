// CString: MFC's wide string.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "windows.h"

class CString;
class CStringA;

namespace port {
// One argument of CString::Format. Strings, CStrings and numbers are captured by
// value so a format never reads an argument as the wrong type.
struct FormatArg {
  enum Kind { Int, UInt, Double, WideText, NarrowText, Pointer } kind;
  long long i = 0;
  unsigned long long u = 0;
  double d = 0;
  const wchar_t* ws = nullptr;
  const char* ns = nullptr;
  const void* p = nullptr;

  FormatArg(int v) : kind(Int), i(v) {}
  FormatArg(long v) : kind(Int), i(v) {}
  FormatArg(long long v) : kind(Int), i(v) {}
  FormatArg(short v) : kind(Int), i(v) {}
  FormatArg(signed char v) : kind(Int), i(v) {}
  FormatArg(char v) : kind(Int), i(static_cast<unsigned char>(v)) {}
  FormatArg(wchar_t v) : kind(UInt), u(static_cast<unsigned long long>(v)) {}
  FormatArg(bool v) : kind(Int), i(v) {}
  FormatArg(unsigned v) : kind(UInt), u(v) {}
  FormatArg(unsigned long v) : kind(UInt), u(v) {}
  FormatArg(unsigned long long v) : kind(UInt), u(v) {}
  FormatArg(unsigned short v) : kind(UInt), u(v) {}
  FormatArg(unsigned char v) : kind(UInt), u(v) {}
  FormatArg(double v) : kind(Double), d(v) {}
  FormatArg(float v) : kind(Double), d(v) {}
  FormatArg(long double v) : kind(Double), d(static_cast<double>(v)) {}
  FormatArg(const wchar_t* v) : kind(WideText), ws(v) {}
  FormatArg(wchar_t* v) : kind(WideText), ws(v) {}
  FormatArg(const char* v) : kind(NarrowText), ns(v) {}
  FormatArg(char* v) : kind(NarrowText), ns(v) {}
  FormatArg(const CString& v);
  FormatArg(const std::wstring& v) : kind(WideText), ws(v.c_str()) {}
  FormatArg(const std::string& v) : kind(NarrowText), ns(v.c_str()) {}
  FormatArg(std::nullptr_t) : kind(Pointer), p(nullptr) {}
  template <class T, class = std::enable_if_t<std::is_enum_v<T>>>
  FormatArg(T v) : kind(Int), i(static_cast<long long>(v)) {}
  template <class T>
  FormatArg(const T* v) : kind(Pointer), p(v) {}
  template <class T>
  FormatArg(T* v) : kind(Pointer), p(v) {}
};

// Formats with MSVC's wide conventions: %s and %c take wide texts, %S and %C narrow
// ones (converted from the ANSI code page), %hs/%ls/%ws and %I64d/%I32d/%Id are
// understood. Floating-point conversions (%f, %e, %g, %a) write the decimal
// mark DecimalMark() gives; nothing else changes with it (no grouping).
std::wstring FormatWide(const wchar_t* format, const FormatArg* args, size_t count);
// The same with the point as decimal mark, whatever the setting.
std::wstring FormatWidePoint(const wchar_t* format, const FormatArg* args, size_t count);

// The decimal mark of the numbers the program shows: one process setting,
// the point until the language sets its own (the run-time locale's mark of a
// Windows program). CString::Format and AppendFormat and the dialogs' data
// exchange (DDX_Text of numbers, both ways) follow it. The C locale is never
// changed, so libraries keep writing points.
void SetDecimalMark(wchar_t mark);
// The mark formatting uses now on this thread: the point inside a
// PointNumbers scope, else the process setting.
wchar_t DecimalMark();
// The process setting, whatever scope this thread is in.
wchar_t LanguageDecimalMark();
// Whether this thread is inside a PointNumbers scope (writing a data file).
bool InPointNumbers();

// Held by a writer of a data file (tree data file, INI, XML, SQL, diagram
// text) while it formats: every number formatted on this thread meanwhile
// keeps the point. Scopes nest.
class PointNumbers {
 public:
  PointNumbers();
  ~PointNumbers();
  PointNumbers(const PointNumbers&) = delete;
  PointNumbers& operator=(const PointNumbers&) = delete;
};
}  // namespace port

// Texts of up to kInline characters are kept inside the object; longer ones
// on the heap. Most texts of a project (names, numbers, model codes) are
// short, so reading or deleting a project allocates and frees few of them.
class CString {
 public:
  typedef wchar_t XCHAR;
  typedef char YCHAR;

  CString() noexcept { m_inline[0] = 0; }
  CString(const CString& text) { InitFrom(text.m_p, text.m_nLength); }
  CString(CString&& text) noexcept;
  CString(const wchar_t* text);
  CString(const wchar_t* text, int length);
  CString(const char* text);  // from the ANSI code page
  CString(const char* text, int length);
  CString(const unsigned char* text) : CString(reinterpret_cast<const char*>(text)) {}
  CString(wchar_t ch, int repeat = 1);
  CString(const std::wstring& text) { InitFrom(text.data(), text.size()); }
  CString(std::wstring_view text) { InitFrom(text.data(), text.size()); }
  CString(const CStringA& text);
  ~CString() { Release(); }

  CString& operator=(const CString& text);
  CString& operator=(CString&& text) noexcept;
  CString& operator=(const wchar_t* text);
  CString& operator=(const char* text);
  CString& operator=(wchar_t ch);
  CString& operator=(const std::wstring& text);
  CString& operator=(const CStringA& text);

  CString& operator+=(const CString& text);
  CString& operator+=(const wchar_t* text);
  CString& operator+=(const char* text);
  CString& operator+=(wchar_t ch);
  CString& operator+=(char ch);

  operator const wchar_t*() const { return m_p; }
  const wchar_t* GetString() const { return m_p; }
  // The characters (the view lasts until the text next changes).
  std::wstring_view view() const { return std::wstring_view(m_p, m_nLength); }
  // A copy of the characters as a standard string.
  std::wstring str() const { return std::wstring(m_p, m_nLength); }

  int GetLength() const { return static_cast<int>(m_nLength); }
  bool IsEmpty() const { return m_nLength == 0; }
  void Empty() { SetLength(0); }
  wchar_t GetAt(int index) const;
  void SetAt(int index, wchar_t ch);
  wchar_t operator[](int index) const { return GetAt(index); }

  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString SpanIncluding(const wchar_t* charSet) const;
  CString SpanExcluding(const wchar_t* charSet) const;
  CString Tokenize(const wchar_t* tokens, int& start) const;

  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  int FindOneOf(const wchar_t* charSet) const;

  int Replace(wchar_t oldCh, wchar_t newCh);
  int Replace(const wchar_t* oldText, const wchar_t* newText);
  int Remove(wchar_t ch);
  int Insert(int index, wchar_t ch);
  int Insert(int index, const wchar_t* text);
  int Delete(int index, int count = 1);

  CString& Trim();
  CString& Trim(wchar_t target);
  CString& Trim(const wchar_t* targets);
  CString& TrimLeft();
  CString& TrimLeft(wchar_t target);
  CString& TrimLeft(const wchar_t* targets);
  CString& TrimRight();
  CString& TrimRight(wchar_t target);
  CString& TrimRight(const wchar_t* targets);

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  // Ordinal comparison of the UTF-16 forms, as MFC's wcscmp.
  int Compare(const wchar_t* text) const;
  // Comparison without regard to case (lowercase fold, as _wcsicmp).
  int CompareNoCase(const wchar_t* text) const;
  int Collate(const wchar_t* text) const { return Compare(text); }
  int CollateNoCase(const wchar_t* text) const { return CompareNoCase(text); }

  // Buffer access: GetBuffer(n) gives room for n characters plus the terminator;
  // ReleaseBuffer(-1) takes the length up to the first NUL.
  wchar_t* GetBuffer() { return m_p; }
  wchar_t* GetBuffer(int minLength);
  wchar_t* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
  void Preallocate(int length) { Reserve(length > 0 ? static_cast<size_t>(length) : 0); }
  void FreeExtra();
  void Truncate(int length);
  void SetString(const wchar_t* text) { *this = text; }
  void SetString(const wchar_t* text, int length) { *this = CString(text, length); }
  void Append(const wchar_t* text) { *this += text; }
  void Append(const wchar_t* text, int length) { *this += CString(text, length); }
  void AppendChar(wchar_t ch) { *this += ch; }

  template <class... Args>
  void Format(const wchar_t* format, const Args&... args) {
    const port::FormatArg list[] = {port::FormatArg(args)..., port::FormatArg(0)};
    *this = port::FormatWide(format, list, sizeof...(Args));
  }
  template <class... Args>
  void AppendFormat(const wchar_t* format, const Args&... args) {
    const port::FormatArg list[] = {port::FormatArg(args)..., port::FormatArg(0)};
    const std::wstring text = port::FormatWide(format, list, sizeof...(Args));
    AppendChars(text.data(), text.size());
  }

  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, const wchar_t* b);
  friend CString operator+(const wchar_t* a, const CString& b);
  friend CString operator+(const CString& a, wchar_t b);
  friend CString operator+(wchar_t a, const CString& b);

  friend bool operator==(const CString& a, const CString& b) { return a.view() == b.view(); }
  friend bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
  friend bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
  friend bool operator!=(const wchar_t* a, const CString& b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
  friend bool operator<(const CString& a, const wchar_t* b) { return a.Compare(b) < 0; }
  friend bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
  friend bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
  friend bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
  // The three-way form by text too: without it, the comparisons that
  // containers, pairs and tuples synthesise would fall back on the implicit
  // conversion and order the texts by the addresses of their buffers.
  friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.Compare(b) <=> 0; }
  friend std::strong_ordering operator<=>(const CString& a, const wchar_t* b) { return a.Compare(b) <=> 0; }

  // Characters kept inside the object (besides the terminator).
  static constexpr size_t kInline = 7;

 private:
  bool IsInline() const { return m_p == m_inline; }
  // A new text of n characters at p (this one is empty and inline).
  void InitFrom(const wchar_t* p, size_t n);
  // Room for n characters and the terminator, the text kept.
  void Reserve(size_t n);
  void SetLength(size_t n) {
    m_nLength = static_cast<uint32_t>(n);
    m_p[n] = 0;
  }
  // The text becomes (or gets) the n characters at p, which may lie in it.
  void AssignChars(const wchar_t* p, size_t n);
  void AppendChars(const wchar_t* p, size_t n);
  // Takes the other text's characters (its heap buffer, or a copy of an inline
  // text) and leaves it empty.
  void TakeFrom(CString& text) noexcept;
  // Grows (filling with NULs) or cuts the text to n characters.
  void Resize(size_t n);
  void Release() {
    if (!IsInline()) FreeChars(m_p);
  }
  static wchar_t* NewChars(size_t nCapacity);
  static void FreeChars(wchar_t* p);

  wchar_t* m_p = m_inline;
  uint32_t m_nLength = 0;
  uint32_t m_nCapacity = kInline;  // characters m_p holds besides the terminator
  wchar_t m_inline[kInline + 1];
};

inline port::FormatArg::FormatArg(const CString& v) : kind(WideText), ws(v.GetString()) {}

namespace port {
// CString::Format with the point as decimal mark: the form of a number that
// is stored, compared, parsed again or written to a file.
template <class... Args>
CString PointFormat(const wchar_t* format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
  return CString(FormatWidePoint(format, list, sizeof...(Args)));
}
}  // namespace port

// A narrow text in the ANSI code page (MFC's CStringA), as far as the suite needs it.
class CStringA {
 public:
  CStringA() = default;
  CStringA(const char* text) : m_str(text ? text : "") {}
  CStringA(const char* text, int length);
  CStringA(const std::string& text) : m_str(text) {}
  CStringA(const wchar_t* text);  // to the ANSI code page
  CStringA(const CString& text) : CStringA(text.GetString()) {}

  operator const char*() const { return m_str.c_str(); }
  const char* GetString() const { return m_str.c_str(); }
  const std::string& str() const { return m_str; }
  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  char* GetBuffer(int minLength);
  void ReleaseBuffer(int newLength = -1);
  CStringA& operator+=(const char* text) {
    m_str += text ? text : "";
    return *this;
  }
  friend bool operator==(const CStringA& a, const CStringA& b) { return a.m_str == b.m_str; }

 private:
  std::string m_str;
};

typedef CString CStringW;

// Hash of a text as MFC's collections compute it (used by CMap).
UINT HashKeyText(const wchar_t* key);

template <>
struct std::hash<CString> {
  size_t operator()(const CString& s) const noexcept { return std::hash<std::wstring_view>()(s.view()); }
};
