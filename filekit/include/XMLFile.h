// CXMLElement and CXMLFile: a small element tree written as a UTF-16 XML file
// and read back by the library's own parser.
#pragma once

#include "afx.h"

enum _XML_ELEMENT_TYPE {
  XML_ELEMENT = 1,    // a name, attributes and children
  XML_ATTRIBUTE = 2,  // an attribute of its parent: a name and a value
  XML_TEXT = 3,       // a text node: the text is held in its name
};

class CXMLElement;

// Whether a character can stand in an XML 1.0 document (its Char production):
// tab, line feed, carriage return and the characters from U+0020 up, less the
// surrogates (texts here are UTF-32, where a surrogate is never a character),
// U+FFFE and U+FFFF. Writers of XML drop every other character of a text.
inline bool IsXmlCharacter(wchar_t ch) {
  const auto c = static_cast<unsigned long>(ch);
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// One cell of an element's list of children.
struct _XMLElementArray {
  _XMLElementArray() : pElement(nullptr), pNext(nullptr) {}
  CXMLElement* pElement;
  _XMLElementArray* pNext;
};

class AFX_EXT_CLASS CXMLElement {
 public:
  CXMLElement();
  CXMLElement(const CXMLElement& other);
  CXMLElement& operator=(const CXMLElement& other);
  virtual ~CXMLElement();

  void Create(wchar_t* pszName, _XML_ELEMENT_TYPE type);
  void Create(const wchar_t* pszName, _XML_ELEMENT_TYPE type) { Create(const_cast<wchar_t*>(pszName), type); }
  void AppendChild(CXMLElement* pChild);
  int AddAttributeElement(CString strName, CString strValue);
  CXMLElement* AddChildTag(CString strName);

  void SetValue(wchar_t* pszValue);
  void SetValue(const wchar_t* pszValue) { SetValue(const_cast<wchar_t*>(pszValue)); }
  wchar_t* GetValue();
  wchar_t* GetElementName();
  _XML_ELEMENT_TYPE GetElementType();
  int GetChildNumber();

  // One cursor per element: two walks over the same children cannot interleave.
  CXMLElement* GetFirstChild();
  CXMLElement* GetNextChild();
  CXMLElement* GetCurrentChild();
  CXMLElement* GetLastChild();
  CString GetAttributeValue(CString strName);

 private:
  friend class CXMLFile;
  friend class CXMLEx;

  void Release();
  void CopyFrom(const CXMLElement& other);
  CXMLElement* DetachLastChild();

  _XML_ELEMENT_TYPE m_Type;
  wchar_t* m_pszName;
  int m_nChildCount;
  _XMLElementArray* m_pFirst;
  _XMLElementArray* m_pCurrent;
  _XMLElementArray* m_pLast;
  wchar_t* m_pszValue;
};

class AFX_EXT_CLASS CXMLFile {
 public:
  CXMLFile();
  CXMLFile(const CXMLFile& other);
  CXMLFile& operator=(const CXMLFile& other);
  virtual ~CXMLFile();

  CXMLElement* GetRoot();

  // UTF-16LE with a byte-order mark. The file is written beside the target and
  // renamed over it. Attribute values and texts are written with the five
  // entity references (and "=" as a character reference) and read back decoded.
  int SaveToFile(wchar_t* pszPath);
  int SaveToFile(const wchar_t* pszPath) { return SaveToFile(const_cast<wchar_t*>(pszPath)); }
  int SaveToString(CString& strOut);
  int LoadFromFile(wchar_t* pszPath);
  int LoadFromFile(const wchar_t* pszPath) { return LoadFromFile(const_cast<wchar_t*>(pszPath)); }
  // Takes ownership of a text allocated with malloc; nLength counts its characters.
  int LoadFromStream(wchar_t* pszText, unsigned long nLength);

 private:
  void Unload();
  int ParseXMLElement(CXMLElement* pParent, long nFirst, long nLast, int nDepth);

  unsigned long m_nLength;
  wchar_t* m_pszText;
  CXMLElement* m_pRoot;
};
