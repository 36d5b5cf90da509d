// MFC's non-template collections.
#pragma once

#include "afxobj.h"
#include "afxstr.h"
#include "afxtempl.h"

class CStringArray : public CArray<CString, const CString&> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CWordArray : public CArray<WORD, WORD> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CPtrArray : public CArray<void*, void*> {};
class CObArray : public CArray<CObject*, CObject*> {};

class CStringList : public CList<CString, const CString&> {};
class CPtrList : public CList<void*, void*> {};
class CObList : public CList<CObject*, CObject*> {};

namespace port {

// The text hash of MFC's string maps.
struct TextHashKey {
  UINT operator()(LPCTSTR key) const { return HashKeyText(key); }
};
// The pointer and WORD maps hash the key shifted right by four bits.
struct ShiftHashKey {
  UINT operator()(const void* key) const { return static_cast<UINT>(reinterpret_cast<uintptr_t>(key) >> 4); }
  UINT operator()(WORD key) const { return static_cast<UINT>(key) >> 4; }
};

// A named map: the hash map with the key and value types that CTypedPtrMap asks for.
template <class KEY, class ARG_KEY, class VALUE, class HASH>
class CNamedMap : public CHashMap<KEY, ARG_KEY, VALUE, VALUE, HASH> {
 public:
  typedef KEY BASE_KEY;
  typedef ARG_KEY BASE_ARG_KEY;
  typedef VALUE BASE_VALUE;
  typedef VALUE BASE_ARG_VALUE;
};

}  // namespace port

class CMapStringToString : public port::CHashMap<CString, LPCTSTR, CString, LPCTSTR, port::TextHashKey> {
 public:
  typedef CString BASE_KEY;
  typedef LPCTSTR BASE_ARG_KEY;
  typedef CString BASE_VALUE;
  typedef LPCTSTR BASE_ARG_VALUE;
};
class CMapStringToPtr : public port::CNamedMap<CString, LPCTSTR, void*, port::TextHashKey> {};
class CMapStringToOb : public port::CNamedMap<CString, LPCTSTR, CObject*, port::TextHashKey> {};
class CMapPtrToPtr : public port::CNamedMap<void*, void*, void*, port::ShiftHashKey> {};
class CMapPtrToWord : public port::CNamedMap<void*, void*, WORD, port::ShiftHashKey> {};
class CMapWordToPtr : public port::CNamedMap<WORD, WORD, void*, port::ShiftHashKey> {};
class CMapWordToOb : public port::CNamedMap<WORD, WORD, CObject*, port::ShiftHashKey> {};
