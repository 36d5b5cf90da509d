// HTempResource: makes a loaded module's resources (dialogs, menus, strings)
// the ones MFC uses for as long as the guard lives.
//
// This header and src/HTempResource.cpp are one source compiled by Toolbelt and
// by the design library; a library that compiles its own copy defines
// HTEMPRESOURCE_LOCAL so that its copy stays inside it.
#pragma once

#include "afxwin.h"

#ifdef HTEMPRESOURCE_LOCAL
#define HTEMPRESOURCE_API __attribute__((visibility("hidden")))
#else
#include "ToolbeltApi.h"
#define HTEMPRESOURCE_API TOOLBELT_API
#endif

class HTEMPRESOURCE_API HTempResource {
 public:
  // strModule: the file name of an already loaded module ("Corsel.dll"); a
  // module that is not loaded gives a null handle, which is used as it is.
  explicit HTempResource(CString strModule);
  // Makes the resource module current again that was current before the guard,
  // so nested guards unwind one step at a time.
  ~HTempResource();
  HTempResource(const HTempResource& other) = default;
  HTempResource& operator=(const HTempResource& other) = default;

 private:
  HINSTANCE m_hModule = nullptr;
  HINSTANCE m_hSaved = nullptr;
};
