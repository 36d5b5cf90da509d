// Text converters between wide CString and 8-bit strings.
#include "WidgetryConv.h"

#include <cstring>

#include "win/codepage.h"

std::string CString2string(const CString& text) {
  if (text.IsEmpty()) return std::string();
  return port::WideToMultiByte(std::wstring(text.GetString()), CP_THREAD_ACP);
}

CString string2CString(const std::string& text) {
  const size_t length = std::strlen(text.c_str());  // stop at the first NUL
  if (length == 0) return CString();
  return CString(port::MultiByteToWide(text.substr(0, length), CP_THREAD_ACP));
}
