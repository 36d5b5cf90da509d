// Run-time loaded libraries over dlopen/dlsym.
#include <dlfcn.h>

#include <cwctype>
#include <string>
#include <vector>

#include "windows.h"

#ifndef ERROR_MOD_NOT_FOUND
#define ERROR_MOD_NOT_FOUND 126L
#endif
#ifndef ERROR_PROC_NOT_FOUND
#define ERROR_PROC_NOT_FOUND 127L
#endif

namespace {

bool LibraryNameEndsWith(const std::wstring& s, const std::wstring& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(s[s.size() - tail.size() + i])) != std::towlower(static_cast<wint_t>(tail[i]))) {
      return false;
    }
  }
  return true;
}

// The names a Windows library name may have here, in the order tried.
std::vector<std::wstring> Names(const std::wstring& base) {
  std::wstring stem = base;
  if (LibraryNameEndsWith(stem, L".dll")) stem.resize(stem.size() - 4);
  std::vector<std::wstring> out{base};
  if (stem != base || !LibraryNameEndsWith(base, L".so")) {
    out.push_back(L"lib" + stem + L".so");
    out.push_back(stem + L".so");
  }
  return out;
}

// The folder this layer was loaded from, where the suite's libraries lie.
std::string LayerFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&Names), &info) || !info.dli_fname) return std::string();
  const std::string file = info.dli_fname;
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) {
  if (!lpLibFileName || !*lpLibFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::wstring name(lpLibFileName);
  for (auto& c : name) {
    if (c == L'/') c = L'\\';
  }
  const size_t slash = name.rfind(L'\\');
  const bool hasFolder = slash != std::wstring::npos;
  const std::wstring folder = hasFolder ? name.substr(0, slash) : port::ProgramFolder();
  const std::wstring base = hasFolder ? name.substr(slash + 1) : name;
  for (const auto& n : Names(base)) {
    const std::string path = port::NativePath(folder + L"\\" + n);
    if (void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return static_cast<HMODULE>(h);
  }
  if (!hasFolder) {
    // The suite's own libraries, found by the folder of this layer rather
    // than by its run path: a sanitizer that intercepts dlopen hides the run
    // path of the caller, and a test may move the program folder elsewhere.
    if (const std::string layer = LayerFolder(); !layer.empty()) {
      for (const auto& n : Names(base)) {
        const std::string path = layer + "/" + port::WideToMultiByte(n, CP_UTF8);
        if (void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return static_cast<HMODULE>(h);
      }
    }
    // The dynamic loader's own search, as for a library of the system.
    for (const auto& n : Names(base)) {
      const std::string plain = port::WideToMultiByte(n, CP_UTF8);
      if (void* h = dlopen(plain.c_str(), RTLD_NOW | RTLD_LOCAL)) return static_cast<HMODULE>(h);
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE, DWORD) { return LoadLibraryW(lpLibFileName); }

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  // Entries are found by name only; ordinals do not exist here.
  if (!hModule || !lpProcName || (reinterpret_cast<ULONG_PTR>(lpProcName) >> 16) == 0) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* p = dlsym(hModule, lpProcName);
  if (!p) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(p);
}

BOOL FreeLibrary(HMODULE hLibModule) {
  if (!hLibModule) return FALSE;
  return dlclose(hLibModule) == 0;
}
