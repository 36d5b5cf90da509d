// MFC's automation value classes: COleVariant, and the OLE dates.
#pragma once

#include <cstdint>

#include "afx.h"
#include "atlcomtime.h"
#include "comutil.h"

// Wraps VARIANT in a class that owns its value, so that automation arguments can be built from
// plain C++ values and released on their own. Constructors start from an empty variant and then
// set the type tag and the matching member, and the destructor clears it. Moving, Attach and
// Detach copy the raw structure and empty the source, which leaves one owner for a string or
// interface. Other assignments go through a temporary or VariantCopy.
#define VT_BSTRT VT_BSTR  // the text form of the build: wide

// A VARIANT that frees and copies its value. int (LONG) gives VT_I4, long VT_I4
// when it fits in 32 bits (a Windows long), long long VT_I8.
class COleVariant : public tagVARIANT {
 public:
  COleVariant() noexcept { VariantInit(this); }
  COleVariant(const VARIANT& varSrc) : COleVariant() { VariantCopy(this, &varSrc); }
  // A null pointer leaves the variant empty (VT_EMPTY).
  COleVariant(const VARIANT* pSrc) : COleVariant() {
    if (pSrc) VariantCopy(this, pSrc);
  }
  COleVariant(const COleVariant& varSrc) : COleVariant() { VariantCopy(this, &varSrc); }
  // Copies the raw structure and then resets the source, so its destructor has nothing left to
  // free.
  COleVariant(COleVariant&& varSrc) noexcept : tagVARIANT(varSrc) { VariantInit(&varSrc); }
  COleVariant(LPCTSTR lpszSrc) : COleVariant() { SetString(lpszSrc, VT_BSTR); }
  COleVariant(LPCTSTR lpszSrc, VARTYPE vtSrc) : COleVariant() { SetString(lpszSrc, vtSrc); }
  COleVariant(const CString& strSrc) : COleVariant(strSrc.GetString()) {}
  COleVariant(BYTE nSrc) noexcept : COleVariant() {
    vt = VT_UI1;
    bVal = nSrc;
  }
  COleVariant(short nSrc, VARTYPE vtSrc = VT_I2) noexcept : COleVariant() {
    if (vtSrc == VT_BOOL) {
      vt = VT_BOOL;
      boolVal = nSrc ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
      vt = VT_I2;
      iVal = nSrc;
    }
  }
  COleVariant(LONG lSrc, VARTYPE vtSrc = VT_I4) noexcept : COleVariant() {
    if (vtSrc == VT_BOOL) {
      vt = VT_BOOL;
      boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
      // Apart from VT_BOOL and VT_ERROR, a requested type is not honoured: the value becomes
      // VT_I4.
      vt = vtSrc == VT_ERROR ? static_cast<VARTYPE>(VT_ERROR) : static_cast<VARTYPE>(VT_I4);
      lVal = lSrc;
    }
  }
  COleVariant(long nSrc) noexcept : COleVariant() {
    // The type follows the value, not the argument: 5 gives VT_I4, while 3000000000 is above
    // INT32_MAX and gives VT_I8. Readers must check vt before choosing a member.
    if (nSrc >= INT32_MIN && nSrc <= INT32_MAX) {
      vt = VT_I4;
      lVal = static_cast<LONG>(nSrc);
    } else {
      vt = VT_I8;
      llVal = nSrc;
    }
  }
  COleVariant(long long nSrc) noexcept : COleVariant() {
    vt = VT_I8;
    llVal = nSrc;
  }
  COleVariant(unsigned long nSrc) noexcept : COleVariant() {
    if (nSrc <= UINT32_MAX) {
      vt = VT_UI4;
      ulVal = static_cast<ULONG>(nSrc);
    } else {
      vt = VT_UI8;
      ullVal = nSrc;
    }
  }
  COleVariant(unsigned long long nSrc) noexcept : COleVariant() {
    vt = VT_UI8;
    ullVal = nSrc;
  }
  COleVariant(float fltSrc) noexcept : COleVariant() {
    vt = VT_R4;
    fltVal = fltSrc;
  }
  COleVariant(double dblSrc) noexcept : COleVariant() {
    vt = VT_R8;
    dblVal = dblSrc;
  }
  COleVariant(const COleDateTime& dateSrc) noexcept : COleVariant() {
    vt = VT_DATE;
    date = dateSrc.m_dt;
  }
  ~COleVariant() { VariantClear(this); }

  COleVariant& operator=(const COleVariant& varSrc) {
    if (this != &varSrc) VariantCopy(this, &varSrc);
    return *this;
  }
  COleVariant& operator=(COleVariant&& varSrc) noexcept {
    if (this != &varSrc) {
      // The old value is released before the raw copy overwrites the only pointer to it.
      VariantClear(this);
      *static_cast<VARIANT*>(this) = static_cast<VARIANT&>(varSrc);
      VariantInit(&varSrc);
    }
    return *this;
  }
  COleVariant& operator=(const VARIANT& varSrc) {
    if (static_cast<const VARIANT*>(this) != &varSrc) VariantCopy(this, &varSrc);
    return *this;
  }
  // Takes any type that a constructor accepts, builds a temporary and moves it in. Variants
  // themselves are excluded, so they reach the overloads above instead of this one.
  template <class T, class = std::enable_if_t<!std::is_base_of_v<tagVARIANT, std::decay_t<T>> &&
                                               std::is_constructible_v<COleVariant, T>>>
  COleVariant& operator=(T&& value) {
    COleVariant other(std::forward<T>(value));
    return *this = std::move(other);
  }

  bool operator==(const VARIANT& varSrc) const { return port::VariantEqual(*this, varSrc); }
  bool operator!=(const VARIANT& varSrc) const { return !port::VariantEqual(*this, varSrc); }
  operator LPVARIANT() noexcept { return this; }
  operator const VARIANT*() const noexcept { return this; }

  void Clear() { VariantClear(this); }
  // Converts in place (or pSrc into this variant); on failure the value stays as it was.
  void ChangeType(VARTYPE vartype, const VARIANT* pSrc = nullptr) {
    // Converting into a separate variant keeps the old value intact until success is known, and
    // lets the source be this variant. A plain VARIANT has no destructor, so the raw copy below
    // hands its value over.
    VARIANT converted;
    VariantInit(&converted);
    if (SUCCEEDED(VariantChangeType(&converted, pSrc ? pSrc : this, 0, vartype))) {
      VariantClear(this);
      *static_cast<VARIANT*>(this) = converted;
    }
  }
  void Attach(VARIANT& varSrc) {
    VariantClear(this);
    *static_cast<VARIANT*>(this) = varSrc;
    VariantInit(&varSrc);
  }
  VARIANT Detach() noexcept {
    // The caller becomes the owner and must pass the result to VariantClear, or to Attach on
    // another variant.
    VARIANT result = *this;
    VariantInit(this);
    return result;
  }
  void SetString(LPCTSTR lpszSrc, VARTYPE vtSrc) {
    (void)vtSrc;  // VT_BSTR and VT_BSTRT are one type in a wide build
    VariantClear(this);
    CString text = lpszSrc;
    vt = VT_BSTR;
    // The length is in characters, without the terminating zero, which SysAllocStringLen adds
    // itself.
    bstrVal = SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
  }
};
