// A project file read straight from its bytes, with no tree made of it: the
// whole file is read, unscrambled and checked node by node as the tree data
// file's own reader checks it, and records are then read in place.
//
// Records are read here only from canonical tables: keys that are plain
// (ASCII, no NUL) in strictly rising order, as in every file the suite
// writes. There a key is found exactly where it stands, as a tree's search
// finds it. A table of any other form marks the image irregular and reads as
// empty: the caller then reads the file through the tree, whose search
// decides what such a file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "IDPEx.h"      // COORDINATE
#include "IDPRecord.h"  // CIDPRecordKey
#include "TreeFileBytes.h"
#include "afx.h"

class CByteRecord;

// The bytes of a whole project file, unscrambled and checked.
class CProjectBytes {
 public:
  CProjectBytes() = default;
  CProjectBytes(const CProjectBytes&) = delete;
  CProjectBytes& operator=(const CProjectBytes&) = delete;

  // Reads the file; false when it cannot be read, is no tree data file or
  // its body is damaged (a tree refuses the same files).
  bool Read(const CString& szPath);
  // The root record (empty before a successful read).
  CByteRecord Root();
  // Whether a table read was not canonical (see above): what was read from
  // the image is then not to be used.
  bool Irregular() const { return m_bIrregular; }
  // The systems of the project are checked as each is read (CheckBelow),
  // while its bytes are still in the cache; this checks those not read. False
  // when any was damaged: what was read is then not to be used, and the file
  // is refused as a tree refuses it.
  bool CheckRest();

 private:
  friend class CByteRecord;
  using SDeferred = std::pair<const unsigned char*, size_t>;  // a system's place and size, 0 once checked
  // Checks the system at pEncoding if its check was deferred; false once any
  // deferred system was found damaged.
  bool CheckBelow(const unsigned char* pEncoding);

  filekit::CFileBytes m_bytes;
  std::vector<SDeferred> m_deferred;
  size_t m_nDeferredChecked = 0;
  bool m_bDamaged = false;
  uint64_t m_nImage = 0;  // this image's number among the process's images
  bool m_bRead = false;
  bool m_bIrregular = false;
};

// Sets a text to ASCII bytes, widened eight at a time.
void SetAsciiText(CString& strValue, std::string_view text);

// One node of a checked image, read in place with the getters of
// CIDPRecordReader: a value is set only when its key is there (a text is
// emptied first); 1 when found. A table is checked to be canonical when it
// is first searched. A small table (a unit's keys, a pipe, a point) is then
// cut into its entries with a hash table of their keys, kept for the
// thread's last few tables; a larger one (a list) is walked from where the
// last search ended.
class CByteRecord {
 public:
  CByteRecord() = default;

  explicit operator bool() const { return m_pTable != nullptr; }

  int GetSubValue(const CIDPRecordKey& key, CString& strValue) const;
  // The text at the key as its bytes, when they are ASCII up to the first
  // NUL (most texts): 1 with the bytes (none for an empty text), 0 for a
  // missing key, -1 for a text that is to be decoded (GetSubValue).
  int GetAsciiText(const CIDPRecordKey& key, std::string_view& text) const;
  int GetSubValue(const CIDPRecordKey& key, double& dbValue) const;
  int GetSubValue(const CIDPRecordKey& key, int& nValue) const;
  int GetSubValue(const CIDPRecordKey& key, CPoint& pt) const;
  int GetSubValue(const CIDPRecordKey& key, COORDINATE& coord) const;
  CByteRecord GetSubItem(const CIDPRecordKey& key) const;
  // A key given as text: every key of a canonical table is plain, and so is
  // found by GetPlainKeyAt; this finds nothing.
  CByteRecord GetSubItem(const CString& strKey) const;

  void GetValue(int& nValue) const;
  int GetChildCount() const { return m_nCount; }
  CString GetKeyAt(int nIndex) const;
  bool GetPlainKeyAt(int nIndex, std::string_view& key) const;
  CByteRecord GetSubItemAt(int nIndex) const;
  // Checks what lies below this record, if that was left to be checked when
  // it is read (a system of the project); false when it is damaged.
  bool CheckBelow() const { return m_pImage == nullptr || m_pImage->CheckBelow(m_pEncoding); }

  // The largest table cut into entries.
  static constexpr int kSmallTable = 64;
  // A small table cut into entries, with a hash table of its keys.
  struct SCut {
    struct SKey {
      uint64_t nPrefix;  // the first eight bytes as a number that orders as they do
      uint64_t nTail;    // the last eight of a key longer than eight, the same way
      const unsigned char* pKey;
      const unsigned char* pChild;
      uint32_t nKey;
      uint32_t nSize;    // the child's encoding's
      uint32_t nSizeAt;  // where the child's size lies in the table
    };
    static constexpr int kSlots = 2 * kSmallTable;  // a hash table at most half full
    const unsigned char* pTable = nullptr;
    uint64_t nImage = 0;
    uint64_t nUsed = 0;  // when it was last cut or taken
    int nCount = 0;
    unsigned char slots[kSlots];  // 1 + the place of a key, 0 for none
    SKey keys[kSmallTable];
    // The table's bytes as words, with the bytes a record of this kind has
    // of its own (the children's sizes, the bytes after the table) masked
    // out: a table of the same keys has the same bytes under the mask.
    using SMaskWords = uint64_t __attribute__((vector_size(32)));  // four words compared at once
    size_t nTableBytes = 0;
    std::vector<SMaskWords> keyMask;
    std::vector<SMaskWords> keyBytes;  // the table's bytes under the mask
    // The places keys asked for were found at (-1 for a key missing), by the
    // key's text as written in the program: records of one kind have their
    // keys at the same places, so a key is looked for once per kind.
    struct SMemo {
      const wchar_t* pText;
      int nPlace;
    };
    static constexpr int kMemos = 256;
    mutable SMemo memos[kMemos];
    static size_t MemoOf(const wchar_t* pText) {
      const auto n = reinterpret_cast<uintptr_t>(pText);
      return ((n >> 2) ^ (n >> 10)) & (kMemos - 1);
    }

    // pEnd: the end of the image both tables lie in.
    bool TakeSameKeys(const unsigned char* pNewTable, int nNewCount, const unsigned char* pEnd);
    // Makes keyMask and keyBytes for the table just cut (nTableBytes long).
    void MaskKeys();
  };

 private:
  friend class CProjectBytes;
  CByteRecord(const unsigned char* pEncoding, CProjectBytes* pImage);
  // The child encoding at the key, or null: a key asked for before in a
  // record of this kind at once, any other through FindSlow.
  const unsigned char* Find(const CIDPRecordKey& key) const {
    const SCut* pCut = m_pCut;
    if (pCut != nullptr && pCut->pTable == m_pTable && pCut->nImage == m_nImage) {
      const SCut::SMemo& memo = pCut->memos[SCut::MemoOf(key.Text())];
      if (memo.pText == key.Text()) return memo.nPlace >= 0 ? pCut->keys[memo.nPlace].pChild : nullptr;
    }
    return FindSlow(key);
  }
  const unsigned char* FindSlow(const CIDPRecordKey& key) const;
  // The entries of a small table, cut again if another table took their
  // room (null once it is found not canonical).
  const SCut* Cut() const;
  const SCut* Recut() const;
  // The children of a table whose keys are just the letters given, in
  // order (a point: X, Y and Z); false for any other table.
  bool LetterChildren(const char* pLetters, int nLetters, const unsigned char** ppChildren) const;
  // Checks a large table once; false when it is not canonical.
  bool Checked() const;
  // Walks a large table to entry nIndex, from the start when it lies before
  // the entry reached.
  void Seek(int nIndex) const;
  void Step() const {
    const size_t nKey = *m_pAtEntry;
    uint32_t nSize;
    std::memcpy(&nSize, m_pAtEntry + 1 + nKey, 4);  // little-endian, as the file
    m_pAtChild += nSize;
    m_pBeforeEntry = m_pAtEntry;
    m_pAtEntry += 1 + nKey + 4;
    ++m_nAt;
  }
  // A table that is not canonical: the image is irregular and the record empty.
  void Refuse() const;

  const unsigned char* m_pEncoding = nullptr;
  const unsigned char* m_pValue = nullptr;
  const unsigned char* m_pTable = nullptr;
  CProjectBytes* m_pImage = nullptr;
  uint64_t m_nImage = 0;  // the image's number (see CProjectBytes)
  short m_nValue = 0;
  mutable short m_nCount = 0;
  mutable bool m_bChecked = false;
  mutable const SCut* m_pCut = nullptr;  // the thread's entries of this table, while they are
  // The walk of a large table: the entry reached, its place, the entry
  // before it and the entry's child encoding.
  mutable int m_nAt = 0;
  mutable const unsigned char* m_pAtEntry = nullptr;
  mutable const unsigned char* m_pBeforeEntry = nullptr;
  mutable const unsigned char* m_pAtChild = nullptr;
};
