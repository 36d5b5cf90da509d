#include "win/profile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win/codepage.h"
#include "win/crt.h"
#include "win/files.h"
#include "win/paths.h"

namespace {

// One process-wide lock: a read never sees a half-done write of this process.
std::mutex g_profileMutex;

// An advisory lock on the folder of a profile file, held by a write from
// reading the file to replacing it, so that writers in other processes wait
// for each other and none loses what another wrote. The folder carries the
// lock because every write replaces the file itself. Reads take no lock: a
// file is always replaced whole.
class WriteLock {
 public:
  explicit WriteLock(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    m_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd >= 0)
      while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~WriteLock() {
    if (m_fd >= 0) close(m_fd);  // closing releases the lock
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

 private:
  int m_fd = -1;
};

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring Trim(const std::wstring& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

bool SameName(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

enum class Encoding { Ansi, Utf8, Utf16 };

struct Line {
  enum Kind { Blank, Comment, Section, Entry, Other } kind = Other;
  std::wstring text;  // the line as read, without its line end
  std::string bytes;  // the line's bytes in the file, kept while it is unchanged
  bool fromFile = false;
  std::wstring eol;   // "\r\n", "\n", "\r" or empty for a last line without one
  std::wstring name;  // section name or key, trimmed
  std::wstring value; // entry value, trimmed
  bool hasValue = false;
};

Line ParseLine(std::wstring text, std::wstring eol) {
  Line line;
  line.text = std::move(text);
  line.eol = std::move(eol);
  std::wstring trimmed = Trim(line.text);
  if (trimmed.empty()) {
    line.kind = Line::Blank;
  } else if (trimmed[0] == L';') {
    line.kind = Line::Comment;
  } else if (trimmed[0] == L'[') {
    line.kind = Line::Section;
    size_t close = trimmed.find(L']');
    line.name = Trim(trimmed.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
  } else {
    line.kind = Line::Entry;
    size_t eq = trimmed.find(L'=');
    if (eq == std::wstring::npos) {
      line.name = trimmed;
    } else {
      line.name = Trim(trimmed.substr(0, eq));
      line.value = Trim(trimmed.substr(eq + 1));
      line.hasValue = true;
    }
  }
  return line;
}

class CProfile {
 public:
  // Reads the file; false when it does not exist or cannot be read.
  bool Load(const std::string& path) {
    m_path = path;
    m_read.clear();
    m_loaded = false;
    m_lines.clear();
    m_encoding = Encoding::Ansi;
    m_bom.clear();
    m_tail.clear();
    m_eol = L"\r\n";
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      m_error = port::ErrorFromErrno(errno, path);
      return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      close(fd);
      m_error = ERROR_ACCESS_DENIED;
      return false;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    m_read = bytes;
    m_loaded = true;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
      m_encoding = Encoding::Utf16;
      m_bom = bytes.substr(0, 2);
    } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      m_encoding = Encoding::Utf8;
      m_bom = bytes.substr(0, 3);
    }
    SplitLines(bytes.substr(m_bom.size()));
    return true;
  }

  // Writes the file through a temporary file beside it. Lines the write did
  // not change keep their bytes, even those that do not decode.
  bool Save() {
    std::string bytes = m_bom;
    for (const auto& line : m_lines) bytes += (line.fromFile ? line.bytes : Encode(line.text)) + Encode(line.eol);
    bytes += m_tail;
    // A write that changes nothing leaves the file as it is (a program writes
    // the same settings back at every start).
    if (m_loaded && bytes == m_read) return true;
    const DWORD error = port::WriteFileAtomically(m_path, bytes.data(), bytes.size());
    return error == ERROR_SUCCESS || Fail(error);
  }

  // Index of the first header of the section, or -1.
  int FindSection(const std::wstring& section) const {
    for (size_t i = 0; i < m_lines.size(); ++i)
      if (m_lines[i].kind == Line::Section && SameName(m_lines[i].name, section)) return static_cast<int>(i);
    return -1;
  }

  // One past the last line of the section that starts at `header`.
  size_t SectionEnd(int header) const {
    size_t i = static_cast<size_t>(header) + 1;
    while (i < m_lines.size() && m_lines[i].kind != Line::Section) ++i;
    return i;
  }

  // Where a new entry of the section goes: after its last non-blank line.
  size_t InsertPoint(int header) const {
    size_t end = SectionEnd(header);
    while (end > static_cast<size_t>(header) + 1 && m_lines[end - 1].kind == Line::Blank) --end;
    return end;
  }

  int FindKey(int header, const std::wstring& key) const {
    size_t end = SectionEnd(header);
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
      if (m_lines[i].kind == Line::Entry && SameName(m_lines[i].name, key)) return static_cast<int>(i);
    return -1;
  }

  std::vector<std::wstring> SectionNames() const {
    std::vector<std::wstring> names;
    for (const auto& line : m_lines)
      if (line.kind == Line::Section) names.push_back(line.name);
    return names;
  }

  std::vector<std::wstring> Keys(int header) const {
    std::vector<std::wstring> keys;
    size_t end = SectionEnd(header);
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
      if (m_lines[i].kind == Line::Entry) keys.push_back(m_lines[i].name);
    return keys;
  }

  std::vector<std::wstring> Entries(int header) const {
    std::vector<std::wstring> entries;
    size_t end = SectionEnd(header);
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
      if (m_lines[i].kind == Line::Entry)
        entries.push_back(m_lines[i].hasValue ? m_lines[i].name + L"=" + m_lines[i].value : m_lines[i].name);
    return entries;
  }

  Line MakeLine(const std::wstring& text) const { return ParseLine(text, m_eol); }

  // Makes sure the last line ends, so that a line can follow it.
  void EndLastLine() {
    if (!m_lines.empty() && m_lines.back().eol.empty()) m_lines.back().eol = m_eol;
  }

  int AddSection(const std::wstring& section) {
    EndLastLine();
    m_lines.push_back(MakeLine(L"[" + section + L"]"));
    return static_cast<int>(m_lines.size() - 1);
  }

  void InsertLine(size_t at, const std::wstring& text) {
    if (at == m_lines.size()) EndLastLine();
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), MakeLine(text));
  }

  void EraseSection(int header) {
    size_t end = SectionEnd(header);
    m_lines.erase(m_lines.begin() + header, m_lines.begin() + static_cast<std::ptrdiff_t>(end));
  }

  std::vector<Line>& Lines() { return m_lines; }
  const std::vector<Line>& Lines() const { return m_lines; }
  DWORD Error() const { return m_error; }

 private:
  bool Fail(DWORD error) {
    m_error = error;
    return false;
  }

  static constexpr unsigned kCr = 0x0D, kLf = 0x0A;

  size_t UnitSize() const { return m_encoding == Encoding::Utf16 ? 2 : 1; }

  // The code unit at a byte offset: a byte, or a UTF-16 unit.
  unsigned Unit(const std::string& bytes, size_t at) const {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    return m_encoding == Encoding::Utf16 ? b(at) | (b(at + 1) << 8) : b(at);
  }

  std::wstring Decode(const std::string& bytes) const {
    if (m_encoding == Encoding::Utf16)
      return port::FromUtf16LE(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size() / 2);
    return port::MultiByteToWide(bytes, m_encoding == Encoding::Utf8 ? CP_UTF8 : CP_ACP);
  }

  std::string Encode(const std::wstring& text) const {
    if (m_encoding == Encoding::Utf16) return port::ToUtf16LE(text);
    return port::WideToMultiByte(text, m_encoding == Encoding::Utf8 ? CP_UTF8 : CP_ACP);
  }

  // Splits the text at CR, LF or CR LF in whole code units (no multi-byte
  // code page uses those bytes inside a character); a last odd byte of a
  // UTF-16 file stays at the end.
  void SplitLines(const std::string& bytes) {
    const size_t unit = UnitSize();
    const size_t whole = bytes.size() - bytes.size() % unit;
    m_tail = bytes.substr(whole);
    bool eolKnown = false;
    size_t start = 0;
    while (start < whole) {
      size_t end = start;
      while (end < whole && Unit(bytes, end) != kCr && Unit(bytes, end) != kLf) end += unit;
      size_t next = end;
      std::wstring eol;
      if (end < whole) {
        eol.push_back(static_cast<wchar_t>(Unit(bytes, end)));
        next += unit;
        if (eol[0] == L'\r' && next < whole && Unit(bytes, next) == kLf) {
          eol.push_back(L'\n');
          next += unit;
        }
        if (!eolKnown) {
          m_eol = eol;
          eolKnown = true;
        }
      }
      std::string raw = bytes.substr(start, end - start);
      Line line = ParseLine(Decode(raw), eol);
      line.bytes = std::move(raw);
      line.fromFile = true;
      m_lines.push_back(std::move(line));
      start = next;
    }
  }

  std::string m_path;
  std::vector<Line> m_lines;
  Encoding m_encoding = Encoding::Ansi;
  std::string m_bom;   // the byte-order mark as read
  std::string m_tail;  // a last odd byte of a UTF-16 file
  std::string m_read;  // the file's bytes as Load read them
  bool m_loaded = false;
  std::wstring m_eol = L"\r\n";
  DWORD m_error = ERROR_SUCCESS;
};

// The full Windows name of a profile file; a name without a full path is
// taken from the program folder.
std::wstring ProfileName(LPCWSTR fileName) {
  std::wstring name = fileName;
  bool full = (!name.empty() && (name[0] == L'\\' || name[0] == L'/')) || (name.size() >= 2 && name[1] == L':');
  if (!full) name = port::ProgramFolder() + L"\\" + name;
  return name;
}

// The native path of a profile file.
std::string ProfilePath(LPCWSTR fileName) { return port::NativePath(ProfileName(fileName)); }

// ---------------------------------------------------------------------------
// Profiles as last read
//
// A program asks for settings many times a second (a switch each time it is
// consulted), so reads keep each file's lines as last read and take them again
// while neither the file nor its folder has changed on disk: the same inode,
// size and change times, and no entry made, removed or renamed in the folder
// (which would also change what the name stands for). A time stamp only tells
// a change apart from the state taken when that change came after the state's
// clock tick, so a state is trusted only once its times lie clearly before the
// moment it was taken; a file changed moments ago is read again each time
// until it has settled. A write of this process drops the file's lines.

struct DiskState {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};

  bool operator==(const DiskState& o) const {
    return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

DiskState StateOf(const std::string& path) {
  DiskState state;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return state;
  state.exists = true;
  state.dev = st.st_dev;
  state.ino = st.st_ino;
  state.size = st.st_size;
  state.mtime = st.st_mtim;
  state.ctime = st.st_ctim;
  return state;
}

// How far a state's times must lie before the moment it was taken: more than
// the file system clock's tick, which lags the precise clock by up to one.
constexpr long long kSettledNs = 50'000'000;

long long Ns(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

bool Settled(const DiskState& state, long long takenNs) {
  return !state.exists || (Ns(state.mtime) < takenNs - kSettledNs && Ns(state.ctime) < takenNs - kSettledNs);
}

long long NowNs() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return Ns(now);
}

std::string FolderOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

struct ReadProfile {
  std::string path;   // the native path the name stood for
  DiskState folder, file;
  bool settled = false;
  bool loaded = false;  // false: missing or unreadable
  std::unique_ptr<CProfile> profile;
  unsigned long run = 0;  // the ProfileReadRun in which the lines were compared with the disk (0: none)
};

// The live port::ProfileReadRun objects and the number of the outermost
// (the first is 1); guarded by g_profileMutex.
int g_nReadRuns = 0;
unsigned long g_nReadRun = 0;

// By full Windows name; guarded by g_profileMutex.
std::map<std::wstring, ReadProfile>& ReadProfiles() {
  static std::map<std::wstring, ReadProfile> profiles;
  return profiles;
}

// The file's lines as on disk now, nullptr when it is missing or unreadable.
// Call with g_profileMutex held; the answer lives until the next call.
const CProfile* ProfileOnDisk(LPCWSTR fileName) {
  if (!fileName || !*fileName) return nullptr;
  const std::wstring name = ProfileName(fileName);
  auto& profiles = ReadProfiles();
  const unsigned long run = g_nReadRuns > 0 ? g_nReadRun : 0;
  auto it = profiles.find(name);
  if (it != profiles.end() &&
      ((run != 0 && it->second.run == run) ||
       (it->second.settled && StateOf(FolderOfPath(it->second.path)) == it->second.folder &&
        StateOf(it->second.path) == it->second.file))) {
    it->second.run = run;
    return it->second.loaded ? it->second.profile.get() : nullptr;
  }
  ReadProfile read;
  const long long takenNs = NowNs();
  read.path = port::NativePath(name);
  // The states before the reading: a change meanwhile shows the next time.
  read.folder = StateOf(FolderOfPath(read.path));
  read.file = StateOf(read.path);
  read.settled = Settled(read.folder, takenNs) && Settled(read.file, takenNs);
  read.profile = std::make_unique<CProfile>();
  read.loaded = read.profile->Load(read.path);
  read.run = run;
  ReadProfile& kept = profiles[name] = std::move(read);
  return kept.loaded ? kept.profile.get() : nullptr;
}

// A write of this process: the file is read anew next time.
void ForgetProfile(LPCWSTR fileName) { ReadProfiles().erase(ProfileName(fileName)); }

DWORD CopyValue(const std::wstring& value, LPWSTR buffer, DWORD size) {
  if (value.size() >= size) {
    std::wmemcpy(buffer, value.c_str(), size - 1);
    buffer[size - 1] = L'\0';
    return size - 1;
  }
  std::wmemcpy(buffer, value.c_str(), value.size() + 1);
  return static_cast<DWORD>(value.size());
}

// Writes names as a NUL-separated list with a final NUL.
DWORD CopyList(const std::vector<std::wstring>& names, LPWSTR buffer, DWORD size) {
  std::wstring list;
  for (const auto& name : names) {
    list += name;
    list.push_back(L'\0');
  }
  if (size == 1) {
    buffer[0] = L'\0';
    return 0;
  }
  if (list.size() + 1 <= size) {
    std::wmemcpy(buffer, list.data(), list.size());
    buffer[list.size()] = L'\0';
    if (list.empty() && size >= 2) buffer[1] = L'\0';
    return static_cast<DWORD>(list.size());
  }
  std::wmemcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = L'\0';
  buffer[size - 1] = L'\0';
  return size - 2;
}

std::wstring StripQuotes(const std::wstring& value) {
  if (value.size() >= 2 && (value[0] == L'"' || value[0] == L'\'') && value.back() == value[0])
    return value.substr(1, value.size() - 2);
  return value;
}

std::wstring TrimRight(const std::wstring& text) {
  size_t last = text.size();
  while (last > 0 && IsBlank(text[last - 1])) --last;
  return text.substr(0, last);
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,
                               DWORD nSize, LPCWSTR lpFileName) {
  if (!lpReturnedString || nSize == 0) return 0;
  const std::wstring fallback = TrimRight(lpDefault ? lpDefault : L"");
  std::lock_guard<std::mutex> lock(g_profileMutex);
  const CProfile* profile = ProfileOnDisk(lpFileName);
  if (!lpAppName) return CopyList(profile ? profile->SectionNames() : std::vector<std::wstring>(), lpReturnedString, nSize);
  int header = profile ? profile->FindSection(Trim(lpAppName)) : -1;
  if (!lpKeyName) return CopyList(header >= 0 ? profile->Keys(header) : std::vector<std::wstring>(), lpReturnedString, nSize);
  int line = header >= 0 ? profile->FindKey(header, Trim(lpKeyName)) : -1;
  if (line < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyValue(fallback, lpReturnedString, nSize);
  }
  SetLastError(ERROR_SUCCESS);
  return CopyValue(StripQuotes(profile->Lines()[static_cast<size_t>(line)].value), lpReturnedString, nSize);
}

port::ProfileReadRun::ProfileReadRun() {
  std::lock_guard<std::mutex> lock(g_profileMutex);
  if (g_nReadRuns++ == 0) ++g_nReadRun;
}

port::ProfileReadRun::~ProfileReadRun() {
  std::lock_guard<std::mutex> lock(g_profileMutex);
  --g_nReadRuns;
}

UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName) {
  if (!lpAppName || !lpKeyName) return static_cast<UINT>(nDefault);
  wchar_t buffer[1024];
  if (GetPrivateProfileStringW(lpAppName, lpKeyName, L"", buffer, _countof(buffer), lpFileName) == 0)
    return static_cast<UINT>(nDefault);
  const wchar_t* p = buffer;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
  unsigned base = 10;
  if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X')) {
    base = 16;
    p += 2;
  }
  UINT value = 0;
  for (;; ++p) {
    unsigned digit;
    if (*p >= L'0' && *p <= L'9')
      digit = static_cast<unsigned>(*p - L'0');
    else if (base == 16 && *p >= L'a' && *p <= L'f')
      digit = static_cast<unsigned>(*p - L'a' + 10);
    else if (base == 16 && *p >= L'A' && *p <= L'F')
      digit = static_cast<unsigned>(*p - L'A' + 10);
    else
      break;
    if (digit >= base) break;
    value = value * base + digit;  // wraps as Windows does
  }
  return negative ? 0u - value : value;
}

BOOL WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName) {
  if (!lpAppName) {
    if (!lpKeyName && !lpString) return TRUE;  // a flush: nothing is cached
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_profileMutex);
  ForgetProfile(lpFileName);
  CProfile profile;
  const std::string path = ProfilePath(lpFileName);
  WriteLock fileLock(path);
  bool exists = profile.Load(path);
  if (!exists && profile.Error() != ERROR_FILE_NOT_FOUND) {
    SetLastError(profile.Error());
    return FALSE;
  }
  const std::wstring section = Trim(lpAppName);
  int header = profile.FindSection(section);
  if (!lpKeyName) {
    if (header < 0) return TRUE;
    profile.EraseSection(header);
  } else if (!lpString) {
    int line = header >= 0 ? profile.FindKey(header, Trim(lpKeyName)) : -1;
    if (line < 0) return TRUE;
    profile.Lines().erase(profile.Lines().begin() + line);
  } else {
    const std::wstring key = Trim(lpKeyName);
    if (header < 0) header = profile.AddSection(section);
    int line = profile.FindKey(header, key);
    if (line >= 0) {
      Line& entry = profile.Lines()[static_cast<size_t>(line)];
      std::wstring eol = entry.eol;
      entry = profile.MakeLine(entry.name + L"=" + lpString);
      entry.eol = eol;
    } else {
      profile.InsertLine(profile.InsertPoint(header), key + L"=" + lpString);
    }
  }
  if (!profile.Save()) {
    SetLastError(profile.Error());
    return FALSE;
  }
  return TRUE;
}

DWORD GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName) {
  if (!lpReturnedString || nSize == 0) return 0;
  std::lock_guard<std::mutex> lock(g_profileMutex);
  const CProfile* profile = lpAppName ? ProfileOnDisk(lpFileName) : nullptr;
  int header = profile ? profile->FindSection(Trim(lpAppName)) : -1;
  return CopyList(header >= 0 ? profile->Entries(header) : std::vector<std::wstring>(), lpReturnedString, nSize);
}

BOOL WritePrivateProfileSectionW(LPCWSTR lpAppName, LPCWSTR lpString, LPCWSTR lpFileName) {
  if (!lpAppName || !lpFileName || !*lpFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_profileMutex);
  ForgetProfile(lpFileName);
  CProfile profile;
  const std::string path = ProfilePath(lpFileName);
  WriteLock fileLock(path);
  bool exists = profile.Load(path);
  if (!exists && profile.Error() != ERROR_FILE_NOT_FOUND) {
    SetLastError(profile.Error());
    return FALSE;
  }
  const std::wstring section = Trim(lpAppName);
  int header = profile.FindSection(section);
  if (!lpString) {
    if (header < 0) return TRUE;
    profile.EraseSection(header);
  } else {
    if (header < 0) header = profile.AddSection(section);
    auto& lines = profile.Lines();
    size_t end = profile.SectionEnd(header);
    for (size_t i = end; i > static_cast<size_t>(header) + 1; --i)
      if (lines[i - 1].kind == Line::Entry || lines[i - 1].kind == Line::Other)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i - 1));
    size_t at = profile.InsertPoint(header);
    for (const wchar_t* p = lpString; *p; p += std::wcslen(p) + 1) {
      std::wstring entry = p;
      if (Trim(entry).empty()) continue;
      profile.InsertLine(at++, entry);
    }
  }
  if (!profile.Save()) {
    SetLastError(profile.Error());
    return FALSE;
  }
  return TRUE;
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR lpszReturnBuffer, DWORD nSize, LPCWSTR lpFileName) {
  return GetPrivateProfileStringW(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}
