#include "DocumentFiles.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "afxwin.h"
#include "port/inputhold.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/shell.h"

namespace widgetry_documents {

namespace {

// Names tried before giving up: far more documents than a person shows in
// one second.
constexpr int kMaxNumber = 9999;

// The documents folder a user-dirs.dirs line names ("XDG_DOCUMENTS_DIR=\"$HOME/Documents\""):
// an absolute path or one under $HOME; empty for any other line.
std::string DocumentsOfLine(const std::string& line, const std::string& home) {
  static const std::string kKey = "XDG_DOCUMENTS_DIR=\"";
  const size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line.compare(at, kKey.size(), kKey) != 0) return std::string();
  const size_t from = at + kKey.size(), to = line.find('"', from);
  if (to == std::string::npos) return std::string();
  std::string value = line.substr(from, to - from);
  if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) return home + value.substr(5);
  return !value.empty() && value[0] == '/' ? value : std::string();
}

}  // namespace

CString TempFolder() {
  WCHAR szTemp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, szTemp);
  CString strFolder = szTemp;
  if (!strFolder.IsEmpty() && strFolder.Right(1) != L"\\" && strFolder.Right(1) != L"/") strFolder += L"\\";
  return strFolder;
}

CString StampedName(const CString& strSource, const wchar_t* szDefault) {
  CString strName = strSource;
  const int nSlash = std::max(strName.ReverseFind(L'\\'), strName.ReverseFind(L'/'));
  strName = strName.Mid(nSlash + 1);
  const int nDot = strName.ReverseFind(L'.');
  if (nDot > 0) strName = strName.Left(nDot);
  if (strName.IsEmpty()) strName = szDefault;
  return strName + CTime::GetCurrentTime().Format(L" %Y-%m-%d %H%M%S");
}

CString DocumentsFolder() {
  const char* pszHome = std::getenv("HOME");
  const std::string home = pszHome != nullptr && *pszHome == '/' ? pszHome : std::string("/");
  std::string folder;
  if (const char* pszSet = std::getenv("XDG_DOCUMENTS_DIR"); pszSet != nullptr && *pszSet == '/') folder = pszSet;
  if (folder.empty()) {
    const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string config = pszConfig != nullptr && *pszConfig == '/' ? pszConfig : home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    for (std::string line; folder.empty() && std::getline(in, line);) folder = DocumentsOfLine(line, home);
  }
  if (folder.empty()) folder = home;
  CString strFolder = port::WindowsPath(folder).c_str();
  if (strFolder.Right(1) != L"\\") strFolder += L"\\";
  return strFolder;
}

namespace {

// How often the watch looks at the openers still running: often while one
// may still say that no program takes its document (xdg-open takes up to
// some seconds), seldom once all have become the programs that show them.
constexpr DWORD kWatchMs = 100;
constexpr DWORD kLongWatchMs = 1000;
constexpr DWORD kAnswerMs = 15000;

struct WatchedOpener {
  HANDLE hOpener;  // nullptr once it ended without a program: to be told
  CString strPath;
  DWORD nStarted;  // GetTickCount when it was handed the document
};
std::vector<WatchedOpener>& Watched() {
  static std::vector<WatchedOpener> s_watched;
  return s_watched;
}
UnopenedHandler g_pfnUnopened = nullptr;
bool g_bWatching = false;  // the event loop calls LookAtOpeners

// One look at the openers: the ended ones are collected, those that ended
// without a program told (in the order they were handed over, one box after
// the other) once no work holds the input. The time to the next look; 0 when
// nothing is left to watch.
DWORD LookAtOpeners() {
  std::vector<WatchedOpener>& watched = Watched();
  for (WatchedOpener& w : watched) {
    if (w.hOpener == nullptr || WaitForSingleObject(w.hOpener, 0) != WAIT_OBJECT_0) continue;
    DWORD nExit = STILL_ACTIVE;
    GetExitCodeProcess(w.hOpener, &nExit);
    CloseHandle(w.hOpener);
    w.hOpener = nullptr;
    if (nExit == 0) w.strPath.Empty();  // a program took it: nothing to tell
  }
  watched.erase(std::remove_if(watched.begin(), watched.end(),
                               [](const WatchedOpener& w) { return w.hOpener == nullptr && w.strPath.IsEmpty(); }),
                watched.end());
  if (port::InputHeld()) return kWatchMs;  // told once the work has ended
  while (true) {
    const auto it = std::find_if(watched.begin(), watched.end(),
                                 [](const WatchedOpener& w) { return w.hOpener == nullptr; });
    if (it == watched.end()) break;
    const CString strPath = it->strPath;
    watched.erase(it);
    if (g_pfnUnopened != nullptr) g_pfnUnopened(strPath);  // may run the event loop (a box)
  }
  g_bWatching = !watched.empty();
  if (!g_bWatching) return 0;
  const DWORD nNow = GetTickCount();
  const bool bYoung = std::any_of(watched.begin(), watched.end(),
                                  [nNow](const WatchedOpener& w) { return nNow - w.nStarted < kAnswerMs; });
  return bYoung ? kWatchMs : kLongWatchMs;
}

}  // namespace

void SetUnopenedHandler(UnopenedHandler pfnHandler) { g_pfnUnopened = pfnHandler; }

size_t OpenersWatched() { return Watched().size(); }

bool HandToOpener(const CString& strPath) {
  int nError = 0;
  HANDLE hOpener = port::StartOpener(strPath, &nError);
  if (hOpener == nullptr) return false;
  Watched().push_back({hOpener, strPath, GetTickCount()});
  if (!g_bWatching) port::RepeatFromEventLoop(kWatchMs, LookAtOpeners);
  g_bWatching = true;
  return true;
}

DWORD WriteNewFile(const CString& strFolder, const CString& strName, const wchar_t* szExt, const std::string& bytes,
                   CString& strPath) {
  DWORD nError = ERROR_FILE_EXISTS;
  for (int n = 1; n <= kMaxNumber && nError == ERROR_FILE_EXISTS; n++) {
    if (n == 1)
      strPath = strFolder + strName + L"." + szExt;
    else
      strPath.Format(L"%s%s (%d).%s", strFolder.GetString(), strName.GetString(), n, szExt);
    // Any entry of the name is another's, a link too (the temporary folder
    // is shared: a link there is never followed); a name taken meanwhile is
    // refused by the commit, which never replaces an entry.
    const std::string native = port::NativePath(strPath.GetString());
    struct stat st {};
    if (::lstat(native.c_str(), &st) == 0) continue;
    port::SaveTemporary temp(native);
    nError = temp.Error();
    if (nError != ERROR_SUCCESS) break;
    if (temp.Target() != native) {
      nError = ERROR_FILE_EXISTS;  // a link made meanwhile
      continue;
    }
    if (!temp.Append(bytes.data(), bytes.size())) {
      nError = port::ErrorFromErrno(errno, temp.Target());
      break;
    }
    nError = temp.Commit(/*bFailIfExists=*/true);
  }
  return nError;
}

int DesktopPaperCode() {
  constexpr int kLetter = 1, kA4 = 9;
  if (locale_t loc = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr))) {
    // A word item of the locale comes back in the pointer's place.
    union {
      const char* p;
      unsigned int n;
    } height{};
    height.p = nl_langinfo_l(_NL_PAPER_HEIGHT, loc);
    freelocale(loc);
    return height.n == 279 ? kLetter : kA4;
  }
  std::string name;
  for (const char* var : {"LC_ALL", "LC_PAPER", "LANG"})
    if (const char* value = std::getenv(var); value != nullptr && *value != 0) {
      name = value;
      break;
    }
  const size_t at = name.find('_');
  const std::string territory = at == std::string::npos ? std::string() : name.substr(at + 1, 2);
  static const std::set<std::string> kLetterTerritories = {"US", "CA", "MX", "PR", "PH", "CL", "CO",
                                                            "CR", "GT", "NI", "PA", "SV", "VE", "DO"};
  return kLetterTerritories.count(territory) != 0 ? kLetter : kA4;
}

void DesktopPaperTwips(int& nWidth, int& nHeight) {
  const bool bLetter = DesktopPaperCode() == 1;
  nWidth = bLetter ? 12240 : 11906;   // 8.5 in, 210 mm
  nHeight = bLetter ? 15840 : 16838;  // 11 in, 297 mm
}

}  // namespace widgetry_documents
