// Registry persistence: CXRegObject is one key below a root with typed values
// and caller variables bound to value names; CRegProperty is a root (a root
// key text and an optional version) that owns keys made below it.
#pragma once

#include <utility>
#include <vector>

#include "afx.h"
#include "win/registry.h"

class CRegProperty;

class CXRegObject {
 public:
  CXRegObject(const wchar_t* pszKey, bool bVersioned = false, const wchar_t* pszClass = nullptr,
              CRegProperty* pMaster = nullptr, bool bOwned = false);
  CXRegObject(const CXRegObject& other);
  CXRegObject& operator=(const CXRegObject& other);
  virtual ~CXRegObject();

  virtual bool Store();
  virtual bool Read();
  virtual bool Exchange(bool bStoring);

  void SetObjectKey(const wchar_t* pszKey);
  void SetClassname(const wchar_t* pszClass);
  void SetMaster(CRegProperty* pMaster);
  void SetTopRootKey(HKEY hKey) { m_hTopKey = hKey; }
  CString GetKey() const { return m_strKey; }
  CString GetMasterKey() const;
  CString GetClassname() const { return m_strClass; }
  LONG GetLastError() const { return m_lLastError; }
  DWORD GetDisposition() const { return m_dwDisposition; }
  bool IsOwned() const { return m_bOwned; }
  bool IsVersioned() const { return m_bVersioned; }

  bool AttachValue(DWORD* pValue, const wchar_t* pszName);
  bool AttachValue(int* pValue, const wchar_t* pszName);
  bool AttachValue(bool* pValue, const wchar_t* pszName);
  bool AttachValue(CString* pValue, const wchar_t* pszName);

  // Reads the bound variables when the key exists, else stores them as defaults.
  bool Init();

  bool SetValue(const wchar_t* pszName, const wchar_t* pszText, bool bExpand = false);
  bool SetValue(const wchar_t* pszName, DWORD dwValue);
  bool SetValue(const wchar_t* pszName, int nValue);
  bool SetValue(const wchar_t* pszName, bool bValue);
  bool SetValue(const wchar_t* pszName, double dValue);
  bool SetValue(const wchar_t* pszName, const BYTE* pData, DWORD dwSize);
  // A list of texts ended by a null pointer, stored as a multi-string.
  bool SetValue(const wchar_t* pszName, const wchar_t** ppszList);

  bool GetValue(const wchar_t* pszName, DWORD& dwValue);
  bool GetValue(const wchar_t* pszName, int& nValue);
  bool GetValue(const wchar_t* pszName, bool& bValue);
  bool GetValue(const wchar_t* pszName, double& dValue);
  bool GetValue(const wchar_t* pszName, CString& strValue, bool* pbExpand = nullptr);
  // Copies at most nLength - 1 characters and always ends the text with a NUL.
  bool GetValue(const wchar_t* pszName, wchar_t* pszBuffer, DWORD nLength, bool* pbExpand = nullptr);
  bool GetValue(const wchar_t* pszName, BYTE* pBuffer, DWORD nLength);

 protected:
  CXRegObject();
  bool Open(bool bCreate, REGSAM samAccess);
  bool CheckExists();
  void Close();
  // Reads a value's data and type into the read buffer.
  bool GetValue(const wchar_t* pszName);
  CString FullPath() const;
  void FreeBuffer();
  void ClearBindings();

  template <class T>
  struct Binding {
    CString strName;
    T* pValue;
  };

  std::vector<BYTE> m_buffer;
  bool m_bHasBuffer = false;
  DWORD m_dwReadType = REG_NONE;
  DWORD m_dwReadSize = 0;
  CRegProperty* m_pMaster = nullptr;
  LONG m_lLastError = 0;
  HKEY m_hKey = nullptr;
  HKEY m_hTopKey = HKEY_CURRENT_USER;
  bool m_bVersioned = false;
  bool m_bOwned = false;
  DWORD m_dwDisposition = 0;
  REGSAM m_samAccess = 0;
  CString m_strKey;
  CString m_strClass;
  std::vector<Binding<DWORD>> m_dwordBindings;
  // A long is stored as a DWORD of its low 32 bits and read back sign-extended.
  std::vector<Binding<long>> m_longBindings;
  std::vector<Binding<int>> m_intBindings;
  std::vector<Binding<bool>> m_boolBindings;
  std::vector<Binding<CString>> m_textBindings;

  friend class CRegProperty;
};

class CRegProperty : public CXRegObject {
 public:
  CRegProperty(const wchar_t* pszRoot, const wchar_t* pszKey);
  CRegProperty(const wchar_t* pszRoot, const wchar_t* pszKey, double dVersion);
  CRegProperty(const CRegProperty& other);
  CRegProperty& operator=(const CRegProperty& other);
  ~CRegProperty() override;

  void SetRootKey(const wchar_t* pszRoot, double dVersion);
  CString GetRootKey(bool bVersioned) const { return bVersioned ? m_strVersionedRoot : m_strPlainRoot; }
  CString GetVersion() const { return m_strVersion; }

  // A new owned key below this root; the handle names it in the calls below.
  DWORD CreateSubKey(const wchar_t* pszKey, bool bVersioned = false, const wchar_t* pszClass = nullptr);
  // Handles are numbers this root hands out (a pointer does not fit a DWORD here).
  CXRegObject* GeCRegObject(DWORD dwHandle);
  CXRegObject* LookUp(DWORD dwHandle);
  bool LookUp(CXRegObject* pObject, int* pIndex);

  bool AttachValue(DWORD dwHandle, DWORD* pValue, const wchar_t* pszName);
  bool AttachValue(DWORD dwHandle, long* pValue, const wchar_t* pszName);
  bool AttachValue(DWORD dwHandle, int* pValue, const wchar_t* pszName);
  bool AttachValue(DWORD dwHandle, bool* pValue, const wchar_t* pszName);
  bool AttachValue(DWORD dwHandle, CString* pValue, const wchar_t* pszName);
  using CXRegObject::AttachValue;

  void Register(CXRegObject* pObject);
  void Unregister(CXRegObject* pObject);
  int GetRegisteredCount() const { return static_cast<int>(m_registered.size()); }

  virtual bool Init();
  bool Read() override;
  bool Store() override;

  // Reads one value of a key below HKEY_CURRENT_USER into a buffer; a registry
  // error shows "Reg Fail".
  static bool ReadValue(HKEY hKey, const wchar_t* pszSubKey, const wchar_t* pszName, BYTE* pBuffer, DWORD dwSize);

 protected:
  void Clear();

  bool m_bClearing = false;
  CString m_strRoot;
  CString m_strVersion;
  CString m_strVersionedRoot;
  CString m_strPlainRoot;
  std::vector<CXRegObject*> m_registered;
  std::vector<std::pair<DWORD, CXRegObject*>> m_handles;
  DWORD m_dwNextHandle = 1;
};
