#include "FileTools.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "FileIo.h"
#include "Md5.h"
#include "TextCodec.h"

// ---------------------------------------------------------------------------
// Paths and files

CString FilePath() {
  // The folder of this library's file, which is the program folder. The
  // buffer starts small and grows while the name fills it, up to the longest
  // path there is (many callers ask for the folder once per item).
  std::vector<wchar_t> buffer(1024, 0);
  DWORD n = 0;
  for (;;) {
    n = GetModuleFileNameW(port::ThisModule(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n < buffer.size() || buffer.size() >= 32768) break;
    buffer.assign(buffer.size() * 2, 0);
  }
  CString strPath(buffer.data(), static_cast<int>(n));
  int nSlash = strPath.ReverseFind(L'\\');
  return nSlash >= 0 ? strPath.Left(nSlash) : strPath;
}

CString GetRunPath() { return FilePath(); }

int FileExists(CString strPath) {
  // A plain name is one look-up of the path; an empty text or a last part
  // that is empty or a pattern is searched for as a folder listing.
  const std::wstring_view path = strPath.view();
  const size_t nLast = path.find_last_of(L"\\/");
  const std::wstring_view name = nLast == std::wstring_view::npos ? path : path.substr(nLast + 1);
  if (!name.empty() && name.find_first_of(L"*?") == std::wstring_view::npos) {
    // A file there as written is found in one look-up.
    struct stat st;
    if (::lstat(port::NativePathAsWritten(strPath.GetString()).c_str(), &st) == 0) return 1;
    return ::lstat(port::NativePath(strPath.GetString()).c_str(), &st) == 0 ? 1 : 0;
  }
  CFileFind finder;
  BOOL bFound = finder.FindFile(strPath);
  finder.Close();
  return bFound ? 1 : 0;
}

bool FolderIsExist(CString strPath) {
  if (strPath.IsEmpty()) return false;
  DWORD attributes = GetFileAttributesW(strPath);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool NewFolder(CString strPath) { return CreateDirectoryW(strPath, nullptr) != 0; }

namespace {

// Deletes what it can inside the open folder `dir`. Every step names its entry
// relative to the folder it was found in and opens folders without following
// links, so a link (or a folder swapped for one meanwhile) is removed as a
// name and nothing outside the tree is touched.
void DeleteContents(int dir) {
  const int listing = ::dup(dir);
  if (listing < 0) return;
  DIR* stream = ::fdopendir(listing);
  if (stream == nullptr) {
    ::close(listing);
    return;
  }
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(stream)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.emplace_back(entry->d_name);
  }
  ::closedir(stream);
  for (const std::string& name : names) {
    const int sub = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub >= 0) {
      DeleteContents(sub);
      ::close(sub);
      ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
    } else {
      ::unlinkat(dir, name.c_str(), 0);
    }
  }
}

// Empties the folder at a path in the suite's form, and removes it too when
// asked. A path that names a link, or no folder, is left alone.
void DeleteFolderTree(const CString& strPath, bool bRemoveFolder) {
  std::string folder = filekit::NativePath(strPath);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  DeleteContents(dir);
  ::close(dir);
  if (bRemoveFolder) ::rmdir(folder.c_str());
}

}  // namespace

void DeleteFolder(CString strPath) { DeleteFolderTree(strPath, true); }

void EmptyFolder(CString strPath) { DeleteFolderTree(strPath, false); }

bool IsOwnFolder(const CString& strPath) {
  struct stat st {};
  return ::lstat(filekit::NativePath(strPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

CString NewOwnFolder(const CString& strPath, bool bRemakeOwn) {
  constexpr int kMostNames = 100;
  for (int n = 0; n < kMostNames; n++) {
    CString strName = strPath;
    if (n > 0) strName.AppendFormat(L"-%d", n);
    const std::string folder = filekit::NativePath(strName);
    if (::mkdir(folder.c_str(), 0755) == 0) return strName;
    if (errno != EEXIST) return CString();
    if (n == 0 && bRemakeOwn && IsOwnFolder(strName)) {
      DeleteFolder(strName);
      if (::mkdir(folder.c_str(), 0755) == 0) return strName;
      if (errno != EEXIST) return CString();
    }
  }
  // Every numbered name taken (someone may have put things at all of them):
  // a name of its own with a random ending, which nobody can take first.
  std::string folder = filekit::NativePath(strPath) + "-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) return CString();
  ::chmod(folder.c_str(), 0755);
  return strPath + CString(folder.substr(folder.size() - 7).c_str());
}

const wchar_t* FileOpenProblemKey(const std::string& native) {
  const auto unreadable = [](int nErrno) {
    if (nErrno == ENOENT || nErrno == ENOTDIR) return L"The file does not exist.";
    if (nErrno == EACCES || nErrno == EPERM) return L"There is no permission to read the file.";
    return L"The file could not be read.";
  };
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) return unreadable(errno);
  if (S_ISDIR(st.st_mode)) return L"It is a folder, not a file.";
  if (!S_ISREG(st.st_mode)) return L"It is no ordinary file.";
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return unreadable(errno);
  ::close(fd);
  if (st.st_size == 0) return L"The file is empty.";
  return nullptr;
}

CString GetFileName(CString strPath) {
  CStringArray arParts;
  SplitCString(arParts, strPath, _T("\\"));
  if (arParts.GetSize() == 0) return CString();
  CString strLast = arParts.GetAt(arParts.GetSize() - 1);
  int nDot = strLast.Find(L'.');
  return nDot >= 0 ? strLast.Left(nDot) : CString();
}

CString GetRandName() {
  // A clock-and-random start, then one step per call, so that two calls in
  // the same second still give two names.
  static std::atomic<uint32_t> s_nNext{[] {
    std::random_device device;
    return static_cast<uint32_t>(std::time(nullptr)) + (device() & 0x7FFF);
  }()};
  uint32_t n = s_nNext.fetch_add(1);
  CString strName;
  strName.Format(_T("BLOCK%d"), static_cast<int>(static_cast<int32_t>(n)));
  return strName;
}

int Is64Bit_OS() {
  struct utsname name {};
  if (::uname(&name) != 0) return 0;
  return std::strcmp(name.machine, "x86_64") == 0 || std::strcmp(name.machine, "ia64") == 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Texts and arrays

void NewSplitCString(CStringArray& arOut, CString strText, CString strSeparator, bool bKeepEmpty) {
  arOut.RemoveAll();
  if (strSeparator.IsEmpty()) {
    if (!strText.IsEmpty() || bKeepEmpty) arOut.Add(strText);
    return;
  }
  const std::wstring_view text = strText.view();
  const std::wstring_view separator = strSeparator.view();
  size_t start = 0;
  for (size_t found = text.find(separator); found != std::wstring::npos; found = text.find(separator, start)) {
    if (found > start || bKeepEmpty) arOut.Add(CString(text.substr(start, found - start)));
    start = found + separator.size();
  }
  if (start < text.size() || (bKeepEmpty && start > 0)) arOut.Add(CString(text.substr(start)));
}

void SplitCString(CStringArray& arOut, CString strText, CString strSeparator) {
  NewSplitCString(arOut, strText, strSeparator, false);
}

void SplitCString(CString& strFirst, CString& strSecond, CString& strThird, CString strText, CString strSeparator) {
  CStringArray arParts;
  SplitCString(arParts, strText, strSeparator);
  if (arParts.GetSize() < 3) return;
  strFirst = arParts.GetAt(0);
  strSecond = arParts.GetAt(1);
  strThird = arParts.GetAt(2);
}

int IsHaveString(CString strText, CStringArray& arTexts) {
  for (INT_PTR i = 0; i < arTexts.GetSize(); ++i)
    if (arTexts.GetAt(i) == strText) return 1;
  return 0;
}

int IsHaveString(CStringArray& arTexts, CStringArray& arCandidates) {
  for (INT_PTR i = 0; i < arCandidates.GetSize(); ++i)
    if (IsHaveString(arCandidates.GetAt(i), arTexts)) return 1;
  return 0;
}

int IsEquialStringAr(CStringArray& arFirst, CStringArray& arSecond) {
  if (arFirst.GetSize() != arSecond.GetSize()) return 0;
  for (INT_PTR i = 0; i < arSecond.GetSize(); ++i)
    if (!IsHaveString(arSecond.GetAt(i), arFirst)) return 0;
  return 1;
}

std::vector<size_t> MakeNamesDistinct(std::vector<CString>& names) {
  std::unordered_set<std::wstring> given, taken;
  for (const CString& name : names) given.insert(name.str());
  std::vector<size_t> renamed;
  for (size_t i = 0; i < names.size(); ++i) {
    if (taken.insert(names[i].str()).second) continue;
    for (int n = 2;; ++n) {
      CString candidate;
      candidate.Format(L"%s (%d)", names[i].GetString(), n);
      if (given.count(candidate.str()) == 0 && taken.insert(candidate.str()).second) {
        names[i] = candidate;
        break;
      }
    }
    renamed.push_back(i);
  }
  return renamed;
}

int IsHaveAr(double dbValue, CArray<double, double>& arValues) {
  for (INT_PTR i = 0; i < arValues.GetSize(); ++i)
    if (arValues.GetAt(i) == dbValue) return 1;
  return 0;
}

// ---------------------------------------------------------------------------
// Encodings

namespace {

CString Md5Text(const std::string& bytes) {
  unsigned char digest[16];
  filekit::Md5Digest(bytes.data(), bytes.size(), digest);
  CString strHex;
  for (unsigned char b : digest) strHex.AppendFormat(_T("%02X"), static_cast<unsigned>(b));
  return strHex;
}

}  // namespace

CString MD5(const wchar_t* pszText) { return Md5Text(port::WideToMultiByte(pszText ? pszText : L"", CP_THREAD_ACP)); }

CString MD5InCodePage(const wchar_t* pszText, UINT nCodePage) {
  std::string bytes;
  if (!filekit::ToCodePageExactly(pszText ? pszText : L"", nCodePage, bytes)) return CString();
  return Md5Text(bytes);
}

wchar_t* ANSIToUnicode(const char* pszText) {
  std::wstring wide = pszText ? port::MultiByteToWide(pszText, CP_ACP) : std::wstring();
  auto* p = static_cast<wchar_t*>(std::calloc(wide.size() + 1, sizeof(wchar_t)));
  if (p) std::wmemcpy(p, wide.data(), wide.size());
  return p;
}

char* UnicodeToUTF8(const wchar_t* pszText) {
  std::string utf8 = filekit::ToUtf8(pszText ? pszText : L"");
  auto* p = static_cast<char*>(std::calloc(utf8.size() + 1, 1));
  if (p) std::memcpy(p, utf8.data(), utf8.size());
  return p;
}

void UnicodeToUtf8(CString strSource, CString strTarget) {
  // The source is read whole before the target is touched.
  std::vector<unsigned char> bytes;
  if (!filekit::ReadWholeFile(strSource, bytes)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return;
  }
  std::wstring text = filekit::FromUtf16LE(bytes.data(), bytes.size() / 2);
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size() && text[end] != L'\n' && text[end] != L'\r') ++end;
    std::string line = filekit::ToUtf8(text.substr(i, end - i));
    size_t from = 0;
    for (size_t pos = line.find("</row>"); pos != std::string::npos; pos = line.find("</row>", from)) {
      out.append(line, from, pos - from);
      out += " </row>";
      from = pos + 6;
    }
    out.append(line, from, std::string::npos);
    // A line ends at LF, CR LF or a lone CR.
    if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ++end;
    i = end + 1;
  }
  filekit::WriteFileSafely(strTarget, out.data(), out.size());
}

// ---------------------------------------------------------------------------
// CXString

CXString::CXString(const CString& str) : m_str(str) {}
CXString::CXString(wchar_t* psz) : m_str(psz) {}
CXString::CXString(const wchar_t* psz) : m_str(psz) {}
CXString::CXString(char* psz) : m_str(fromStdString(psz ? psz : "")) {}
CXString::CXString(const char* psz) : m_str(fromStdString(psz ? psz : "")) {}
CXString::~CXString() = default;

CString CXString::_2CString() { return m_str; }

char* CXString::_2char() {
  auto* p = new char[260]();
  // Convert at most 259 characters, then drop whole characters until the
  // ANSI form fits 259 bytes, so a double-byte character is never cut.
  std::wstring text = m_str.str().substr(0, 259);
  std::string ansi = port::WideToMultiByte(text, CP_THREAD_ACP);
  while (ansi.size() > 259 && !text.empty()) {
    text.pop_back();
    ansi = port::WideToMultiByte(text, CP_THREAD_ACP);
  }
  std::memcpy(p, ansi.data(), ansi.size());
  return p;
}

const char* CXString::_2const_char() {
  m_strAnsi = toStdString(m_str);
  return m_strAnsi.c_str();
}

wchar_t* CXString::_2TCHAR() {
  auto* p = new wchar_t[static_cast<size_t>(m_str.GetLength()) + 1];
  std::wmemcpy(p, m_str.GetString(), static_cast<size_t>(m_str.GetLength()) + 1);
  return p;
}

const wchar_t* CXString::_2const_TCHAR() { return _2TCHAR(); }

CString CXString::fromStdString(const std::string& str) { return CString(port::MultiByteToWide(str, CP_THREAD_ACP)); }

std::string CXString::toStdString(const CString& str) { return port::WideToMultiByte(str.str(), CP_THREAD_ACP); }

CString CXString::removeEnterCode(const CString& str) {
  CString strOut = str;
  strOut.Remove(L'\r');
  return strOut;
}
