// XIniEx (typed INI access), XMapVariant (named values for SQL statements),
// FormatVariant and FormatVariantType.
#pragma once

#include <map>

#include "afx.h"

class AFX_EXT_CLASS XIniEx {
 public:
  // An empty path means "Custom.ini" in the program folder.
  XIniEx(CString strPath = CString());
  ~XIniEx();

  int GetIniValue(CString strSection, CString strKey, CString& strValue);
  int GetIniValue(CString strSection, CString strKey, int& nValue);
  int GetIniValue(CString strSection, CString strKey, double& dbValue);
  int GetIniValue(CString strSection, CString strKey, bool& bValue);

  int SetIniValue(CString strSection, CString strKey, CString strValue);
  int SetIniValue(CString strSection, CString strKey, const wchar_t* pszValue) {
    return SetIniValue(strSection, strKey, CString(pszValue));
  }
  int SetIniValue(CString strSection, CString strKey, double dbValue);
  int SetIniValue(CString strSection, CString strKey, int nValue);
  int SetIniValue(CString strSection, CString strKey, bool bValue);

  const CString& GetPath() const { return m_strPath; }

 private:
  CString m_strPath;
};

class AFX_EXT_CLASS XMapVariant {
 public:
  XMapVariant();
  XMapVariant(const XMapVariant& other);
  XMapVariant& operator=(const XMapVariant& other);
  ~XMapVariant();

  // Texts (VT_BSTR, VT_LPWSTR, VT_LPSTR) are kept as copies of their own; a
  // name already present keeps its first value.
  void Insert(CString strName, VARIANT value);

  CString getCStringKeyList(bool bBrackets);
  CString getCStringValueList(bool bQuoted);
  CString getCStringFieldsList();

 private:
  void Clear();
  std::map<CString, VARIANT> m_Map;
};

// The value as text or, quoted, as an SQL literal (texts in apostrophes, with
// the apostrophes inside doubled).
AFX_EXT_API CString FormatVariant(VARIANT value, bool bQuoted);
// The SQL column type for the value's type; nWidth is used for texts.
AFX_EXT_API CString FormatVariantType(VARIANT value, int nWidth);
