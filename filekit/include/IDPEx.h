// CIDPEx: a tree data file (or one node of it) with typed values at key paths.
#pragma once

#include "afx.h"
#include "InterDpData.h"

struct COORDINATE {
  double x;
  double y;
  double z;
};

class AFX_EXT_CLASS CIDPEx {
 public:
  CIDPEx();
  virtual ~CIDPEx();
  CIDPEx(const CIDPEx&) = delete;
  CIDPEx& operator=(const CIDPEx&) = delete;

  // Whole files. Save writes a new file beside the target and renames it over
  // the target, so a failed save leaves the previous file as it was.
  int Open(CString strPath);
  int Save(CString strPath);

  // Handles of sub-nodes belong to the tree: never delete them.
  CIDPEx* GetSubItem(CString strPath);
  CIDPEx* GetSubValueFromPath(CString strPath);
  CIDPEx* GetSubValueFromKey(CString strKey);
  int IsSubKeyExists(CString strPath);

  // Setters create the node at the path and everything missing on the way.
  // A text whose stored form is longer than a node can hold (32767 bytes:
  // 16,382 UTF-16 characters) is refused, nothing is created or changed, and
  // saving the tree then fails and writes nothing.
  void SetSubValue(CString strPath, CString strValue);
  void SetSubValue(CString strPath, const wchar_t* pszValue) { SetSubValue(strPath, CString(pszValue)); }
  void SetSubValue(CString strPath, double dbValue);
  void SetSubValue(CString strPath, float fValue);
  void SetSubValue(CString strPath, int nValue);
  void SetSubValue(CString strPath, unsigned long nValue);
  void SetSubValue(CString strPath, DWORD nValue);
  void SetSubValue(CString strPath, short nLength, void* pData);
  void SetSubValue(CString strPath, CPoint pt);
  void SetSubValue(CString strPath, COORDINATE coord);

  int GetSubValue(CString strPath, CString& strValue);
  int GetSubValue(CString strPath, double& dbValue);
  int GetSubValue(CString strPath, float& fValue);
  int GetSubValue(CString strPath, int& nValue);
  int GetSubValue(CString strPath, unsigned long& nValue);
  int GetSubValue(CString strPath, DWORD& nValue);
  int GetSubValue(CString strPath, short& nLength, void*& pData);
  int GetSubValue(CString strPath, CPoint& pt);
  int GetSubValue(CString strPath, COORDINATE& coord);

  // The node's own value. A number read from a value shorter than the number
  // is 0.
  void SetValue(double dbValue);
  void SetValue(float fValue);
  void SetValue(int nValue);
  void SetValue(unsigned long nValue);
  void SetValue(DWORD nValue);
  void SetValue(CString strValue);
  void SetValue(const wchar_t* pszValue) { SetValue(CString(pszValue)); }
  void SetValue(short nLength, void* pData);
  void GetValue(double& dbValue);
  void GetValue(float& fValue);
  void GetValue(int& nValue);
  void GetValue(unsigned long& nValue);
  void GetValue(DWORD& nValue);
  void GetValue(CString& strValue);
  void GetValue(short& nLength, void*& pData);

  // The node this object stands for (the root for a document).
  CInterDpData* GetData() { return m_pNode; }

  // The value bytes of a text as the tree stores it: the ANSI form, a NUL and
  // padding to 2 x (UTF-16 length) + 2 bytes. False when it would not fit a node.
  static bool EncodeText(const CString& strText, std::vector<unsigned char>& bytes);
  static CString DecodeText(const unsigned char* pData, int nLength);

 private:
  explicit CIDPEx(CInterDpData* pNode);
  CIDPEx* HandleOf(CInterDpData* pNode);
  CInterDpData* FindNode(const CString& strPath);
  CInterDpData* MakeNode(const CString& strPath);
  void SetBytes(const CString& strPath, const void* pData, size_t nLength);
  template <class T>
  int GetNumber(const CString& strPath, T& value);

  CInterDpData m_Data;
  CInterDpData* m_pNode;
};
