/*
 * Treats one XML element as a store of keyed values: each key is a child element whose VALUE
 * attribute holds the text, and a point or coordinate has child elements for its parts. Typed
 * setters and getters pass through the CString ones. The working element belongs to this object,
 * to the document read by Open, or to someone else when it was passed in. GetSubItem hands out
 * such borrowed wrappers, which must not outlive the tree they point into.
 */
#include "XMLEx.h"

#include "TextCodec.h"

namespace {

const wchar_t kValue[] = L"VALUE";

// Element names with these characters would not read back as they were written.
bool IsStorableKey(const CString& strKey) {
  if (strKey.IsEmpty()) return false;
  for (wchar_t ch : strKey.str()) {
    if (ch < 0x20 || ch == L' ' || ch == L'<' || ch == L'>' || ch == L'=' || ch == L'"' || ch == L'\'' ||
        ch == L'!' || ch == L'?')
      return false;
  }
  return true;
}

}  // namespace

CXMLEx::CXMLEx() : m_pElement(nullptr), m_pOwnElement(new CXMLElement), m_pDocument(nullptr) {
  m_pOwnElement->Create(L"IDPEX", XML_ELEMENT);
  m_pOwnElement->AddAttributeElement(kValue, _T("1"));
  m_pElement = m_pOwnElement;
}

CXMLEx::CXMLEx(CXMLElement* pElement) : m_pElement(pElement), m_pOwnElement(nullptr), m_pDocument(nullptr) {}

CXMLEx::~CXMLEx() {
  delete m_pOwnElement;
  delete m_pDocument;
}

CXMLElement* CXMLEx::GetXMLElement() { return m_pElement; }

// The new file is read completely before anything old is deleted, so a failed load returns 0 and
// leaves this object as it was. After success, wrappers taken from the former tree point at freed
// elements.
int CXMLEx::Open(CString strPath) {
  auto* pDocument = new CXMLFile;
  CXMLElement* pTop = nullptr;
  if (pDocument->LoadFromFile(strPath.GetString()) && pDocument->GetRoot()) {
    // The first child is the version attribute of the declaration.
    CXMLElement* pRoot = pDocument->GetRoot();
    if (pRoot->GetFirstChild()) pTop = pRoot->GetNextChild();
  }
  if (!pTop) {
    delete pDocument;
    return 0;
  }
  delete m_pDocument;
  delete m_pOwnElement;
  m_pOwnElement = nullptr;
  m_pDocument = pDocument;
  m_pElement = pTop;
  return 1;
}

int CXMLEx::Save(CString strPath) {
  CXMLFile document;
  CXMLElement* pRoot = document.GetRoot();
  // The local document deletes its whole tree on return, so the element is lent to it for the
  // writing and detached again. AppendChild ignores null, which is why the detach below is
  // conditional.
  pRoot->AppendChild(m_pElement);
  int result = document.SaveToFile(strPath.GetString());
  // The element stays with this object.
  if (m_pElement) pRoot->DetachLastChild();
  return result;
}

// Type 0 accepts every type. The search moves the parent's own walk position, so it must not be
// called inside another walk over the same parent.
CXMLElement* CXMLEx::FindChild(CXMLElement* pParent, const CString& strName, int nType) {
  if (!pParent) return nullptr;
  for (CXMLElement* pChild = pParent->GetFirstChild(); pChild; pChild = pParent->GetNextChild()) {
    if (nType != 0 && pChild->GetElementType() != nType) continue;
    if (pChild->GetElementName() && strName == pChild->GetElementName()) return pChild;
  }
  return nullptr;
}

CXMLElement* CXMLEx::FindXMLElement(CString strName) { return FindChild(m_pElement, strName, 0); }

// An element nested in one of the same name does not parse, so such a key
// gets the prefix "sub_".
CString CXMLEx::ChildName(const CString& strKey) {
  // SetSubValue and GetSubItem both pass through here, so the same key is found again: below an
  // element Item, the key Item is stored as sub_Item.
  if (m_pElement && m_pElement->GetElementName() && strKey == m_pElement->GetElementName())
    return _T("sub_") + strKey;
  return strKey;
}

// The caller deletes the returned wrapper; the element itself stays in the tree.
CXMLEx* CXMLEx::GetSubItem(CString strKey) {
  if (!m_pElement) return nullptr;
  CXMLElement* pChild = FindChild(m_pElement, ChildName(strKey), XML_ELEMENT);
  return pChild ? new CXMLEx(pChild) : nullptr;
}

void CXMLEx::SetSubValue(CString strKey, CString strValue) {
  if (!m_pElement || !IsStorableKey(strKey)) return;
  CString strName = ChildName(strKey);
  CXMLElement* pChild = FindXMLElement(strName);
  if (pChild && pChild->GetElementType() == XML_ATTRIBUTE) {
    pChild->SetValue(strValue.GetString());
  } else if (pChild && pChild->GetElementType() == XML_ELEMENT) {
    CXMLElement* pValue = FindChild(pChild, kValue, XML_ATTRIBUTE);
    if (pValue) {
      pValue->SetValue(strValue.GetString());
    } else {
      // Attributes are written only from the start of the child list.
      auto* pAttribute = new CXMLElement;
      pAttribute->Create(kValue, XML_ATTRIBUTE);
      pAttribute->SetValue(strValue.GetString());
      auto* pCell = new _XMLElementArray;
      pCell->pElement = pAttribute;
      // AppendChild would put the attribute behind existing child elements, where WriteElement
      // leaves it out. So the cell is linked in front by hand, and the last pointer and the count
      // must be kept right here too.
      pCell->pNext = pChild->m_pFirst;
      pChild->m_pFirst = pCell;
      if (!pChild->m_pLast) pChild->m_pLast = pCell;
      pChild->m_pCurrent = pCell;
      ++pChild->m_nChildCount;
    }
  } else {
    auto* pNew = new CXMLElement;
    pNew->Create(strName.GetString(), XML_ELEMENT);
    pNew->AddAttributeElement(kValue, strValue);
    m_pElement->AppendChild(pNew);
  }
}

void CXMLEx::SetSubValue(CString strKey, double dbValue) {
  // "%g" with the point, whatever mark the program shows
  SetSubValue(strKey, port::PointFormat(L"%g", dbValue));
}

void CXMLEx::SetSubValue(CString strKey, int nValue) {
  if (strKey.IsEmpty()) strKey = kValue;
  CString strText;
  strText.Format(_T("%d"), nValue);
  SetSubValue(strKey, strText);
}

void CXMLEx::SetSubValue(CString strKey, unsigned long nValue) {
  // Written without sign so that values from 2^31 up keep their value.
  CString strText;
  strText.Format(_T("%u"), static_cast<unsigned>(nValue & 0xFFFFFFFFul));
  SetSubValue(strKey, strText);
}

void CXMLEx::SetSubValue(CString strKey, CPoint pt) {
  // Writing an empty text first creates the element if needed; the parts then go below it. A
  // refused key creates nothing, and GetSubItem returns null.
  SetSubValue(strKey, CString());
  CXMLEx* pItem = GetSubItem(strKey);
  if (!pItem) return;
  pItem->SetSubValue(_T("X"), static_cast<int>(pt.x));
  pItem->SetSubValue(_T("Y"), static_cast<int>(pt.y));
  delete pItem;
}

void CXMLEx::SetSubValue(CString strKey, COORDINATE coord) {
  SetSubValue(strKey, CString());
  CXMLEx* pItem = GetSubItem(strKey);
  if (!pItem) return;
  pItem->SetSubValue(_T("X"), coord.x);
  pItem->SetSubValue(_T("Y"), coord.y);
  pItem->SetSubValue(_T("Z"), coord.z);
  delete pItem;
}

// Returns 0 when the key is missing; an element without a VALUE counts as found and gives an empty
// text. The numeric getters leave their argument alone on 0, so a default set by the caller
// stands.
int CXMLEx::GetSubValue(CString strKey, CString& strValue) {
  strValue.Empty();
  if (strKey.IsEmpty()) strKey = kValue;
  if (!m_pElement) return 0;
  if (strKey == kValue) {
    CXMLElement* pValue = FindChild(m_pElement, kValue, XML_ATTRIBUTE);
    if (!pValue) return 0;
    strValue = pValue->GetValue();
    return 1;
  }
  CXMLEx* pItem = GetSubItem(strKey);
  if (!pItem) return 0;
  CXMLElement* pValue = FindChild(pItem->GetXMLElement(), kValue, XML_ATTRIBUTE);
  if (pValue) strValue = pValue->GetValue();
  delete pItem;
  return 1;
}

int CXMLEx::GetSubValue(CString strKey, double& dbValue) {
  CString strText;
  if (!GetSubValue(strKey, strText)) return 0;
  dbValue = _wtof(strText);  // the point whatever the locale
  return 1;
}

int CXMLEx::GetSubValue(CString strKey, int& nValue) {
  CString strText;
  if (!GetSubValue(strKey, strText)) return 0;
  nValue = _wtoi(strText);
  return 1;
}

int CXMLEx::GetSubValue(CString strKey, unsigned long& nValue) {
  // -1 and 4294967295 both give 4294967295, because the 64-bit number is cut to its low 32 bits.
  CString strText;
  if (!GetSubValue(strKey, strText)) return 0;
  // Reads the unsigned form and the signed form of older files alike.
  nValue = static_cast<unsigned long>(static_cast<uint32_t>(_wtoi64(strText)));
  return 1;
}

int CXMLEx::GetSubValue(CString strKey, CPoint& pt) {
  CXMLEx* pItem = GetSubItem(strKey);
  if (!pItem) return 0;
  int n = 0;
  // Each part is optional: a missing X or Y leaves that coordinate as the caller set it.
  if (pItem->GetSubValue(_T("X"), n)) pt.x = n;
  if (pItem->GetSubValue(_T("Y"), n)) pt.y = n;
  delete pItem;
  return 1;
}

int CXMLEx::GetSubValue(CString strKey, COORDINATE& coord) {
  CXMLEx* pItem = GetSubItem(strKey);
  if (!pItem) return 0;
  pItem->GetSubValue(_T("X"), coord.x);
  pItem->GetSubValue(_T("Y"), coord.y);
  pItem->GetSubValue(_T("Z"), coord.z);
  delete pItem;
  return 1;
}
