/*
 * Makes an already loaded module the MFC resource source until the object is destroyed.
 */
#include "HTempResource.h"

HTempResource::HTempResource(CString strModule) {
  m_hModule = GetModuleHandleW(strModule.GetString());
  m_hSaved = AfxGetResourceHandle();
  AfxSetResourceHandle(m_hModule);
}

HTempResource::~HTempResource() { AfxSetResourceHandle(m_hSaved); }
