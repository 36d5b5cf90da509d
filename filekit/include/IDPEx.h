// CIDPEx: a tree data file (or one node of it) with typed values at key paths.
#pragma once

#include "afx.h"
#include "InterDpData.h"

#include <string_view>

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
  // The same with a path given as a plain text (a key written in the code):
  // no text object is made for the path.
  CIDPEx* GetSubItem(const wchar_t* pszPath) { return HandleOf(FindNode(View(pszPath))); }
  int IsSubKeyExists(const wchar_t* pszPath) { return FindNode(View(pszPath)) ? 1 : 0; }

  // Setters create the node at the path and everything missing on the way.
  // A text whose stored form is longer than a node can hold (32767 bytes, see
  // EncodeText: 16,382 characters of the ANSI code page, 16,381 Cyrillic or
  // Greek letters, 10,921 CJK characters) is refused, nothing is created or
  // changed, and saving the tree then fails and writes nothing.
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

  // The setters and getters above with the path as a plain text.
  void SetSubValue(const wchar_t* pszPath, const CString& strValue) { SetText(View(pszPath), strValue); }
  void SetSubValue(const wchar_t* pszPath, const wchar_t* pszValue) { SetText(View(pszPath), CString(pszValue)); }
  void SetSubValue(const wchar_t* pszPath, double dbValue);
  void SetSubValue(const wchar_t* pszPath, float fValue);
  void SetSubValue(const wchar_t* pszPath, int nValue);
  void SetSubValue(const wchar_t* pszPath, unsigned long nValue);
  void SetSubValue(const wchar_t* pszPath, DWORD nValue);
  void SetSubValue(const wchar_t* pszPath, short nLength, void* pData);
  void SetSubValue(const wchar_t* pszPath, CPoint pt) { SetPoint(View(pszPath), pt); }
  void SetSubValue(const wchar_t* pszPath, COORDINATE coord) { SetCoordinate(View(pszPath), coord); }
  int GetSubValue(const wchar_t* pszPath, CString& strValue) { return GetText(View(pszPath), strValue); }
  int GetSubValue(const wchar_t* pszPath, double& dbValue);
  int GetSubValue(const wchar_t* pszPath, float& fValue);
  int GetSubValue(const wchar_t* pszPath, int& nValue);
  int GetSubValue(const wchar_t* pszPath, unsigned long& nValue);
  int GetSubValue(const wchar_t* pszPath, DWORD& nValue);
  int GetSubValue(const wchar_t* pszPath, short& nLength, void*& pData);
  int GetSubValue(const wchar_t* pszPath, CPoint& pt) { return GetPoint(View(pszPath), pt); }
  int GetSubValue(const wchar_t* pszPath, COORDINATE& coord) { return GetCoordinate(View(pszPath), coord); }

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
  // padding to 2 x (UTF-16 length) + 2 bytes. A text the ANSI code page cannot
  // hold exactly is stored as the UTF-8 byte-order mark and its UTF-8 form
  // instead, then the NUL and the same padding (the value is longer than that
  // where the UTF-8 form needs it). False when it would not fit a node.
  static bool EncodeText(const CString& strText, std::vector<unsigned char>& bytes);
  // The text of a value: its bytes up to the first NUL, read as UTF-8 after the
  // mark, else in the ANSI code page.
  static CString DecodeText(const unsigned char* pData, int nLength);

  // The first text refused on this thread (by a tree or a record) since
  // ForgetRefusedText: the key or path it was given under (below the node or
  // record it was set on; empty for a node's own value), its length in
  // characters and its first characters, so that a refused save can say
  // which text it was, and about how many characters of its kind a value
  // holds.
  struct SRefusedText {
    CString strKey;
    int nLength = 0;
    int nLimit = 0;
    CString strStart;
  };
  static void NoteRefusedText(std::wstring_view key, const wchar_t* pText, size_t nLength);
  // Null when no text was refused.
  static const SRefusedText* RefusedText();
  static void ForgetRefusedText();

 private:
  friend class CInterDpData;  // makes the handles of its nodes
  friend class CIDPRecordWriter;
  friend class CIDPRecordReader;
  explicit CIDPEx(CInterDpData* pNode);
  static std::wstring_view View(const wchar_t* pszPath) {
    return pszPath ? std::wstring_view(pszPath) : std::wstring_view();
  }
  static std::wstring_view View(const CString& strPath) {
    return std::wstring_view(strPath.GetString(), static_cast<size_t>(strPath.GetLength()));
  }
  CIDPEx* HandleOf(CInterDpData* pNode);
  CInterDpData* FindNode(std::wstring_view path);
  CInterDpData* MakeNode(std::wstring_view path);
  void SetBytes(std::wstring_view path, const void* pData, size_t nLength);
  void SetText(std::wstring_view path, const CString& strValue);
  void SetPoint(std::wstring_view path, CPoint pt);
  void SetCoordinate(std::wstring_view path, const COORDINATE& coord);
  int GetText(std::wstring_view path, CString& strValue);
  int GetPoint(std::wstring_view path, CPoint& pt);
  int GetCoordinate(std::wstring_view path, COORDINATE& coord);
  template <class T>
  int GetNumber(std::wstring_view path, T& value);
  template <class T>
  void SetNumber(std::wstring_view path, T value);

  CInterDpData m_Data;
  CInterDpData* m_pNode;
};
