/*
 * Keeps program variables in step with registry values and reads or writes single values on
 * request. A CXRegObject holds a key path, a handle opened on first use and lists of pointers to
 * bound variables; Read and Store walk these lists through the typed GetValue and SetValue. A
 * CRegProperty is the master of such objects: it supplies their root path, lists them, deletes
 * those it owns and passes Init, Read and Store on to them. Typed reads share one buffer per
 * object, which the next read empties. Key and master must be set before the first access, because
 * the path is built only when Open needs a new handle.
 */
#include "XRegObject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Polyglot.h"
#include "afxwin.h"

namespace {
// The rights Open checks on a cached handle; the setters ask for them together with KEY_READ.
const REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
}

// ---------------------------------------------------------------------------
// CXRegObject

CXRegObject::CXRegObject() = default;

// The key is set before the class name because a null or empty class is derived from it: key
// "Window" gives class "ClassWindow". SetMaster also enters the object in the master's list, and
// bOwned decides whether the master's Clear deletes it.
CXRegObject::CXRegObject(const wchar_t* pszKey, bool bVersioned, const wchar_t* pszClass, CRegProperty* pMaster,
                         bool bOwned)
    : m_bVersioned(bVersioned), m_bOwned(bOwned) {
  SetObjectKey(pszKey);
  SetClassname(pszClass);
  if (pMaster) SetMaster(pMaster);
}

// Only the description of the key is copied. The open handle, the read buffer and the bindings
// stay with the source, and the copy is not entered in the master's list, so the master's Init,
// Read and Store do not reach it.
CXRegObject::CXRegObject(const CXRegObject& other)
    : m_pMaster(other.m_pMaster),
      m_bVersioned(other.m_bVersioned),
      m_strKey(other.m_strKey),
      m_strClass(other.m_strClass) {}

CXRegObject& CXRegObject::operator=(const CXRegObject& other) {
  if (this == &other) return *this;
  Close();
  FreeBuffer();
  ClearBindings();
  // Must run before m_pMaster is overwritten, or the old master would keep this object in its list
  // and handle table.
  if (m_pMaster && m_pMaster != this) m_pMaster->Unregister(this);
  m_strKey = other.m_strKey;
  m_strClass = other.m_strClass;
  m_pMaster = other.m_pMaster;
  m_bVersioned = other.m_bVersioned;
  // The object has just left its old master's list, so no Clear will delete it; its lifetime is
  // now the caller's matter.
  m_bOwned = false;
  m_hTopKey = HKEY_CURRENT_USER;
  return *this;
}

CXRegObject::~CXRegObject() {
  Close();
  FreeBuffer();
  ClearBindings();
  // Takes the pointer out of the master's list before the object is gone. While the master itself
  // is deleting the object in Clear, Unregister returns at once.
  if (m_pMaster && m_pMaster != this) m_pMaster->Unregister(this);
}

// An open handle is not closed here and Open goes on reusing it, so a new key takes effect only
// after Close. The class name is not derived again either.
void CXRegObject::SetObjectKey(const wchar_t* pszKey) { m_strKey = pszKey ? pszKey : L""; }

void CXRegObject::SetClassname(const wchar_t* pszClass) {
  m_strClass = (pszClass && *pszClass) ? CString(pszClass) : CString(L"Class") + m_strKey;
}

// Moves the object from one master's list to the other's, so it is listed by one at a time. The
// tests against this exist because a CRegProperty is its own master and must not list itself.
void CXRegObject::SetMaster(CRegProperty* pMaster) {
  if (m_pMaster == pMaster) return;
  if (m_pMaster && m_pMaster != this) m_pMaster->Unregister(this);
  m_pMaster = pMaster;
  if (m_pMaster && m_pMaster != this) m_pMaster->Register(this);
}

CString CXRegObject::GetMasterKey() const { return m_pMaster ? m_pMaster->GetRootKey(m_bVersioned) : CString(); }

// Joins root and key without a stray backslash when either is empty: root "Software\App" and key
// "Window" give "Software\App\Window", and with no master the key stands alone.
CString CXRegObject::FullPath() const {
  const CString strRoot = GetMasterKey();
  if (strRoot.IsEmpty()) return m_strKey;
  if (m_strKey.IsEmpty()) return strRoot;
  return strRoot + L"\\" + m_strKey;
}

void CXRegObject::FreeBuffer() {
  m_buffer.clear();
  m_bHasBuffer = false;
  m_dwReadType = REG_NONE;
  m_dwReadSize = 0;
}

// Drops only the names and pointers; the bound variables belong to the caller and keep their
// values.
void CXRegObject::ClearBindings() {
  m_dwordBindings.clear();
  m_longBindings.clear();
  m_intBindings.clear();
  m_boolBindings.clear();
  m_textBindings.clear();
}

// Stores the address, not the value: Read writes through it and Store reads through it later, so
// the variable must live as long as the binding. The same holds for the overloads below.
bool CXRegObject::AttachValue(DWORD* pValue, const wchar_t* pszName) {
  m_dwordBindings.push_back({pszName, pValue});
  return true;
}
bool CXRegObject::AttachValue(int* pValue, const wchar_t* pszName) {
  m_intBindings.push_back({pszName, pValue});
  return true;
}
bool CXRegObject::AttachValue(bool* pValue, const wchar_t* pszName) {
  m_boolBindings.push_back({pszName, pValue});
  return true;
}
bool CXRegObject::AttachValue(CString* pValue, const wchar_t* pszName) {
  m_textBindings.push_back({pszName, pValue});
  return true;
}

bool CXRegObject::Open(bool bCreate, REGSAM samAccess) {
  // Only missing write rights force a new handle. After CheckExists has opened the key with
  // KEY_READ, a SetValue finds them lacking, closes the handle and opens the key again; a later
  // read then reuses the writable handle.
  if (m_hKey && (samAccess & kWriteRights & ~m_samAccess)) Close();
  if (m_hKey) return true;
  // With neither master nor key the path would be empty and would name the top key itself.
  if (m_pMaster == nullptr && m_strKey.IsEmpty()) {
    m_lLastError = ERROR_BADKEY;
    return false;
  }
  const CString strPath = FullPath();
  HKEY hKey = nullptr;
  if (bCreate) {
    // RegCreateKeyExW takes the class name as a pointer to non-const characters, so it gets a
    // writable copy.
    std::wstring strClass(m_strClass.GetString());
    m_lLastError = RegCreateKeyExW(m_hTopKey, strPath, 0, strClass.data(), REG_OPTION_NON_VOLATILE, samAccess,
                                   nullptr, &hKey, &m_dwDisposition);
  } else {
    m_lLastError = RegOpenKeyExW(m_hTopKey, strPath, 0, samAccess, &hKey);
  }
  if (m_lLastError != ERROR_SUCCESS) {
    m_samAccess = 0;
    return false;
  }
  m_hKey = hKey;
  m_samAccess = samAccess;
  return true;
}

bool CXRegObject::CheckExists() { return Open(false, KEY_READ); }

void CXRegObject::Close() {
  if (m_hKey) RegCloseKey(m_hKey);
  m_hKey = nullptr;
  m_samAccess = 0;
}

// The existence test has to come first, because any GetValue would create the key. If the key
// cannot be opened, the current values of the bound variables are written as its first contents.
bool CXRegObject::Init() { return CheckExists() ? Read() : Store(); }

// What a missing value does depends on the type: DWORD and long variables become 0, while int,
// bool and text variables keep what they held. The result is that of Exchange, not of the single
// reads.
bool CXRegObject::Read() {
  for (auto& b : m_dwordBindings) GetValue(b.strName, *b.pValue);
  // Store cuts a long to 32 bits, and the cast through int32_t restores the sign: -1 is stored as
  // 0xFFFFFFFF and comes back as -1, not as 4294967295.
  for (auto& b : m_longBindings) {
    DWORD dwValue = 0;  // cleared by a failed read, as a DWORD is
    GetValue(b.strName, dwValue);
    *b.pValue = static_cast<int32_t>(dwValue);
  }
  for (auto& b : m_intBindings) GetValue(b.strName, *b.pValue);
  for (auto& b : m_boolBindings) GetValue(b.strName, *b.pValue);
  for (auto& b : m_textBindings) GetValue(b.strName, *b.pValue, nullptr);
  return Exchange(false);
}

bool CXRegObject::Store() {
  for (auto& b : m_dwordBindings) SetValue(b.strName, *b.pValue);
  for (auto& b : m_longBindings) SetValue(b.strName, static_cast<DWORD>(*b.pValue));
  for (auto& b : m_intBindings) SetValue(b.strName, *b.pValue);
  for (auto& b : m_boolBindings) SetValue(b.strName, *b.pValue);
  // Bound text is written as REG_SZ, even if Read took it from a REG_EXPAND_SZ value.
  for (auto& b : m_textBindings) SetValue(b.strName, b.pValue->GetString(), false);
  return Exchange(true);
}

// Called last, with false from Read and true from Store, once the bindings are done; its result
// becomes theirs. This version moves no data.
bool CXRegObject::Exchange(bool) { return true; }

// Writes

bool CXRegObject::SetValue(const wchar_t* pszName, const BYTE* pData, DWORD dwSize) {
  // Creates the key if it is missing. KEY_READ is requested as well so that later reads can share
  // the handle.
  if (!Open(true, KEY_READ | kWriteRights)) return false;
  m_lLastError = RegSetValueExW(m_hKey, pszName, 0, REG_BINARY, pData, dwSize);
  return m_lLastError == ERROR_SUCCESS;
}

bool CXRegObject::SetValue(const wchar_t* pszName, const wchar_t* pszText, bool bExpand) {
  if (!Open(true, KEY_READ | kWriteRights)) return false;
  const wchar_t* p = pszText ? pszText : L"";
  // The size is in bytes and includes the terminator: "abc" counts as four characters. Null text
  // is stored as an empty string.
  const DWORD dwSize = static_cast<DWORD>((wcslen(p) + 1) * sizeof(wchar_t));
  m_lLastError =
      RegSetValueExW(m_hKey, pszName, 0, bExpand ? REG_EXPAND_SZ : REG_SZ, reinterpret_cast<const BYTE*>(p), dwSize);
  return m_lLastError == ERROR_SUCCESS;
}

bool CXRegObject::SetValue(const wchar_t* pszName, DWORD dwValue) {
  if (!Open(true, KEY_READ | kWriteRights)) return false;
  m_lLastError = RegSetValueExW(m_hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), 4);
  return m_lLastError == ERROR_SUCCESS;
}

// Keeps the bit pattern, so -5 is stored as 0xFFFFFFFB and the int overload of GetValue copies it
// back as -5.
bool CXRegObject::SetValue(const wchar_t* pszName, int nValue) {
  return SetValue(pszName, static_cast<DWORD>(nValue));
}

// Stored as one REG_BINARY byte, the only type the bool overload of GetValue accepts.
bool CXRegObject::SetValue(const wchar_t* pszName, bool bValue) {
  const BYTE b = bValue ? 1 : 0;
  return SetValue(pszName, &b, 1);
}

// Stored as text with the six significant digits of %g, so 1234567 is written as 1.23457e+06 and
// reads back as 1234570.
bool CXRegObject::SetValue(const wchar_t* pszName, double dValue) {
  const CString str = port::PointFormat(L"%g", dValue);
  return SetValue(pszName, str.GetString(), false);
}

// Builds the REG_MULTI_SZ layout, each string with its terminator and one more at the end: "a" and
// "b" become five characters. The array must end with a null pointer; a null array counts as
// empty.
bool CXRegObject::SetValue(const wchar_t* pszName, const wchar_t** ppszList) {
  if (!Open(true, KEY_READ | kWriteRights)) return false;
  std::wstring data;
  for (const wchar_t** pp = ppszList; pp && *pp; ++pp) {
    data += *pp;
    data.push_back(L'\0');
  }
  data.push_back(L'\0');
  if (data.size() == 1) data.push_back(L'\0');  // an empty list is two terminators
  m_lLastError = RegSetValueExW(m_hKey, pszName, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                                static_cast<DWORD>(data.size() * sizeof(wchar_t)));
  return m_lLastError == ERROR_SUCCESS;
}

// Reads

bool CXRegObject::GetValue(const wchar_t* pszName) {
  FreeBuffer();
  // Passes true, so reading under a key that does not exist creates it; the query that follows
  // then finds no value.
  if (!Open(true, KEY_READ)) return false;
  DWORD dwSize = 0;
  // The first query fetches only the size, the second the data. A value of zero bytes counts as a
  // failed read although m_lLastError is ERROR_SUCCESS.
  m_lLastError = RegQueryValueExW(m_hKey, pszName, nullptr, nullptr, nullptr, &dwSize);
  if (m_lLastError != ERROR_SUCCESS || dwSize == 0) return false;
  m_buffer.assign(dwSize + sizeof(wchar_t), 0);
  DWORD dwType = REG_NONE;
  m_lLastError = RegQueryValueExW(m_hKey, pszName, nullptr, &dwType, m_buffer.data(), &dwSize);
  if (m_lLastError != ERROR_SUCCESS || dwSize == 0) {
    FreeBuffer();
    return false;
  }
  m_bHasBuffer = true;
  m_dwReadType = dwType;
  m_dwReadSize = dwSize;
  return true;
}

bool CXRegObject::GetValue(const wchar_t* pszName, DWORD& dwValue) {
  dwValue = 0;
  // The size is compared before the copy because a value marked REG_DWORD may hold fewer than four
  // bytes. After a type mismatch the buffer stays filled until the next read.
  if (!GetValue(pszName) || m_dwReadType != REG_DWORD || m_dwReadSize < 4) return false;
  std::memcpy(&dwValue, m_buffer.data(), 4);
  FreeBuffer();
  return true;
}

// Unlike the DWORD overload it leaves nValue alone on failure, so a default set beforehand
// survives.
bool CXRegObject::GetValue(const wchar_t* pszName, int& nValue) {
  if (!GetValue(pszName) || m_dwReadType != REG_DWORD || m_dwReadSize < 4) return false;
  std::memcpy(&nValue, m_buffer.data(), 4);
  FreeBuffer();
  return true;
}

bool CXRegObject::GetValue(const wchar_t* pszName, bool& bValue) {
  if (!GetValue(pszName) || m_dwReadType != REG_BINARY) return false;
  // A successful raw read holds at least one byte, so index 0 exists.
  bValue = m_buffer[0] != 0;
  FreeBuffer();
  return true;
}

bool CXRegObject::GetValue(const wchar_t* pszName, CString& strValue, bool* pbExpand) {
  if (!GetValue(pszName) || (m_dwReadType != REG_SZ && m_dwReadType != REG_EXPAND_SZ)) return false;
  // The buffer holds one spare zero character beyond the data, so the text ends.
  const wchar_t* p = reinterpret_cast<const wchar_t*>(m_buffer.data());
  // Registry text may come with or without a terminator; the length stops at the first zero or at
  // the end of the data. Variables in REG_EXPAND_SZ text are not expanded, only reported through
  // pbExpand.
  const size_t nMax = m_dwReadSize / sizeof(wchar_t);
  strValue = CString(p, static_cast<int>(wcsnlen(p, nMax)));
  if (pbExpand) *pbExpand = m_dwReadType == REG_EXPAND_SZ;
  FreeBuffer();
  return true;
}

// Text that is no number gives 0 and still returns true, since _wtof reports no error.
bool CXRegObject::GetValue(const wchar_t* pszName, double& dValue) {
  CString str;
  if (!GetValue(pszName, str, nullptr)) return false;
  dValue = _wtof(str);
  return true;
}

bool CXRegObject::GetValue(const wchar_t* pszName, wchar_t* pszBuffer, DWORD nLength, bool* pbExpand) {
  if (pszBuffer == nullptr || nLength == 0) return false;
  CString str;
  if (!GetValue(pszName, str, pbExpand)) return false;
  // Text that is too long is cut and still counts as success: "Hello" into a buffer of 4 gives
  // "Hel" and the terminator.
  const DWORD nCopy = std::min<DWORD>(nLength - 1, static_cast<DWORD>(str.GetLength()));
  std::wmemcpy(pszBuffer, str.GetString(), nCopy);
  pszBuffer[nCopy] = L'\0';
  return true;
}

bool CXRegObject::GetValue(const wchar_t* pszName, BYTE* pBuffer, DWORD nLength) {
  if (!GetValue(pszName) || m_dwReadType != REG_BINARY) return false;
  // Copies no more than either side holds: a value of 3 bytes read into 8 leaves the last 5
  // untouched, and the count is not reported.
  std::memcpy(pBuffer, m_buffer.data(), std::min(nLength, m_dwReadSize));
  FreeBuffer();
  return true;
}

// ---------------------------------------------------------------------------
// CRegProperty

CRegProperty::CRegProperty(const wchar_t* pszRoot, const wchar_t* pszKey) : CRegProperty(pszRoot, pszKey, 0.0) {}

// Being its own master lets FullPath and Open work on this object as on any other, with its own
// root in front of its key.
CRegProperty::CRegProperty(const wchar_t* pszRoot, const wchar_t* pszKey, double dVersion) {
  SetRootKey(pszRoot, dVersion);
  SetObjectKey(pszKey);
  SetClassname(nullptr);
  m_bVersioned = dVersion > 0;
  m_pMaster = this;
}

// Takes over the root strings only. The registered objects stay with the source, since each of
// them points back to a single master.
CRegProperty::CRegProperty(const CRegProperty& other) : CXRegObject() {
  m_strRoot = other.m_strRoot;
  m_strVersion = other.m_strVersion;
  m_strVersionedRoot = other.m_strVersionedRoot;
  m_strPlainRoot = other.m_strPlainRoot;
  m_pMaster = this;
}

CRegProperty& CRegProperty::operator=(const CRegProperty& other) {
  if (this == &other) return *this;
  Clear();
  m_strRoot = other.m_strRoot;
  m_strVersion = other.m_strVersion;
  m_strVersionedRoot = other.m_strVersionedRoot;
  m_strPlainRoot = other.m_strPlainRoot;
  return *this;
}

CRegProperty::~CRegProperty() {
  Clear();
  // The base destructor runs after this one and must not find a master to call.
  m_pMaster = nullptr;
}

// Works on a list swapped out of the member, because deleting an owned object calls back into
// Unregister, which the flag turns into a no-op. Objects that are not owned live on without a
// master. The handle counter keeps running, so a handle from before is not given out again.
void CRegProperty::Clear() {
  m_bClearing = true;
  std::vector<CXRegObject*> list;
  list.swap(m_registered);
  for (CXRegObject* p : list) {
    if (p->m_bOwned) {
      delete p;
    } else {
      p->m_pMaster = nullptr;
    }
  }
  m_handles.clear();
  m_bClearing = false;
}

void CRegProperty::SetRootKey(const wchar_t* pszRoot, double dVersion) {
  m_strRoot = pszRoot ? pszRoot : L"";
  // The format yields six decimals, so version 2.5 makes the versioned root end in "\2.500000".
  m_strVersion = port::PointFormat(L"%lf", dVersion);
  m_strVersionedRoot = m_strRoot + L"\\" + m_strVersion;
  m_strPlainRoot = m_strRoot;
}

// The constructor registers the new object as owned, so Clear deletes it; callers refer to it by
// the returned number.
DWORD CRegProperty::CreateSubKey(const wchar_t* pszKey, bool bVersioned, const wchar_t* pszClass) {
  auto* p = new CXRegObject(pszKey, bVersioned, pszClass, this, true);
  const DWORD dwHandle = m_dwNextHandle++;
  m_handles.emplace_back(dwHandle, p);
  return dwHandle;
}

CXRegObject* CRegProperty::GeCRegObject(DWORD dwHandle) {
  for (auto& h : m_handles)
    if (h.first == dwHandle) return h.second;
  return nullptr;
}

// A handle counts only while its object is also in the registered list; otherwise the result is
// null and the AttachValue overloads return false.
CXRegObject* CRegProperty::LookUp(DWORD dwHandle) {
  CXRegObject* p = GeCRegObject(dwHandle);
  int nIndex = 0;
  return p && LookUp(p, &nIndex) ? p : nullptr;
}

bool CRegProperty::LookUp(CXRegObject* pObject, int* pIndex) {
  auto it = std::find(m_registered.begin(), m_registered.end(), pObject);
  if (it == m_registered.end()) return false;
  if (pIndex) *pIndex = static_cast<int>(it - m_registered.begin());
  return true;
}

bool CRegProperty::AttachValue(DWORD dwHandle, DWORD* pValue, const wchar_t* pszName) {
  CXRegObject* p = LookUp(dwHandle);
  return p ? p->AttachValue(pValue, pszName) : false;
}
bool CRegProperty::AttachValue(DWORD dwHandle, long* pValue, const wchar_t* pszName) {
  // A long is 64 bits here; it binds as the 32-bit value it is on Windows.
  CXRegObject* p = LookUp(dwHandle);
  if (p == nullptr) return false;
  p->m_longBindings.push_back({pszName, pValue});
  return true;
}
bool CRegProperty::AttachValue(DWORD dwHandle, int* pValue, const wchar_t* pszName) {
  CXRegObject* p = LookUp(dwHandle);
  return p ? p->AttachValue(pValue, pszName) : false;
}
bool CRegProperty::AttachValue(DWORD dwHandle, bool* pValue, const wchar_t* pszName) {
  CXRegObject* p = LookUp(dwHandle);
  return p ? p->AttachValue(pValue, pszName) : false;
}
bool CRegProperty::AttachValue(DWORD dwHandle, CString* pValue, const wchar_t* pszName) {
  CXRegObject* p = LookUp(dwHandle);
  return p ? p->AttachValue(pValue, pszName) : false;
}

void CRegProperty::Register(CXRegObject* pObject) {
  if (pObject == nullptr || pObject == this) return;
  if (!LookUp(pObject, nullptr)) m_registered.push_back(pObject);
}

void CRegProperty::Unregister(CXRegObject* pObject) {
  if (m_bClearing || pObject == this) return;
  std::erase(m_registered, pObject);
  // The handle goes together with the object, so a later lookup cannot return a pointer to
  // something destroyed.
  std::erase_if(m_handles, [pObject](const auto& h) { return h.second == pObject; });
}

bool CRegProperty::Init() {
  bool bResult = true;
  // Iterates over a copy of the list, so an object that registers or unregisters during the call
  // does not upset the loop. Read and Store do the same.
  for (CXRegObject* p : std::vector<CXRegObject*>(m_registered)) bResult = p->Init();
  return bResult;
}

bool CRegProperty::Read() {
  bool bResult = true;
  for (CXRegObject* p : std::vector<CXRegObject*>(m_registered)) bResult = p->Read();
  return bResult;
}

bool CRegProperty::Store() {
  bool bResult = true;
  for (CXRegObject* p : std::vector<CXRegObject*>(m_registered)) bResult = p->Store();
  return bResult;
}

bool CRegProperty::ReadValue(HKEY, const wchar_t* pszSubKey, const wchar_t* pszName, BYTE* pBuffer, DWORD dwSize) {
  HKEY hKey = nullptr;
  LONG lResult = RegOpenKeyExW(HKEY_CURRENT_USER, pszSubKey, 0, KEY_QUERY_VALUE, &hKey);
  bool bOk = false;
  if (lResult == ERROR_SUCCESS) {
    DWORD dwNeeded = 0;
    lResult = RegQueryValueExW(hKey, pszName, nullptr, nullptr, nullptr, &dwNeeded);
    // A value larger than the caller's buffer gives false without a message box, because lResult
    // is still ERROR_SUCCESS; only a failed registry call shows one.
    if (lResult == ERROR_SUCCESS && dwNeeded <= dwSize) {
      DWORD dwRead = dwSize;
      lResult = RegQueryValueExW(hKey, pszName, nullptr, nullptr, pBuffer, &dwRead);
      bOk = lResult == ERROR_SUCCESS;
    }
  }
  if (lResult != ERROR_SUCCESS) _TRS_MessageBox(nullptr, Translate(L"Reg Fail"), Translate(L"Error"), MB_OK);
  if (hKey) RegCloseKey(hKey);
  return bOk;
}
