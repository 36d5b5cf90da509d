/*
 * Holds a tree of XML elements, writes it as UTF-16 text with escaped values, and reads such text
 * back with a small parser. An element owns its children, and attributes, texts and nested
 * elements share one linked list. Each element has a single walk position, moved by GetFirstChild
 * and GetNextChild and so by searching and saving too; two walks over one element cannot be mixed.
 * Loading decodes the file into a buffer that LoadFromStream takes over, and ParseXMLElement then
 * works on index ranges of it.
 */
#include "XMLFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "FileIo.h"
#include "TextCodec.h"

namespace {

// Nesting deeper than this is refused by the parser (real documents nest a few levels).
const int kMaxXmlDepth = 512;
// Attribute names longer than this keep their last characters only; the name
// is looked for backwards from "=", and damaged texts must not make that slow.
const long kMaxAttributeName = 1024;

// The first position at or after a start that holds one character, remembered
// so that many "=" in a row do not search the same stretch again.
class CharCursor {
 public:
  CharCursor(const wchar_t* text, long last, wchar_t ch) : m_text(text), m_last(last), m_ch(ch) {}
  long Next(long from) {
    // The last answer holds for any start between the last start and the place found. With quotes
    // at 2 and 4, Next(0) finds 2, Next(1) returns 2 without a search, and Next(3) searches on to
    // 4. A search that found nothing is remembered in the same way.
    if (m_from >= 0 && from >= m_from && from <= m_at) return m_at;
    long k = from;
    while (k <= m_last && m_text[k] != m_ch) ++k;
    m_from = from;
    m_at = k;
    return k;  // m_last + 1 when there is none
  }

 private:
  const wchar_t* m_text;
  long m_last;
  wchar_t m_ch;
  long m_from = -1;
  long m_at = -1;
};

// The copy comes from new[], so its owner must release it with delete[].
wchar_t* CopyText(const wchar_t* psz) {
  if (!psz) return nullptr;
  size_t n = std::wcslen(psz);
  auto* p = new wchar_t[n + 1];
  std::wmemcpy(p, psz, n + 1);
  return p;
}

// Attribute values and texts are written with entity references, so that
// names such as  O'Brien <R&D>  survive; "=" would otherwise start an attribute.
// Characters that no XML document can hold are left out.
void AppendEscaped(std::wstring& out, const wchar_t* psz) {
  if (!psz) return;
  // Each "&" is escaped, even one that already looks like a reference, so such a text reads back
  // exactly as it was.
  for (const wchar_t* p = psz; *p; ++p) {
    switch (*p) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      case L'\'': out += L"&apos;"; break;
      case L'=': out += L"&#61;"; break;
      // A line break inside a value would come back from any parser as a blank.
      case L'\n': out += L"&#10;"; break;
      case L'\r': out += L"&#13;"; break;
      default:
        if (IsXmlCharacter(*p)) out.push_back(*p);
    }
  }
}

// Decodes the five entity references and numeric character references; any
// other "&" stays as it is, so files written without escaping still read.
std::wstring DecodeEntities(const std::wstring& text) {
  if (text.find(L'&') == std::wstring::npos) return text;
  std::wstring out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != L'&') {
      out.push_back(text[i++]);
      continue;
    }
    // A reference is short: look for its ";" among the next few characters only.
    size_t semi = std::wstring::npos;
    // Without this limit, a long text with many "&" and no ";" would be searched to its end for
    // each of them. The longest code point in hexadecimal, &#x10FFFF;, fits well within it.
    for (size_t k = i + 1; k < text.size() && k <= i + 12; ++k)
      if (text[k] == L';') {
        semi = k;
        break;
      }
    if (semi == std::wstring::npos) {
      out.push_back(text[i++]);
      continue;
    }
    std::wstring name = text.substr(i + 1, semi - i - 1);
    wchar_t decoded = 0;
    if (name == L"amp") decoded = L'&';
    else if (name == L"lt") decoded = L'<';
    else if (name == L"gt") decoded = L'>';
    else if (name == L"quot") decoded = L'"';
    else if (name == L"apos") decoded = L'\'';
    else if (name.size() >= 2 && name[0] == L'#') {
      bool hex = name[1] == L'x' || name[1] == L'X';
      // Digits start behind "#" or "#x", so &#65; and &#x41; both give A. A reference without
      // digits fails the next test and stays plain text.
      size_t start = hex ? 2 : 1;
      unsigned long value = 0;
      bool ok = start < name.size();
      for (size_t k = start; k < name.size() && ok; ++k) {
        wchar_t ch = name[k];
        int digit = -1;
        if (ch >= L'0' && ch <= L'9') digit = ch - L'0';
        else if (hex && ch >= L'a' && ch <= L'f') digit = ch - L'a' + 10;
        else if (hex && ch >= L'A' && ch <= L'F') digit = ch - L'A' + 10;
        if (digit < 0) ok = false;
        else value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
        // Checked after each digit, so the loop stops long before the number could overflow.
        if (value > 0x10FFFF) ok = false;
      }
      if (ok && value != 0 && (value < 0xD800 || value > 0xDFFF)) decoded = static_cast<wchar_t>(value);
    }
    // Only the "&" is copied and the scan goes on right behind it, so a real reference a little
    // later is still found: &x&lt; becomes &x<.
    if (decoded == 0) {
      out.push_back(text[i++]);
      continue;
    }
    out.push_back(decoded);
    // The scan continues behind the reference, so its result is not decoded a second time:
    // &amp;lt; gives &lt; and not <.
    i = semi + 1;
  }
  return out;
}

bool IsNameStop(wchar_t ch) {
  return ch == L' ' || ch == L'<' || ch == L'>' || ch == L'?' || ch == L'!' || ch == L'\t' || ch == L'\r' ||
         ch == L'\n';
}

// The shared core of SaveToFile and SaveToString.
int WriteElement(std::wstring& out, CXMLElement* pElement) {
  if (!pElement) return 0;
  switch (pElement->GetElementType()) {
    case XML_ELEMENT: {
      const wchar_t* pszName = pElement->GetElementName() ? pElement->GetElementName() : L"";
      out += L"<";
      out += pszName;
      CXMLElement* pChild = pElement->GetFirstChild();
      // Stops at the first child that is no attribute, and the loop further down goes on from that
      // same child. Recursion moves only the children's walk positions, so this walk is not
      // disturbed.
      while (pChild && pChild->GetElementType() == XML_ATTRIBUTE) {
        out += L" ";
        if (pChild->GetElementName()) out += pChild->GetElementName();
        out += L"=\"";
        AppendEscaped(out, pChild->GetValue());
        out += L"\" ";
        pChild = pElement->GetNextChild();
      }
      out += L">\n";
      for (; pChild; pChild = pElement->GetNextChild()) WriteElement(out, pChild);
      out += L"</";
      out += pszName;
      out += L">\n";
      return 1;
    }
    case XML_TEXT:
      // A text element keeps its content in the name, not in the value.
      AppendEscaped(out, pElement->GetElementName());
      out += L"\n";
      return 1;
    default:
      return 1;
  }
}

int WriteDocument(std::wstring& out, CXMLElement* pRoot) {
  if (!pRoot) return 0;
  out += L"<?xml version=\"1.0\"?>\n";
  // The root's leading attributes come from the declaration of a loaded file; they are passed over
  // because a declaration has just been written. The result stays 0 when no other child follows.
  int result = 0;
  CXMLElement* pChild = pRoot->GetFirstChild();
  while (pChild && pChild->GetElementType() == XML_ATTRIBUTE) pChild = pRoot->GetNextChild();
  for (; pChild; pChild = pRoot->GetNextChild()) result = WriteElement(out, pChild);
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// CXMLElement

CXMLElement::CXMLElement()
    : m_Type(static_cast<_XML_ELEMENT_TYPE>(0)),
      m_pszName(nullptr),
      m_nChildCount(0),
      m_pFirst(nullptr),
      m_pCurrent(nullptr),
      m_pLast(nullptr),
      m_pszValue(nullptr) {}

CXMLElement::CXMLElement(const CXMLElement& other) : CXMLElement() { CopyFrom(other); }

CXMLElement& CXMLElement::operator=(const CXMLElement& other) {
  if (this != &other) {
    // The other element may lie inside this one's own tree, where Release would delete it before
    // it was read; hence the copy first.
    CXMLElement copy(other);
    Release();
    CopyFrom(copy);
  }
  return *this;
}

CXMLElement::~CXMLElement() { Release(); }

// Deleting a child runs its own Release, so the whole subtree goes. The fields end as in a new
// element, and CopyFrom relies on this: it overwrites the pointers without freeing them.
void CXMLElement::Release() {
  _XMLElementArray* pCell = m_pFirst;
  while (pCell) {
    _XMLElementArray* pNext = pCell->pNext;
    delete pCell->pElement;
    delete pCell;
    pCell = pNext;
  }
  m_pFirst = m_pCurrent = m_pLast = nullptr;
  m_nChildCount = 0;
  delete[] m_pszName;
  delete[] m_pszValue;
  m_pszName = m_pszValue = nullptr;
  m_Type = static_cast<_XML_ELEMENT_TYPE>(0);
}

void CXMLElement::CopyFrom(const CXMLElement& other) {
  m_Type = other.m_Type;
  m_pszName = CopyText(other.m_pszName);
  m_pszValue = CopyText(other.m_pszValue);
  for (_XMLElementArray* pCell = other.m_pFirst; pCell; pCell = pCell->pNext)
    AppendChild(pCell->pElement ? new CXMLElement(*pCell->pElement) : nullptr);
}

void CXMLElement::Create(wchar_t* pszName, _XML_ELEMENT_TYPE type) {
  if (!pszName) return;
  m_Type = type;
  // Copied before the old name is freed, so an element's own name may be passed in. SetValue keeps
  // the same order.
  wchar_t* pCopy = CopyText(pszName);
  delete[] m_pszName;
  m_pszName = pCopy;
}

// The element takes ownership of the child; null is ignored. The walk position changes only when
// the list was empty.
void CXMLElement::AppendChild(CXMLElement* pChild) {
  if (!pChild) return;
  auto* pCell = new _XMLElementArray;
  pCell->pElement = pChild;
  if (m_pLast)
    m_pLast->pNext = pCell;
  else
    m_pFirst = m_pCurrent = pCell;
  m_pLast = pCell;
  ++m_nChildCount;
}

// Hands the last child back to the caller, who then owns it; only the list cell is deleted. The
// list is linked forwards only, so the cell before it is found from the front. A walk position on
// the removed cell is cleared, or it would point at freed memory.
CXMLElement* CXMLElement::DetachLastChild() {
  if (!m_pLast) return nullptr;
  CXMLElement* pChild = m_pLast->pElement;
  _XMLElementArray* pPrev = nullptr;
  for (_XMLElementArray* p = m_pFirst; p != m_pLast; p = p->pNext) pPrev = p;
  if (m_pCurrent == m_pLast) m_pCurrent = nullptr;
  delete m_pLast;
  m_pLast = pPrev;
  if (pPrev)
    pPrev->pNext = nullptr;
  else
    m_pFirst = m_pCurrent = nullptr;
  --m_nChildCount;
  return pChild;
}

int CXMLElement::AddAttributeElement(CString strName, CString strValue) {
  if (m_Type != XML_ELEMENT) return 0;
  auto* pAttribute = new CXMLElement;
  pAttribute->Create(strName.GetString(), XML_ATTRIBUTE);
  pAttribute->SetValue(strValue.GetString());
  AppendChild(pAttribute);
  return 1;
}

CXMLElement* CXMLElement::AddChildTag(CString strName) {
  auto* pChild = new CXMLElement;
  pChild->Create(strName.GetString(), XML_ELEMENT);
  AppendChild(pChild);
  return pChild;
}

void CXMLElement::SetValue(wchar_t* pszValue) {
  if (!pszValue) return;
  wchar_t* pCopy = CopyText(pszValue);
  delete[] m_pszValue;
  m_pszValue = pCopy;
}

wchar_t* CXMLElement::GetValue() { return m_pszValue; }
wchar_t* CXMLElement::GetElementName() { return m_pszName; }
_XML_ELEMENT_TYPE CXMLElement::GetElementType() { return m_Type; }
int CXMLElement::GetChildNumber() { return m_nChildCount; }

CXMLElement* CXMLElement::GetFirstChild() {
  m_pCurrent = m_pFirst;
  return m_pCurrent ? m_pCurrent->pElement : nullptr;
}

CXMLElement* CXMLElement::GetNextChild() {
  if (!m_pCurrent) return nullptr;
  m_pCurrent = m_pCurrent->pNext;
  return m_pCurrent ? m_pCurrent->pElement : nullptr;
}

CXMLElement* CXMLElement::GetCurrentChild() { return m_pCurrent ? m_pCurrent->pElement : nullptr; }

CXMLElement* CXMLElement::GetLastChild() { return m_pLast ? m_pLast->pElement : nullptr; }

// Takes the first child with this name and leaves the walk position on it. A missing name gives an
// empty text.
CString CXMLElement::GetAttributeValue(CString strName) {
  for (CXMLElement* pChild = GetFirstChild(); pChild; pChild = GetNextChild()) {
    if (pChild->m_pszName && strName == pChild->m_pszName) return CString(pChild->m_pszValue);
  }
  return CString();
}

// ---------------------------------------------------------------------------
// CXMLFile

CXMLFile::CXMLFile() : m_nLength(0), m_pszText(nullptr), m_pRoot(new CXMLElement) {}

CXMLFile::CXMLFile(const CXMLFile& other) : m_nLength(0), m_pszText(nullptr), m_pRoot(nullptr) { *this = other; }

// Both copies are made before Unload drops the old content. The text is allocated with malloc
// because Unload releases it with free.
CXMLFile& CXMLFile::operator=(const CXMLFile& other) {
  if (this == &other) return *this;
  CXMLElement* pRoot = other.m_pRoot ? new CXMLElement(*other.m_pRoot) : nullptr;
  wchar_t* pText = nullptr;
  if (other.m_pszText) {
    pText = static_cast<wchar_t*>(std::malloc((other.m_nLength + 1) * sizeof(wchar_t)));
    if (pText) {
      std::wmemcpy(pText, other.m_pszText, other.m_nLength);
      pText[other.m_nLength] = 0;
    }
  }
  Unload();
  m_pRoot = pRoot;
  m_pszText = pText;
  m_nLength = pText ? other.m_nLength : 0;
  return *this;
}

CXMLFile::~CXMLFile() { Unload(); }

void CXMLFile::Unload() {
  delete m_pRoot;
  m_pRoot = nullptr;
  std::free(m_pszText);
  m_pszText = nullptr;
  m_nLength = 0;
}

CXMLElement* CXMLFile::GetRoot() { return m_pRoot; }

int CXMLFile::SaveToString(CString& strOut) {
  if (!m_pRoot) return 0;
  std::wstring text;
  int result = WriteDocument(text, m_pRoot);
  // The text is added behind what strOut already holds.
  strOut += CString(std::move(text));
  return result;
}

int CXMLFile::SaveToFile(wchar_t* pszPath) {
  if (!m_pRoot || !pszPath) return 0;
  std::wstring text;
  int result = WriteDocument(text, m_pRoot);
  // The two bytes in front are the byte order mark of little-endian UTF-16.
  std::string bytes = "\xFF\xFE" + filekit::ToUtf16LE(text);
  if (!filekit::WriteFileSafely(CString(pszPath), bytes.data(), bytes.size())) return 0;
  return result;
}

int CXMLFile::LoadFromFile(wchar_t* pszPath) {
  // The old document goes first, so after a failed read GetRoot returns null instead of stale
  // content.
  Unload();
  if (!pszPath) return 0;
  std::vector<unsigned char> bytes;
  if (!filekit::ReadWholeFile(CString(pszPath), bytes)) return 0;
  std::wstring text = filekit::FromUtf16LE(bytes.data(), bytes.size() / 2);
  if (text.empty()) return 0;
  auto* pText = static_cast<wchar_t*>(std::malloc((text.size() + 1) * sizeof(wchar_t)));
  if (!pText) return 0;
  std::wmemcpy(pText, text.c_str(), text.size() + 1);
  return LoadFromStream(pText, static_cast<unsigned long>(text.size()));
}

// Takes over pszText, even when nLength is 0, and later releases it with free. It must therefore
// come from malloc, and it must not be the buffer already held here, since Unload frees that one
// first.
int CXMLFile::LoadFromStream(wchar_t* pszText, unsigned long nLength) {
  Unload();
  if (!pszText) return 0;
  m_pszText = pszText;
  m_nLength = nLength;
  if (nLength == 0) return 0;
  m_pRoot = new CXMLElement;
  m_pRoot->Create(L"XML:ROOT", XML_ELEMENT);
  return ParseXMLElement(m_pRoot, 0, static_cast<long>(nLength) - 1, 0);
}

// Reads the characters from nFirst to nLast, both included. One scan finds the elements that lie
// directly in the range, and each gets a recursive call with its own smaller range, so deeper tags
// are passed over here. A failure below returns 0 at once through all levels; children read so far
// stay in the tree, which owns them.
int CXMLFile::ParseXMLElement(CXMLElement* pParent, long nFirst, long nLast, int nDepth) {
  if (!pParent || !m_pszText || nDepth > kMaxXmlDepth) return 0;
  if (nFirst < 0) nFirst = 0;
  if (nLast >= static_cast<long>(m_nLength)) nLast = static_cast<long>(m_nLength) - 1;
  const wchar_t* text = m_pszText;

  enum { Idle, Collecting, Complete } state = Idle;
  // A character raises its flag in the switch, and the chain after the token handling takes at
  // most one flag per character. TAG alone waits longer, until the name of the tag is complete.
  enum : unsigned { SPACE = 1, BANG = 2, SLASH = 4, START = 8, TAG = 16, END = 32, EQUALS = 64, QUESTION = 128 };
  unsigned pending = 0;
  std::wstring token;
  bool bOpen = false;
  std::wstring openName;
  std::wstring closeForm;
  long contentStart = nFirst;
  long textStart = nFirst;
  bool hasLt = false;
  long lastLt = -1;
  long lastStop = nFirst - 1;  // the last blank or tag character seen
  long attrNameStart = 0;
  long attrNameEnd = 0;
  long attrValueStart = -1;
  long attrEnd = -1;
  int result = 0;
  // Searches for opening and for closing quotes each move forward only.
  CharCursor openDouble(text, nLast, L'"');
  CharCursor openSingle(text, nLast, L'\'');
  CharCursor closeDouble(text, nLast, L'"');
  CharCursor closeSingle(text, nLast, L'\'');

  for (long i = nFirst; i <= nLast; ++i) {
    const wchar_t c = text[i];
    switch (c) {
      case L' ':
        pending |= SPACE;
        if (state == Collecting) state = Complete;
        break;
      case L'!':
        pending |= BANG;
        if (state == Collecting) state = Idle;
        break;
      // The slash does not end the token, so a closing tag is collected as "/name" and can be
      // compared with closeForm.
      case L'/':
        pending |= SLASH;
        break;
      case L'<':
        pending |= START | TAG;
        hasLt = true;
        lastLt = i;
        token.clear();
        state = Idle;
        break;
      case L'=':
        pending |= EQUALS;
        break;
      case L'>':
        pending |= END;
        state = Complete;
        textStart = i + 1;
        break;
      // A name broken off here stays empty right behind "<", so the XML declaration opens no
      // element.
      case L'?':
        pending |= QUESTION;
        if (state == Collecting) state = Idle;
        break;
      default:
        break;
    }

    if (state == Collecting) token.push_back(c);
    if (state == Complete) {
      state = Idle;
      if (!token.empty() && (pending & TAG)) {
        pending &= ~TAG;
        if (!bOpen) {
          bOpen = true;
          openName = token;
          closeForm = L"/" + token;
          // The range starts right behind the name, not behind ">", so the child's attributes are
          // read by the recursive call as part of its own range.
          contentStart = i + 1;
        } else if (token == closeForm) {
          auto* pChild = new CXMLElement;
          pChild->Create(openName.c_str(), XML_ELEMENT);
          pParent->AppendChild(pChild);
          // The range ends before the "<" of the closing tag. In <a></a> it runs from 3 to 2: the
          // loop does not run, and the child gets one empty text.
          if (!ParseXMLElement(pChild, contentStart, lastLt - 1, nDepth + 1)) return 0;
          result = 1;
          bOpen = false;
        } else {
          // An inner tag: read when its enclosing element is closed.
          result = 0;
        }
        pending &= ~SLASH;
      }
      token.clear();
    }

    if (pending & START) {
      pending &= ~START;
      state = Collecting;
    } else if (pending & (END | QUESTION | SPACE)) {
      unsigned taken = (pending & END) ? END : (pending & QUESTION) ? QUESTION : SPACE;
      pending &= ~taken;
      if (state == Collecting) state = Idle;
    } else if (pending & EQUALS) {
      pending &= ~EQUALS;
      // The name runs back from "=" to a blank or a tag character; it is
      // copied only when the attribute is taken.
      attrNameStart = std::max({lastStop + 1, i - kMaxAttributeName, nFirst});
      attrNameEnd = i;
      // The value stands between the next quote character and its partner.
      attrEnd = -1;
      // The nearer of the two quote characters opens the value, and only the same character closes
      // it, so "it's" is one value. Without a partner attrEnd stays -1 and no attribute is taken.
      long open = std::min(openDouble.Next(i + 1), openSingle.Next(i + 1));
      if (open <= nLast) {
        long close = (text[open] == L'"' ? closeDouble : closeSingle).Next(open + 1);
        if (close <= nLast) {
          attrValueStart = open + 1;
          attrEnd = close;
        }
      }
    }

    std::wstring attrName;
    // The attribute is added when the scan reaches its closing quote. While an inner element is
    // open, the attribute belongs to that element or one below it and is left to the recursive
    // call. A bare "=" inside the value would replace the noted positions, which is why
    // AppendEscaped writes it as a reference.
    if (i == attrEnd && !bOpen) {
      for (long k = attrNameStart; k < attrNameEnd; ++k)
        if (text[k] != L'\'' && text[k] != L'"') attrName.push_back(text[k]);
    }
    if (!attrName.empty()) {
      auto* pAttribute = new CXMLElement;
      pAttribute->Create(attrName.c_str(), XML_ATTRIBUTE);
      pAttribute->SetValue(DecodeEntities(std::wstring(text + attrValueStart, text + attrEnd)).c_str());
      pParent->AppendChild(pAttribute);
    }
    if (IsNameStop(c)) lastStop = i;
  }

  // A range without "<" is a leaf, and what follows its last ">" is its text. Where child elements
  // exist, the characters between them are dropped.
  if (!hasLt) {
    std::wstring content;
    if (textStart <= nLast) content.assign(text + textStart, text + nLast + 1);
    auto* pText = new CXMLElement;
    pText->Create(DecodeEntities(content).c_str(), XML_TEXT);
    pParent->AppendChild(pText);
    result = 1;
  }
  return result;
}
