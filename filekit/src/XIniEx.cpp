/*
 * Reads and writes typed settings in an INI file through the Windows profile functions, keeps a
 * map of named VARIANTs, and renders VARIANTs as text. The typed setters turn their value into
 * text and end in the CString setter. The map owns the BSTRs it holds, so copying, inserting and
 * clearing allocate and free them. Its list methods walk the map and leave the rendering to
 * FormatVariant and FormatVariantType.
 */
#include "XIniEx.h"

#include "FileTools.h"
#include "TextCodec.h"

namespace {

// Numbers in the file keep the point, whatever mark the program shows.
CString FormatNumber(const wchar_t* pszFormat, double value) { return port::PointFormat(pszFormat, value); }

}  // namespace

// ---------------------------------------------------------------------------
// XIniEx

XIniEx::XIniEx(CString strPath) : m_strPath(strPath) {
  if (m_strPath.IsEmpty()) m_strPath = FilePath() + _T("\\Custom.ini");
}

XIniEx::~XIniEx() = default;

// The result is the number of characters read, without the end mark. A missing key and an empty
// value both give an empty text and 0, and a value longer than 1023 characters is cut to fit the
// buffer.
int XIniEx::GetIniValue(CString strSection, CString strKey, CString& strValue) {
  wchar_t buffer[1024] = {0};
  DWORD n = GetPrivateProfileStringW(strSection, strKey, L"", buffer, 1024, m_strPath);
  strValue = buffer;
  return static_cast<int>(n);
}

int XIniEx::GetIniValue(CString strSection, CString strKey, int& nValue) {
  nValue = static_cast<int>(GetPrivateProfileIntW(strSection, strKey, 0, m_strPath));
  return 1;
}

int XIniEx::GetIniValue(CString strSection, CString strKey, double& dbValue) {
  wchar_t buffer[260] = {0};
  DWORD n = GetPrivateProfileStringW(strSection, strKey, L"", buffer, 260, m_strPath);
  dbValue = _wtof(buffer);  // the point whatever the locale
  return static_cast<int>(n);
}

// Only the word true, in any letter case, gives true; 1 or yes reads as false. The result is the
// length of the text, so a stored false returns 5, not 0.
int XIniEx::GetIniValue(CString strSection, CString strKey, bool& bValue) {
  wchar_t buffer[260] = {0};
  DWORD n = GetPrivateProfileStringW(strSection, strKey, L"", buffer, 260, m_strPath);
  bValue = CString(buffer).CompareNoCase(L"true") == 0;
  return static_cast<int>(n);
}

int XIniEx::SetIniValue(CString strSection, CString strKey, CString strValue) {
  return WritePrivateProfileStringW(strSection, strKey, strValue, m_strPath);
}

// %g keeps six significant digits: 1234567.0 is stored as 1.23457e+06.
int XIniEx::SetIniValue(CString strSection, CString strKey, double dbValue) {
  return SetIniValue(strSection, strKey, FormatNumber(L"%g", dbValue));
}

int XIniEx::SetIniValue(CString strSection, CString strKey, int nValue) {
  CString strText;
  strText.Format(_T("%d"), nValue);
  return SetIniValue(strSection, strKey, strText);
}

// The CString around the text picks the overload: a bare character pointer converts to bool before
// it converts to CString, so the call would choose this same method and recurse without end.
int XIniEx::SetIniValue(CString strSection, CString strKey, bool bValue) {
  return SetIniValue(strSection, strKey, CString(bValue ? _T("true") : _T("false")));
}

// ---------------------------------------------------------------------------
// XMapVariant

namespace {

bool IsTextType(VARTYPE vt) { return vt == VT_BSTR || vt == VT_LPWSTR || vt == VT_LPSTR; }

CString TextOf(const VARIANT& value) {
  switch (value.vt) {
    case VT_BSTR: return CString(value.bstrVal ? value.bstrVal : L"");
    case VT_LPWSTR: return CString(value.pwszVal ? value.pwszVal : L"");
    case VT_LPSTR: return CString(value.pszVal ? value.pszVal : "");  // from the ANSI code page
    default: return CString();
  }
}

}  // namespace

XMapVariant::XMapVariant() = default;

XMapVariant::XMapVariant(const XMapVariant& other) { *this = other; }

// Only texts own memory in the map; every other value is copied as it is.
static VARIANT CopyOf(const VARIANT& value) {
  // The plain copy brings the type and any number; for a BSTR the pointer is then replaced, or two
  // maps would free the same string. The length comes from the BSTR itself, so embedded null
  // characters are kept.
  VARIANT copy = value;
  if (value.vt == VT_BSTR) copy.bstrVal = SysAllocStringLen(value.bstrVal, SysStringLen(value.bstrVal));
  return copy;
}

XMapVariant& XMapVariant::operator=(const XMapVariant& other) {
  if (this == &other) return *this;
  Clear();
  for (const auto& [name, value] : other.m_Map) m_Map.emplace(name, CopyOf(value));
  return *this;
}

XMapVariant::~XMapVariant() { Clear(); }

// VARIANT has no destructor, so the strings must be freed before the entries go.
void XMapVariant::Clear() {
  for (auto& entry : m_Map)
    if (entry.second.vt == VT_BSTR) SysFreeString(entry.second.bstrVal);
  m_Map.clear();
}

void XMapVariant::Insert(CString strName, VARIANT value) {
  // The first value under a name stays and later ones are ignored. The test comes before the
  // allocation, since emplace would refuse a duplicate and leave the new BSTR without an owner.
  if (m_Map.count(strName)) return;
  VARIANT stored = value;
  if (IsTextType(value.vt)) {
    // Every text is kept as a BSTR of its own; the caller keeps its text.
    VariantInit(&stored);
    stored.vt = VT_BSTR;
    stored.bstrVal = SysAllocString(TextOf(value).GetString());
  }
  m_Map.emplace(strName, stored);
}

CString XMapVariant::getCStringKeyList(bool bBrackets) {
  CString strList;
  bool bFirst = true;
  for (const auto& entry : m_Map) {
    if (!bFirst) strList += _T(",");
    bFirst = false;
    strList += bBrackets ? _T("[") + entry.first + _T("]") : entry.first;
  }
  return strList;
}

// Follows the same order as getCStringKeyList on an unchanged map, so the nth value belongs to the
// nth name. A VT_NULL value adds nothing between its commas: 5, null and 7 give 5,,7.
CString XMapVariant::getCStringValueList(bool bQuoted) {
  CString strList;
  bool bFirst = true;
  for (const auto& entry : m_Map) {
    if (!bFirst) strList += _T(",");
    bFirst = false;
    strList += FormatVariant(entry.second, bQuoted);
  }
  return strList;
}

CString XMapVariant::getCStringFieldsList() {
  CString strList;
  bool bFirst = true;
  for (const auto& entry : m_Map) {
    if (!bFirst) strList += _T(",");
    bFirst = false;
    CString strField;
    strField.Format(_T("%s %s"), entry.first.GetString(), FormatVariantType(entry.second, 1024).GetString());
    strList += strField;
  }
  return strList;
}

// ---------------------------------------------------------------------------
// FormatVariant, FormatVariantType

CString FormatVariant(VARIANT value, bool bQuoted) {
  CString str;
  const unsigned code = value.vt;
  switch (code) {
    case VT_EMPTY:
      return bQuoted ? CString(_T("''")) : CString();
    case VT_NULL:
      return CString();
    case VT_I2:
      str.Format(_T("%d"), static_cast<int>(value.iVal));
      return str;
    case VT_I4:
    case VT_INT:
    case VT_VOID:
      str.Format(_T("%d"), static_cast<int>(value.lVal));
      return str;
    case VT_R4:
      return FormatNumber(L"%g", value.fltVal);
    case VT_R8:
      return FormatNumber(L"%g", value.dblVal);
    case VT_DATE: {
      SYSTEMTIME st{};
      // A date that cannot be converted leaves the result empty. Day 0 is 30 December 1899, so 2.5
      // gives 1900-01-01 12:00:00.
      if (VariantTimeToSystemTime(value.date, &st))
        str.Format(_T("%04d-%02d-%02d %02d:%02d:%02d"), st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                   st.wSecond);
      return str;
    }
    case VT_BSTR:
    case VT_LPSTR:
    case VT_LPWSTR: {
      CString strText = TextOf(value);
      if (!bQuoted) return strText;
      // Inner quotes are doubled before the outer ones are added, or those would be doubled too:
      // O'Brien becomes 'O''Brien'.
      strText.Replace(_T("'"), _T("''"));
      str.Format(_T("'%s'"), strText.GetString());
      return str;
    }
    case VT_BOOL:
      if (bQuoted) return value.boolVal ? CString(_T("1")) : CString(_T("0"));
      return value.boolVal ? CString(_T("TRUE")) : CString(_T("FALSE"));
    case VT_DECIMAL: {
      double db = 0;
      VarR8FromDec(&value.decVal, &db);
      return FormatNumber(L"%.4f", db);
    }
    case VT_UI2:
      str.Format(_T("%d"), static_cast<int>(value.uiVal));
      return str;
    case VT_UI4:
    case VT_UINT:
      str.Format(_T("%u"), static_cast<unsigned>(value.ulVal));
      return str;
    case VT_I8:
      str.Format(_T("%lld"), static_cast<long long>(value.llVal));
      return str;
    case VT_UI8:
      str.Format(_T("%llu"), static_cast<unsigned long long>(value.ullVal));
      return str;
    default:
      return bQuoted ? CString(_T("'UN_KNOW'")) : CString(_T("UN_KNOW"));
  }
}

// nWidth matters for the text types only; a width of 1024 gives CHAR(1024).
CString FormatVariantType(VARIANT value, int nWidth) {
  CString str;
  switch (static_cast<unsigned>(value.vt)) {
    case VT_EMPTY:
    case VT_NULL:
      return CString();
    case VT_I2:
    case VT_I4:
    case VT_INT:
    case VT_VOID:
    case VT_UI2:
    case VT_UI4:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
      return _T("INT");
    case VT_R4:
      return _T("float");
    case VT_R8:
    case VT_DECIMAL:
      return _T("double");
    case VT_DATE:
      return _T("Date");
    case VT_BSTR:
    case VT_LPSTR:
    case VT_LPWSTR:
      str.Format(_T("CHAR(%d)"), nWidth);
      return str;
    case VT_BOOL:
      return _T("bool");
    default:
      return _T("UN_KNOW");
  }
}
