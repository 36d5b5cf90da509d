// CXMLEx: a key-and-value store in an XML tree; every value is the text of
// an attribute "VALUE" of its element.
#pragma once

#include "afx.h"
#include "IDPEx.h"
#include "XMLFile.h"

class AFX_EXT_CLASS CXMLEx {
 public:
  // A new store: the element "IDPEX" with the value "1", owned by this object.
  CXMLEx();
  // Stands for an element owned by its tree.
  explicit CXMLEx(CXMLElement* pElement);
  CXMLEx(const CXMLEx&) = delete;
  CXMLEx& operator=(const CXMLEx&) = delete;
  ~CXMLEx();

  CXMLElement* GetXMLElement();
  // On failure the object keeps what it stood for.
  int Open(CString strPath);
  int Save(CString strPath);

  CXMLElement* FindXMLElement(CString strName);
  // A new wrapper that the caller deletes, or NULL.
  CXMLEx* GetSubItem(CString strKey);

  // Keys name child elements; a key the XML form cannot carry (empty, or with
  // blanks, tag or quote characters) is refused and nothing is set.
  void SetSubValue(CString strKey, CString strValue);
  void SetSubValue(CString strKey, const wchar_t* pszValue) { SetSubValue(strKey, CString(pszValue)); }
  void SetSubValue(CString strKey, double dbValue);
  void SetSubValue(CString strKey, int nValue);
  void SetSubValue(CString strKey, unsigned long nValue);
  void SetSubValue(CString strKey, CPoint pt);
  void SetSubValue(CString strKey, COORDINATE coord);

  int GetSubValue(CString strKey, CString& strValue);
  int GetSubValue(CString strKey, double& dbValue);
  int GetSubValue(CString strKey, int& nValue);
  int GetSubValue(CString strKey, unsigned long& nValue);
  int GetSubValue(CString strKey, CPoint& pt);
  int GetSubValue(CString strKey, COORDINATE& coord);

 private:
  CString ChildName(const CString& strKey);
  static CXMLElement* FindChild(CXMLElement* pParent, const CString& strName, int nType);

  CXMLElement* m_pElement;
  CXMLElement* m_pOwnElement;
  CXMLFile* m_pDocument;
};
