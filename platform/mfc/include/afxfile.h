// MFC's files: CFile, CFileException, CStdioFile, CFileFind, and the Unicode
// text file CStdioFileEx. Paths are in the suite's Windows form and resolve
// without regard to case (win/paths.h). Failures raise CFileException* as MFC
// does (throw new CFileException; the catcher calls Delete).
#pragma once

#include <cstdio>
#include <string_view>

#include "afxexcept.h"
#include "afxobj.h"
#include "afxstr.h"
#include "atltime.h"
#include "windows.h"

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)

 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = nullptr);

  // The cause that belongs to a Windows error code (ERROR_FILE_NOT_FOUND ...).
  static int OsErrorToException(LONG lOsError);
  static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);

  // The English message of the cause with the file name put in.
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

// The state of a file as CFile::GetStatus reports it. m_ctime is the time of
// the last status change (Linux keeps no creation time).
struct CFileStatus {
  CTime m_ctime;
  CTime m_mtime;
  CTime m_atime;
  ULONGLONG m_size = 0;
  BYTE m_attribute = 0;
  BYTE m_padding = 0;
  TCHAR m_szFullName[MAX_PATH] = {};
};

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)

 public:
  enum OpenFlags {
    modeRead = 0x00000,
    modeWrite = 0x00001,
    modeReadWrite = 0x00002,
    shareCompat = 0x00000,
    shareExclusive = 0x00010,
    shareDenyWrite = 0x00020,
    shareDenyRead = 0x00030,
    shareDenyNone = 0x00040,
    modeNoInherit = 0x00080,
    modeCreate = 0x01000,
    modeNoTruncate = 0x02000,
    typeText = 0x04000,
    typeBinary = 0x08000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
    typeUnicode = 0x400000
  };
  enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08, directory = 0x10, archive = 0x20 };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

  static const HANDLE hFileNull;

  CFile();
  // Takes over an open file handle of this layer (a descriptor).
  explicit CFile(HANDLE hFile);
  // Opens the file or throws CFileException*.
  CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
  ~CFile() override;

  // Share modes are accepted and not enforced. Opening a folder, or a
  // read-only file for writing, fails with accessDenied as on Windows.
  virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
  virtual UINT Read(void* lpBuf, UINT nCount);
  virtual void Write(const void* lpBuf, UINT nCount);
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG dwNewLen);
  virtual ULONGLONG GetPosition() const;
  virtual void Flush();
  virtual void Close();
  virtual void Abort();

  virtual CString GetFilePath() const { return m_strFileName; }
  virtual CString GetFileName() const;
  virtual CString GetFileTitle() const;
  virtual void SetFilePath(LPCTSTR lpszNewName);

  BOOL GetStatus(CFileStatus& rStatus) const;
  static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
  static void Remove(LPCTSTR lpszFileName);
  static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);

  operator HANDLE() const { return m_hFile; }

  HANDLE m_hFile;

 protected:
  // The descriptor behind m_hFile, -1 when closed.
  int Descriptor() const;
  UINT m_nOpenFlags = 0;
  BOOL m_bCloseOnDelete;
  CString m_strFileName;
};

class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)

 public:
  CStdioFile();
  explicit CStdioFile(FILE* pOpenStream);
  CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
  ~CStdioFile() override;

  // Text mode (the default): a file that begins with FF FE is UTF-16LE, one
  // that begins with EF BB BF is UTF-8, any other is 8-bit text in the ANSI
  // code page; "\r\n" reads as "\n" and "\n" is written as "\r\n". A new or
  // emptied file is written in the ANSI code page. With typeBinary texts are
  // raw UTF-16LE code units both ways, as MFC's Unicode build reads them: no
  // line-end translation, and a byte-order mark is read as a character.
  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

  // Reads the next line without its "\n"; FALSE at the end of the file when
  // nothing was read (an empty line gives TRUE and an empty text).
  virtual BOOL ReadString(CString& rString);
  // Reads at most nMax - 1 characters up to and including the "\n"; NULL at
  // the end of the file when nothing was read.
  virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
  virtual void WriteString(LPCTSTR lpsz);

  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetPosition() const override;
  ULONGLONG GetLength() const override;
  void SetLength(ULONGLONG dwNewLen) override;
  void Flush() override;
  void Close() override;
  void Abort() override;

  FILE* m_pStream;

 protected:
  enum Encoding { encodingAnsi, encodingUtf8, encodingUtf16 };
  // Reads one character in the file's encoding; false at the end of the file.
  bool ReadChar(wchar_t& ch);
  void WriteText(std::wstring_view text);
  bool IsBinary() const { return (m_nOpenFlags & typeBinary) != 0; }
  Encoding m_nEncoding = encodingAnsi;
};

// The Unicode text file of the suite's text-file kit. With modeWriteUnicode
// every WriteString writes UTF-16LE code units unchanged and, at file position
// 0, the byte-order mark FF FE first. Without it, it behaves as CStdioFile in
// text mode (reading detects the byte-order mark).
class CStdioFileEx : public CStdioFile {
 public:
  enum { modeWriteUnicode = 0x100000 };

  CStdioFileEx() = default;
  CStdioFileEx(LPCTSTR lpszFileName, UINT nOpenFlags);

  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
  void WriteString(LPCTSTR lpsz) override;

 protected:
  bool m_bWriteUnicode = false;
};

class CFileFind : public CObject {
  DECLARE_DYNAMIC(CFileFind)

 public:
  CFileFind();
  ~CFileFind() override;

  // Starts a search; NULL searches "*.*" in the current folder. FindNextFile
  // must be called before the first entry can be read, as in MFC; it returns
  // FALSE for the last entry (which can still be read).
  virtual BOOL FindFile(LPCTSTR pstrName = nullptr, DWORD dwUnused = 0);
  virtual BOOL FindNextFile();
  void Close();

  ULONGLONG GetLength() const;
  virtual CString GetFileName() const;
  virtual CString GetFilePath() const;
  virtual CString GetFileTitle() const;
  virtual CString GetFileURL() const;
  virtual CString GetRoot() const;
  BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
  BOOL GetLastAccessTime(FILETIME* pTimeStamp) const;
  BOOL GetCreationTime(FILETIME* pTimeStamp) const;

  virtual BOOL IsDots() const;
  virtual BOOL MatchesMask(DWORD dwMask) const;
  BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
  BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
  BOOL IsCompressed() const { return FALSE; }
  BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
  BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
  BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
  BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
  BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

 protected:
  WIN32_FIND_DATAW* m_pFoundInfo;
  WIN32_FIND_DATAW* m_pNextInfo;
  HANDLE m_hContext;
  CString m_strRoot;
};
