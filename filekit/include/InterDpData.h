// CInterDpData: one node of a tree of named binary values, and the reader and
// writer of the tree data file (project files, default.ini) that holds one tree.
#pragma once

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
  CString GetKeyAt(int nIndex) const { return m_KeyArray.GetAt(nIndex); }
  CInterDpData* GetChildAt(int nIndex) const { return static_cast<CInterDpData*>(m_SubArray.GetAt(nIndex)); }

  // Decodes exactly nSize bytes of a node encoding; false (with the node holding
  // what was read so far) when the encoding reaches beyond them or is damaged.
  bool ReadDataFromBlock(const unsigned char* pBuffer, size_t nSize);

 private:
  friend class CIDPEx;

  short PathToStringArray(char* pszPath, CStringArray& arSegments);
  void TransferData(long nLength, void* pBuffer);

  CInterDpData* FindChild(const CString& strKey) const;
  CInterDpData* FindOrCreateChild(const std::string& key, bool bCreate);
  CInterDpData* WalkSegments(const std::vector<std::string>& segments, size_t nCount, bool bCreate);
  bool DecodeBlock(const unsigned char* pBuffer, size_t nSize, int nDepth);
  bool EncodeTo(std::vector<unsigned char>& out) const;
  short ReadFromBytes(std::vector<unsigned char>& bytes);
  bool BuildFileImage(const char* pszMagic, std::vector<unsigned char>& image);

  short m_nLength;
  unsigned char* m_pData;
  short m_nCount;
  CStringArray m_KeyArray;
  CPtrArray m_SubArray;
  CIDPEx* m_pHandle;  // the typed handle of this node, made on first request
};
