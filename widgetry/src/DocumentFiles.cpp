#include "DocumentFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "win/files.h"
#include "win/paths.h"

namespace widgetry_documents {

namespace {

// Names tried before giving up: far more documents than a person shows in
// one second.
constexpr int kMaxNumber = 9999;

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

}  // namespace widgetry_documents
