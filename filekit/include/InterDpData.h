// CInterDpData: one node of a tree of named binary values, and the reader and
// writer of the tree data file (project files, default.ini) that holds one tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "afx.h"

class CFile;
class CIDPEx;
namespace filekit {
class CFileBytes;
}

// Limits that follow from the file's field widths.
#define IDP_MAX_VALUE_LENGTH 32767  // 16-bit signed value length
#define IDP_MAX_CHILDREN 32767      // 16-bit signed child count
#define IDP_MAX_KEY_BYTES 255       // one-byte key length
#define IDP_HEADER_SIZE 23          // 21-byte magic field and the 2-byte version

class AFX_EXT_CLASS CInterDpData {
 public:
  CInterDpData();
  ~CInterDpData();
  CInterDpData(const CInterDpData&) = delete;
  CInterDpData& operator=(const CInterDpData&) = delete;

  short ClearDataFromMemory();

  // Replaces the node's value by a copy of nLength bytes. A negative length is
  // refused: the value stays and the result is -1.
  short SetMainValue(short nLength, void* pData);
  short SetSubValue(char* pszPath, short nLength, void* pData);

  short GetSubKeyIndex(short& nInsertMode, char* pszKey);
  CInterDpData* GetSubValueFromKey(short nCreate, char* pszKey);
  CInterDpData* GetSubValueFromPath(short nCreate, char* pszPath);
  short SetValueToSubKey(char* pszPath, CInterDpData* pSource);
  short RenameSubKey(char* pszPath, char* pszNewKey);
  short DeleteSubKey(char* pszPath);

  short ReadDataFromIdpFile(CString strPath);
  short ReadDataFromIdpFile(CFile* pFile);
  short WriteDataToIdpFile(CString strPath);
  short WriteDataToIdpFile(CFile* pFile);

  // Decodes the node encoding at the start of the buffer. The buffer must hold a
  // whole encoding (the file readers check the length themselves).
  short ReadDataFromBuffer(void* pBuffer);
  // Allocates the node's encoding (free it with delete[]); 0 and NULL when the
  // tree cannot be encoded (a key longer than 255 bytes in the current code page).
  long WriteDataToBuffer(unsigned char*& pBuffer);

  // Read access for the typed layer and for tests.
  short GetValueLength() const { return m_nLength; }
  const unsigned char* GetValueData() const { return m_pData; }
  short GetChildCount() const { return m_nCount; }
  CString GetKeyAt(int nIndex) const;
  CInterDpData* GetChildAt(int nIndex) const;

  // Decodes exactly nSize bytes of a node encoding; false (and the node empty)
  // when the encoding reaches beyond them or is damaged.
  bool ReadDataFromBlock(const unsigned char* pBuffer, size_t nSize);

 private:
  friend class CIDPEx;
  friend class CIDPRecordWriter;  // puts a record's encoding in place of a node
  friend class CIDPRecordReader;  // reads a node as read from its bytes
  friend class CIDPFileWriter;    // writes nodes front to back
  friend class CIDPFileReader;    // reads a list's elements one after the other
  struct SArena;
  struct SUnsorted;
  // One child: its key as bytes of the ANSI code page (in the tree's blocks or
  // in the body it was read from), whether they are ASCII without a NUL, and
  // the child node.
  struct SEntry {
    const unsigned char* pKey;
    CInterDpData* pChild;
    uint64_t nPrefix;  // a plain key's first eight bytes, padded with NULs, as a number that orders as they do
    uint16_t nKey;
    bool bAscii;
    uint32_t nSecond;  // a plain key's bytes 8 to 11, padded with NULs, as a number that orders as they do
  };

  short PathToStringArray(char* pszPath, CStringArray& arSegments);
  void TransferData(long nLength, void* pBuffer);

  // The blocks this node's tree allocates from: a node made by another node
  // lives in its root's blocks, which are freed at once with the root.
  SArena& Arena();
  CInterDpData* NewChild();
  // A key looked for: its bytes, whether they are ASCII without a NUL, and
  // then its first eight bytes as a number (see SEntry).
  struct SKey {
    const unsigned char* p;
    size_t n;
    bool bPlain;
    uint64_t nPrefix;
  };
  CInterDpData* FindOrCreateChild(const unsigned char* pKey, size_t nKey, bool bCreate);
  CInterDpData* FindOrCreateChild(const SKey& key, bool bCreate);
  CInterDpData* WalkSegments(const std::vector<std::string>& segments, size_t nCount, bool bCreate);
  // Walks a path given as text (for CIDPEx), up to a NUL: a plain ASCII path is
  // cut at its backslashes directly; any other goes through the ANSI code page.
  CInterDpData* WalkPath(std::wstring_view path, bool bCreate);
  // The index of the key among the children, or -1; pHash receives the key's
  // hash when the node's keys are in the hash table (keys were appended out
  // of order), and pInsert the key's place when it is not one of them: among
  // the sorted keys, or the hash table's slot for it.
  int FindIndex(const SKey& key, uint32_t* pHash = nullptr, int* pInsert = nullptr) const;
  void InsertEntry(int nIndex, const SEntry& entry);
  void RemoveEntry(int nIndex);
  // A node read from a file decodes its children when they are first used;
  // keys added out of order are put in their places when the order is needed.
  void Expand();
  void Sort();
  void Normalize() {
    if (m_pPending) Expand();
    if (m_nUnsorted) Sort();
  }
  void Attach(unsigned char* pEncoding, size_t nSize);
  // Makes the node the encoding of nSize bytes that fill writes into room of
  // the tree's blocks (the encoding must be whole and sound).
  template <class Fill>
  void AttachNew(size_t nSize, Fill fill);
  // Makes this node the tree encoded in bytes from nOffset on, checked first
  // unless nChecked gives the size a check already found.
  bool Adopt(filekit::CFileBytes&& bytes, size_t nOffset, size_t nChecked = 0);
  struct SOut;
  bool EncodeTo(SOut& out);
  // Appends a child's table entry, its size left for later; false for a key
  // no file can hold.
  static bool AppendEntry(SOut& out, const SEntry& entry);
  // EncodeTo into room reserved from the size the encoding is about to take.
  bool EncodeAll(SOut& out);
  size_t EncodedSizeHint();
  size_t RoomHint();
  // The file's bytes, descrambled already when bDescrambled.
  short ReadFromBytes(filekit::CFileBytes& bytes, bool bDescrambled = false);
  bool BuildFileImage(const char* pszMagic, SOut& image);
  // A value too long for the file was refused at a path below this node:
  // encoding the node fails (and a save writes nothing) until it is cleared.
  void RefuseValue();
  // The typed handle of this node, made on first request in the tree's
  // blocks (a root's on the heap); the tree destroys it.
  CIDPEx* Handle();

  // Pointers first, then the counts and flags, 64 bytes in all: a tree has a
  // node per value. What encoding reads (the child table's and the value's
  // places, length, count and flags) lies together at the end, next to the
  // value, which is mostly made right after the node.
  CIDPEx* m_pHandle = nullptr;          // the typed handle of this node, made on first request
  SArena* m_pArena = nullptr;           // the root's blocks, made on first need
  unsigned char* m_pPending = nullptr;  // child table still to decode, in a body read
  SUnsorted* m_pUnsorted = nullptr;     // finds the keys while some are out of order (in the tree's blocks)
  SEntry* m_pEntries = nullptr;
  unsigned char* m_pData = nullptr;
  uint32_t m_nEncoding = 0;             // the size of the encoding read, while the node is as read
  uint16_t m_nCapacity = 0;
  uint16_t m_nUnsorted = 0;  // keys appended after the sorted ones
  short m_nLength = 0;
  short m_nCount = 0;
  bool m_bOwnArena : 1 = false;    // a root, which owns the blocks
  bool m_bDisordered : 1 = false;  // keys read out of order: new keys go where a search puts them
  bool m_bRefused : 1 = false;     // a value too long for the file was refused below
  // Unchanged since read: while children are pending, the encoding read ends
  // the child table's entries (it starts 4 + m_nLength bytes before them).
  bool m_bAsRead : 1 = false;
  bool m_bOwnValue : 1 = false;  // m_pData is the node's own room, rounded up to 8 bytes
  bool m_bWritten : 1 = false;   // the encoding attached was made whole by a record writer (plain keys, exact sizes)
  // The rest of the flags' byte, set too so that a new node's byte is written
  // whole rather than read first (fresh memory is not in the cache).
  uint8_t m_nSpareBits : 2 = 0;
  // The encoding read, while the node is unchanged and its children pending.
  const unsigned char* Encoding() const { return m_pPending - 4 - m_nLength; }
  size_t ValueRoom() const { return m_bOwnValue ? (static_cast<size_t>(m_nLength) + 7) & ~size_t(7) : 0; }
};
