// Win32 file and folder calls. Paths are in the Windows form the suite builds
// (see win/paths.h); every call resolves them without regard to case.
// Failures set the last error as Windows does (GetLastError in win/codepage.h).
#pragma once

#include <string>

#include "win/paths.h"
#include "win/types.h"

#ifndef ERROR_TOO_MANY_OPEN_FILES
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_INVALID_DRIVE 15L
#define ERROR_CURRENT_DIRECTORY 16L
#define ERROR_SEEK 25L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_BUFFER_OVERFLOW 111L
#define ERROR_DISK_FULL 112L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_DIRECTORY 267L
#endif

#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004
#define MOVEFILE_WRITE_THROUGH 0x00000008

#ifndef PORT_SECURITY_ATTRIBUTES_DEFINED
#define PORT_SECURITY_ATTRIBUTES_DEFINED
typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;
#endif

typedef struct _WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *PWIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;
typedef WIN32_FIND_DATAW WIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAW LPWIN32_FIND_DATA;

typedef enum _GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel } GET_FILEEX_INFO_LEVELS;
typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA, *LPWIN32_FILE_ATTRIBUTE_DATA;

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL RemoveDirectoryW(LPCWSTR lpPathName);
// A read-only file is not deleted (ERROR_ACCESS_DENIED), as on Windows.
BOOL DeleteFileW(LPCWSTR lpFileName);
// The copy is written beside the target and renamed over it, so a failed copy
// leaves an existing target as it was. The last-write time is kept.
BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);
BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags);
// Attributes from the file mode: no owner write permission is READONLY, a name
// beginning with a point is HIDDEN, folders are DIRECTORY, files ARCHIVE.
DWORD GetFileAttributesW(LPCWSTR lpFileName);
// READONLY removes the write permissions, its absence gives the owner write
// permission back; other attributes are accepted and not kept.
BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes);
BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation);
// Patterns: "*" and "?" in the last component, compared without regard to case;
// "*.*" matches names without a point too, "." and ".." are found as on
// Windows. Entries come in name order without regard to case.
HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
BOOL FindClose(HANDLE hFindFile);
BOOL PathFileExistsW(LPCWSTR pszPath);
// Creates the folder and every missing folder above it. ERROR_SUCCESS, or
// ERROR_ALREADY_EXISTS when it existed, or the error that stopped it.
int SHCreateDirectoryExW(HWND hwnd, LPCWSTR pszPath, const SECURITY_ATTRIBUTES* psa);
// Creates every folder up to the last backslash of an ANSI path.
BOOL MakeSureDirectoryPathExists(LPCSTR DirPath);

#define CreateDirectory CreateDirectoryW
#define RemoveDirectory RemoveDirectoryW
#define DeleteFile DeleteFileW
#define CopyFile CopyFileW
#define MoveFile MoveFileW
#define MoveFileEx MoveFileExW
#define GetFileAttributes GetFileAttributesW
#define SetFileAttributes SetFileAttributesW
#define GetFileAttributesEx GetFileAttributesExW
#define FindFirstFile FindFirstFileW
#define FindNextFile FindNextFileW
#define PathFileExists PathFileExistsW
#define SHCreateDirectoryEx SHCreateDirectoryExW

namespace port {
// The Windows error code for a C library errno value.
DWORD ErrorFromErrno(int error);
// The same for a failure on a native path: a missing entry is "file not found"
// when its folder exists and "path not found" when it does not.
DWORD ErrorFromErrno(int error, const std::string& nativePath);
// Whether a file name matches a Windows wildcard pattern (see FindFirstFileW).
bool MatchesWildcard(const std::wstring& name, const std::wstring& pattern);
// Replaces the contents of the file at a native path in one step: the bytes go
// to a temporary file beside it ("<name>.~<process id>.<n>.tmp"), are flushed
// to the disk, and the temporary is renamed over the target, so the target
// holds its old or its new contents, never a part. A target with the read-only
// attribute (see GetFileAttributesW) or a folder is refused with
// ERROR_ACCESS_DENIED and kept. The new file keeps the old one's permissions; a
// new file gets the usual ones. Temporaries that a killed save of the same
// target left behind are removed first. Returns ERROR_SUCCESS or the error
// that stopped the write; on failure no temporary is left.
// A target that is a symbolic link stays one: the file it points to (through
// any further links) is replaced, keeping its owner where the process may.
DWORD WriteFileAtomically(const std::string& nativePath, const void* data, size_t size);
// The same with the contents given in pieces, written one after another (a
// header and a large block need not be copied together first). Without
// bFlush the temporary is renamed without waiting for the disk, and the cached
// pages of the file it replaces are not let go: for a file the program makes
// again from its source (an exported picture), which must never be seen half
// written but need not outlive a power failure.
struct FilePiece {
  const void* data;
  size_t size;
};
DWORD WriteFileAtomically(const std::string& nativePath, const FilePiece* pieces, size_t count, bool bFlush = true);

// While one lives, a write of its thread beyond the process's file-size limit
// fails with an error (ERROR_DISK_FULL) instead of ending the process: the
// signal such a write raises (SIGXFSZ) is blocked, and one raised meanwhile is
// taken back before it is unblocked. Guards nest; a guard ends on the thread
// that made it. Every writer of the layer holds one while it writes.
class FileSizeSignalGuard {
 public:
  FileSizeSignalGuard();
  ~FileSizeSignalGuard();
  FileSizeSignalGuard(const FileSizeSignalGuard&) = delete;
  FileSizeSignalGuard& operator=(const FileSizeSignalGuard&) = delete;
};

// The same replacement for a file written in steps, or by a library that
// wants a path to write to: the temporary beside the target is made at
// construction (with WriteFileAtomically's rules: links followed, a read-only
// target or a folder refused, temporaries of ended saves removed), readable
// by its owner only until Commit gives it its permissions, is written
// through its path or its descriptor, and replaces the target only at Commit.
// The writer may replace the temporary under its path meanwhile. A temporary
// not committed is removed when the object goes. The guard above is held for
// the object's life.
class SaveTemporary {
 public:
  explicit SaveTemporary(const std::string& nativeTarget);
  ~SaveTemporary();
  SaveTemporary(const SaveTemporary&) = delete;
  SaveTemporary& operator=(const SaveTemporary&) = delete;

  // ERROR_SUCCESS when the temporary was made, else why not (nothing was made).
  DWORD Error() const { return m_error; }
  // The temporary's native path (empty when it was not made) and the file it
  // replaces (the target with its links followed).
  const std::string& Path() const { return m_path; }
  const std::string& Target() const { return m_target; }
  // Open for writing until Commit or Discard; -1 when nothing was made.
  int Descriptor() const { return m_fd; }
  // A file written in order of its bytes: appends them, and has the disk
  // start on them at once, so that Commit's flush waits for little beyond
  // the last bytes; the cached pages of a large file it replaces are let go
  // first (as WriteFileAtomically does). WriteAt writes bytes over some
  // appended before (a table filled in at the end). False, with errno set,
  // when a write fails or nothing was made.
  bool Append(const void* pData, size_t nSize);
  bool WriteAt(unsigned long long nOffset, const void* pData, size_t nSize);
  // Appends the bytes of the file at a native path (a template the new file
  // starts from), straight into the temporary: a copy onto its path would
  // make a temporary of the temporary, which a killed run leaves. False,
  // with errno set, when the file cannot be read or a write fails.
  bool AppendFile(const std::string& nativeSource);
  // The new file's permissions in place of the replaced file's (a copy keeps
  // its source's).
  void SetMode(unsigned mode);
  // Flushes the temporary to the disk, gives it the replaced file's owner
  // (where the process may) and permissions, and renames it over the target;
  // with bFailIfExists it takes the target's name only when no entry of that
  // name exists (ERROR_FILE_EXISTS otherwise). ERROR_SUCCESS or the error
  // that stopped it; on failure the temporary is removed and the target kept.
  // Without bFlush the rename does not wait for the disk (see
  // WriteFileAtomically).
  DWORD Commit(bool bFailIfExists = false, bool bFlush = true);
  // Removes the temporary; the target stays as it was.
  void Discard();

 private:
  FileSizeSignalGuard m_guard;
  std::string m_target;
  std::string m_path;
  int m_fd = -1;
  unsigned long long m_nAppended = 0;
  DWORD m_error = ERROR_SUCCESS;
  bool m_bModeSet = false;
  unsigned m_mode = 0;
};

// Removes the temporaries that killed saves of the file at a native path left
// (those of processes that no longer run), as the next save does; an open of a
// file calls it too. A temporary that a save into a temporary made (a library
// given the temporary's path, "<name>.~<pid>.<n>.tmp.~<pid>.<m>.tmp") goes too
// once none of its savers runs.
void RemoveStaleTemporaries(const std::string& nativePath);
// Whether a native path names such a temporary ("<name>.~<pid>.<n>.tmp"),
// which is never a document of its own.
bool IsSaveTemporary(const std::string& nativePath);
// What a file is on the disk, read without opening it: the device and inode of
// its entry, its size and its last-write time to the nanosecond. A file
// written again by the layer's writers (which put a new file in the old one's
// place), replaced by another, cut or touched has another identity.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  unsigned long long size = 0;
  long long modifiedSeconds = 0;
  long modifiedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The identity of the regular file named in Windows form (the name as written
// first, then resolved without regard to case). A link is not followed: false,
// as for nothing there or a folder, and the identity is left empty.
bool GetFileIdentity(const wchar_t* path, FileIdentity& identity);
// A FILETIME (100 ns since 1601) from seconds and nanoseconds since 1970, and back.
FILETIME FileTimeFromUnix(long long seconds, long nanoseconds);
long long UnixSecondsFromFileTime(const FILETIME& time);
}  // namespace port
