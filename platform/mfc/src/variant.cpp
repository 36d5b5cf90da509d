/*
 * Implements conversion and comparison of VARIANT values and the two wrapper classes around BSTR
 * and VARIANT. A _bstr_t shares its string with its copies through a reference-counted Data block,
 * whereas a _variant_t holds its own value and duplicates it through VariantCopy. The numeric
 * conversion operators work on a converted temporary and leave the object alone. Attach, Detach
 * and the constructors with a false fCopy move ownership without copying, so exactly one side may
 * release the value afterwards.
 */
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "comutil.h"

// ---------------------------------------------------------------------------
// port helpers

bool port::VariantTo(const VARIANT& var, VARTYPE vt, VARIANT& out) {
  // The target must be initialised before VariantChangeType, which treats it as a live variant.
  // After a true result the caller owns out and must clear it if it holds a resource such as a
  // string.
  VariantInit(&out);
  return SUCCEEDED(VariantChangeType(&out, &var, 0, vt));
}

bool port::VariantEqual(const VARIANT& a, const VARIANT& b) {
  // No conversion is attempted: a VT_I2 holding 1 differs from a VT_I4 holding 1.
  if (a.vt != b.vt) return false;
  switch (a.vt) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_I1: case VT_UI1: return a.bVal == b.bVal;
    case VT_I2: case VT_UI2: return a.iVal == b.iVal;
    // Compares truth rather than bits, so 1 and -1 both count as true.
    case VT_BOOL: return (a.boolVal != 0) == (b.boolVal != 0);
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: return a.lVal == b.lVal;
    case VT_I8: case VT_UI8: case VT_CY: case VT_INT_PTR: case VT_UINT_PTR: return a.llVal == b.llVal;
    case VT_R4: return a.fltVal == b.fltVal;
    case VT_R8: case VT_DATE: return a.dblVal == b.dblVal;
    case VT_DECIMAL: {
      // Decimals are compared as doubles, so a different scale does not matter: 1.0 equals 1.00.
      double x = 0, y = 0;
      VarR8FromDec(&a.decVal, &x);
      VarR8FromDec(&b.decVal, &y);
      return x == y;
    }
    case VT_BSTR: {
      // Compares by stored length, so embedded zeros count, and a null BSTR equals an empty one
      // because its length is 0.
      const UINT n = SysStringLen(a.bstrVal);
      return n == SysStringLen(b.bstrVal) && (n == 0 || std::wmemcmp(a.bstrVal, b.bstrVal, n) == 0);
    }
    // For the remaining types only the pointer is compared; the contents of arrays or objects are
    // not examined.
    default: return a.byref == b.byref;
  }
}

// ---------------------------------------------------------------------------
// _bstr_t

_bstr_t::_bstr_t(const char* s) {
  // A null pointer leaves m_data unset, while an empty string still gets a Data block.
  if (s) {
    std::wstring wide = port::MultiByteToWide(s);
    m_data = std::make_shared<Data>(SysAllocStringLen(wide.c_str(), static_cast<UINT>(wide.size())));
  }
}

_bstr_t::_bstr_t(const wchar_t* s) {
  if (s) m_data = std::make_shared<Data>(SysAllocString(s));
}

_bstr_t::_bstr_t(const _variant_t& var) {
  if (var.vt == VT_BSTR) {
    // Copying by length keeps embedded zeros, and var keeps its own string.
    m_data = std::make_shared<Data>(SysAllocStringLen(var.bstrVal, SysStringLen(var.bstrVal)));
    return;
  }
  VARIANT text;
  // The new string passes straight to Data, so text must not be cleared here. If the conversion
  // fails, the object stays empty.
  if (port::VariantTo(var, VT_BSTR, text)) m_data = std::make_shared<Data>(text.bstrVal);
}

_bstr_t::_bstr_t(BSTR bstr, bool fCopy) {
  // Without fCopy the object takes over bstr itself, and the caller must not free it.
  if (!bstr && fCopy) return;
  m_data = std::make_shared<Data>(fCopy ? SysAllocStringLen(bstr, SysStringLen(bstr)) : bstr);
}

_bstr_t& _bstr_t::operator=(const _variant_t& var) { return *this = _bstr_t(var); }

// The sum gets a new Data block, so other objects sharing the old string do not see the change.
_bstr_t& _bstr_t::operator+=(const _bstr_t& s) {
  *this = *this + s;
  return *this;
}

_bstr_t _bstr_t::operator+(const _bstr_t& s) const {
  if (!m_data && !s.m_data) return _bstr_t();
  const UINT n1 = length(), n2 = s.length();
  BSTR joined = SysAllocStringLen(nullptr, n1 + n2);
  // An empty side may have a null pointer, so it is skipped. SysAllocStringLen has already allowed
  // for the terminator.
  if (n1) std::wmemcpy(joined, GetBSTR(), n1);
  if (n2) std::wmemcpy(joined + n1, s.GetBSTR(), n2);
  return _bstr_t(joined, false);
}

_bstr_t::operator const char*() const {
  if (!m_data || !m_data->m_wstr) return nullptr;
  // The narrow text is built on first use and kept in the shared Data block. The returned pointer
  // is good only as long as that block lives and its cache is unchanged.
  if (!m_data->m_bNarrow) {
    m_data->m_narrow = port::WideToMultiByte(std::wstring(m_data->m_wstr, length()));
    m_data->m_bNarrow = true;
  }
  return m_data->m_narrow.c_str();
}

_bstr_t::operator char*() const { return const_cast<char*>(static_cast<const char*>(*this)); }

BSTR _bstr_t::copy(bool fCopy) const {
  if (!m_data) return nullptr;
  // With fCopy the caller receives a string to free; without it, a pointer that still belongs to
  // Data.
  return fCopy ? SysAllocStringLen(m_data->m_wstr, length()) : m_data->m_wstr;
}

void _bstr_t::Assign(BSTR s) { *this = _bstr_t(s, true); }

void _bstr_t::Attach(BSTR s) { m_data = std::make_shared<Data>(s); }

BSTR _bstr_t::Detach() {
  if (!m_data) return nullptr;
  BSTR result;
  // A sole holder can give its string away, and clearing m_wstr stops Data from keeping it too. If
  // others share the block, they keep the original and the caller gets a copy; either way the
  // caller owns the result.
  if (m_data.use_count() == 1) {
    result = m_data->m_wstr;
    m_data->m_wstr = nullptr;
  } else {
    result = copy(true);
  }
  m_data.reset();
  return result;
}

int _bstr_t::Compare(const _bstr_t& s) const noexcept {
  const UINT n1 = length(), n2 = s.length();
  const UINT n = n1 < n2 ? n1 : n2;
  for (UINT i = 0; i < n; ++i) {
    // Ordinal comparison of the code points.
    const auto a = static_cast<unsigned>(GetBSTR()[i]), b = static_cast<unsigned>(s.GetBSTR()[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  // If one string begins with the other, the shorter sorts first: "ab" against "abc" gives -1.
  return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

// ---------------------------------------------------------------------------
// _variant_t

_variant_t vtMissing(static_cast<LONG>(DISP_E_PARAMNOTFOUND), VT_ERROR);

_variant_t::_variant_t(const VARIANT& varSrc) {
  // VariantCopy first clears its target according to vt, so the raw memory needs a valid empty
  // type beforehand.
  VariantInit(this);
  VariantCopy(this, &varSrc);
}

_variant_t::_variant_t(const VARIANT* pSrc) {
  VariantInit(this);
  if (pSrc) VariantCopy(this, pSrc);
}

_variant_t::_variant_t(const _variant_t& varSrc) : tagVARIANT() {
  VariantInit(this);
  VariantCopy(this, &varSrc);
}

// Takes the bits over as they are and then empties the source, so that only one variant holds the
// string or object.
_variant_t::_variant_t(_variant_t&& varSrc) noexcept : tagVARIANT(varSrc) { VariantInit(&varSrc); }

_variant_t::_variant_t(VARIANT& varSrc, bool fCopy) {
  VariantInit(this);
  if (fCopy) {
    VariantCopy(this, &varSrc);
  } else {
    *static_cast<VARIANT*>(this) = varSrc;
    VariantInit(&varSrc);
  }
}

_variant_t::_variant_t(short sSrc, VARTYPE vtSrc) {
  VariantInit(this);
  // Any type other than VT_BOOL gives VT_I2. A true value is stored as VARIANT_TRUE, which is -1,
  // not 1.
  if (vtSrc == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = sSrc ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    vt = VT_I2;
    iVal = sSrc;
  }
}

_variant_t::_variant_t(LONG lSrc, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    // Only VT_ERROR and VT_INT are kept as requested; other types become VT_I4.
    vt = (vtSrc == VT_ERROR || vtSrc == VT_INT) ? vtSrc : static_cast<VARTYPE>(VT_I4);
    lVal = lSrc;
  }
}

_variant_t::_variant_t(float fltSrc) noexcept {
  VariantInit(this);
  vt = VT_R4;
  fltVal = fltSrc;
}

_variant_t::_variant_t(double dblSrc, VARTYPE vtSrc) {
  VariantInit(this);
  vt = vtSrc == VT_DATE ? static_cast<VARTYPE>(VT_DATE) : static_cast<VARTYPE>(VT_R8);
  dblVal = dblSrc;
}

_variant_t::_variant_t(const CY& cySrc) noexcept {
  VariantInit(this);
  vt = VT_CY;
  cyVal = cySrc;
}

_variant_t::_variant_t(const _bstr_t& bstrSrc) {
  VariantInit(this);
  vt = VT_BSTR;
  // An empty _bstr_t without data gives VT_BSTR with a null pointer.
  bstrVal = bstrSrc.copy(true);
}

_variant_t::_variant_t(const wchar_t* pSrc) {
  VariantInit(this);
  vt = VT_BSTR;
  bstrVal = SysAllocString(pSrc ? pSrc : L"");
}

_variant_t::_variant_t(const char* pSrc) : _variant_t(_bstr_t(pSrc ? pSrc : "")) {}

_variant_t::_variant_t(bool boolSrc) noexcept {
  VariantInit(this);
  vt = VT_BOOL;
  boolVal = boolSrc ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(const DECIMAL& decSrc) noexcept {
  VariantInit(this);
  // decVal overlays the whole variant, including vt, so the type must be set after this
  // assignment.
  decVal = decSrc;
  vt = VT_DECIMAL;
}

_variant_t::_variant_t(BYTE bSrc) noexcept {
  VariantInit(this);
  vt = VT_UI1;
  bVal = bSrc;
}

_variant_t::_variant_t(char cSrc) noexcept {
  VariantInit(this);
  vt = VT_I1;
  cVal = cSrc;
}

_variant_t::_variant_t(unsigned short usSrc) noexcept {
  VariantInit(this);
  vt = VT_UI2;
  uiVal = usSrc;
}

_variant_t::_variant_t(ULONG ulSrc) noexcept {
  VariantInit(this);
  vt = VT_UI4;
  ulVal = ulSrc;
}

// A Windows long is 32 bits: a long that fits is stored as VT_I4, a wider one as VT_I8.
_variant_t::_variant_t(long llSrc) noexcept {
  VariantInit(this);
  if (llSrc >= INT32_MIN && llSrc <= INT32_MAX) {
    vt = VT_I4;
    lVal = static_cast<LONG>(llSrc);
  } else {
    vt = VT_I8;
    llVal = llSrc;
  }
}

_variant_t::_variant_t(unsigned long ullSrc) noexcept {
  VariantInit(this);
  // 4294967295 is still stored as VT_UI4; 4294967296 becomes VT_UI8.
  if (ullSrc <= UINT32_MAX) {
    vt = VT_UI4;
    ulVal = static_cast<ULONG>(ullSrc);
  } else {
    vt = VT_UI8;
    ullVal = ullSrc;
  }
}

_variant_t::_variant_t(long long llSrc) noexcept {
  VariantInit(this);
  vt = VT_I8;
  llVal = llSrc;
}

_variant_t::_variant_t(unsigned long long ullSrc) noexcept {
  VariantInit(this);
  vt = VT_UI8;
  ullVal = ullSrc;
}

_variant_t& _variant_t::operator=(const _variant_t& varSrc) {
  if (this != &varSrc) VariantCopy(this, &varSrc);
  return *this;
}

_variant_t& _variant_t::operator=(_variant_t&& varSrc) noexcept {
  if (this != &varSrc) {
    // The old value is released first, because the plain copy below would overwrite its pointer.
    // The self-check matters: clearing would otherwise destroy the source.
    VariantClear(this);
    *static_cast<VARIANT*>(this) = static_cast<VARIANT&>(varSrc);
    VariantInit(&varSrc);
  }
  return *this;
}

_variant_t& _variant_t::operator=(const VARIANT& varSrc) {
  if (static_cast<const VARIANT*>(this) != &varSrc) VariantCopy(this, &varSrc);
  return *this;
}

bool _variant_t::operator==(const VARIANT& varSrc) const { return port::VariantEqual(*this, varSrc); }

namespace {

// The value converted to vt, or an empty variant when it does not convert.
VARIANT Converted(const VARIANT& var, VARTYPE vt) {
  VARIANT out;
  if (!port::VariantTo(var, vt, out)) VariantInit(&out);
  return out;
}

}  // namespace

// The types requested by these operators own no resource, so the temporaries need no clearing.
_variant_t::operator short() const { return Converted(*this, VT_I2).iVal; }
_variant_t::operator unsigned short() const { return Converted(*this, VT_UI2).uiVal; }
_variant_t::operator LONG() const { return Converted(*this, VT_I4).lVal; }
_variant_t::operator ULONG() const { return Converted(*this, VT_UI4).ulVal; }
// A long may be wider than LONG here, so it is read through the 64-bit type.
_variant_t::operator long() const { return Converted(*this, VT_I8).llVal; }
_variant_t::operator unsigned long() const { return Converted(*this, VT_UI8).ullVal; }
_variant_t::operator long long() const { return Converted(*this, VT_I8).llVal; }
_variant_t::operator unsigned long long() const { return Converted(*this, VT_UI8).ullVal; }
_variant_t::operator float() const { return Converted(*this, VT_R4).fltVal; }
_variant_t::operator double() const { return Converted(*this, VT_R8).dblVal; }
_variant_t::operator bool() const { return Converted(*this, VT_BOOL).boolVal != 0; }
_variant_t::operator char() const { return Converted(*this, VT_I1).cVal; }
_variant_t::operator BYTE() const { return Converted(*this, VT_UI1).bVal; }
_variant_t::operator CY() const { return Converted(*this, VT_CY).cyVal; }

_variant_t::operator DECIMAL() const {
  VARIANT out = Converted(*this, VT_DECIMAL);
  if (out.vt == VT_EMPTY) return DECIMAL{};
  DECIMAL dec = out.decVal;
  // This field shares its place with vt and still holds the type code, which must not leak into
  // the plain DECIMAL.
  dec.wReserved = 0;
  return dec;
}

_variant_t::operator _bstr_t() const { return _bstr_t(*this); }

HRESULT _variant_t::ChangeType(VARTYPE vartype, const _variant_t* pSrc) {
  // Without a source the object converts itself in place.
  return VariantChangeType(this, pSrc ? pSrc : this, 0, vartype);
}

void _variant_t::Attach(VARIANT& varSrc) {
  // Releases the present value before taking over varSrc, which is then emptied so that it no
  // longer shares ownership.
  VariantClear(this);
  *static_cast<VARIANT*>(this) = varSrc;
  VariantInit(&varSrc);
}

VARIANT _variant_t::Detach() noexcept {
  VARIANT result = *this;
  // Ownership passes to the caller, who must clear the returned VARIANT; this object is empty and
  // can be used again.
  VariantInit(this);
  return result;
}
