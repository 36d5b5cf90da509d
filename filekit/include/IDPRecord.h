// Records of a tree data file written and read whole: a record of many
// values (a node's keys, each with a value and at most a few levels below)
// is encoded at once into the bytes the tree would write for it, and read
// straight from the bytes a file holds, with no tree node per value.
//
// The bytes are the same as a tree gives through CIDPEx with the same calls:
// keys in their sorted order, a key set twice keeps its last value, and the
// values are encoded as CIDPEx encodes them. A reader finds a key as a tree
// node does (the same search over the keys in their file order), so a file
// with keys out of order or damaged values reads the same either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "IDPEx.h"

// The hash a record's table gives a plain key, from its first and last
// eight bytes (each as a number that orders as the bytes do; none for a key
// of eight or fewer) and its length.
constexpr uint32_t IdpRecordKeyHash(uint64_t nPrefix, uint64_t nTail, size_t nLength) {
  uint64_t h = (nPrefix * 0x9E3779B97F4A7C15ull) ^ (nTail * 0xC2B2AE3D27D4EB4Full) ^ nLength;
  h ^= h >> 29;
  h *= 0xFF51AFD7ED558CCDull;
  return static_cast<uint32_t>(h >> 32);
}

// A plain key written in the program (L"m_nStyle"_key), worked out when the
// program is compiled: a record finds it with no conversion of its text and
// no hash worked out per lookup. A literal that is not a plain name (empty,
// longer than a key may be, a character beyond ASCII, a NUL or a backslash)
// does not compile.
class CIDPRecordKey {
 public:
  consteval CIDPRecordKey(const wchar_t* psz, size_t nLength) : m_psz(psz), m_nLength(static_cast<uint16_t>(nLength)) {
    if (nLength == 0 || nLength > 255) NotAPlainKey();
    for (size_t i = 0; i < nLength; ++i) {
      const auto c = static_cast<unsigned long>(psz[i]);
      if (c == 0 || c >= 0x80 || c == L'\\') NotAPlainKey();
      if (i < 8) m_nPrefix |= static_cast<uint64_t>(c) << (56 - 8 * i);
    }
    if (nLength > 8)
      for (size_t i = nLength - 8; i < nLength; ++i) m_nTail = (m_nTail << 8) | static_cast<uint64_t>(psz[i]);
    m_nHash = IdpRecordKeyHash(m_nPrefix, m_nTail, nLength);
  }

  const wchar_t* Text() const { return m_psz; }
  size_t Length() const { return m_nLength; }
  uint64_t Prefix() const { return m_nPrefix; }
  uint64_t Tail() const { return m_nTail; }
  uint32_t Hash() const { return m_nHash; }

 private:
  // Not a constant expression: a literal that reaches it fails to compile.
  static void NotAPlainKey() {}

  const wchar_t* m_psz = nullptr;
  uint64_t m_nPrefix = 0;
  uint64_t m_nTail = 0;
  uint32_t m_nHash = 0;
  uint16_t m_nLength = 0;
};

// The reader's own steps, bound inside the library (and so inlined there).
#define IDP_RECORD_INTERNAL __attribute__((visibility("hidden")))

consteval CIDPRecordKey operator""_key(const wchar_t* psz, size_t nLength) { return CIDPRecordKey(psz, nLength); }

class AFX_EXT_CLASS CIDPRecordWriter {
  friend class CIDPFileWriter;  // puts a record's encoding straight into a file

 public:
  CIDPRecordWriter() = default;
  CIDPRecordWriter(const CIDPRecordWriter&) = delete;
  CIDPRecordWriter& operator=(const CIDPRecordWriter&) = delete;

  // Empties the writer for the next record (its memory stays).
  void Clear();

  // The values below the record, by key: a key is a name of ASCII characters
  // without a backslash (a path is not taken: a key that is not such a name
  // is refused like a text too long, and writing the record fails). A key
  // worked out when compiled (L"m_nStyle"_key) is taken without a check.
  void SetSubValue(const wchar_t* pszKey, const CString& strValue) { SetString(pszKey, strValue); }
  void SetSubValue(const CIDPRecordKey& key, const CString& strValue) { SetString(key, strValue); }
  void SetSubValue(const wchar_t* pszKey, const wchar_t* pszValue) { SetSubText(pszKey, View(pszValue)); }
  void SetSubValue(const CIDPRecordKey& key, const wchar_t* pszValue) { SetSubText(key, View(pszValue)); }
  // A text given as characters (the same as a CString of them).
  void SetSubText(const wchar_t* pszKey, std::wstring_view value) {
    SetText(pszKey, value.data(), value.size(), nullptr);
  }
  void SetSubText(const CIDPRecordKey& key, std::wstring_view value) {
    SetText(key, value.data(), value.size(), nullptr);
  }
  void SetSubValue(const wchar_t* pszKey, double dbValue) { SetDouble(pszKey, dbValue); }
  void SetSubValue(const CIDPRecordKey& key, double dbValue) { SetDouble(key, dbValue); }
  void SetSubValue(const wchar_t* pszKey, float fValue) { SetFloat(pszKey, fValue); }
  void SetSubValue(const CIDPRecordKey& key, float fValue) { SetFloat(key, fValue); }
  void SetSubValue(const wchar_t* pszKey, int nValue) { SetInt32(pszKey, static_cast<int32_t>(nValue)); }
  void SetSubValue(const CIDPRecordKey& key, int nValue) { SetInt32(key, static_cast<int32_t>(nValue)); }
  void SetSubValue(const wchar_t* pszKey, unsigned long nValue) { SetUInt32(pszKey, static_cast<uint32_t>(nValue)); }
  void SetSubValue(const CIDPRecordKey& key, unsigned long nValue) { SetUInt32(key, static_cast<uint32_t>(nValue)); }
  void SetSubValue(const wchar_t* pszKey, DWORD nValue) { SetUInt32(pszKey, static_cast<uint32_t>(nValue)); }
  void SetSubValue(const CIDPRecordKey& key, DWORD nValue) { SetUInt32(key, static_cast<uint32_t>(nValue)); }
  void SetSubValue(const wchar_t* pszKey, CPoint pt) { SetPoint(pszKey, pt); }
  void SetSubValue(const CIDPRecordKey& key, CPoint pt) { SetPoint(key, pt); }
  void SetSubValue(const wchar_t* pszKey, COORDINATE coord) { SetCoordinate(pszKey, coord); }
  void SetSubValue(const CIDPRecordKey& key, COORDINATE coord) { SetCoordinate(key, coord); }
  // A record below this one: the child's own value and its keys.
  void SetSubRecord(const wchar_t* pszKey, const CIDPRecordWriter& child) { SetRecord(pszKey, child); }
  void SetSubRecord(const CIDPRecordKey& key, const CIDPRecordWriter& child) { SetRecord(key, child); }

  // The record's own value (none until set).
  void SetValue(const CString& strValue);
  void SetValue(int nValue);

  // Puts the record at the key below the item, in place of what was there
  // (a plain key, or a path as CIDPEx takes it). False, and the tree's next
  // save fails, when a value or key was refused; false with nothing changed
  // when the item is missing.
  bool WriteTo(CIDPEx* pItem, const wchar_t* pszKey) const;
  bool WriteTo(CIDPEx* pItem, const CString& strKey) const { return WriteTo(pItem, strKey.GetString()); }
  // Puts the record's keys below the item, each in place of what its key
  // held; the item keeps its own value and its other keys.
  bool WriteInto(CIDPEx* pItem) const;

  // The record's node encoding; false when something was refused.
  bool Encode(std::vector<unsigned char>& bytes) const;

 private:
  struct SEntry {
    uint64_t nPrefix;    // the key's first eight bytes as a number that orders as they do
    uint32_t nKey;       // offset of the key in m_keys, right after its length
    uint32_t nChild;     // offset of the child's encoding in m_children
    uint32_t nSize;      // its size
    uint16_t nKeyBytes;  // the key's length
  };
  // A key as given: a text, checked when it is added, or a compiled key.
  struct SKeyIn {
    SKeyIn(const wchar_t* psz) : pszText(psz) {}
    SKeyIn(const CIDPRecordKey& key) : pszText(key.Text()), pCompiled(&key) {}
    const wchar_t* pszText;
    const CIDPRecordKey* pCompiled = nullptr;
  };
  // The entries in key order, each key once, and the size of the record's
  // encoding without its own value.
  struct SOrder {
    const uint32_t* pIndex;
    size_t nCount;
    size_t nSize;
    // The record's table in that order with its sizes left out, and where
    // each entry's size goes in it; none for a record of at most one key.
    const unsigned char* pTable = nullptr;
    const uint32_t* pSizeAt = nullptr;
    size_t nTable = 0;
    // The children as runs of entries set one after the other: the first
    // and the last entry of each run.
    const uint32_t* pRuns = nullptr;
    size_t nRuns = 0;
  };
  static std::wstring_view View(const wchar_t* psz) {
    return psz != nullptr ? std::wstring_view(psz) : std::wstring_view();
  }
  void SetString(const SKeyIn& key, const CString& strValue) {
    SetText(key, strValue.GetString(), static_cast<size_t>(strValue.GetLength()), &strValue);
  }
  // A text of n characters at p; pText, when given, is the same as a CString.
  void SetText(const SKeyIn& key, const wchar_t* p, size_t n, const CString* pText);
  // The same for a text that is not ASCII (or too long for a value).
  void SetConvertedText(const SKeyIn& key, const wchar_t* p, size_t n, const CString* pText);
  void SetDouble(const SKeyIn& key, double dbValue);
  void SetFloat(const SKeyIn& key, float fValue);
  void SetInt32(const SKeyIn& key, int32_t nValue);
  void SetUInt32(const SKeyIn& key, uint32_t nValue);
  void SetPoint(const SKeyIn& key, CPoint pt);
  void SetCoordinate(const SKeyIn& key, COORDINATE coord);
  void SetRecord(const SKeyIn& key, const CIDPRecordWriter& child);
  // A child's encoding of nValue value bytes and no children, returned for
  // the value to be written; null when the key is refused.
  unsigned char* AddLeaf(const SKeyIn& key, size_t nValue);
  bool AddKey(const SKeyIn& key, uint32_t nChild, uint32_t nSize);
  bool AddTextKey(const wchar_t* pszKey, uint32_t nChild, uint32_t nSize);
  template <class T>
  void SetNumber(const SKeyIn& key, T value);
  // The order stays valid until the thread orders another record.
  SOrder Order() const;
  void EncodeInto(unsigned char* p, const SOrder& order) const { EncodeInto(p, order, m_value.data(), m_value.size()); }
  void EncodeInto(unsigned char* p, const SOrder& order, const unsigned char* pValue, size_t nValue) const;
  bool Put(CInterDpData* pNode, const unsigned char* pValue, size_t nValue) const;

  // Items written right after they are added: growing them leaves the new
  // room as it is, neither cleared nor visited; the memory stays when they
  // are emptied. Room for kSlack more items always follows the last, so
  // that a few bytes may be written past it in one store.
  template <class T, size_t kSlack>
  class CBuffer {
   public:
    size_t size() const { return m_nSize; }
    T* data() { return m_p.get(); }
    const T* data() const { return m_p.get(); }
    const T* begin() const { return m_p.get(); }
    const T* end() const { return m_p.get() + m_nSize; }
    T& back() { return m_p[m_nSize - 1]; }
    void clear() { m_nSize = 0; }
    void resize(size_t nSize) {
      if (nSize > m_nCapacity) Grow(nSize);
      m_nSize = nSize;
    }
    // Room for n more items, counted as written.
    T* Append(size_t n) {
      if (m_nSize + n > m_nCapacity) Grow(m_nSize + n);
      T* p = m_p.get() + m_nSize;
      m_nSize += n;
      return p;
    }

   private:
    void Grow(size_t nSize) {
      size_t nCapacity = m_nCapacity < 64 ? 64 : m_nCapacity;
      while (nCapacity < nSize) nCapacity *= 2;
      std::unique_ptr<T[]> p(new T[nCapacity + kSlack]);
      if (m_nSize != 0) std::memcpy(static_cast<void*>(p.get()), m_p.get(), m_nSize * sizeof(T));
      m_p = std::move(p);
      m_nCapacity = nCapacity;
    }
    std::unique_ptr<T[]> m_p;
    size_t m_nSize = 0;
    size_t m_nCapacity = 0;
  };

  CBuffer<SEntry, 0> m_entries;
  CBuffer<unsigned char, 16> m_keys;
  CBuffer<unsigned char, 16> m_children;
  CBuffer<unsigned char, 16> m_value;
  // The encoding's size without the value when every key set is in it.
  size_t m_nEvery = 4;
  // The thread's table slot of the last order this writer took, tried first.
  mutable uint32_t m_nLastShape = 0;
  bool m_bRefused = false;
};

class AFX_EXT_CLASS CIDPRecordReader {
  friend class CIDPFileReader;  // reads records from the pieces of a file

 public:
  // Reads the item's node (nothing when null). A node still as read from the
  // file is read from its bytes; any other through the tree.
  explicit CIDPRecordReader(CIDPEx* pItem);
  CIDPRecordReader() = default;
  CIDPRecordReader(const CIDPRecordReader&) = default;
  CIDPRecordReader(CIDPRecordReader&&) noexcept = default;
  CIDPRecordReader& operator=(const CIDPRecordReader&) = default;
  CIDPRecordReader& operator=(CIDPRecordReader&&) noexcept = default;
  // Leaves the room of its table's entries to the next record read.
  ~CIDPRecordReader();

  // Whether there is a record to read.
  explicit operator bool() const { return m_pNode != nullptr || m_pEncoding != nullptr; }

  // The getters of CIDPEx with a key or path: a value is set only when its
  // key is there (a text is emptied first, as CIDPEx does); 1 when found.
  int GetSubValue(const wchar_t* pszKey, CString& strValue) const;
  int GetSubValue(const wchar_t* pszKey, double& dbValue) const;
  int GetSubValue(const wchar_t* pszKey, float& fValue) const;
  int GetSubValue(const wchar_t* pszKey, int& nValue) const;
  int GetSubValue(const wchar_t* pszKey, unsigned long& nValue) const;
  int GetSubValue(const wchar_t* pszKey, DWORD& nValue) const;
  int GetSubValue(const wchar_t* pszKey, CPoint& pt) const;
  int GetSubValue(const wchar_t* pszKey, COORDINATE& coord) const;
  int GetSubValue(const CString& strKey, int& nValue) const { return GetSubValue(strKey.GetString(), nValue); }
  int IsSubKeyExists(const wchar_t* pszKey) const { return static_cast<bool>(GetSubItem(pszKey)) ? 1 : 0; }
  // The same by a key worked out when compiled.
  int GetSubValue(const CIDPRecordKey& key, CString& strValue) const;
  int GetSubValue(const CIDPRecordKey& key, double& dbValue) const;
  int GetSubValue(const CIDPRecordKey& key, float& fValue) const;
  int GetSubValue(const CIDPRecordKey& key, int& nValue) const;
  int GetSubValue(const CIDPRecordKey& key, unsigned long& nValue) const;
  int GetSubValue(const CIDPRecordKey& key, DWORD& nValue) const;
  int GetSubValue(const CIDPRecordKey& key, CPoint& pt) const;
  int GetSubValue(const CIDPRecordKey& key, COORDINATE& coord) const;
  int IsSubKeyExists(const CIDPRecordKey& key) const { return static_cast<bool>(GetSubItem(key)) ? 1 : 0; }
  // The record at the key (empty when missing).
  CIDPRecordReader GetSubItem(const wchar_t* pszKey) const;
  CIDPRecordReader GetSubItem(const CString& strKey) const { return GetSubItem(strKey.GetString()); }
  CIDPRecordReader GetSubItem(const CIDPRecordKey& key) const;
  // The tree's handle of this record, for code that takes one (the nodes on
  // the way are made then); null for a record found below a record read from
  // its bytes.
  CIDPEx* Item() const;

  void GetValue(int& nValue) const;
  void GetValue(CString& strValue) const;
  int GetChildCount() const;
  // The key of the child at the index, in the node's order (as
  // CInterDpData::GetKeyAt gives it); empty beyond the children.
  CString GetKeyAt(int nIndex) const;
  // The same key's bytes, for a record read from the file's bytes whose key
  // there is a plain name (ASCII, no NUL, no backslash); false otherwise
  // (the key is then had as text through GetKeyAt).
  bool GetPlainKeyAt(int nIndex, std::string_view& key) const;
  // The record GetSubItem(GetKeyAt(nIndex)) gives, found with no text made.
  CIDPRecordReader GetSubItemAt(int nIndex) const;

 private:
  // A child found: its node encoding, or its tree node.
  struct SFound {
    const unsigned char* pEncoding = nullptr;
    CInterDpData* pNode = nullptr;
    explicit operator bool() const { return pEncoding != nullptr || pNode != nullptr; }
  };
  IDP_RECORD_INTERNAL SFound Find(const wchar_t* pszKey) const;
  // A key given as a plain name (ASCII, no backslash): one search, no path.
  IDP_RECORD_INTERNAL SFound FindSimple(const wchar_t* pszKey, bool& bSimple) const;
  IDP_RECORD_INTERNAL SFound FindKey(const unsigned char* pKey, size_t nKey, bool bPlain, uint64_t nPrefix) const;
  IDP_RECORD_INTERNAL SFound FindKey(const CIDPRecordKey& key) const;
  // The child at a key or path, or at a key worked out when compiled.
  IDP_RECORD_INTERNAL SFound Lookup(const wchar_t* pszKey) const;
  IDP_RECORD_INTERNAL SFound Lookup(const CIDPRecordKey& key) const { return FindKey(key); }
  IDP_RECORD_INTERNAL static bool ValueOf(const SFound& found, const unsigned char*& pData, short& nLength);
  template <class K>
  IDP_RECORD_INTERNAL int GetText(const K& key, CString& strValue) const;
  template <class K, class T>
  IDP_RECORD_INTERNAL int GetNumber(const K& key, T& value) const;
  template <class K>
  IDP_RECORD_INTERNAL int GetPoint(const K& key, CPoint& pt) const;
  template <class K>
  IDP_RECORD_INTERNAL int GetCoordinate(const K& key, COORDINATE& coord) const;
  IDP_RECORD_INTERNAL void FromEncoding(const unsigned char* pEncoding);
  IDP_RECORD_INTERNAL static CIDPRecordReader Of(const SFound& found);

  CIDPEx* m_pItem = nullptr;  // the tree's handle when made from one
  CInterDpData* m_pNode = nullptr;
  const unsigned char* m_pWhole = nullptr;  // the record's encoding when found below a record read from bytes
  // A node as read: its value and its child table in the file's bytes.
  const unsigned char* m_pEncoding = nullptr;
  const unsigned char* m_pValue = nullptr;
  short m_nValue = 0;
  short m_nCount = 0;
  const unsigned char* m_pTable = nullptr;
  const unsigned char* m_pChildren = nullptr;
  // Where each child's table entry and encoding start, made on first search.
  struct SChild {
    uint64_t nPrefix;
    const unsigned char* pKey;
    const unsigned char* pEncoding;
    uint16_t nKey;
    bool bPlain;
  };
  static constexpr int kSmallTable = 4;
  // Entries made without clearing them first: the table is cut into every
  // one of them before any is read.
  template <class T>
  struct SUnclearedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = SUnclearedAllocator<U>;
    };
    SUnclearedAllocator() = default;
    template <class U>
    SUnclearedAllocator(const SUnclearedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  using CChildren = std::vector<SChild, SUnclearedAllocator<SChild>>;
  mutable CChildren m_children;
  mutable SChild m_small[kSmallTable - 1] = {};
  // The entries, the table cut into them on first use.
  IDP_RECORD_INTERNAL const SChild* Entries() const;
  // The thread's rooms for entries, left by records let go; null once gone.
  IDP_RECORD_INTERNAL static std::vector<CChildren>* ChildRooms();
  mutable bool m_bIndexed = false;
  // Indexed, with plain keys in strictly rising order.
  mutable bool m_bOrdered = false;
  IDP_RECORD_INTERNAL void Index() const;
  // Cuts the table into its entries; true when its keys are plain and in
  // strictly rising order.
  IDP_RECORD_INTERNAL bool FillChildren(SChild* pOut) const;
  // The same from a table of the same keys cut before (records of one kind
  // hold the same keys in the same order): only the keys are compared and
  // the children placed. False, with nothing known of the entries, when no
  // table of these keys was cut lately.
  IDP_RECORD_INTERNAL bool FillLikeBefore(SChild* pOut) const;
  // Keeps the keys of the table just cut for the next table of its kind.
  IDP_RECORD_INTERNAL void KeepKeys(const SChild* pChildren) const;
  // A key of bytes or of ASCII characters to search, with its hash for a
  // record's table (for a plain key).
  template <class C>
  struct SQuery {
    const C* pKey;
    size_t nKey;
    bool bPlain;
    uint64_t nPrefix;
    uint64_t nTail;  // the last eight bytes of a plain key longer than eight
    uint32_t nHash;
  };
  template <class C>
  IDP_RECORD_INTERNAL SFound Search(const SQuery<C>& key) const;
  // The same past the common case (a plain key found at the place it was
  // found before), with its own registers saved.
  template <class C>
  [[gnu::noinline]] IDP_RECORD_INTERNAL SFound SearchTable(const SQuery<C>& key) const;
  // The same in a record read through the tree.
  template <class C>
  [[gnu::noinline]] IDP_RECORD_INTERNAL SFound SearchTree(const SQuery<C>& key) const;
};
