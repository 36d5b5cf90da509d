#include "afxstr.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <locale.h>
#include <string_view>

namespace {

locale_t CaseLocale() {
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!l) l = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    return l;
  }();
  return loc;
}

wchar_t FoldLower(wchar_t c) { return static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), CaseLocale())); }
wchar_t FoldUpper(wchar_t c) { return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), CaseLocale())); }
bool IsSpace(wchar_t c) { return iswspace_l(static_cast<wint_t>(c), CaseLocale()) != 0; }

// The first UTF-16 unit of a code point: comparing these first keeps the order
// of the UTF-16 forms, where supplementary characters sort before U+E000.
unsigned Utf16Lead(wchar_t c) {
  auto u = static_cast<unsigned>(c);
  return u >= 0x10000 ? 0xD800 + ((u - 0x10000) >> 10) : u;
}

// Orders two differing characters as their UTF-16 forms order.
int Utf16Order(wchar_t a, wchar_t b) {
  unsigned la = Utf16Lead(a), lb = Utf16Lead(b);
  if (la == lb) {  // same high surrogate: the low surrogates decide
    la = static_cast<unsigned>(a);
    lb = static_cast<unsigned>(b);
  }
  return la < lb ? -1 : 1;
}

int OrdinalCompare(const wchar_t* a, const wchar_t* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return Utf16Order(*a, *b);
    if (*a == 0) return 0;
  }
}

bool InSet(wchar_t c, const wchar_t* set) { return set && c != 0 && std::wcschr(set, c) != nullptr; }

}  // namespace

// Both compare the lowercase forms in UTF-16 order, as Compare does for the texts.
int _wcsicmp(const wchar_t* a, const wchar_t* b) {
  for (;; ++a, ++b) {
    wchar_t ca = FoldLower(*a), cb = FoldLower(*b);
    if (ca != cb) return Utf16Order(ca, cb);
    if (ca == 0) return 0;
  }
}

int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n) {
  for (; n > 0; --n, ++a, ++b) {
    wchar_t ca = FoldLower(*a), cb = FoldLower(*b);
    if (ca != cb) return Utf16Order(ca, cb);
    if (ca == 0) return 0;
  }
  return 0;
}

wchar_t* _wcsupr(wchar_t* s) {
  for (wchar_t* p = s; p && *p; ++p) *p = FoldUpper(*p);
  return s;
}

wchar_t* _wcslwr(wchar_t* s) {
  for (wchar_t* p = s; p && *p; ++p) *p = FoldLower(*p);
  return s;
}

CString::CString(const wchar_t* text, int length) {
  if (text && length > 0) m_str.assign(text, static_cast<size_t>(length));
}

CString::CString(const char* text) {
  if (text) m_str = port::MultiByteToWide(text, CP_ACP);
}

CString::CString(const char* text, int length) {
  if (text && length > 0) m_str = port::MultiByteToWide(std::string(text, static_cast<size_t>(length)), CP_ACP);
}

CString::CString(wchar_t ch, int repeat) {
  if (repeat > 0) m_str.assign(static_cast<size_t>(repeat), ch);
}

CString::CString(const CStringA& text) : CString(text.GetString()) {}

CString& CString::operator=(const wchar_t* text) {
  if (!text) {
    m_str.clear();
  } else if (text >= m_str.data() && text <= m_str.data() + m_str.size()) {
    m_str = std::wstring(text);  // assigning a part of itself
  } else {
    m_str = text;
  }
  return *this;
}

CString& CString::operator=(const char* text) {
  m_str = text ? port::MultiByteToWide(text, CP_ACP) : std::wstring();
  return *this;
}

CString& CString::operator=(wchar_t ch) {
  m_str.assign(1, ch);
  return *this;
}

CString& CString::operator=(const std::wstring& text) {
  m_str = text;
  return *this;
}

CString& CString::operator=(const CStringA& text) { return *this = text.GetString(); }

CString& CString::operator+=(const CString& text) {
  m_str += text.m_str;
  return *this;
}

CString& CString::operator+=(const wchar_t* text) {
  if (text) m_str += std::wstring(text);
  return *this;
}

CString& CString::operator+=(const char* text) {
  if (text) m_str += port::MultiByteToWide(text, CP_ACP);
  return *this;
}

CString& CString::operator+=(wchar_t ch) {
  m_str.push_back(ch);
  return *this;
}

CString& CString::operator+=(char ch) {
  char text[2] = {ch, 0};
  return *this += text;
}

wchar_t CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return 0;
  return m_str[static_cast<size_t>(index)];
}

void CString::SetAt(int index, wchar_t ch) {
  if (index >= 0 && index < GetLength()) m_str[static_cast<size_t>(index)] = ch;
}

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_str.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_str.substr(m_str.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength() - std::max(first, 0)); }

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= GetLength()) return CString();
  count = std::min(count, GetLength() - first);
  return CString(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::SpanIncluding(const wchar_t* charSet) const {
  size_t n = 0;
  while (n < m_str.size() && InSet(m_str[n], charSet)) ++n;
  return CString(m_str.substr(0, n));
}

CString CString::SpanExcluding(const wchar_t* charSet) const {
  size_t n = 0;
  while (n < m_str.size() && !InSet(m_str[n], charSet)) ++n;
  return CString(m_str.substr(0, n));
}

CString CString::Tokenize(const wchar_t* tokens, int& start) const {
  if (start < 0) {
    return CString();
  }
  if (!tokens || !*tokens) {
    if (start < GetLength()) {
      CString rest = Mid(start);
      start = GetLength() + 1;
      return rest;
    }
  } else if (start < GetLength()) {
    int place = start;
    while (place < GetLength() && InSet(m_str[static_cast<size_t>(place)], tokens)) ++place;
    if (place < GetLength()) {
      int end = place;
      while (end < GetLength() && !InSet(m_str[static_cast<size_t>(end)], tokens)) ++end;
      start = end + 1;
      return Mid(place, end - place);
    }
  }
  start = -1;
  return CString();
}

int CString::Find(wchar_t ch, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  size_t pos = m_str.find(ch, static_cast<size_t>(start));
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const wchar_t* sub, int start) const {
  if (!sub) return -1;
  if (start < 0) start = 0;
  if (start > GetLength()) return -1;
  size_t pos = m_str.find(sub, static_cast<size_t>(start));
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(wchar_t ch) const {
  size_t pos = m_str.rfind(ch);
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const wchar_t* charSet) const {
  for (size_t i = 0; i < m_str.size(); ++i)
    if (InSet(m_str[i], charSet)) return static_cast<int>(i);
  return -1;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
  int count = 0;
  for (auto& c : m_str)
    if (c == oldCh) {
      c = newCh;
      ++count;
    }
  return count;
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText) {
  if (!oldText || !*oldText) return 0;
  const std::wstring_view from(oldText), to(newText ? newText : L"");
  if (from.size() == to.size()) {
    // A text of the same length is replaced where it stands: no new buffer.
    int count = 0;
    for (size_t hit = m_str.find(from); hit != std::wstring::npos; hit = m_str.find(from, hit + from.size())) {
      m_str.replace(hit, from.size(), to);
      ++count;
    }
    return count;
  }
  std::wstring out;
  int count = 0;
  size_t pos = 0;
  for (;;) {
    size_t hit = m_str.find(from, pos);
    if (hit == std::wstring::npos) break;
    out.append(m_str, pos, hit - pos);
    out += to;
    pos = hit + from.size();
    ++count;
  }
  if (count) {
    out.append(m_str, pos, std::wstring::npos);
    m_str.swap(out);
  }
  return count;
}

int CString::Remove(wchar_t ch) {
  size_t before = m_str.size();
  m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
  return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, wchar_t ch) {
  index = std::clamp(index, 0, GetLength());
  m_str.insert(static_cast<size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const wchar_t* text) {
  index = std::clamp(index, 0, GetLength());
  if (text) m_str.insert(static_cast<size_t>(index), std::wstring(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) {
    count = std::min(count, GetLength() - index);
    m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  }
  return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(wchar_t target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const wchar_t* targets) { return TrimRight(targets).TrimLeft(targets); }

CString& CString::TrimLeft() {
  size_t n = 0;
  while (n < m_str.size() && IsSpace(m_str[n])) ++n;
  m_str.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(wchar_t target) {
  size_t n = 0;
  while (n < m_str.size() && m_str[n] == target) ++n;
  m_str.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(const wchar_t* targets) {
  if (!targets || !*targets) return *this;
  size_t n = 0;
  while (n < m_str.size() && InSet(m_str[n], targets)) ++n;
  m_str.erase(0, n);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = m_str.size();
  while (n > 0 && IsSpace(m_str[n - 1])) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::TrimRight(wchar_t target) {
  size_t n = m_str.size();
  while (n > 0 && m_str[n - 1] == target) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::TrimRight(const wchar_t* targets) {
  if (!targets || !*targets) return *this;
  size_t n = m_str.size();
  while (n > 0 && InSet(m_str[n - 1], targets)) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::MakeUpper() {
  for (auto& c : m_str) c = FoldUpper(c);
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : m_str) c = FoldLower(c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_str.begin(), m_str.end());
  return *this;
}

int CString::Compare(const wchar_t* text) const { return OrdinalCompare(m_str.c_str(), text ? text : L""); }

int CString::CompareNoCase(const wchar_t* text) const { return _wcsicmp(m_str.c_str(), text ? text : L""); }

wchar_t* CString::GetBuffer() { return m_str.data(); }

wchar_t* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_str.resize(static_cast<size_t>(minLength), L'\0');
  return m_str.data();
}

wchar_t* CString::GetBufferSetLength(int length) {
  m_str.resize(static_cast<size_t>(std::max(length, 0)), L'\0');
  return m_str.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    newLength = static_cast<int>(std::wcslen(m_str.c_str()));
  }
  m_str.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

void CString::Truncate(int length) {
  if (length >= 0 && length < GetLength()) m_str.resize(static_cast<size_t>(length));
}

CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
CString operator+(const CString& a, const wchar_t* b) { return CString(a.m_str + (b ? b : L"")); }
CString operator+(const wchar_t* a, const CString& b) { return CString((a ? a : L"") + b.m_str); }
CString operator+(const CString& a, wchar_t b) { return CString(a.m_str + b); }
CString operator+(wchar_t a, const CString& b) { return CString(a + b.m_str); }

CStringA::CStringA(const char* text, int length) {
  if (text && length > 0) m_str.assign(text, static_cast<size_t>(length));
}

CStringA::CStringA(const wchar_t* text) {
  if (text) m_str = port::WideToMultiByte(text, CP_ACP);
}

char* CStringA::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_str.resize(static_cast<size_t>(minLength), '\0');
  return m_str.data();
}

void CStringA::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(std::strlen(m_str.c_str()));
  m_str.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

UINT HashKeyText(const wchar_t* key) {
  // Over the UTF-16 units, so that maps keyed by text keep MFC's order.
  UINT hash = 0;
  for (; key && *key; ++key) {
    auto c = static_cast<UINT>(*key);
    if (c >= 0x10000) {
      hash = (hash << 5) + hash + (0xD800 + ((c - 0x10000) >> 10));
      c = 0xDC00 + ((c - 0x10000) & 0x3FF);
    }
    hash = (hash << 5) + hash + c;
  }
  return hash;
}
