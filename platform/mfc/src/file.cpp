/*
 * Implements MFC's file classes on POSIX calls, keeping a file descriptor inside the Windows-style
 * HANDLE. Names are stored as full paths with backslashes and pass through port::NativePath just
 * before a system call needs them. Failures travel as an errno value, then a Windows error code,
 * then a CFileException cause, which is either thrown or handed back through Open's pError. The
 * search class reads one entry ahead, so FindFile must succeed and FindNextFile must run before
 * the getters have an entry to describe.
 */
#include "afxfile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CFileFind, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// Widening through intptr_t keeps the sign, so descriptor -1 would become INVALID_HANDLE_VALUE.
// CFile::Descriptor does the reverse cast.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsAbsolute(const std::wstring& path) {
  if (!path.empty() && IsSeparator(path[0])) return true;
  // A drive letter alone is enough: "C:a.txt" counts as absolute here and is not joined to the
  // current folder.
  return path.size() >= 2 && path[1] == L':';
}

// The full path of a file name in Windows form: a relative name is taken
// from the current folder.
CString FullPath(LPCTSTR name) {
  std::wstring path = name ? name : L"";
  for (auto& c : path)
    if (c == L'/') c = L'\\';
  // An empty name stays empty instead of turning into the current folder.
  if (path.empty() || IsAbsolute(path)) return CString(path);
  wchar_t folder[4096];
  DWORD n = GetCurrentDirectoryW(_countof(folder), folder);
  // GetCurrentDirectoryW gives 0 on failure and the needed size when the buffer is too small. In
  // both cases the name goes back still relative, with only its slashes converted.
  if (n == 0 || n >= _countof(folder)) return CString(path);
  std::wstring full = folder;
  // A root such as "C:\" already ends in a separator, so a second one is not added.
  if (full.empty() || full.back() != L'\\') full += L'\\';
  return CString(full + path);
}

CString NameOfPath(const CString& path) {
  const std::wstring_view s = path.view();
  size_t sep = s.find_last_of(L"\\/");
  return CString(sep == std::wstring::npos ? s : s.substr(sep + 1));
}

CString TitleOfName(const CString& name) {
  const std::wstring_view s = name.view();
  size_t dot = s.rfind(L'.');
  // Only the last extension goes: "a.tar.gz" gives "a.tar". A name whose only dot comes first,
  // such as ".profile", is kept whole.
  return CString(dot == std::wstring::npos || dot == 0 ? s : s.substr(0, dot));
}

// Builds Windows attribute bits from the mode and the name. A file ".cfg" with mode 0444 gets
// archive, readOnly and hidden; a folder never gets archive or readOnly. Only the owner's write
// bit counts, whichever user is running.
BYTE AttributesOf(const struct stat& st, const CString& name) {
  BYTE attribute = 0;
  if (S_ISDIR(st.st_mode))
    attribute |= CFile::directory;
  else {
    attribute |= CFile::archive;
    if (!(st.st_mode & S_IWUSR)) attribute |= CFile::readOnly;
  }
  CString base = NameOfPath(name);
  // The length test keeps "." from being marked hidden, and the last test does the same for "..".
  if (base.GetLength() > 1 && base[0] == L'.' && base != L"..") attribute |= CFile::hidden;
  return attribute;
}

void FillStatus(const struct stat& st, const CString& fullName, CFileStatus& status) {
  // The three times keep whole seconds only; the nanosecond parts are dropped.
  status.m_ctime = CTime(static_cast<__time64_t>(st.st_ctim.tv_sec));
  status.m_mtime = CTime(static_cast<__time64_t>(st.st_mtim.tv_sec));
  status.m_atime = CTime(static_cast<__time64_t>(st.st_atim.tv_sec));
  status.m_size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
  status.m_attribute = AttributesOf(st, fullName);
  // A longer name is cut to MAX_PATH - 1 characters, which leaves room for the terminator written
  // below.
  size_t n = std::min(static_cast<size_t>(fullName.GetLength()), static_cast<size_t>(MAX_PATH - 1));
  std::wmemcpy(status.m_szFullName, fullName.GetString(), n);
  status.m_szFullName[n] = L'\0';
}

// Callers pass errno as an argument, so it is read before the conversion and the string work here
// can change it.
[[noreturn]] void ThrowErrno(int error, const CString& fileName) {
  LONG osError = static_cast<LONG>(port::ErrorFromErrno(error));
  AfxThrowFileException(CFileException::OsErrorToException(osError), osError, fileName);
}

// Each "%1" is a placeholder that GetErrorMessage replaces with the file name. genericException
// has no case of its own and gets the default text.
const wchar_t* CauseText(int cause) {
  switch (cause) {
    case CFileException::none: return L"No error occurred.";
    case CFileException::fileNotFound: return L"%1 was not found.";
    case CFileException::badPath: return L"%1 contains an invalid path.";
    case CFileException::tooManyOpenFiles: return L"%1 could not be opened because there are too many open files.";
    case CFileException::accessDenied: return L"Access to %1 was denied.";
    case CFileException::invalidFile: return L"An invalid file handle was associated with %1.";
    case CFileException::removeCurrentDir: return L"%1 could not be removed because it is the current directory.";
    case CFileException::directoryFull: return L"%1 could not be created because the directory is full.";
    case CFileException::badSeek: return L"Seek failed on %1.";
    case CFileException::hardIO: return L"A hardware I/O error was reported while accessing %1.";
    case CFileException::sharingViolation: return L"A sharing violation occurred while accessing %1.";
    case CFileException::lockViolation: return L"A locking violation occurred while accessing %1.";
    case CFileException::diskFull: return L"Disk full while accessing %1.";
    case CFileException::endOfFile: return L"An attempt was made to access %1 past its end.";
    default: return L"An unknown error occurred while accessing %1.";
  }
}

}  // namespace

// CFileException

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

// Many system codes fold into one cause, so the mapping cannot be reversed; m_lOsError keeps the
// exact code beside it. Codes not listed become genericException.
int CFileException::OsErrorToException(LONG lOsError) {
  switch (lOsError) {
    case 0: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case 17L:  // ERROR_NOT_SAME_DEVICE
      return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_DIR_NOT_EMPTY:
      return accessDenied;
    case ERROR_INVALID_HANDLE: return fileNotFound;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_NEGATIVE_SEEK:
    case ERROR_SEEK:
      return badSeek;
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
      return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
  }
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
  // Code 0 means success, so the call then returns normally and the caller carries on.
  if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || nMaxError == 0) return FALSE;
  CString message = CauseText(m_cause);
  message.Replace(L"%1", m_strFileName.IsEmpty() ? L"an unnamed file" : m_strFileName.GetString());
  // The text is cut to fit: with nMaxError 10, at most 9 characters and the terminator are
  // written. The result is TRUE even for a cut message.
  size_t n = std::min(static_cast<size_t>(message.GetLength()), static_cast<size_t>(nMaxError - 1));
  std::wmemcpy(lpszError, message.GetString(), n);
  lpszError[n] = L'\0';
  return TRUE;
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
  // Thrown as a pointer to a heap object, as MFC does, so handlers catch CFileException* and the
  // one that ends the handling must call Delete on it.
  throw new CFileException(cause, lOsError, lpszFileName);
}

// CFile

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// Attaches to a handle that is already open. The destructor leaves it open because
// m_bCloseOnDelete is FALSE; an explicit Close or Abort still closes it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {
  // Open reports into this local object, and its fields are then copied into the heap exception
  // that is thrown.
  CFileException error;
  if (!Open(lpszFileName, nOpenFlags, &error))
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
  // Abort is used because Close can throw, and an exception leaving a destructor would end the
  // program.
  if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

int CFile::Descriptor() const {
  return m_hFile == hFileNull ? -1 : static_cast<int>(reinterpret_cast<intptr_t>(m_hFile));
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  // A file still open on this object is dropped first, and an error from closing it is not
  // reported.
  if (m_hFile != hFileNull) Abort();
  m_nOpenFlags = nOpenFlags;
  m_strFileName = FullPath(lpszFileName);
  // Common exit for failures. It copies the name into pError before emptying m_strFileName, so the
  // caller learns which file failed while this object ends up with no name.
  auto fail = [&](DWORD osError) {
    SetLastError(osError);
    if (pError) {
      pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(osError));
      pError->m_lOsError = static_cast<LONG>(osError);
      pError->m_strFileName = m_strFileName;
    }
    m_strFileName.Empty();
    return FALSE;
  };
  if (!lpszFileName || !*lpszFileName) return fail(ERROR_PATH_NOT_FOUND);

  int flags = O_CLOEXEC;
  // The low two bits hold the access mode. The value 3 matches no mode and is refused, which
  // pError reports as genericException.
  switch (nOpenFlags & 3) {
    case modeRead: flags |= O_RDONLY; break;
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: return fail(ERROR_INVALID_PARAMETER);
  }
  const bool writing = (nOpenFlags & 3) != modeRead;
  // modeCreate alone empties an existing file; with modeNoTruncate its content stays.
  if (nOpenFlags & modeCreate) flags |= O_CREAT | ((nOpenFlags & modeNoTruncate) ? 0 : O_TRUNC);

  const std::string path = port::NativePath(m_strFileName.str());
  struct stat st;
  // A failing stat is not an error yet: the file may be about to be created, and otherwise open
  // below reports the reason.
  if (stat(path.c_str(), &st) == 0) {
    // Windows opens neither a folder nor a read-only file for writing
    if (S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED);
    // O_TRUNC is tested as well because modeRead with modeCreate would empty the file without
    // asking for write access.
    if (!(st.st_mode & S_IWUSR) && (writing || (flags & O_TRUNC))) return fail(ERROR_ACCESS_DENIED);
  }
  int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) {
    int error = errno;
    // With O_CREAT a missing file would have been created, so ENOENT points to a missing folder
    // and is reported as a bad path, not as a missing file.
    return fail(error == ENOENT && (flags & O_CREAT) ? ERROR_PATH_NOT_FOUND : port::ErrorFromErrno(error, path));
  }
  m_hFile = HandleOf(fd);
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  int fd = Descriptor();
  if (fd < 0) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  // A zero count returns before the access check, so an empty read succeeds even on a file opened
  // with modeWrite.
  if (nCount == 0) return 0;
  if ((m_nOpenFlags & 3) == modeWrite) AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, m_strFileName);
  auto* p = static_cast<char*>(lpBuf);
  UINT done = 0;
  // read may deliver less than asked, as pipes often do, so the loop goes on until the count is
  // met or the data ends. A result below nCount therefore means end of file.
  while (done < nCount) {
    ssize_t n = read(fd, p + done, nCount - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, m_strFileName);
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  int fd = Descriptor();
  if (fd < 0) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (nCount == 0) return;
  if ((m_nOpenFlags & 3) == modeRead) AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, m_strFileName);
  const auto* p = static_cast<const char*>(lpBuf);
  UINT done = 0;
  // write may accept only part of the data; done moves past that part and the rest is sent again.
  // An error after a partial write throws, leaving the earlier bytes in the file.
  while (done < nCount) {
    ssize_t n = write(fd, p + done, nCount - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, m_strFileName);
    }
    done += static_cast<UINT>(n);
  }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  int fd = Descriptor();
  if (fd < 0) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  // Values other than current and end count from the start of the file.
  int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
  off_t position = lseek(fd, static_cast<off_t>(lOff), whence);
  if (position < 0) {
    // lseek gives EINVAL when the target lies before the start, for example offset -10 from the
    // beginning.
    if (errno == EINVAL) AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK, m_strFileName);
    ThrowErrno(errno, m_strFileName);
  }
  return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const {
  struct stat st;
  if (fstat(Descriptor(), &st) != 0) ThrowErrno(errno, m_strFileName);
  return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
  if ((m_nOpenFlags & 3) == modeRead) AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, m_strFileName);
  // Growing the file fills the new part with zeros. The file position does not move, so after
  // shrinking it can lie past the end.
  if (ftruncate(Descriptor(), static_cast<off_t>(dwNewLen)) != 0) ThrowErrno(errno, m_strFileName);
}

ULONGLONG CFile::GetPosition() const {
  off_t position = lseek(Descriptor(), 0, SEEK_CUR);
  if (position < 0) ThrowErrno(errno, m_strFileName);
  return static_cast<ULONGLONG>(position);
}

void CFile::Flush() {
  int fd = Descriptor();
  if (fd < 0) return;
  // EINVAL comes from descriptors that cannot be synchronized, such as pipes, and is ignored.
  if ((m_nOpenFlags & 3) != modeRead && fdatasync(fd) != 0 && errno != EINVAL) ThrowErrno(errno, m_strFileName);
}

void CFile::Close() {
  int fd = Descriptor();
  int result = fd >= 0 ? close(fd) : 0;
  // Saved at once, since the string work below may change errno.
  int error = errno;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  CString name = m_strFileName;
  m_strFileName.Empty();
  // Thrown last, when the object is already reset, so it counts as closed even if Close fails.
  // EINTR is ignored: Linux has released the descriptor by then, and a second close could hit one
  // reused elsewhere.
  if (result != 0 && error != EINTR) ThrowErrno(error, name);
}

void CFile::Abort() {
  int fd = Descriptor();
  if (fd >= 0) close(fd);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

CString CFile::GetFileName() const { return NameOfPath(m_strFileName); }

CString CFile::GetFileTitle() const { return TitleOfName(GetFileName()); }

// Changes only the stored name, which the name getters and error reports use; nothing is renamed
// on disk.
void CFile::SetFilePath(LPCTSTR lpszNewName) { m_strFileName = FullPath(lpszNewName); }

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  // Cleared first, so a failed call leaves default values and not those of an earlier file.
  rStatus = CFileStatus();
  struct stat st;
  if (Descriptor() < 0 || fstat(Descriptor(), &st) != 0) return FALSE;
  FillStatus(st, m_strFileName, rStatus);
  return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
  rStatus = CFileStatus();
  if (!lpszFileName || !*lpszFileName) return FALSE;
  CString full = FullPath(lpszFileName);
  struct stat st;
  if (stat(port::NativePath(full.str()).c_str(), &st) != 0) return FALSE;
  FillStatus(st, full, rStatus);
  return TRUE;
}

void CFile::Remove(LPCTSTR lpszFileName) {
  if (!DeleteFileW(lpszFileName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
  // An error names the old file, even when the new name caused it.
  if (!MoveFileW(lpszOldName, lpszNewName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszOldName);
}

// CFileFind

CFileFind::CFileFind() : m_pFoundInfo(nullptr), m_pNextInfo(nullptr), m_hContext(nullptr) {}

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close() {
  delete m_pFoundInfo;
  delete m_pNextInfo;
  m_pFoundInfo = nullptr;
  m_pNextInfo = nullptr;
  if (m_hContext && m_hContext != INVALID_HANDLE_VALUE) FindClose(m_hContext);
  m_hContext = nullptr;
  m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD) {
  Close();
  CString pattern = pstrName && *pstrName ? pstrName : L"*.*";
  // The first match goes into the read-ahead slot. m_pFoundInfo stays null until FindNextFile
  // runs, and until then the getters return empty or zero results.
  m_pNextInfo = new WIN32_FIND_DATAW;
  m_hContext = FindFirstFileW(pattern, m_pNextInfo);
  if (m_hContext == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    // Close frees the buffer and resets the handle. The error code is saved before it and set
    // again after it, so the cleanup cannot replace it for the caller.
    Close();
    SetLastError(error);
    return FALSE;
  }
  CString full = FullPath(pattern);
  const std::wstring_view s = full.view();
  size_t sep = s.find_last_of(L"\\/");
  // The root keeps its separator only at the top of a drive or path: "C:\*.*" gives "C:\", while
  // "C:\data\*.txt" gives "C:\data".
  if (sep == std::wstring::npos)
    m_strRoot.Empty();
  else if (sep == 0 || (sep == 2 && s[1] == L':'))
    m_strRoot = CString(s.substr(0, sep + 1));
  else
    m_strRoot = CString(s.substr(0, sep));
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  if (!m_hContext || m_hContext == INVALID_HANDLE_VALUE || !m_pNextInfo) return FALSE;
  if (!m_pFoundInfo) m_pFoundInfo = new WIN32_FIND_DATAW;
  // The entry read ahead becomes the current one, and the old buffer is reused for the next read.
  // The result tells whether another entry follows, so on FALSE the last match is still current
  // and must be handled before the loop ends.
  std::swap(m_pFoundInfo, m_pNextInfo);
  return ::FindNextFileW(m_hContext, m_pNextInfo);
}

ULONGLONG CFileFind::GetLength() const {
  if (!m_pFoundInfo) return 0;
  // Joins the two 32-bit halves: high 1 and low 5 give 4294967301. The cast comes before the
  // shift, which would otherwise overflow 32 bits.
  return (static_cast<ULONGLONG>(m_pFoundInfo->nFileSizeHigh) << 32) | m_pFoundInfo->nFileSizeLow;
}

CString CFileFind::GetFileName() const { return m_pFoundInfo ? CString(m_pFoundInfo->cFileName) : CString(); }

CString CFileFind::GetFilePath() const {
  CString result = m_strRoot;
  // A root such as "C:\" already ends in a separator, so none is added.
  if (!result.IsEmpty() && !IsSeparator(result[result.GetLength() - 1])) result += L'\\';
  return result + GetFileName();
}

CString CFileFind::GetFileTitle() const { return TitleOfName(GetFileName()); }

CString CFileFind::GetFileURL() const {
  CString path = GetFilePath();
  path.Replace(L'\\', L'/');
  return CString(L"file://") + path;
}

CString CFileFind::GetRoot() const { return m_strRoot; }

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const {
  if (!m_pFoundInfo || !pTimeStamp) return FALSE;
  *pTimeStamp = m_pFoundInfo->ftLastWriteTime;
  return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const {
  if (!m_pFoundInfo || !pTimeStamp) return FALSE;
  *pTimeStamp = m_pFoundInfo->ftLastAccessTime;
  return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const {
  if (!m_pFoundInfo || !pTimeStamp) return FALSE;
  *pTimeStamp = m_pFoundInfo->ftCreationTime;
  return TRUE;
}

BOOL CFileFind::IsDots() const {
  // A plain file is never taken for a dot entry, whatever its name.
  if (!m_pFoundInfo || !IsDirectory()) return FALSE;
  const wchar_t* name = m_pFoundInfo->cFileName;
  return (name[0] == L'.' && name[1] == L'\0') || (name[0] == L'.' && name[1] == L'.' && name[2] == L'\0');
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
  // One shared bit is enough; the entry need not have every attribute in dwMask.
  return m_pFoundInfo && (m_pFoundInfo->dwFileAttributes & dwMask) != 0;
}
