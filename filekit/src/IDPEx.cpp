#include "IDPEx.h"

#include "TextCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Ansi(const CString& text) { return filekit::ToAnsi(text.str()); }


// Numbers are stored little-endian in their machine form.
template <class T>
void ToBytes(T value, unsigned char (&bytes)[sizeof(T)]) {
  std::memcpy(bytes, &value, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
}

template <class T>
T FromBytes(const unsigned char* p, int nLength) {
  if (!p || nLength < static_cast<int>(sizeof(T))) return T{};
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, p, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

}  // namespace

CIDPEx::CIDPEx() : m_pNode(&m_Data) {}

CIDPEx::CIDPEx(CInterDpData* pNode) : m_pNode(pNode) {}

CIDPEx::~CIDPEx() = default;

CIDPEx* CIDPEx::HandleOf(CInterDpData* pNode) {
  if (!pNode) return nullptr;
  if (pNode == m_pNode) return this;
  if (!pNode->m_pHandle) pNode->KeepHandle(new CIDPEx(pNode));
  return pNode->m_pHandle;
}

CInterDpData* CIDPEx::FindNode(const CString& strPath) { return m_pNode->WalkPath(strPath, false); }

CInterDpData* CIDPEx::MakeNode(const CString& strPath) { return m_pNode->WalkPath(strPath, true); }

int CIDPEx::Open(CString strPath) { return m_pNode->ReadDataFromIdpFile(strPath) == 1 ? 1 : 0; }

int CIDPEx::Save(CString strPath) { return m_pNode->WriteDataToIdpFile(strPath) == 1 ? 1 : 0; }

CIDPEx* CIDPEx::GetSubItem(CString strPath) { return HandleOf(FindNode(strPath)); }

CIDPEx* CIDPEx::GetSubValueFromPath(CString strPath) { return GetSubItem(strPath); }

CIDPEx* CIDPEx::GetSubValueFromKey(CString strKey) {
  std::string key = Ansi(strKey);
  return HandleOf(m_pNode->GetSubValueFromKey(0, key.data()));
}

int CIDPEx::IsSubKeyExists(CString strPath) { return FindNode(strPath) ? 1 : 0; }

// ---------------------------------------------------------------------------
// Value encodings

bool CIDPEx::EncodeText(const CString& strText, std::vector<unsigned char>& bytes) {
  std::string ansi = Ansi(strText);
  // Two bytes per UTF-16 unit hold the ANSI form of any text in a Windows code
  // page; a code page with longer forms (GB 18030) gets the room it needs.
  size_t nTotal = std::max(2 * filekit::Utf16Length(strText.str()) + 2, ansi.size() + 1);
  if (nTotal > IDP_MAX_VALUE_LENGTH) return false;
  bytes.assign(nTotal, 0);
  std::memcpy(bytes.data(), ansi.data(), ansi.size());
  return true;
}

CString CIDPEx::DecodeText(const unsigned char* pData, int nLength) {
  if (!pData || nLength <= 0) return CString();
  const void* pEnd = std::memchr(pData, 0, static_cast<size_t>(nLength));
  size_t n = pEnd ? static_cast<size_t>(static_cast<const unsigned char*>(pEnd) - pData) : static_cast<size_t>(nLength);
  return CString(filekit::FromAnsi(std::string(reinterpret_cast<const char*>(pData), n)));
}

void CIDPEx::SetBytes(const CString& strPath, const void* pData, size_t nLength) {
  if (nLength > IDP_MAX_VALUE_LENGTH) return;
  CInterDpData* pNode = MakeNode(strPath);
  if (pNode) pNode->SetMainValue(static_cast<short>(nLength), const_cast<void*>(pData));
}

void CIDPEx::SetSubValue(CString strPath, CString strValue) {
  // One buffer for the thread: saving a project sets tens of thousands of texts.
  thread_local std::vector<unsigned char> t_bytes;
  if (EncodeText(strValue, t_bytes)) {
    SetBytes(strPath, t_bytes.data(), t_bytes.size());
  } else {
    // A text longer than a value can hold is refused (nothing is created or
    // changed) but never left out silently: saving the tree fails.
    m_pNode->RefuseValue();
  }
}

void CIDPEx::SetSubValue(CString strPath, double dbValue) {
  unsigned char bytes[sizeof(double)];
  ToBytes(dbValue, bytes);
  SetBytes(strPath, bytes, sizeof bytes);
}

void CIDPEx::SetSubValue(CString strPath, float fValue) {
  unsigned char bytes[sizeof(float)];
  ToBytes(fValue, bytes);
  SetBytes(strPath, bytes, sizeof bytes);
}

void CIDPEx::SetSubValue(CString strPath, int nValue) {
  unsigned char bytes[4];
  ToBytes(static_cast<int32_t>(nValue), bytes);
  SetBytes(strPath, bytes, sizeof bytes);
}

void CIDPEx::SetSubValue(CString strPath, unsigned long nValue) {
  // Four bytes, as DWORD is on Windows.
  SetSubValue(strPath, static_cast<DWORD>(nValue));
}

void CIDPEx::SetSubValue(CString strPath, DWORD nValue) {
  unsigned char bytes[4];
  ToBytes(static_cast<uint32_t>(nValue), bytes);
  SetBytes(strPath, bytes, sizeof bytes);
}

void CIDPEx::SetSubValue(CString strPath, short nLength, void* pData) {
  if (nLength < 0) return;
  SetBytes(strPath, pData, static_cast<size_t>(nLength));
}

void CIDPEx::SetSubValue(CString strPath, CPoint pt) {
  SetSubValue(strPath, CString());
  CIDPEx* pItem = GetSubItem(strPath);
  if (!pItem) return;
  pItem->SetSubValue(_T("X"), static_cast<int>(pt.x));
  pItem->SetSubValue(_T("Y"), static_cast<int>(pt.y));
}

void CIDPEx::SetSubValue(CString strPath, COORDINATE coord) {
  SetSubValue(strPath, CString());
  CIDPEx* pItem = GetSubItem(strPath);
  if (!pItem) return;
  pItem->SetSubValue(_T("X"), coord.x);
  pItem->SetSubValue(_T("Y"), coord.y);
  pItem->SetSubValue(_T("Z"), coord.z);
}

int CIDPEx::GetSubValue(CString strPath, CString& strValue) {
  strValue.Empty();
  CInterDpData* pNode = FindNode(strPath);
  if (!pNode) return 0;
  strValue = DecodeText(pNode->GetValueData(), pNode->GetValueLength());
  return 1;
}

template <class T>
int CIDPEx::GetNumber(const CString& strPath, T& value) {
  CInterDpData* pNode = FindNode(strPath);
  if (!pNode) return 0;
  value = FromBytes<T>(pNode->GetValueData(), pNode->GetValueLength());
  return 1;
}

int CIDPEx::GetSubValue(CString strPath, double& dbValue) { return GetNumber(strPath, dbValue); }
int CIDPEx::GetSubValue(CString strPath, float& fValue) { return GetNumber(strPath, fValue); }

int CIDPEx::GetSubValue(CString strPath, int& nValue) {
  int32_t v = 0;
  if (!GetNumber(strPath, v)) return 0;
  nValue = v;
  return 1;
}

int CIDPEx::GetSubValue(CString strPath, unsigned long& nValue) {
  uint32_t v = 0;
  if (!GetNumber(strPath, v)) return 0;
  nValue = v;
  return 1;
}

int CIDPEx::GetSubValue(CString strPath, DWORD& nValue) {
  uint32_t v = 0;
  if (!GetNumber(strPath, v)) return 0;
  nValue = v;
  return 1;
}

int CIDPEx::GetSubValue(CString strPath, short& nLength, void*& pData) {
  CInterDpData* pNode = FindNode(strPath);
  if (!pNode) return 0;
  nLength = pNode->GetValueLength();
  pData = const_cast<unsigned char*>(pNode->GetValueData());
  return 1;
}

int CIDPEx::GetSubValue(CString strPath, CPoint& pt) {
  CIDPEx* pItem = GetSubItem(strPath);
  if (!pItem) return 0;
  int n = 0;
  if (pItem->GetSubValue(_T("X"), n)) pt.x = n;
  if (pItem->GetSubValue(_T("Y"), n)) pt.y = n;
  return 1;
}

int CIDPEx::GetSubValue(CString strPath, COORDINATE& coord) {
  CIDPEx* pItem = GetSubItem(strPath);
  if (!pItem) return 0;
  pItem->GetSubValue(_T("X"), coord.x);
  pItem->GetSubValue(_T("Y"), coord.y);
  pItem->GetSubValue(_T("Z"), coord.z);
  return 1;
}

// ---------------------------------------------------------------------------
// The node's own value

void CIDPEx::SetValue(double dbValue) { SetSubValue(CString(), dbValue); }
void CIDPEx::SetValue(float fValue) { SetSubValue(CString(), fValue); }
void CIDPEx::SetValue(int nValue) { SetSubValue(CString(), nValue); }
void CIDPEx::SetValue(unsigned long nValue) { SetSubValue(CString(), nValue); }
void CIDPEx::SetValue(DWORD nValue) { SetSubValue(CString(), nValue); }
void CIDPEx::SetValue(CString strValue) { SetSubValue(CString(), strValue); }
void CIDPEx::SetValue(short nLength, void* pData) { SetSubValue(CString(), nLength, pData); }
void CIDPEx::GetValue(double& dbValue) { GetSubValue(CString(), dbValue); }
void CIDPEx::GetValue(float& fValue) { GetSubValue(CString(), fValue); }
void CIDPEx::GetValue(int& nValue) { GetSubValue(CString(), nValue); }
void CIDPEx::GetValue(unsigned long& nValue) { GetSubValue(CString(), nValue); }
void CIDPEx::GetValue(DWORD& nValue) { GetSubValue(CString(), nValue); }
void CIDPEx::GetValue(CString& strValue) { GetSubValue(CString(), strValue); }
void CIDPEx::GetValue(short& nLength, void*& pData) { GetSubValue(CString(), nLength, pData); }
