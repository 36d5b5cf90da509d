/*
 * Keeps the run-time class records and answers questions about them, and holds the base behaviour
 * of exceptions. AFX_CLASSINIT objects add their class to a list guarded by a mutex; FromName
 * searches that list by name, and the static CreateObject calls the factory of the class found.
 * IsDerivedFrom follows the base pointers and carries IsKindOf and AfxDynamicDownCast. ReportError
 * hands its text to a reporter that has to be installed first.
 */
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "afxexcept.h"
#include "afxstr.h"

namespace {

struct ClassRegistry {
  std::mutex mutex;
  std::vector<const CRuntimeClass*> classes;
};

// Built on first use, so classes registered by static initialisers in other source files find it
// ready whatever the order of initialisation.
ClassRegistry& Registry() {
  static ClassRegistry registry;
  return registry;
}

std::atomic<port::FnReportError> g_pfnReportError{nullptr};

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }
CRuntimeClass* CObject::GetThisClass() { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  if (!pBaseClass) return FALSE;
  // Starts at the class itself, so a class counts as derived from itself. Records are compared by
  // address, not by name.
  for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass) {
    if (p == pBaseClass) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (!lpszClassName) return nullptr;
  ClassRegistry& reg = Registry();
  std::lock_guard<std::mutex> lock(reg.mutex);
  // If two classes share a name, the one registered first is found.
  for (const CRuntimeClass* p : reg.classes) {
    if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return const_cast<CRuntimeClass*>(p);
  }
  return nullptr;
}

CRuntimeClass* CRuntimeClass::FromName(LPCWSTR lpszClassName) {
  if (!lpszClassName) return nullptr;
  return FromName(CStringA(lpszClassName).GetString());
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
  const CRuntimeClass* p = FromName(lpszClassName);
  return p ? p->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCWSTR lpszClassName) {
  const CRuntimeClass* p = FromName(lpszClassName);
  return p ? p->CreateObject() : nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* pNewClass) {
  ClassRegistry& reg = Registry();
  std::lock_guard<std::mutex> lock(reg.mutex);
  // Only the pointer is kept, so the record must live as long as the registry.
  reg.classes.push_back(pNewClass);
}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
  return pObject && pObject->IsKindOf(pClass) ? pObject : nullptr;
}

IMPLEMENT_DYNAMIC(CException, CObject)

void CException::Delete() {
  if (m_bAutoDelete > 0) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError && nMaxError > 0) *lpszError = L'\0';
  return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
  (void)nMessageID;  // no string resources here; the general text stands in
  wchar_t szMessage[512];
  CString text;
  if (GetErrorMessage(szMessage, _countof(szMessage)))
    text = szMessage;
  else
    text = L"No error message is available.";
  // Loaded once, so the pointer tested is the one called even if the reporter is replaced
  // meanwhile. Without a reporter the result is 0.
  port::FnReportError pfn = g_pfnReportError.load();
  return pfn ? pfn(text, nType) : 0;
}

void port::SetExceptionReporter(FnReportError pfn) { g_pfnReportError.store(pfn); }
