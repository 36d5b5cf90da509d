/*
 * Holds wide text in a buffer that sits inside the object for up to kInline characters and on the
 * heap beyond that, and does the searching, editing, trimming and comparing on it. Edits that may
 * grow the text go through Reserve, AssignChars or AppendChars, which can replace the buffer, so
 * pointers into m_p last only until such a call. Lengths are then set through SetLength, after the
 * characters are in place. Comparison and case mapping use one fixed locale and UTF-16 order,
 * whatever locale the process runs in. The narrow CStringA keeps its bytes in m_str and is
 * converted through CP_ACP.
 */
#include "afxstr.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <new>
#include <stdexcept>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <locale.h>
#include <string_view>

namespace {

// Made once, on first use, and kept for the life of the process. Passing it explicitly to the _l
// functions keeps a later setlocale call from changing how texts fold or trim.
locale_t CaseLocale() {
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    // Systems without the UTF-8 locale fall back to "C".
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
  // U+1F600 gives 0xD800 + (0xF600 >> 10) = 0xD83D, which is below 0xE000 although the code point
  // itself is above it.
  auto u = static_cast<unsigned>(c);
  return u >= 0x10000 ? 0xD800 + ((u - 0x10000) >> 10) : u;
}

// Orders two differing characters as their UTF-16 forms order.
int Utf16Order(wchar_t a, wchar_t b) {
  // The characters must differ: equal ones would come out as 1, since this never returns 0.
  unsigned la = Utf16Lead(a), lb = Utf16Lead(b);
  if (la == lb) {  // same high surrogate: the low surrogates decide
    la = static_cast<unsigned>(a);
    lb = static_cast<unsigned>(b);
  }
  return la < lb ? -1 : 1;
}

// Both texts must end in a zero. The first zero common to both ends the comparison, so characters
// after an embedded zero don't count.
int OrdinalCompare(const wchar_t* a, const wchar_t* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return Utf16Order(*a, *b);
    if (*a == 0) return 0;
  }
}

// The test for zero is needed because wcschr also finds the terminator of the set, which would
// make a zero character a member of every set.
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

// Compares n characters at most; with n of 0 the texts count as equal and neither is read.
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n) {
  for (; n > 0; --n, ++a, ++b) {
    wchar_t ca = FoldLower(*a), cb = FoldLower(*b);
    if (ca != cb) return Utf16Order(ca, cb);
    if (ca == 0) return 0;
  }
  return 0;
}

// Works in place up to the first zero; a null pointer is handed back unchanged.
wchar_t* _wcsupr(wchar_t* s) {
  for (wchar_t* p = s; p && *p; ++p) *p = FoldUpper(*p);
  return s;
}

wchar_t* _wcslwr(wchar_t* s) {
  for (wchar_t* p = s; p && *p; ++p) *p = FoldLower(*p);
  return s;
}

// ---------------------------------------------------------------------------
// Storage

wchar_t* CString::NewChars(size_t nCapacity) {
  // Lengths are handed out as int, so a capacity above INT_MAX is refused here, before the sum
  // below is formed.
  if (nCapacity > static_cast<size_t>(INT_MAX)) throw std::length_error("CString: text too long");
  // One character more than the capacity, for the terminator that m_nCapacity doesn't count.
  return static_cast<wchar_t*>(::operator new((nCapacity + 1) * sizeof(wchar_t)));
}

void CString::FreeChars(wchar_t* p) { ::operator delete(p); }

// Only for a text under construction, whose m_p still points to the inline room: it overwrites m_p
// without releasing anything.
void CString::InitFrom(const wchar_t* p, size_t n) {
  if (n > kInline) {
    m_p = NewChars(n);
    m_nCapacity = static_cast<uint32_t>(n);
  }
  if (n != 0) std::wmemcpy(m_p, p, n);
  SetLength(n);
}

CString::CString(CString&& text) noexcept { TakeFrom(text); }

// Takes over a heap buffer by pointer, but copies an inline text, since that lives inside the
// other object. In the inline case this text keeps its own buffer and capacity. The caller must
// rule out self-assignment, which would end by emptying the text.
void CString::TakeFrom(CString& text) noexcept {
  if (text.IsInline()) {
    std::wmemcpy(m_p, text.m_inline, text.m_nLength + 1);  // any room holds an inline text
    m_nLength = text.m_nLength;
  } else {
    Release();
    m_p = text.m_p;
    m_nLength = text.m_nLength;
    m_nCapacity = text.m_nCapacity;
    // The source must point to its own inline room again before its length is reset below, or both
    // objects would own the same buffer.
    text.m_p = text.m_inline;
    text.m_nCapacity = kInline;
  }
  text.SetLength(0);
}

// With a capacity of 100, asking for 101 gives 200 and asking for 500 gives 500. The text itself
// and its length don't change. NewChars may throw, and comes before Release so that the old text
// is then still whole.
void CString::Reserve(size_t n) {
  if (n <= m_nCapacity) return;
  // Grown at least twice over, so that appending one by one stays linear.
  const size_t nCapacity = std::max(n, std::min(2 * static_cast<size_t>(m_nCapacity), static_cast<size_t>(INT_MAX)));
  wchar_t* p = NewChars(nCapacity);
  std::wmemcpy(p, m_p, m_nLength + 1);
  Release();
  m_p = p;
  m_nCapacity = static_cast<uint32_t>(nCapacity);
}

void CString::AssignChars(const wchar_t* p, size_t n) {
  if (n <= m_nCapacity) {
    // In place; the characters may be a part of this text.
    if (n != 0) std::wmemmove(m_p, p, n);
    SetLength(n);
    return;
  }
  // The new buffer is filled before the old one is released, because p may point into the old one.
  // It gets exactly n characters of room, with no reserve for growth.
  wchar_t* pNew = NewChars(n);
  std::wmemcpy(pNew, p, n);
  Release();
  m_p = pNew;
  m_nCapacity = static_cast<uint32_t>(n);
  SetLength(n);
}

void CString::AppendChars(const wchar_t* p, size_t n) {
  if (n == 0) return;
  const size_t nLength = m_nLength;
  if (nLength + n > m_nCapacity) {
    // A part of this text stays readable until the new room has it.
    const bool bOwn = p >= m_p && p <= m_p + nLength;
    // Reserve frees the old buffer, so a pointer into it is kept as an offset and rebuilt
    // afterwards. For s += s the offset is 0 and p becomes the start of the new buffer.
    const size_t nOffset = bOwn ? static_cast<size_t>(p - m_p) : 0;
    Reserve(nLength + n);
    if (bOwn) p = m_p + nOffset;
  }
  std::wmemmove(m_p + nLength, p, n);
  SetLength(nLength + n);
}

// Growing fills the new places with zeros, so no uninitialised characters become part of the text;
// shrinking keeps the buffer.
void CString::Resize(size_t n) {
  if (n > m_nLength) {
    Reserve(n);
    std::wmemset(m_p + m_nLength, L'\0', n - m_nLength);
  }
  SetLength(n);
}

// An inline text has nothing to give back, and a buffer that fits exactly would only be copied to
// one of the same size.
void CString::FreeExtra() {
  if (IsInline() || m_nCapacity == m_nLength) return;
  wchar_t* pOld = m_p;
  if (m_nLength <= kInline) {
    // Back inside the object.
    m_p = m_inline;
    m_nCapacity = kInline;
  } else {
    m_p = NewChars(m_nLength);
    m_nCapacity = m_nLength;
  }
  // The extra character carries the terminator along; the old buffer is freed only after this
  // copy.
  std::wmemcpy(m_p, pOld, m_nLength + 1);
  FreeChars(pOld);
}

// ---------------------------------------------------------------------------

CString::CString(const wchar_t* text) {
  // Makes the object a valid empty text first, which is what remains when the pointer is null.
  m_inline[0] = 0;
  if (text) InitFrom(text, std::wcslen(text));
}

CString::CString(const wchar_t* text, int length) {
  m_inline[0] = 0;
  if (text && length > 0) InitFrom(text, static_cast<size_t>(length));
}

CString::CString(const char* text) {
  m_inline[0] = 0;
  if (text) *this = port::MultiByteToWide(text, CP_ACP);
}

// The length decides how many bytes are converted, so the input needs no terminator.
CString::CString(const char* text, int length) {
  m_inline[0] = 0;
  if (text && length > 0) *this = port::MultiByteToWide(std::string(text, static_cast<size_t>(length)), CP_ACP);
}

CString::CString(wchar_t ch, int repeat) {
  m_inline[0] = 0;
  if (repeat > 0) {
    Reserve(static_cast<size_t>(repeat));
    std::wmemset(m_p, ch, static_cast<size_t>(repeat));
    SetLength(static_cast<size_t>(repeat));
  }
}

CString::CString(const CStringA& text) : CString(text.GetString()) {}

CString& CString::operator=(const CString& text) {
  if (this != &text) AssignChars(text.m_p, text.m_nLength);
  return *this;
}

CString& CString::operator=(CString&& text) noexcept {
  if (this != &text) TakeFrom(text);
  return *this;
}

CString& CString::operator=(const wchar_t* text) {
  if (!text) {
    Empty();
  } else {
    AssignChars(text, std::wcslen(text));  // the text may be a part of this one
  }
  return *this;
}

CString& CString::operator=(const char* text) {
  if (!text) {
    Empty();
  } else {
    *this = port::MultiByteToWide(text, CP_ACP);
  }
  return *this;
}

CString& CString::operator=(wchar_t ch) {
  AssignChars(&ch, 1);
  return *this;
}

CString& CString::operator=(const std::wstring& text) {
  AssignChars(text.data(), text.size());
  return *this;
}

CString& CString::operator=(const CStringA& text) { return *this = text.GetString(); }

CString& CString::operator+=(const CString& text) {
  AppendChars(text.m_p, text.m_nLength);
  return *this;
}

CString& CString::operator+=(const wchar_t* text) {
  if (text) AppendChars(text, std::wcslen(text));
  return *this;
}

CString& CString::operator+=(const char* text) {
  if (text) {
    const std::wstring wide = port::MultiByteToWide(text, CP_ACP);
    AppendChars(wide.data(), wide.size());
  }
  return *this;
}

CString& CString::operator+=(wchar_t ch) {
  // The character was passed by value, so it survives the change of buffer even if it came from
  // this text.
  if (m_nLength == m_nCapacity) Reserve(static_cast<size_t>(m_nLength) + 1);
  m_p[m_nLength] = ch;
  SetLength(static_cast<size_t>(m_nLength) + 1);
  return *this;
}

CString& CString::operator+=(char ch) {
  char text[2] = {ch, 0};
  return *this += text;
}

wchar_t CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return 0;
  return m_p[index];
}

void CString::SetAt(int index, wchar_t ch) {
  if (index >= 0 && index < GetLength()) m_p[index] = ch;
}

// Counts are clamped, so a negative one gives an empty text and one that is too large gives the
// whole text.
CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_p, count);
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_p + (GetLength() - count), count);
}

// A start beyond the end makes the count negative here; the other Mid turns that into an empty
// text.
CString CString::Mid(int first) const { return Mid(first, GetLength() - std::max(first, 0)); }

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= GetLength()) return CString();
  count = std::min(count, GetLength() - first);
  return CString(m_p + first, count);
}

CString CString::SpanIncluding(const wchar_t* charSet) const {
  int n = 0;
  while (n < GetLength() && InSet(m_p[n], charSet)) ++n;
  return Left(n);
}

CString CString::SpanExcluding(const wchar_t* charSet) const {
  int n = 0;
  while (n < GetLength() && !InSet(m_p[n], charSet)) ++n;
  return Left(n);
}

// Skips separators from start, returns the run up to the next one and moves start past it, so
// empty fields never appear. On "a,,b" with "," the calls return "a" (start 2), then "b" (start
// 5), then an empty text with start -1. Callers should loop on start, which is -1 once nothing is
// left, and any negative start ends the search at once.
CString CString::Tokenize(const wchar_t* tokens, int& start) const {
  if (start < 0) {
    return CString();
  }
  if (!tokens || !*tokens) {
    if (start < GetLength()) {
      CString rest = Mid(start);
      // One past the end, as after a last token: the next call then finds nothing and sets start
      // to -1.
      start = GetLength() + 1;
      return rest;
    }
  } else if (start < GetLength()) {
    int place = start;
    while (place < GetLength() && InSet(m_p[place], tokens)) ++place;
    if (place < GetLength()) {
      int end = place;
      while (end < GetLength() && !InSet(m_p[end], tokens)) ++end;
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
  size_t pos = view().find(ch, static_cast<size_t>(start));
  return pos == std::wstring_view::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const wchar_t* sub, int start) const {
  if (!sub) return -1;
  if (start < 0) start = 0;
  // Unlike the search for a character, a start equal to the length is allowed: an empty sub is
  // found there, so Find(L"", 3) on "abc" gives 3.
  if (start > GetLength()) return -1;
  size_t pos = view().find(sub, static_cast<size_t>(start));
  return pos == std::wstring_view::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(wchar_t ch) const {
  size_t pos = view().rfind(ch);
  return pos == std::wstring_view::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const wchar_t* charSet) const {
  for (int i = 0; i < GetLength(); ++i)
    if (InSet(m_p[i], charSet)) return i;
  return -1;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
  int count = 0;
  for (wchar_t* p = m_p; p != m_p + m_nLength; ++p)
    if (*p == oldCh) {
      *p = newCh;
      ++count;
    }
  return count;
}

// Each search resumes after the last hit, so matches don't overlap and inserted text isn't
// searched again. Replacing "aa" by "b" in "aaa" gives "ba" and returns 1. An empty oldText
// matches nothing, and a null newText deletes the matches.
int CString::Replace(const wchar_t* oldText, const wchar_t* newText) {
  if (!oldText || !*oldText) return 0;
  const std::wstring_view from(oldText), to(newText ? newText : L"");
  if (from.size() == to.size()) {
    // A text of the same length is replaced where it stands: no new buffer.
    int count = 0;
    for (size_t hit = view().find(from); hit != std::wstring_view::npos; hit = view().find(from, hit + from.size())) {
      std::wmemmove(m_p + hit, to.data(), to.size());
      ++count;
    }
    return count;
  }
  // Built apart: the texts given may be parts of this one.
  const std::wstring_view text = view();
  std::wstring out;
  int count = 0;
  size_t pos = 0;
  for (;;) {
    size_t hit = text.find(from, pos);
    if (hit == std::wstring_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out += to;
    pos = hit + from.size();
    ++count;
  }
  if (count) {
    out.append(text.substr(pos));
    AssignChars(out.data(), out.size());
  }
  return count;
}

int CString::Remove(wchar_t ch) {
  const size_t before = m_nLength;
  // std::remove moves the kept characters forward and returns their new end, which gives the new
  // length without another buffer.
  SetLength(static_cast<size_t>(std::remove(m_p, m_p + m_nLength, ch) - m_p));
  return static_cast<int>(before - m_nLength);
}

int CString::Insert(int index, wchar_t ch) {
  index = std::clamp(index, 0, GetLength());
  const size_t nLength = m_nLength, at = static_cast<size_t>(index);
  // Room comes first, because Reserve may move m_p and the addresses below are taken from it.
  Reserve(nLength + 1);
  std::wmemmove(m_p + at + 1, m_p + at, nLength - at);
  m_p[at] = ch;
  SetLength(nLength + 1);
  return GetLength();
}

int CString::Insert(int index, const wchar_t* text) {
  index = std::clamp(index, 0, GetLength());
  if (text) {
    const std::wstring inserted(text);  // it may be a part of this text
    const size_t n = inserted.size(), nLength = m_nLength, at = static_cast<size_t>(index);
    Reserve(nLength + n);
    std::wmemmove(m_p + at + n, m_p + at, nLength - at);
    std::wmemcpy(m_p + at, inserted.data(), n);
    SetLength(nLength + n);
  }
  return GetLength();
}

// On "abcdef", Delete(1, 2) moves the 6 - 1 - 2 = 3 characters "def" to index 1 and sets the
// length to 4, giving "adef". A negative index counts as 0 without shortening count.
int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) {
    count = std::min(count, GetLength() - index);
    std::wmemmove(m_p + index, m_p + index + count, static_cast<size_t>(GetLength() - index - count));
    SetLength(static_cast<size_t>(GetLength() - count));
  }
  return GetLength();
}

namespace {

// The number of characters from the start (or before the end) that match.
template <class Match>
size_t LeadingMatch(const wchar_t* p, size_t n, Match match) {
  size_t i = 0;
  while (i < n && match(p[i])) ++i;
  return i;
}

// Counts down from the end; if every character matches, the result is n and TrimRight leaves an
// empty text.
template <class Match>
size_t TrailingMatch(const wchar_t* p, size_t n, Match match) {
  size_t i = n;
  while (i > 0 && match(p[i - 1])) --i;
  return n - i;
}

}  // namespace

// The right end goes first, as that only changes the length; TrimLeft then has fewer characters to
// move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(wchar_t target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const wchar_t* targets) { return TrimRight(targets).TrimLeft(targets); }

CString& CString::TrimLeft() {
  Delete(0, static_cast<int>(LeadingMatch(m_p, m_nLength, IsSpace)));
  return *this;
}

CString& CString::TrimLeft(wchar_t target) {
  Delete(0, static_cast<int>(LeadingMatch(m_p, m_nLength, [target](wchar_t c) { return c == target; })));
  return *this;
}

CString& CString::TrimLeft(const wchar_t* targets) {
  if (!targets || !*targets) return *this;
  Delete(0, static_cast<int>(LeadingMatch(m_p, m_nLength, [targets](wchar_t c) { return InSet(c, targets); })));
  return *this;
}

CString& CString::TrimRight() {
  SetLength(m_nLength - TrailingMatch(m_p, m_nLength, IsSpace));
  return *this;
}

CString& CString::TrimRight(wchar_t target) {
  SetLength(m_nLength - TrailingMatch(m_p, m_nLength, [target](wchar_t c) { return c == target; }));
  return *this;
}

CString& CString::TrimRight(const wchar_t* targets) {
  if (!targets || !*targets) return *this;
  SetLength(m_nLength - TrailingMatch(m_p, m_nLength, [targets](wchar_t c) { return InSet(c, targets); }));
  return *this;
}

// Maps one character to one, so the length stays the same. It runs by length and passes embedded
// zeros, where _wcsupr would stop.
CString& CString::MakeUpper() {
  for (wchar_t* p = m_p; p != m_p + m_nLength; ++p) *p = FoldUpper(*p);
  return *this;
}

CString& CString::MakeLower() {
  for (wchar_t* p = m_p; p != m_p + m_nLength; ++p) *p = FoldLower(*p);
  return *this;
}

// Reverses single characters, so a combining mark ends up before its base letter.
CString& CString::MakeReverse() {
  std::reverse(m_p, m_p + m_nLength);
  return *this;
}

int CString::Compare(const wchar_t* text) const { return OrdinalCompare(m_p, text ? text : L""); }

int CString::CompareNoCase(const wchar_t* text) const { return _wcsicmp(m_p, text ? text : L""); }

// A request beyond the length lengthens the text with zeros: GetBuffer(10) on "abc" makes the
// length 10 until ReleaseBuffer cuts it back. The pointer is good only until the buffer is next
// replaced.
wchar_t* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) Resize(static_cast<size_t>(minLength));
  return m_p;
}

wchar_t* CString::GetBufferSetLength(int length) {
  Resize(static_cast<size_t>(std::max(length, 0)));
  return m_p;
}

// A negative length means up to the first zero the caller left in the buffer.
void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    newLength = static_cast<int>(std::wcslen(m_p));
  }
  // Can only shorten: after GetBuffer(10) on "abc", ReleaseBuffer(20) leaves the length at 10.
  SetLength(static_cast<size_t>(std::min(newLength, GetLength())));
}

void CString::Truncate(int length) {
  if (length >= 0 && length < GetLength()) SetLength(static_cast<size_t>(length));
}

namespace {

// Sets the full length at once, so the result needs at most one allocation, then copies both parts
// over the zeros.
CString Joined(std::wstring_view a, std::wstring_view b) {
  CString text;
  wchar_t* p = text.GetBufferSetLength(static_cast<int>(a.size() + b.size()));
  std::wmemcpy(p, a.data(), a.size());
  std::wmemcpy(p + a.size(), b.data(), b.size());
  return text;
}

std::wstring_view ViewOf(const wchar_t* text) { return text ? std::wstring_view(text) : std::wstring_view(); }

}  // namespace

CString operator+(const CString& a, const CString& b) { return Joined(a.view(), b.view()); }
CString operator+(const CString& a, const wchar_t* b) { return Joined(a.view(), ViewOf(b)); }
CString operator+(const wchar_t* a, const CString& b) { return Joined(ViewOf(a), b.view()); }
// The view refers to the parameter itself, which lives until Joined has copied it.
CString operator+(const CString& a, wchar_t b) { return Joined(a.view(), std::wstring_view(&b, 1)); }
CString operator+(wchar_t a, const CString& b) { return Joined(std::wstring_view(&a, 1), b.view()); }

CStringA::CStringA(const char* text, int length) {
  if (text && length > 0) m_str.assign(text, static_cast<size_t>(length));
}

CStringA::CStringA(const wchar_t* text) {
  if (text) m_str = port::WideToMultiByte(text, CP_ACP);
}

// Lengthens m_str with zeros as the wide version does; ReleaseBuffer below cuts it back in the
// same way.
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
  // Each unit gives hash * 33 + unit, wrapping on overflow: "AB" gives 65 * 33 + 66 = 2211. A null
  // key and an empty one both give 0.
  for (; key && *key; ++key) {
    auto c = static_cast<UINT>(*key);
    if (c >= 0x10000) {
      // A supplementary character is hashed as two units, the high surrogate here and the low one
      // through the common step below: U+1F600 counts as 0xD83D, then 0xDE00.
      hash = (hash << 5) + hash + (0xD800 + ((c - 0x10000) >> 10));
      c = 0xDC00 + ((c - 0x10000) & 0x3FF);
    }
    hash = (hash << 5) + hash + c;
  }
  return hash;
}
