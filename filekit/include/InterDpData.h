// CInterDpData: one node of a tree of named binary values, and the reader and
// writer of the tree data file (project files, default.ini) that holds one tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "afx.h"

class CFile;
class CIDPEx;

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
  struct SBody;
  struct SUnsorted;

  short PathToStringArray(char* pszPath, CStringArray& arSegments);
  void TransferData(long nLength, void* pBuffer);

  // Keys arrive as bytes of the ANSI code page; each is converted once, and its
  // byte length is kept for the file's one-byte key length.
  CInterDpData* FindOrCreateChild(const CString& strKey, size_t nAnsiBytes, bool bCreate);
  CInterDpData* WalkSegments(const std::vector<std::string>& segments, size_t nCount, bool bCreate);
  // Walks a path given as text (for CIDPEx): a plain ASCII path is cut at its
  // backslashes directly; any other goes through the ANSI code page.
  CInterDpData* WalkPath(const CString& strPath, bool bCreate);
  // The index of the key among the children, or -1; pHash receives the key's
  // hash when the keys appended out of order were looked through.
  int FindIndex(const CString& strKey, uint32_t* pHash = nullptr) const;
  // A node read from a file decodes its children when they are first used;
  // keys added out of order are put in their places when the order is needed.
  void Expand();
  void Sort();
  void Normalize() {
    Expand();
    Sort();
  }
  void Attach(unsigned char* pEncoding, size_t nSize);
  // Makes this node the tree encoded in bytes from nOffset on, checked first
  // unless nChecked gives the size a check already found.
  bool Adopt(std::vector<unsigned char>&& bytes, size_t nOffset, size_t nChecked = 0);
  bool EncodeTo(std::vector<unsigned char>& out);
  // EncodeTo into room reserved from the size the encoding is about to take.
  bool EncodeAll(std::vector<unsigned char>& out);
  size_t EncodedSizeHint();
  short ReadFromBytes(std::vector<unsigned char>& bytes);
  bool BuildFileImage(const char* pszMagic, std::vector<unsigned char>& image);

  short m_nLength;
  unsigned char* m_pData;
  short m_nCount;
  CStringArray m_KeyArray;
  CPtrArray m_SubArray;
  CIDPEx* m_pHandle;  // the typed handle of this node, made on first request

  bool m_bOwnsData = true;                     // false: m_pData points into a body read or at m_Inline
  unsigned char m_Inline[24];                  // a value this short
  unsigned char* m_pPending = nullptr;          // child table still to decode, in a body read
  const unsigned char* m_pEncoding = nullptr;  // the node's encoding as read, while it is unchanged
  size_t m_nEncoding = 0;
  std::unique_ptr<SBody> m_pBody;              // the body this node read; its descendants point into it
  int m_nUnsorted = 0;                         // keys appended after the sorted ones
  std::unique_ptr<SUnsorted> m_pUnsorted;      // finds those keys
  bool m_bDisordered = false;                  // keys read out of order: new keys go where a search puts them
};
