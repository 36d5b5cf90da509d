// _bstr_t and _variant_t: the compiler's COM support classes, as far as the suite
// uses them. Failed conversions give zero or an empty text instead of raising.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "windows.h"

class _variant_t;

// A shared, counted wide text. A default-constructed _bstr_t is null: its text
// pointer is nullptr and its length 0.
class _bstr_t {
 public:
  _bstr_t() noexcept = default;
  _bstr_t(const _bstr_t&) noexcept = default;
  _bstr_t(_bstr_t&&) noexcept = default;
  _bstr_t(const char* s);  // from the ANSI code page
  _bstr_t(const wchar_t* s);
  _bstr_t(const _variant_t& var);
  // With fCopy false the _bstr_t takes ownership of bstr.
  _bstr_t(BSTR bstr, bool fCopy);
  ~_bstr_t() = default;

  _bstr_t& operator=(const _bstr_t&) noexcept = default;
  _bstr_t& operator=(_bstr_t&&) noexcept = default;
  _bstr_t& operator=(const char* s) { return *this = _bstr_t(s); }
  _bstr_t& operator=(const wchar_t* s) { return *this = _bstr_t(s); }
  _bstr_t& operator=(const _variant_t& var);
  _bstr_t& operator+=(const _bstr_t& s);
  _bstr_t operator+(const _bstr_t& s) const;
  friend _bstr_t operator+(const char* a, const _bstr_t& b) { return _bstr_t(a) + b; }
  friend _bstr_t operator+(const wchar_t* a, const _bstr_t& b) { return _bstr_t(a) + b; }

  operator const wchar_t*() const noexcept { return m_data ? m_data->m_wstr : nullptr; }
  operator wchar_t*() const noexcept { return m_data ? m_data->m_wstr : nullptr; }
  // The text in the ANSI code page; kept with the text until it changes.
  operator const char*() const;
  operator char*() const;

  bool operator!() const noexcept { return !m_data || !m_data->m_wstr; }
  bool operator==(const _bstr_t& s) const noexcept { return Compare(s) == 0; }
  bool operator!=(const _bstr_t& s) const noexcept { return Compare(s) != 0; }
  bool operator<(const _bstr_t& s) const noexcept { return Compare(s) < 0; }
  bool operator>(const _bstr_t& s) const noexcept { return Compare(s) > 0; }
  bool operator<=(const _bstr_t& s) const noexcept { return Compare(s) <= 0; }
  bool operator>=(const _bstr_t& s) const noexcept { return Compare(s) >= 0; }

  unsigned int length() const noexcept { return m_data ? SysStringLen(m_data->m_wstr) : 0; }
  // A new BSTR the caller frees (fCopy) or the wrapped one (not to be freed).
  BSTR copy(bool fCopy = true) const;
  void Assign(BSTR s);
  void Attach(BSTR s);
  BSTR Detach();
  BSTR GetBSTR() const noexcept { return m_data ? m_data->m_wstr : nullptr; }

 private:
  struct Data {
    BSTR m_wstr = nullptr;
    mutable std::string m_narrow;
    mutable bool m_bNarrow = false;
    explicit Data(BSTR s) : m_wstr(s) {}
    ~Data() { SysFreeString(m_wstr); }
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
  };
  int Compare(const _bstr_t& s) const noexcept;

  std::shared_ptr<Data> m_data;
};

// A VARIANT that frees and copies its value. Integer constructors: short gives
// VT_I2, int (LONG) VT_I4, long VT_I4 when the value fits in 32 bits (a Windows
// long) and VT_I8 otherwise, long long VT_I8; the unsigned ones match.
class _variant_t : public tagVARIANT {
 public:
  _variant_t() noexcept { VariantInit(this); }
  _variant_t(const VARIANT& varSrc);
  _variant_t(const VARIANT* pSrc);
  _variant_t(const _variant_t& varSrc);
  _variant_t(_variant_t&& varSrc) noexcept;
  // With fCopy false the value of varSrc is taken over without a copy.
  _variant_t(VARIANT& varSrc, bool fCopy);
  _variant_t(short sSrc, VARTYPE vtSrc = VT_I2);        // VT_I2 or VT_BOOL
  _variant_t(LONG lSrc, VARTYPE vtSrc = VT_I4);         // VT_I4, VT_INT, VT_ERROR or VT_BOOL
  _variant_t(float fltSrc) noexcept;
  _variant_t(double dblSrc, VARTYPE vtSrc = VT_R8);     // VT_R8 or VT_DATE
  _variant_t(const CY& cySrc) noexcept;
  _variant_t(const _bstr_t& bstrSrc);
  _variant_t(const wchar_t* pSrc);
  _variant_t(const char* pSrc);
  _variant_t(bool boolSrc) noexcept;
  _variant_t(const DECIMAL& decSrc) noexcept;
  _variant_t(BYTE bSrc) noexcept;
  _variant_t(char cSrc) noexcept;
  _variant_t(unsigned short usSrc) noexcept;
  _variant_t(ULONG ulSrc) noexcept;
  _variant_t(long llSrc) noexcept;
  _variant_t(unsigned long ullSrc) noexcept;
  _variant_t(long long llSrc) noexcept;
  _variant_t(unsigned long long ullSrc) noexcept;
  ~_variant_t() { VariantClear(this); }

  _variant_t& operator=(const _variant_t& varSrc);
  _variant_t& operator=(_variant_t&& varSrc) noexcept;
  _variant_t& operator=(const VARIANT& varSrc);
  template <class T, class = std::enable_if_t<!std::is_base_of_v<tagVARIANT, std::decay_t<T>> &&
                                               std::is_constructible_v<_variant_t, T>>>
  _variant_t& operator=(T&& value) {
    _variant_t other(std::forward<T>(value));
    return *this = std::move(other);
  }

  // Equal when the types match and the values are equal (texts compare ordinally).
  bool operator==(const VARIANT& varSrc) const;
  bool operator!=(const VARIANT& varSrc) const { return !(*this == varSrc); }

  // Conversions through VariantChangeType; 0 (or an empty text) when the value
  // does not convert.
  operator short() const;
  operator unsigned short() const;
  operator LONG() const;
  operator ULONG() const;
  operator long() const;
  operator unsigned long() const;
  operator long long() const;
  operator unsigned long long() const;
  operator float() const;
  operator double() const;
  operator bool() const;
  operator char() const;
  operator BYTE() const;
  operator CY() const;
  operator DECIMAL() const;
  operator _bstr_t() const;

  void Clear() { VariantClear(this); }
  // Converts in place, or converts pSrc into this variant. The result of VariantChangeType.
  HRESULT ChangeType(VARTYPE vartype, const _variant_t* pSrc = nullptr);
  void Attach(VARIANT& varSrc);
  VARIANT Detach() noexcept;
  VARIANT& GetVARIANT() noexcept { return *this; }
  VARIANT* GetAddress() {
    Clear();
    return this;
  }
  void SetString(const char* pSrc) { *this = _variant_t(pSrc); }
};

namespace port {
// The value of a VARIANT converted to vt; FALSE when it does not convert. Used by
// the variant classes' conversions.
bool VariantTo(const VARIANT& var, VARTYPE vt, VARIANT& out);
// Equality of two variants: same type and equal value (texts ordinally).
bool VariantEqual(const VARIANT& a, const VARIANT& b);
}  // namespace port

extern _variant_t vtMissing;
