// _com_error: the COM error that the database wrapper raises where ADO raises
// one (a failed command, a failed write, a move on a closed record set).
#pragma once

#include "afx.h"

#define ADOLINK_API __attribute__((visibility("default")))

class ADOLINK_API _com_error {
 public:
  explicit _com_error(HRESULT hr, const wchar_t* szDescription = L"");

  // The HRESULT of the failure.
  HRESULT Error() const { return m_hr; }
  // The provider's description of the failure.
  CString Description() const { return m_szDescription; }
  // A text for the failure: the description, or the HRESULT in hex when the
  // failure has no description.
  const wchar_t* ErrorMessage() const { return m_szMessage.GetString(); }

 private:
  HRESULT m_hr;
  CString m_szDescription;
  CString m_szMessage;
};

// HRESULTs of the failures the wrapper reports (the ADO and OLE DB codes).
#define DB_E_ERRORSINCOMMAND ((HRESULT)0x80040E14L)
#define DB_E_INTEGRITYVIOLATION ((HRESULT)0x80040E2FL)
#define DB_E_NOTABLE ((HRESULT)0x80040E37L)
#define DB_E_CANTCONVERTVALUE ((HRESULT)0x80040E07L)
#define ADO_E_ITEMNOTFOUND ((HRESULT)0x800A0CC1L)
#define ADO_E_NOCURRENTRECORD ((HRESULT)0x800A0BCDL)
#define ADO_E_OBJECTCLOSED ((HRESULT)0x800A0E78L)
#define ADO_E_NOTUPDATABLE ((HRESULT)0x800A0CB3L)
