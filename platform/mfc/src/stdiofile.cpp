/*
 * Runs a C stream over the descriptor that CFile opens and converts text between wide strings and
 * ANSI, UTF-8 or UTF-16LE. Open chooses the stream mode and takes the encoding from the file's
 * first bytes; ReadString and WriteText then follow it, while binary files use UTF-16LE for
 * strings. In text mode CR LF is read as LF, and WriteString turns LF back into CR LF. Once the
 * stream exists it owns the descriptor, so Close and Abort close the stream and merely clear the
 * handle. CStdioFileEx adds UTF-16LE output with a byte order mark.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "afxfile.h"
#include "win/files.h"

// Every call that may write holds a port::FileSizeSignalGuard: a write beyond
// a file-size limit throws as a full disk does instead of ending the process.

namespace {

// Says whether a byte starts a two-byte character in the given code page. Page 932 has two ranges,
// because the bytes between them are single-byte characters.
bool IsDbcsLead(UINT codePage, unsigned char b) {
  switch (codePage) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
    case 54936: return b >= 0x81 && b <= 0xFE;
    default: return false;
  }
}

UINT ResolvedAnsiCodePage() { return GetACP(); }

// How many bytes at the end of `bytes` form an incomplete character that a
// cut at a length limit left behind.
size_t IncompleteTail(const std::string& bytes, bool utf8) {
  if (bytes.empty()) return 0;
  if (utf8) {
    size_t i = bytes.size();
    size_t back = 0;
    while (i > 0 && back < 4) {
      auto b = static_cast<unsigned char>(bytes[i - 1]);
      ++back;
      --i;
      if ((b & 0xC0) != 0x80) {
        // The lead byte tells how many bytes the character needs. For a tail of E2 82, back is 2
        // at E2 and need is 3, so 2 bytes are incomplete; with E2 82 AC, back is 3 and the result
        // is 0.
        size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return need > back ? back : 0;
      }
    }
    return 0;
  }
  UINT cp = ResolvedAnsiCodePage();
  // count trailing lead bytes from the last single-byte boundary
  size_t i = 0, lastStart = 0;
  // Has to walk from the start, because a second byte may have the value of a lead byte and cannot
  // be judged from the end. In page 932, 41 83 moves i from 0 to 1 to 3, past the size of 2, so
  // the last 1 byte is incomplete.
  while (i < bytes.size()) {
    lastStart = i;
    i += IsDbcsLead(cp, static_cast<unsigned char>(bytes[i])) ? 2 : 1;
  }
  return i > bytes.size() ? bytes.size() - lastStart : 0;
}

// Long texts are converted and written this many characters at a time.
constexpr size_t kPiece = size_t{1} << 16;

}  // namespace

CStdioFile::CStdioFile() : m_pStream(nullptr) {}

// The stream stays the caller's: the destructor and Abort leave it open, though an explicit Close
// does close it.
CStdioFile::CStdioFile(FILE* pOpenStream) : CFile(), m_pStream(pOpenStream) {
  if (pOpenStream) m_hFile = reinterpret_cast<HANDLE>(static_cast<intptr_t>(fileno(pOpenStream)));
  m_bCloseOnDelete = FALSE;
}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_pStream(nullptr) {
  CFileException error;
  if (!Open(lpszFileName, nOpenFlags, &error))
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile() {
  // Abort rather than Close, since Close throws when the final write fails.
  if (m_pStream && m_bCloseOnDelete) Abort();
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_pStream) Abort();
  m_nEncoding = encodingAnsi;
  if (!CFile::Open(lpszFileName, nOpenFlags, pError)) return FALSE;
  const int fd = Descriptor();
  const UINT access = nOpenFlags & 3;
  // the stream modes of MFC: writing without emptying the file appends
  const bool append = access != modeRead && (nOpenFlags & (modeCreate | modeNoTruncate)) != modeCreate;
  // The descriptor is already open, so appending is switched on here; each write then lands at the
  // end of the file wherever the position is.
  if (append) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_APPEND);
  // fdopen does not empty a file even with "w". modeWrite with modeCreate alone gives "w";
  // modeReadWrite without modeCreate gives "a+".
  const char* mode = access == modeRead ? "r" : access == modeWrite ? (append ? "a" : "w") : (append ? "a+" : "r+");

  // the encoding of a text file comes from its first bytes
  unsigned char head[3] = {0, 0, 0};
  ssize_t got = 0;
  if (!IsBinary()) {
    // A second descriptor is used because the first may be open for writing only, and its position
    // stays untouched. If this open fails, the encoding stays ANSI.
    int peek = open(port::NativePath(m_strFileName.str()).c_str(), O_RDONLY | O_CLOEXEC);
    if (peek >= 0) {
      got = pread(peek, head, sizeof head, 0);
      close(peek);
    }
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE)
      m_nEncoding = encodingUtf16;
    else if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
      m_nEncoding = encodingUtf8;
  }
  m_pStream = fdopen(fd, mode);
  if (!m_pStream) {
    // errno and the name are saved before CFile::Abort, which may change both, and the last error
    // is set after it.
    DWORD error = port::ErrorFromErrno(errno);
    CString name = m_strFileName;
    CFile::Abort();
    SetLastError(error);
    if (pError) {
      pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(error));
      pError->m_lOsError = static_cast<LONG>(error);
      pError->m_strFileName = name;
    }
    return FALSE;
  }
  // Steps over the byte order mark, so that the first string read does not begin with it.
  if (access != modeWrite && !append) {
    if (m_nEncoding == encodingUtf16) fseeko(m_pStream, 2, SEEK_SET);
    if (m_nEncoding == encodingUtf8) fseeko(m_pStream, 3, SEEK_SET);
  }
  return TRUE;
}

// Reads one UTF-16LE character and joins surrogates: 3D D8 00 DE gives 0xD83D and 0xDE00, hence
// 0x10000 + 0xF400 + 0x200 = 0x1F600. A single byte left at the end of the file counts as the end.
bool CStdioFile::ReadChar(wchar_t& ch) {
  unsigned char b[2];
  if (fread(b, 1, 2, m_pStream) != 2) return false;
  unsigned unit = b[0] | (static_cast<unsigned>(b[1]) << 8);
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    unsigned char c[2];
    if (fread(c, 1, 2, m_pStream) == 2) {
      unsigned low = c[0] | (static_cast<unsigned>(c[1]) << 8);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        ch = static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        return true;
      }
      // The second unit is no low surrogate, so it is put back for the next call and the first is
      // returned alone.
      fseeko(m_pStream, -2, SEEK_CUR);
    }
  }
  ch = static_cast<wchar_t>(unit);
  return true;
}

// nMax includes the ending zero. A newline is kept in the result, and null means that nothing was
// read; with nMax 1 there is no room for a character, so the result is null as well.
LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (!lpsz || nMax == 0) return nullptr;
  const size_t limit = nMax - 1;
  std::wstring line;
  bool any = false;
  if (IsBinary() || m_nEncoding == encodingUtf16) {
    wchar_t ch;
    while (line.size() < limit && ReadChar(ch)) {
      any = true;
      if (!IsBinary() && ch == L'\r') {
        wchar_t next;
        // Looks one character ahead, so that CR LF becomes a single LF. Anything else is put back:
        // 4 bytes if it came from a surrogate pair, otherwise 2. A lone CR stays.
        if (ReadChar(next)) {
          if (next == L'\n')
            ch = L'\n';
          else
            fseeko(m_pStream, next > 0xFFFF ? -4 : -2, SEEK_CUR);
        }
      }
      line.push_back(ch);
      if (ch == L'\n') break;
    }
  } else {
    std::string bytes;
    int c;
    bool newline = false;
    // The limit counts bytes here. With 1024, three-byte UTF-8 characters give 341 whole ones and
    // 1 byte over, which is put back below for the next call.
    while (bytes.size() < limit && (c = getc(m_pStream)) != EOF) {
      any = true;
      if (c == '\r') {
        int next = getc(m_pStream);
        if (next == '\n')
          c = '\n';
        else if (next != EOF)
          ungetc(next, m_pStream);
      }
      bytes.push_back(static_cast<char>(c));
      if (c == '\n') {
        newline = true;
        break;
      }
    }
    if (!newline) {
      size_t tail = IncompleteTail(bytes, m_nEncoding == encodingUtf8);
      // If the whole read is one incomplete character it is kept, since putting it all back would
      // make the next call read the same bytes again.
      if (tail > 0 && tail < bytes.size()) {
        fseeko(m_pStream, -static_cast<off_t>(tail), SEEK_CUR);
        bytes.resize(bytes.size() - tail);
      }
    }
    line = port::MultiByteToWide(bytes, m_nEncoding == encodingUtf8 ? CP_UTF8 : CP_ACP);
    if (line.size() > limit) line.resize(limit);
  }
  if (ferror(m_pStream)) {
    clearerr(m_pStream);
    AfxThrowFileException(CFileException::genericException, static_cast<LONG>(port::ErrorFromErrno(errno)), m_strFileName);
  }
  if (!any) return nullptr;
  std::wmemcpy(lpsz, line.c_str(), line.size());
  lpsz[line.size()] = L'\0';
  return lpsz;
}

// Joins chunks until a newline, which is then removed: 2500 single-byte characters and a newline
// arrive as 1024, 1024 and 453. An empty line returns TRUE with an empty string; FALSE means the
// end of the file.
BOOL CStdioFile::ReadString(CString& rString) {
  rString.Empty();
  std::wstring text;
  const UINT chunk = 1024;
  wchar_t buffer[chunk + 1];
  bool any = false;
  while (ReadString(buffer, chunk + 1)) {
    any = true;
    size_t n = std::wcslen(buffer);
    // as in MFC, a NUL inside a line cuts off the rest of this chunk
    text.append(buffer, n);
    if (n > 0 && buffer[n - 1] == L'\n') break;
    // The chunk began with a NUL, so it has no length to go by and the line ends here.
    if (n == 0) break;
  }
  if (!text.empty() && text.back() == L'\n') text.pop_back();
  rString = CString(std::move(text));
  return any ? TRUE : FALSE;
}

void CStdioFile::WriteText(std::wstring_view text) {
  port::FileSizeSignalGuard guard;
  // Converted and written a piece at a time, so that a long text (a page's
  // whole table) takes no fresh memory of its own size. Each unit is a whole
  // character, so a text may be cut anywhere.
  const bool bUtf16 = IsBinary() || m_nEncoding == encodingUtf16;
  std::wstring piece;
  std::string bytes;
  // A text of 150000 characters goes out as 65536, 65536 and 18928. An empty text writes nothing.
  for (size_t nAt = 0; nAt < text.size();) {
    const size_t n = std::min(kPiece, text.size() - nAt);
    if (bUtf16) {
      bytes = port::ToUtf16LE(text.substr(nAt, n));
    } else {
      piece.assign(text.substr(nAt, n));
      bytes = port::WideToMultiByte(piece, m_nEncoding == encodingUtf8 ? CP_UTF8 : CP_ACP);
    }
    if (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), m_pStream) != bytes.size()) {
      // errno is saved before another library call can change it; clearing the stream's error lets
      // later calls work after the exception.
      int error = errno;
      clearerr(m_pStream);
      CFileException::ThrowOsError(static_cast<LONG>(port::ErrorFromErrno(error)), m_strFileName);
    }
    nAt += n;
  }
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if ((m_nOpenFlags & 3) == modeRead) AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, m_strFileName);
  if (!lpsz) return;
  const std::wstring_view text(lpsz);
  if (IsBinary()) {
    WriteText(text);
    return;
  }
  // Line ends become CR LF, a piece at a time.
  std::wstring translated;
  // The size is tested after up to two characters are added, so it reaches kPiece + 1 at most and
  // the buffer never has to grow.
  translated.reserve(kPiece + 2);
  for (wchar_t ch : text) {
    // Each LF gets a CR whether or not one is there already, so callers pass bare LF; CR LF would
    // come out as CR CR LF.
    if (ch == L'\n') translated.push_back(L'\r');
    translated.push_back(ch);
    if (translated.size() >= kPiece) {
      WriteText(translated);
      translated.clear();
    }
  }
  WriteText(translated);
}

// Raw bytes, with no conversion of encoding or line ends. Fewer bytes than asked for means the end
// of the file; only a stream error throws.
UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (nCount == 0) return 0;
  size_t n = fread(lpBuf, 1, nCount, m_pStream);
  if (n < nCount && ferror(m_pStream)) {
    int error = errno;
    clearerr(m_pStream);
    CFileException::ThrowOsError(static_cast<LONG>(port::ErrorFromErrno(error)), m_strFileName);
  }
  return static_cast<UINT>(n);
}

// The bytes may stay in the stream's buffer, so a full disk can show up as late as Flush, Seek or
// Close.
void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  port::FileSizeSignalGuard guard;
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (nCount == 0) return;
  if ((m_nOpenFlags & 3) == modeRead) AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, m_strFileName);
  if (fwrite(lpBuf, 1, nCount, m_pStream) != nCount) {
    int error = errno;
    clearerr(m_pStream);
    CFileException::ThrowOsError(static_cast<LONG>(port::ErrorFromErrno(error)), m_strFileName);
  }
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  port::FileSizeSignalGuard guard;
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  // Any value other than current or end counts from the beginning. Offsets are in bytes, not
  // characters.
  int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
  if (fseeko(m_pStream, static_cast<off_t>(lOff), whence) != 0)
    AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK, m_strFileName);
  return static_cast<ULONGLONG>(ftello(m_pStream));
}

ULONGLONG CStdioFile::GetPosition() const {
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  off_t position = ftello(m_pStream);
  if (position < 0) AfxThrowFileException(CFileException::badSeek, ERROR_SEEK, m_strFileName);
  return static_cast<ULONGLONG>(position);
}

ULONGLONG CStdioFile::GetLength() const {
  port::FileSizeSignalGuard guard;
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  // CFile works on the descriptor and does not see bytes still in the stream's buffer, so they are
  // written out first.
  fflush(m_pStream);
  return CFile::GetLength();
}

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
  port::FileSizeSignalGuard guard;
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  // Bytes left in the buffer would otherwise be written after the change and could lengthen the
  // file again.
  fflush(m_pStream);
  CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush() {
  port::FileSizeSignalGuard guard;
  if (m_pStream && fflush(m_pStream) != 0)
    CFileException::ThrowOsError(static_cast<LONG>(port::ErrorFromErrno(errno)), m_strFileName);
}

// All state is cleared before an error is thrown, because a stream is gone after fclose even when
// that fails, and a second close must not happen. The name is copied first for the exception.
void CStdioFile::Close() {
  port::FileSizeSignalGuard guard;
  int result = 0, error = 0;
  if (m_pStream) {
    result = fclose(m_pStream);
    error = errno;
  }
  m_pStream = nullptr;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  CString name = m_strFileName;
  m_strFileName.Empty();
  if (result != 0) CFileException::ThrowOsError(static_cast<LONG>(port::ErrorFromErrno(error)), name);
}

// Like Close but reports no error; buffered data is still written if the stream is closed. A
// stream that belongs to the caller is only let go.
void CStdioFile::Abort() {
  port::FileSizeSignalGuard guard;
  if (m_pStream && m_bCloseOnDelete) fclose(m_pStream);
  m_pStream = nullptr;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

// CStdioFileEx

CStdioFileEx::CStdioFileEx(LPCTSTR lpszFileName, UINT nOpenFlags) {
  CFileException error;
  if (!Open(lpszFileName, nOpenFlags, &error))
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

BOOL CStdioFileEx::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  m_bWriteUnicode = (nOpenFlags & modeWriteUnicode) != 0;
  // The flag belongs to this class, so it is removed before the base class sees the rest.
  return CStdioFile::Open(lpszFileName, nOpenFlags & ~static_cast<UINT>(modeWriteUnicode), pError);
}

void CStdioFileEx::WriteString(LPCTSTR lpsz) {
  if (!m_bWriteUnicode) {
    CStdioFile::WriteString(lpsz);
    return;
  }
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  // The mark goes only at the very start, so later strings follow on without another.
  if (GetPosition() == 0) {
    static const unsigned char bom[2] = {0xFF, 0xFE};
    Write(bom, 2);
  }
  // UTF-16LE code units as held, without line-end translation
  const Encoding saved = m_nEncoding;
  // WriteText takes its format from m_nEncoding, so the value is switched for this call and then
  // put back. The base WriteString is not used because it would add a CR before each LF. A null
  // string still leaves the mark in an empty file.
  m_nEncoding = encodingUtf16;
  WriteText(lpsz ? std::wstring_view(lpsz) : std::wstring_view());
  m_nEncoding = saved;
}
