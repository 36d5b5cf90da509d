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

#include "afxwin.h"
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

OpenerAnswer HandToOpener(const CString& strPath) {
  int nError = 0;
  HANDLE hOpener = port::StartOpener(strPath, &nError);
  if (hOpener == nullptr) return OpenerAnswer::kNotOpened;
  const bool bEnded = port::PumpUntil(
      [hOpener] { return WaitForSingleObject(hOpener, 0) == WAIT_OBJECT_0; }, kOpenerWaitMs);
  DWORD nExit = STILL_ACTIVE;
  if (bEnded) GetExitCodeProcess(hOpener, &nExit);
  CloseHandle(hOpener);  // one still running is collected when it ends
  if (!bEnded) return OpenerAnswer::kNoAnswer;
  return nExit == 0 ? OpenerAnswer::kOpened : OpenerAnswer::kNotOpened;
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
