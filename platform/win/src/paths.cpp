/*
 * Translates between Windows-style and native paths, and builds the Windows calls for modules,
 * folders and temporary names on top of that. A Windows path becomes native by dropping its drive
 * and turning its separators, then matching names on disk without regard to case. The way back
 * only turns the separators, so results carry no drive. Module handles are the loader's link_map
 * pointers, so both finding and checking a handle means walking the loader's list. The program
 * folder, when set by call or environment variable, also replaces the folder reported for modules.
 * The two shared states, that folder and the last resolved module path, each have their own mutex.
 */
#include "win/paths.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "win/codepage.h"
#include "win/crt.h"
#include "win/files.h"

namespace {

std::mutex g_folderMutex;
std::wstring g_programFolder;  // set by SetProgramFolder; empty = not set

// The real path of the last module file asked for: a library's folder is
// asked for once per item by many callers, and each resolution reads every
// folder of the path again.
std::mutex g_realMutex;
std::string g_realFrom, g_realTo;

// Keeps one answer only. The lock is not held during realpath, so two threads may resolve at once
// and the later one's answer stays. A path that does not resolve is returned as given and not
// remembered.
std::string RealModulePath(const std::string& file) {
  {
    std::lock_guard<std::mutex> lock(g_realMutex);
    if (!g_realFrom.empty() && g_realFrom == file) return g_realTo;
  }
  char real[PATH_MAX];
  if (!realpath(file.c_str(), real)) return file;
  std::lock_guard<std::mutex> lock(g_realMutex);
  g_realFrom = file;
  g_realTo = real;
  return g_realTo;
}

std::string ToUtf8(const std::wstring& text) { return port::WideToMultiByte(text, CP_UTF8); }
std::wstring WideFromUtf8(const std::string& text) { return port::MultiByteToWide(text, CP_UTF8); }

// lstat does not follow a final link, so a dangling link still counts as existing.
bool PathExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` without regard to case;
// empty when there is none. Only called when the exact name does not exist.
std::string FindNoCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::string();
  const std::wstring wanted = WideFromUtf8(name);
  std::string found;
  while (dirent* entry = readdir(dir)) {
    if (_wcsicmp(WideFromUtf8(entry->d_name).c_str(), wanted.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

// Copies a text into a caller's buffer with the Windows rules of the path
// calls: the length without terminator on success, the size needed with the
// terminator when the buffer is too small.
DWORD CopyOut(const std::wstring& text, LPWSTR buffer, DWORD size) {
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::wmemcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  // readlink writes no terminator, so the text is built from the returned length.
  return std::string(buffer, static_cast<size_t>(n));
}

// "/usr/bin/app" gives "/usr/bin", "/app" gives "/", and a name without a slash gives an empty
// text.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A lone separator stays, since it is the root.
std::wstring StripTrailingSeparators(std::wstring folder) {
  while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  return folder;
}

// The Windows form of a folder given natively or in Windows form.
std::wstring FolderInWindowsForm(const std::wstring& folder) {
  std::wstring out = folder;
  for (auto& c : out)
    if (c == L'/') c = L'\\';
  return StripTrailingSeparators(out);
}

// Head of the loader's list, which is the main program. Walking back over l_prev makes the start
// independent of which entry dlinfo hands out.
link_map* FirstLinkMap() {
  void* self = dlopen(nullptr, RTLD_LAZY);
  link_map* map = nullptr;
  if (self && dlinfo(self, RTLD_DI_LINKMAP, &map) != 0) map = nullptr;
  while (map && map->l_prev) map = map->l_prev;
  return map;
}

// Compares addresses without looking into the handle, so a stale or made-up value is answered with
// false rather than read. Callers must ask this before they use a handle as a link_map.
bool IsLoadedModule(const void* handle) {
  for (link_map* map = FirstLinkMap(); map; map = map->l_next)
    if (map == handle) return true;
  return false;
}

std::wstring LowerText(std::wstring text) {
  _wcslwr(text.data());
  return text;
}

}  // namespace

namespace port {

namespace {

// A path in Windows form as native parts: separators turned, a drive dropped,
// empty parts left out.
struct SNativeParts {
  bool absolute = false;
  // Remembered apart from the parts, because the empty part after a final separator is left out.
  // The root alone does not count as trailing, or Joined would end it twice.
  bool trailing = false;
  std::vector<std::string> parts;
  explicit SNativeParts(const std::wstring& windowsPath) {
    std::string text = ToUtf8(windowsPath);
    for (auto& c : text)
      if (c == '\\') c = '/';
    // a drive ("C:") is dropped: the rest counts from the root
    if (text.size() >= 2 && text[1] == ':' &&
        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
      text.erase(0, 2);
      // "C:foo" becomes "/foo" and "C:" becomes "/": no current folder per drive is kept.
      if (text.empty() || text[0] != '/') text.insert(text.begin(), '/');
    }
    if (text.empty()) return;
    absolute = text[0] == '/';
    trailing = text.size() > 1 && text.back() == '/';
    size_t start = 0;
    while (start <= text.size()) {
      size_t slash = text.find('/', start);
      if (slash == std::string::npos) slash = text.size();
      if (slash > start) parts.push_back(text.substr(start, slash - start));
      start = slash + 1;
    }
  }
  bool Empty() const { return !absolute && parts.empty(); }
  std::string Joined() const {
    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
      result += parts[i];
      if (i + 1 < parts.size() || trailing) result += '/';
    }
    return result;
  }
};

}  // namespace

std::string NativePathAsWritten(const std::wstring& windowsPath) { return SNativeParts(windowsPath).Joined(); }

// Once a part has no match, the rest is kept as written, so a new file can be created under the
// existing folders. With only "/data" on disk, "C:\Data\New\a.txt" gives "/data/New/a.txt".
std::string NativePath(const std::wstring& windowsPath) {
  const SNativeParts native(windowsPath);
  if (native.Empty()) return std::string();
  const bool absolute = native.absolute;
  const bool trailing = native.trailing;
  const std::vector<std::string>& parts = native.parts;

  // A path that exists as written needs no search: every folder on its way
  // exists as written too. (This is the usual case, and spares one look-up
  // per folder.)
  std::string result = native.Joined();
  if (PathExists(result)) return result;

  result = absolute ? "/" : "";
  bool existing = true;  // everything resolved so far exists
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string candidate = result + part;
    if (existing && part != "." && part != ".." && !PathExists(candidate)) {
      std::string actual = FindNoCase(result, part);
      if (actual.empty())
        existing = false;
      else
        candidate = result + actual;
    }
    result = candidate;
    if (i + 1 < parts.size() || trailing) result += '/';
  }
  return result;
}

std::string NativePath(const wchar_t* windowsPath) {
  return NativePath(std::wstring(windowsPath ? windowsPath : L""));
}

std::wstring DisplayPath(const std::wstring& windowsPath) { return WideFromUtf8(NativePath(windowsPath)); }

std::wstring DisplayPath(const wchar_t* windowsPath) {
  return DisplayPath(std::wstring(windowsPath ? windowsPath : L""));
}

std::wstring WindowsPath(const std::string& nativePath) {
  std::wstring out = WideFromUtf8(nativePath);
  for (auto& c : out)
    if (c == L'/') c = L'\\';
  return out;
}

// A folder set by call wins over the environment variable, which wins over the executable's own
// folder.
std::wstring ProgramFolder() {
  {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    if (!g_programFolder.empty()) return g_programFolder;
  }
  if (const char* env = std::getenv("SUITE_PROGRAM_FOLDER"); env && *env)
    return FolderInWindowsForm(WideFromUtf8(env));
  return WindowsPath(FolderOf(ExecutablePath()));
}

void SetProgramFolder(const std::wstring& folder) {
  std::lock_guard<std::mutex> lock(g_folderMutex);
  g_programFolder = folder.empty() ? std::wstring() : FolderInWindowsForm(folder);
}

// Both ways give the object's link_map, the same kind of pointer GetModuleHandleW returns, so the
// result passes IsLoadedModule. An address in no loaded object gives null.
HMODULE ModuleOfAddress(const void* address) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 35))
  // The loader's own search of its objects' address ranges: no walk over the
  // module's symbols, which every library's resource tables would pay for at
  // load time.
  dl_find_object found;
  if (_dl_find_object(const_cast<void*>(address), &found) == 0) return reinterpret_cast<HMODULE>(found.dlfo_link_map);
#endif
  Dl_info info;
  link_map* map = nullptr;
  if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP)) return nullptr;
  return reinterpret_cast<HMODULE>(map);
}

}  // namespace port

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
  if (!lpModuleName) return reinterpret_cast<HMODULE>(FirstLinkMap());
  std::wstring name = LowerText(lpModuleName);
  size_t sep = name.find_last_of(L"\\/");
  if (sep != std::wstring::npos) name.erase(0, sep + 1);
  std::wstring stem = name;
  if (stem.size() > 4 && (stem.ends_with(L".dll") || stem.ends_with(L".exe"))) stem.resize(stem.size() - 4);
  // "C:\App\Core.DLL" is looked for as "core.dll", "libcore.so", "core.so" and "core". The first
  // object in load order that matches one of them wins.
  const std::wstring candidates[] = {name, L"lib" + stem + L".so", stem + L".so", stem};
  for (link_map* map = FirstLinkMap(); map; map = map->l_next) {
    // The loader lists the main program with an empty name.
    std::string file = map->l_name && *map->l_name ? map->l_name : ExecutablePath();
    std::wstring base = LowerText(WideFromUtf8(file.substr(file.rfind('/') + 1)));
    for (const auto& candidate : candidates)
      if (base == candidate) return reinterpret_cast<HMODULE>(map);
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  std::string file;
  if (!hModule) {
    file = ExecutablePath();
  } else {
    if (!IsLoadedModule(hModule)) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    auto* map = reinterpret_cast<link_map*>(hModule);
    file = RealModulePath(map->l_name && *map->l_name ? map->l_name : ExecutablePath());
  }
  std::wstring name = port::WindowsPath(file);
  std::wstring folder;
  {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    folder = g_programFolder;
  }
  if (folder.empty())
    if (const char* env = std::getenv("SUITE_PROGRAM_FOLDER"); env && *env) folder = FolderInWindowsForm(WideFromUtf8(env));
  // Only the file name survives: with the folder "\opt\app", "/usr/lib/libcore.so" is reported as
  // "\opt\app\libcore.so".
  if (!folder.empty()) name = folder + L"\\" + name.substr(name.rfind(L'\\') + 1);

  if (!lpFilename || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // A name of 10 characters returns 10 both when cut to a buffer of 10 and when it fits one of 11,
  // so the last error is set on both ways to tell them apart.
  if (name.size() >= nSize) {
    std::wmemcpy(lpFilename, name.c_str(), nSize - 1);
    lpFilename[nSize - 1] = L'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  std::wmemcpy(lpFilename, name.c_str(), name.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(name.size());
}

DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) {
    SetLastError(port::ErrorFromErrno(errno));
    return 0;
  }
  return CopyOut(port::WindowsPath(buffer), lpBuffer, nBufferLength);
}

BOOL SetCurrentDirectoryW(LPCWSTR lpPathName) {
  if (!lpPathName || !*lpPathName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (chdir(port::NativePath(lpPathName).c_str()) != 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : port::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
  const char* env = std::getenv("TMPDIR");
  std::wstring folder = FolderInWindowsForm(WideFromUtf8(env && *env ? env : "/tmp"));
  // Trailing separators are already stripped except for the root, which must not get a second one.
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  return CopyOut(folder, lpBuffer, nBufferLength);
}

UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName) {
  if (!lpPathName || !lpTempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring folder = lpPathName;
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  std::wstring prefix = lpPrefixString ? std::wstring(lpPrefixString).substr(0, 3) : std::wstring();
  auto makeName = [&](UINT number) {
    wchar_t hex[16];
    std::swprintf(hex, 16, L"%X", number & 0xFFFF);
    return folder + prefix + hex + L".TMP";
  };
  auto store = [&](const std::wstring& name) {
    // MAX_PATH counts the terminator, so a name may have at most MAX_PATH - 1 characters.
    if (name.size() >= MAX_PATH) return false;
    std::wmemcpy(lpTempFileName, name.c_str(), name.size() + 1);
    return true;
  };
  // A number given by the caller only forms the name: no file is created and none is looked for.
  if (uUnique != 0) {
    if (!store(makeName(uUnique))) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return 0;
    }
    return uUnique & 0xFFFF;
  }
  // Mixing in the process id lets processes that start in the same tick begin at different
  // numbers.
  UINT number = (GetTickCount() ^ static_cast<UINT>(getpid())) & 0xFFFF;
  for (UINT tries = 0; tries < 0xFFFF; ++tries) {
    // 0 is skipped because it is the failure result. The numbers wrap from 0xFFFF to 1, so the
    // 0xFFFF tries visit each one once.
    if (number == 0) number = 1;
    std::wstring name = makeName(number);
    // O_EXCL makes test and creation one step, so two processes cannot get the same file.
    // NativePath also finds a name in other case, which then counts as taken.
    int fd = open(port::NativePath(name).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      if (!store(name)) {
        // The file exists before its name is known to fit, so it is removed again.
        unlink(port::NativePath(name).c_str());
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
      }
      return number;
    }
    // Only a taken name is worth another number; other errors end the search.
    if (errno != EEXIST) {
      SetLastError(errno == ENOENT ? ERROR_DIRECTORY : port::ErrorFromErrno(errno));
      return 0;
    }
    number = (number + 1) & 0xFFFF;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}
