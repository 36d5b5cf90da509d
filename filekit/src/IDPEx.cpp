/*
 * Gives typed access to one node of a tree of keyed byte values: texts, numbers, points,
 * coordinates and raw bytes are set and read by path. Setters turn the value into bytes and reach
 * the target through MakeNode, which adds missing nodes; getters go through FindNode, which only
 * looks, and those that take a path return 0 when it is absent. The node's own value takes the
 * same routes with an empty path. A text too long for a value is not stored: the first one is
 * noted per thread until ForgetRefusedText, and the tree is marked so that saving it fails.
 */
#include "IDPEx.h"

#include "NumberBytes.h"
#include "TextCodec.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Ansi(const CString& text) { return filekit::ToAnsi(text.str()); }

}  // namespace

// A handle made this way works on the tree it holds itself, in m_Data.
CIDPEx::CIDPEx() : m_pNode(&m_Data) {}

// Wraps a node that belongs to another tree. Nothing here deletes it, so the node must outlive the
// handle.
CIDPEx::CIDPEx(CInterDpData* pNode) : m_pNode(pNode) {}

CIDPEx::~CIDPEx() = default;

// A missing node gives a null handle, which is how GetSubItem reports an absent path. The handle's
// own node gives this very object, so no second handle is asked for; any other node supplies its
// own.
CIDPEx* CIDPEx::HandleOf(CInterDpData* pNode) {
  if (!pNode) return nullptr;
  if (pNode == m_pNode) return this;
  return pNode->Handle();
}

CInterDpData* CIDPEx::FindNode(std::wstring_view path) { return m_pNode->WalkPath(path, false); }

CInterDpData* CIDPEx::MakeNode(std::wstring_view path) { return m_pNode->WalkPath(path, true); }

// Only a result of exactly 1 counts as success; any other code from the node becomes 0.
int CIDPEx::Open(CString strPath) { return m_pNode->ReadDataFromIdpFile(strPath) == 1 ? 1 : 0; }

// After a refused text this gives 0, and RefusedText tells which text it was.
int CIDPEx::Save(CString strPath) { return m_pNode->WriteDataToIdpFile(strPath) == 1 ? 1 : 0; }

CIDPEx* CIDPEx::GetSubItem(CString strPath) { return HandleOf(FindNode(View(strPath))); }

CIDPEx* CIDPEx::GetSubValueFromPath(CString strPath) { return GetSubItem(strPath); }

CIDPEx* CIDPEx::GetSubValueFromKey(CString strKey) {
  // The key is handed over whole in its ANSI form and is not walked as a path. It needs a named
  // string because the node's method takes a non-const pointer.
  std::string key = Ansi(strKey);
  return HandleOf(m_pNode->GetSubValueFromKey(0, key.data()));
}

// Looks without creating, so asking about a path does not change the tree.
int CIDPEx::IsSubKeyExists(CString strPath) { return FindNode(View(strPath)) ? 1 : 0; }

// ---------------------------------------------------------------------------
// Value encodings

namespace {

// Whether every character of the text is ASCII, the same in every code page.
bool IsAsciiText(const wchar_t* p, size_t n) {
  // Where wchar_t is signed, the cast turns a negative value into a huge one, which then fails the
  // test like other non-ASCII characters. An empty text passes.
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned long>(p[i]) >= 0x80) return false;
  return true;
}

}  // namespace

// Gives the stored form of a text: its bytes, then at least one NUL. When the form exceeds the
// limit the result is false and bytes is left as it was.
bool CIDPEx::EncodeText(const CString& strText, std::vector<unsigned char>& bytes) {
  const wchar_t* p = strText.GetString();
  const size_t n = static_cast<size_t>(strText.GetLength());
  if (IsAsciiText(p, n)) {
    // One byte a character, as the code page gives it; the value takes two
    // bytes a character and two more.
    const size_t nTotal = 2 * n + 2;
    if (nTotal > IDP_MAX_VALUE_LENGTH) return false;
    // "AB" takes 2 * 2 + 2 = 6 bytes: 41 42 00 00 00 00. An empty text takes two NULs.
    bytes.assign(nTotal, 0);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(p[i]);
    return true;
  }
  // The ANSI form, or the marked UTF-8 form of a text the code page cannot hold.
  const std::string stored = filekit::ToValueBytes(strText.str());
  // Two bytes per UTF-16 unit hold the ANSI form of any text in a Windows code
  // page; a longer form (GB 18030, UTF-8 of letters beyond Latin) gets the
  // room it needs, its NUL included: the value's length limit counts bytes.
  size_t nTotal = std::max(2 * filekit::Utf16Length(strText.str()) + 2, stored.size() + 1);
  // With one UTF-16 unit stored as four bytes, the first size is 2 * 1 + 2 = 4 and the second 4 +
  // 1 = 5, so 5 is taken; 4 would leave no room for the NUL.
  if (nTotal > IDP_MAX_VALUE_LENGTH) return false;
  bytes.assign(nTotal, 0);
  std::memcpy(bytes.data(), stored.data(), stored.size());
  return true;
}

namespace {
struct SRefusedNote {
  CIDPEx::SRefusedText text;
  bool bNoted = false;
};
// Each thread has its own note, so a text refused on one thread is not seen through RefusedText on
// another.
SRefusedNote& RefusedNote() {
  thread_local SRefusedNote t_note;
  return t_note;
}
}  // namespace

// Records the key, the full length, the first 40 characters and a length that would about fit.
// Later refusals on the same thread are dropped until ForgetRefusedText clears the note.
void CIDPEx::NoteRefusedText(std::wstring_view key, const wchar_t* pText, size_t nLength) {
  SRefusedNote& note = RefusedNote();
  if (note.bNoted) return;  // the first one is told
  constexpr size_t kStart = 40;
  note.bNoted = true;
  note.text.strKey = CString(key.data(), static_cast<int>(std::min<size_t>(key.size(), IDP_MAX_KEY_BYTES)));
  note.text.nLength = static_cast<int>(std::min<size_t>(nLength, static_cast<size_t>(INT_MAX)));
  note.text.strStart = CString(pText, static_cast<int>(std::min(nLength, kStart)));
  // The value's bytes grow with the text: its length scaled down to the
  // value's limit (16,382 for the code page's characters, fewer where the
  // stored form needs more bytes a character).
  const CString strText(pText, static_cast<int>(std::min<size_t>(nLength, static_cast<size_t>(INT_MAX))));
  // The same size rule as in EncodeText; the two must change together, or the limit told will not
  // match the one applied.
  size_t nBytes = 2 * nLength + 2;
  if (!IsAsciiText(pText, nLength))
    nBytes = std::max(2 * filekit::Utf16Length(strText.str()) + 2, filekit::ToValueBytes(strText.str()).size() + 1);
  // 20,000 ASCII characters need 40,002 bytes, so the result is 20000 * IDP_MAX_VALUE_LENGTH /
  // 40002, a little under half the byte limit. For other texts it is an estimate, as it assumes
  // the same bytes per character throughout.
  note.text.nLimit = static_cast<int>(nBytes == 0 ? 0 : nLength * IDP_MAX_VALUE_LENGTH / nBytes);
}

// Null when nothing has been refused on this thread since the last ForgetRefusedText. The pointer
// leads into the thread's note, whose contents ForgetRefusedText resets.
const CIDPEx::SRefusedText* CIDPEx::RefusedText() {
  const SRefusedNote& note = RefusedNote();
  return note.bNoted ? &note.text : nullptr;
}

void CIDPEx::ForgetRefusedText() { RefusedNote() = SRefusedNote(); }

// The reverse of EncodeText: the text ends at the first NUL, so the padding after it is dropped
// and 41 42 00 00 00 00 gives "AB". A null pointer or a length of 0 or less gives an empty text.
CString CIDPEx::DecodeText(const unsigned char* pData, int nLength) {
  if (!pData || nLength <= 0) return CString();
  const void* pEnd = std::memchr(pData, 0, static_cast<size_t>(nLength));
  size_t n = pEnd ? static_cast<size_t>(static_cast<const unsigned char*>(pEnd) - pData) : static_cast<size_t>(nLength);
  bool bAscii = true;
  for (size_t i = 0; i < n && bAscii; ++i) bAscii = pData[i] < 0x80;
  if (bAscii) return CString(std::wstring(pData, pData + n));
  // The last argument is true when no NUL was found, that is, when the text runs to the very end
  // of the value.
  return CString(filekit::FromValueBytes(reinterpret_cast<const char*>(pData), n, pEnd == nullptr));
}

void CIDPEx::SetBytes(std::wstring_view path, const void* pData, size_t nLength) {
  // Tested before MakeNode, so an over-long value adds no nodes. The cast to short below also
  // depends on it: the limit must never exceed what a short can hold.
  if (nLength > IDP_MAX_VALUE_LENGTH) return;
  CInterDpData* pNode = MakeNode(path);
  if (pNode) pNode->SetMainValue(static_cast<short>(nLength), const_cast<void*>(pData));
}

void CIDPEx::SetText(std::wstring_view path, const CString& strValue) {
  const wchar_t* p = strValue.GetString();
  const size_t n = static_cast<size_t>(strValue.GetLength());
  if (IsAsciiText(p, n) && 2 * n + 2 <= IDP_MAX_VALUE_LENGTH) {
    // An ASCII text is written into the node's value as EncodeText would
    // give it: one byte a character, the rest of the twice-as-long value NULs.
    CInterDpData* pNode = MakeNode(path);
    // The loop below writes only the first n of the 2n + 2 bytes, so the NULs after them must
    // already be there once SetMainValue has been called with a null pointer.
    if (!pNode || pNode->SetMainValue(static_cast<short>(2 * n + 2), nullptr) < 0) return;
    for (size_t i = 0; i < n; ++i) pNode->m_pData[i] = static_cast<unsigned char>(p[i]);
    return;
  }
  // One buffer for the thread: saving a project sets tens of thousands of texts.
  thread_local std::vector<unsigned char> t_bytes;
  // The buffer keeps its capacity between calls, and EncodeText resets its size and contents each
  // time it succeeds.
  std::vector<unsigned char>& bytes = t_bytes;
  if (EncodeText(strValue, bytes)) {
    SetBytes(path, bytes.data(), bytes.size());
  } else {
    // A text longer than a value can hold is refused (nothing is created or
    // changed) but never left out silently: saving the tree fails.
    NoteRefusedText(path, p, n);
    // The mark goes on this handle's node, since the target may not exist.
    m_pNode->RefuseValue();
  }
}

// The type alone decides the stored length, which is why the callers cast integers to a 32-bit
// type first: 4 bytes for those and for a float, 8 for a double.
template <class T>
void CIDPEx::SetNumber(std::wstring_view path, T value) {
  unsigned char bytes[sizeof(T)];
  filekit::PutNumberBytes(bytes, value);
  SetBytes(path, bytes, sizeof bytes);
}

void CIDPEx::SetSubValue(CString strPath, CString strValue) { SetText(View(strPath), strValue); }
void CIDPEx::SetSubValue(CString strPath, double dbValue) { SetNumber(View(strPath), dbValue); }
void CIDPEx::SetSubValue(CString strPath, float fValue) { SetNumber(View(strPath), fValue); }
void CIDPEx::SetSubValue(CString strPath, int nValue) { SetNumber(View(strPath), static_cast<int32_t>(nValue)); }
// Four bytes, as DWORD is on Windows.
void CIDPEx::SetSubValue(CString strPath, unsigned long nValue) {
  // Where unsigned long has 64 bits the upper half is cut off: 0x100000005 is stored as 5.
  SetNumber(View(strPath), static_cast<uint32_t>(nValue));
}
void CIDPEx::SetSubValue(CString strPath, DWORD nValue) { SetNumber(View(strPath), static_cast<uint32_t>(nValue)); }
void CIDPEx::SetSubValue(CString strPath, short nLength, void* pData) {
  if (nLength >= 0) SetBytes(View(strPath), pData, static_cast<size_t>(nLength));
}
void CIDPEx::SetSubValue(CString strPath, CPoint pt) { SetPoint(View(strPath), pt); }
void CIDPEx::SetSubValue(CString strPath, COORDINATE coord) { SetCoordinate(View(strPath), coord); }

// These overloads take the path as a plain pointer, so a literal reaches View without a CString
// being built for it.
void CIDPEx::SetSubValue(const wchar_t* pszPath, double dbValue) { SetNumber(View(pszPath), dbValue); }
void CIDPEx::SetSubValue(const wchar_t* pszPath, float fValue) { SetNumber(View(pszPath), fValue); }
void CIDPEx::SetSubValue(const wchar_t* pszPath, int nValue) { SetNumber(View(pszPath), static_cast<int32_t>(nValue)); }
void CIDPEx::SetSubValue(const wchar_t* pszPath, unsigned long nValue) {
  SetNumber(View(pszPath), static_cast<uint32_t>(nValue));
}
void CIDPEx::SetSubValue(const wchar_t* pszPath, DWORD nValue) {
  SetNumber(View(pszPath), static_cast<uint32_t>(nValue));
}
void CIDPEx::SetSubValue(const wchar_t* pszPath, short nLength, void* pData) {
  if (nLength >= 0) SetBytes(View(pszPath), pData, static_cast<size_t>(nLength));
}

namespace {

// The value of the child with an ASCII key, made when missing.
void SetChildBytes(CInterDpData* pNode, const char* pszKey, const void* pData, short nLength) {
  CInterDpData* pChild = pNode->GetSubValueFromKey(1, const_cast<char*>(pszKey));
  if (pChild) pChild->SetMainValue(nLength, const_cast<void*>(pData));
}

template <class T>
void SetChildNumber(CInterDpData* pNode, const char* pszKey, T value) {
  unsigned char bytes[sizeof(T)];
  filekit::PutNumberBytes(bytes, value);
  SetChildBytes(pNode, pszKey, bytes, sizeof bytes);
}

// False when the child is missing, and value then keeps what it held.
template <class T>
bool GetChildNumber(CInterDpData* pNode, const char* pszKey, T& value) {
  CInterDpData* pChild = pNode->GetSubValueFromKey(0, const_cast<char*>(pszKey));
  if (!pChild) return false;
  value = filekit::NumberFromValue<T>(pChild->GetValueData(), pChild->GetValueLength());
  return true;
}

// The value of an empty text: its NUL and one byte of padding.
const unsigned char kEmptyText[2] = {0, 0};

}  // namespace

// A point or coordinate is an item with an empty text and its parts as children.
void CIDPEx::SetPoint(std::wstring_view path, CPoint pt) {
  CInterDpData* pNode = MakeNode(path);
  if (!pNode) return;
  // The same two bytes EncodeText gives for an empty text, so GetText on this node returns an
  // empty text rather than some older value.
  pNode->SetMainValue(sizeof kEmptyText, const_cast<unsigned char*>(kEmptyText));
  SetChildNumber(pNode, "X", static_cast<int32_t>(pt.x));
  SetChildNumber(pNode, "Y", static_cast<int32_t>(pt.y));
}

void CIDPEx::SetCoordinate(std::wstring_view path, const COORDINATE& coord) {
  CInterDpData* pNode = MakeNode(path);
  if (!pNode) return;
  pNode->SetMainValue(sizeof kEmptyText, const_cast<unsigned char*>(kEmptyText));
  // The stored width follows the type of the COORDINATE field, as no cast is made here. Changing
  // that type changes the stored form.
  SetChildNumber(pNode, "X", coord.x);
  SetChildNumber(pNode, "Y", coord.y);
  SetChildNumber(pNode, "Z", coord.z);
}

// Unlike the number getters, this clears the caller's variable first, so a missing path leaves an
// empty text and not the old one.
int CIDPEx::GetText(std::wstring_view path, CString& strValue) {
  strValue.Empty();
  CInterDpData* pNode = FindNode(path);
  if (!pNode) return 0;
  strValue = DecodeText(pNode->GetValueData(), pNode->GetValueLength());
  return 1;
}

template <class T>
int CIDPEx::GetNumber(std::wstring_view path, T& value) {
  CInterDpData* pNode = FindNode(path);
  if (!pNode) return 0;
  value = filekit::NumberFromValue<T>(pNode->GetValueData(), pNode->GetValueLength());
  return 1;
}

int CIDPEx::GetPoint(std::wstring_view path, CPoint& pt) {
  CInterDpData* pNode = FindNode(path);
  if (!pNode) return 0;
  int32_t n = 0;
  // A missing part keeps the caller's value, and the result is still 1, because only the node
  // itself has to exist.
  if (GetChildNumber(pNode, "X", n)) pt.x = n;
  if (GetChildNumber(pNode, "Y", n)) pt.y = n;
  return 1;
}

int CIDPEx::GetCoordinate(std::wstring_view path, COORDINATE& coord) {
  CInterDpData* pNode = FindNode(path);
  if (!pNode) return 0;
  GetChildNumber(pNode, "X", coord.x);
  GetChildNumber(pNode, "Y", coord.y);
  GetChildNumber(pNode, "Z", coord.z);
  return 1;
}

namespace {

// Reads into a zeroed temporary and copies it out only on success, so a default the caller put in
// value survives a missing path.
template <class T, class Get>
int GetAs(Get get, T& value) {
  T v{};
  if (!get(v)) return 0;
  value = v;
  return 1;
}

}  // namespace

int CIDPEx::GetSubValue(CString strPath, CString& strValue) { return GetText(View(strPath), strValue); }
int CIDPEx::GetSubValue(CString strPath, double& dbValue) { return GetNumber(View(strPath), dbValue); }
int CIDPEx::GetSubValue(CString strPath, float& fValue) { return GetNumber(View(strPath), fValue); }
int CIDPEx::GetSubValue(CString strPath, int& nValue) {
  return GetAs([&](int32_t& v) { return GetNumber(View(strPath), v); }, nValue);
}
int CIDPEx::GetSubValue(CString strPath, unsigned long& nValue) {
  // A uint32_t reference cannot bind to an unsigned long, so the four bytes are read apart and
  // then widened; where the type has 64 bits, the upper half becomes 0.
  uint32_t v = 0;
  if (!GetNumber(View(strPath), v)) return 0;
  nValue = v;
  return 1;
}
int CIDPEx::GetSubValue(CString strPath, DWORD& nValue) {
  return GetAs([&](uint32_t& v) { return GetNumber(View(strPath), v); }, nValue);
}
int CIDPEx::GetSubValue(CString strPath, short& nLength, void*& pData) {
  return GetSubValue(strPath.GetString(), nLength, pData);
}
int CIDPEx::GetSubValue(CString strPath, CPoint& pt) { return GetPoint(View(strPath), pt); }
int CIDPEx::GetSubValue(CString strPath, COORDINATE& coord) { return GetCoordinate(View(strPath), coord); }

int CIDPEx::GetSubValue(const wchar_t* pszPath, double& dbValue) { return GetNumber(View(pszPath), dbValue); }
int CIDPEx::GetSubValue(const wchar_t* pszPath, float& fValue) { return GetNumber(View(pszPath), fValue); }
int CIDPEx::GetSubValue(const wchar_t* pszPath, int& nValue) {
  return GetAs([&](int32_t& v) { return GetNumber(View(pszPath), v); }, nValue);
}
int CIDPEx::GetSubValue(const wchar_t* pszPath, unsigned long& nValue) {
  uint32_t v = 0;
  if (!GetNumber(View(pszPath), v)) return 0;
  nValue = v;
  return 1;
}
int CIDPEx::GetSubValue(const wchar_t* pszPath, DWORD& nValue) {
  return GetAs([&](uint32_t& v) { return GetNumber(View(pszPath), v); }, nValue);
}
int CIDPEx::GetSubValue(const wchar_t* pszPath, short& nLength, void*& pData) {
  CInterDpData* pNode = FindNode(View(pszPath));
  if (!pNode) return 0;
  nLength = pNode->GetValueLength();
  // No copy is made here: the caller gets the pointer the node returned, must not free it, and
  // should not rely on it after the value is set again.
  pData = const_cast<unsigned char*>(pNode->GetValueData());
  return 1;
}

// ---------------------------------------------------------------------------
// The node's own value

void CIDPEx::SetValue(double dbValue) { SetNumber(std::wstring_view(), dbValue); }
// An empty path names the node itself, so these calls share the encoding and limits of
// SetSubValue.
void CIDPEx::SetValue(float fValue) { SetNumber(std::wstring_view(), fValue); }
void CIDPEx::SetValue(int nValue) { SetNumber(std::wstring_view(), static_cast<int32_t>(nValue)); }
void CIDPEx::SetValue(unsigned long nValue) { SetNumber(std::wstring_view(), static_cast<uint32_t>(nValue)); }
void CIDPEx::SetValue(DWORD nValue) { SetNumber(std::wstring_view(), static_cast<uint32_t>(nValue)); }
void CIDPEx::SetValue(CString strValue) { SetText(std::wstring_view(), strValue); }
void CIDPEx::SetValue(short nLength, void* pData) {
  // A negative length is ignored before the cast, which would turn it into a huge size.
  if (nLength >= 0) SetBytes(std::wstring_view(), pData, static_cast<size_t>(nLength));
}
void CIDPEx::GetValue(double& dbValue) { GetNumber(std::wstring_view(), dbValue); }
void CIDPEx::GetValue(float& fValue) { GetNumber(std::wstring_view(), fValue); }
void CIDPEx::GetValue(int& nValue) { GetAs([&](int32_t& v) { return GetNumber(std::wstring_view(), v); }, nValue); }
void CIDPEx::GetValue(unsigned long& nValue) {
  uint32_t v = 0;
  if (GetNumber(std::wstring_view(), v)) nValue = v;
}
void CIDPEx::GetValue(DWORD& nValue) { GetAs([&](uint32_t& v) { return GetNumber(std::wstring_view(), v); }, nValue); }
void CIDPEx::GetValue(CString& strValue) { GetText(std::wstring_view(), strValue); }
// The literal picks the overload with a pointer path, so the result is again the node's own bytes,
// not a copy made here.
void CIDPEx::GetValue(short& nLength, void*& pData) { GetSubValue(L"", nLength, pData); }
