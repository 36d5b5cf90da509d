// The registry over one per-user text file.
//
// File layout (UTF-8): a first line "VRFSUITE REGISTRY 1", then one section per
// key, "[HKEY_CURRENT_USER\Software\Name]", followed by its values:
//   "name"=sz:"text"        REG_SZ (all characters, a stored zero as \0)
//   "name"=expand:"text"    REG_EXPAND_SZ
//   "name"=multi:"text"     REG_MULTI_SZ (the zeros between the texts as \0)
//   "name"=dword:0000007b   REG_DWORD
//   "name"=hex(3):01,ff     any other type, or text whose size is not whole
// The default value is written @. In quoted text \\, \", \n, \r, \t and \0 are
// escapes, and \u{hex} stands for any other control character and for a lone
// surrogate. A key path that holds such characters, or begins with a quote, is
// written quoted in its section header: ["HKEY_CURRENT_USER\\Software\\A\nB"].
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "windows.h"

#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018L
#endif
#ifndef ERROR_CANTREAD
#define ERROR_CANTREAD 1012L
#endif
#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161L
#endif

namespace {

// Must equal the first line of the file exactly. With another text here, existing files count as
// damaged and load as an empty tree.
const char kMagic[] = "VRFSUITE REGISTRY 1";

// Folds case for key paths and value names, one character at a time. towlower follows the current
// C locale, so the keys of the tree and the texts looked up in it must be lowered under the same
// locale.
std::wstring Lower(const std::wstring& s) {
  std::wstring out(s);
  for (auto& c : out) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return out;
}

// The data is the raw bytes the caller passed, whatever the type; a name that is empty marks the
// default value.
struct Value {
  std::wstring name;
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
};

// Values stay in the order they were first set, which is also the index order of RegEnumValueW. No
// two names in one key may differ by case alone.
struct Key {
  std::wstring path;  // as first written, e.g. HKEY_CURRENT_USER\Software\X
  std::vector<Value> values;
};

using Tree = std::map<std::wstring, Key>;  // by lower-case full path

const wchar_t* RootName(HKEY h) {
  // The predefined keys are negative 32-bit numbers, sign-extended.
  const auto v = reinterpret_cast<ULONG_PTR>(h);
  // An ordinary handle is a pointer from NewHandle, whose upper half is not all ones.
  // 0xFFFFFFFF80000001 passes this test and its lower half then selects HKEY_CURRENT_USER.
  if ((v >> 32) != 0xFFFFFFFFu) return nullptr;
  switch (static_cast<uint32_t>(v)) {
    case 0x80000000u: return L"HKEY_CLASSES_ROOT";
    case 0x80000001u: return L"HKEY_CURRENT_USER";
    case 0x80000002u: return L"HKEY_LOCAL_MACHINE";
    case 0x80000003u: return L"HKEY_USERS";
    case 0x80000005u: return L"HKEY_CURRENT_CONFIG";
    default: return nullptr;
  }
}

// What an opened HKEY points to. It holds the path and not a Key pointer, because a reload clears
// the tree and would leave such a pointer dangling; each call looks the path up again.
struct Handle {
  std::wstring path;
  REGSAM access = 0;
};

std::string Utf8(const std::wstring& w) { return port::WideToMultiByte(w, CP_UTF8); }
std::wstring Wide(const std::string& s) { return port::MultiByteToWide(s, CP_UTF8); }

// Characters that a line of the file cannot hold as they are.
bool NeedsEscape(wchar_t c) {
  // Control characters would break or blur the line format, while surrogates and numbers above
  // 0x10FFFF have no valid UTF-8 form.
  return c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) || static_cast<uint32_t>(c) > 0x10FFFF;
}

// The inverse of Unquote. Escaping is done on the wide text before the conversion, so the UTF-8
// converter is not handed a character it cannot encode.
std::string Quote(const std::wstring& text) {
  std::wstring esc;
  for (wchar_t c : text) {
    switch (c) {
      case L'\\': esc += L"\\\\"; break;
      case L'"': esc += L"\\\""; break;
      case L'\n': esc += L"\\n"; break;
      case L'\r': esc += L"\\r"; break;
      case L'\t': esc += L"\\t"; break;
      case L'\0': esc += L"\\0"; break;
      default:
        if (NeedsEscape(c)) {
          wchar_t buf[24];
          swprintf(buf, 24, L"\\u{%x}", static_cast<unsigned>(c));
          esc += buf;
        } else {
          esc.push_back(c);
        }
    }
  }
  return "\"" + Utf8(esc) + "\"";
}

// Reads a quoted text at pos; false when it is malformed.
bool Unquote(const std::string& line, size_t& pos, std::wstring& out) {
  // Works in two passes: the first finds the closing quote in the bytes, the second converts to
  // wide text and decodes the escapes. On success pos stands just past the closing quote; on
  // failure pos and out may already have changed.
  if (pos >= line.size() || line[pos] != '"') return false;
  std::string raw;
  ++pos;
  while (pos < line.size() && line[pos] != '"') {
    if (line[pos] == '\\' && pos + 1 < line.size()) {
      raw.push_back(line[pos]);
      raw.push_back(line[pos + 1]);
      pos += 2;
    } else {
      raw.push_back(line[pos++]);
    }
  }
  if (pos >= line.size()) return false;
  ++pos;
  std::wstring w = Wide(raw);
  out.clear();
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] != L'\\' || i + 1 >= w.size()) {
      out.push_back(w[i]);
      continue;
    }
    const wchar_t e = w[++i];
    switch (e) {
      case L'n': out.push_back(L'\n'); break;
      case L'r': out.push_back(L'\r'); break;
      case L't': out.push_back(L'\t'); break;
      // Just one digit belongs to this escape: \01 reads as a zero followed by the character 1.
      case L'0': out.push_back(L'\0'); break;
      case L'u': {
        const size_t close = w.find(L'}', i);
        if (i + 1 >= w.size() || w[i + 1] != L'{' || close == std::wstring::npos) return false;
        out.push_back(static_cast<wchar_t>(std::wcstoul(w.substr(i + 2, close - i - 2).c_str(), nullptr, 16)));
        i = close;
        break;
      }
      default: out.push_back(e); break;
    }
  }
  return true;
}

// The section header of a key: its path as it is, or quoted when the path
// holds characters a line cannot hold or would read as quoted.
std::string Header(const std::wstring& path) {
  // Backslashes alone do not call for quotes, so an ordinary path is written plainly, with single
  // backslashes. A leading quote does, or ParseHeader would try to decode the path.
  const bool quote = (!path.empty() && path.front() == L'"') || std::any_of(path.begin(), path.end(), NeedsEscape);
  return "[" + (quote ? Quote(path) : Utf8(path)) + "]";
}

// The key path of a section header line. Older files wrote every path as it
// is, so a header that does not read as quoted text is taken as it stands.
// False for a path no call can name (one holding a zero).
bool ParseHeader(const std::string& line, std::wstring& path) {
  // The caller has checked for both brackets, so the line has at least two characters and the
  // subtraction cannot wrap.
  const std::string inner = line.substr(1, line.size() - 2);
  size_t pos = 0;
  // Text after the closing quote also means the header was not quoted. The plain reading replaces
  // whatever Unquote had already put in path.
  if (inner.empty() || inner.front() != '"' || !Unquote(inner, pos, path) || pos != inner.size()) path = Wide(inner);
  return path.find(L'\0') == std::wstring::npos;
}

std::vector<uint8_t> TextBytes(const std::wstring& text) {
  std::vector<uint8_t> b(text.size() * sizeof(wchar_t));
  if (!b.empty()) std::memcpy(b.data(), text.data(), b.size());
  return b;
}

// Picks the most readable form that gives back exactly the same type and bytes through ParseValue.
// Sizes that do not fit their type fall through to the hex form.
std::string FormatValue(const Value& v) {
  std::string out = v.name.empty() ? "@=" : Quote(v.name) + "=";
  // With a wchar_t of 4 bytes, 8 bytes are two characters, but 7 bytes cannot be written as text
  // without losing some.
  const bool whole = v.data.size() % sizeof(wchar_t) == 0;
  if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ || v.type == REG_MULTI_SZ) && whole) {
    std::wstring text(v.data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(text.data(), v.data.data(), v.data.size());
    out += v.type == REG_SZ ? "sz:" : v.type == REG_EXPAND_SZ ? "expand:" : "multi:";
    return out + Quote(text);
  }
  // A DWORD value of 26 is written dword:0000001a. With any size but 4 bytes, the value goes out
  // as hex instead, so its length survives.
  if (v.type == REG_DWORD && v.data.size() == 4) {
    DWORD d;
    std::memcpy(&d, v.data.data(), 4);
    char buf[16];
    std::snprintf(buf, sizeof(buf), "dword:%08x", d);
    return out + buf;
  }
  char head[32];
  // The type is written in decimal and ParseValue reads it in base 10; only the bytes after the
  // colon are hexadecimal.
  std::snprintf(head, sizeof(head), "hex(%u):", static_cast<unsigned>(v.type));
  out += head;
  for (size_t i = 0; i < v.data.size(); ++i) {
    char b[4];
    std::snprintf(b, sizeof(b), i ? ",%02x" : "%02x", v.data[i]);
    out += b;
  }
  return out;
}

// Reads one line made by FormatValue. After a false return v may be partly filled, so the caller
// must drop it.
bool ParseValue(const std::string& line, Value& v) {
  size_t pos = 0;
  if (line.compare(0, 2, "@=") == 0) {
    v.name.clear();
    pos = 2;
  } else {
    // A name with a zero in it cannot be asked for by any call.
    if (!Unquote(line, pos, v.name) || v.name.find(L'\0') != std::wstring::npos || pos >= line.size() ||
        line[pos] != '=')
      return false;
    ++pos;
  }
  // Moves pos past the prefix only when it matches, so the tests below can be tried one after
  // another from the same place.
  auto starts = [&](const char* p) {
    const size_t n = std::strlen(p);
    if (line.compare(pos, n, p) != 0) return false;
    pos += n;
    return true;
  };
  std::wstring text;
  if (starts("sz:")) {
    v.type = REG_SZ;
  } else if (starts("expand:")) {
    v.type = REG_EXPAND_SZ;
  } else if (starts("multi:")) {
    v.type = REG_MULTI_SZ;
  } else if (starts("dword:")) {
    v.type = REG_DWORD;
    char* end = nullptr;
    const unsigned long d = std::strtoul(line.c_str() + pos, &end, 16);
    // strtoul leaves end where it began when it finds no digits; a plain result of 0 could not
    // tell that from a stored zero.
    if (end == line.c_str() + pos) return false;
    const DWORD dw = static_cast<DWORD>(d);
    v.data.resize(4);
    std::memcpy(v.data.data(), &dw, 4);
    return true;
  } else if (starts("hex(")) {
    char* end = nullptr;
    v.type = static_cast<DWORD>(std::strtoul(line.c_str() + pos, &end, 10));
    pos = static_cast<size_t>(end - line.c_str());
    if (!starts("):")) return false;
    // For 01,ff this stores the bytes 1 and 255. An empty list is valid and gives a value without
    // data. Each round must consume at least one digit, so the loop always advances.
    v.data.clear();
    while (pos + 1 < line.size() + 1 && pos < line.size()) {
      char* e2 = nullptr;
      const unsigned long b = std::strtoul(line.c_str() + pos, &e2, 16);
      if (e2 == line.c_str() + pos || b > 0xFF) return false;
      v.data.push_back(static_cast<uint8_t>(b));
      pos = static_cast<size_t>(e2 - line.c_str());
      if (pos < line.size() && line[pos] == ',') ++pos;
    }
    return true;
  } else {
    return false;
  }
  // Shared by the three text types, which differ only in the type set above. Zeros inside the text
  // come back from their escapes, so the byte count is the one that was stored.
  if (!Unquote(line, pos, text)) return false;
  v.data = TextBytes(text);
  return true;
}

// A null name means the default value, the same as an empty one. The pointer goes into k.values,
// so adding or erasing a value there makes it invalid.
Value* FindValue(Key& k, LPCWSTR name) {
  const std::wstring n = Lower(name ? name : L"");
  for (auto& v : k.values) {
    if (Lower(v.name) == n) return &v;
  }
  return nullptr;
}

// Holds the tree in memory as a cache of the file and is the one way to it. Each access goes
// through Run, which takes the locks, refreshes the cache if the file has changed, calls the given
// function and saves a change before it lets go.
class Store {
 public:
  static Store& Get() {
    // Made on first use and not destroyed, so calls made while the process exits still find it.
    static Store* s = new Store;
    return *s;
  }

  std::string FilePath() const {
    std::string base;
    // Only an absolute XDG_CONFIG_HOME counts. With HOME set to /home/me and no such variable, the
    // file is /home/me/.config/vrfsuite/registry.reg. The environment is read at each call, so the
    // path can change while the process runs.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') {
      base = x;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      base = std::string(home) + "/.config";
    } else {
      base = "/tmp";
    }
    return base + "/vrfsuite/registry.reg";
  }

  // Runs fn with the current tree under the cross-process lock; when fn
  // changed the tree (returns true) the file is rewritten.
  template <class Fn>
  LONG Run(bool write, Fn fn) {
    // Protects the members between threads, while the file lock below works between processes. The
    // mutex is not recursive, so fn must not call Run or any Reg function that does.
    std::lock_guard<std::mutex> guard(m_mutex);
    const std::string path = FilePath();
    const std::string dir = path.substr(0, path.rfind('/'));
    if (write) MakeDirs(dir);
    // The lock is on a file of its own because Save replaces the registry file by a rename, and a
    // lock on the old file would not hold back those who open the new one.
    int lockFd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A read goes on without the lock, as when the directory does not exist yet and there is
    // nothing to read; a write stops here.
    if (lockFd < 0 && write) return ERROR_ACCESS_DENIED;
    if (lockFd >= 0) ::flock(lockFd, write ? LOCK_EX : LOCK_SH);
    // Must come after the lock, so that a writer builds on the latest file and does not undo
    // another process's change.
    Reload(path);
    bool changed = false;
    LONG rc = fn(m_tree, changed);
    // The lock is still held here, which makes reading, changing and saving one step for other
    // processes that take it.
    if (rc == ERROR_SUCCESS && changed && write) {
      rc = Save(path);
      if (rc != ERROR_SUCCESS) m_stamp.clear();  // read the file again next time: the change was not kept
    }
    if (lockFd >= 0) {
      ::flock(lockFd, LOCK_UN);
      ::close(lockFd);
    }
    return rc;
  }

 private:
  static void MakeDirs(const std::string& dir) {
    std::string cur;
    std::stringstream ss(dir);
    std::string part;
    while (std::getline(ss, part, '/')) {
      // The slash at the start of the path gives an empty first part. Results of mkdir are not
      // looked at, since a directory that exists also reports an error; a real failure shows when
      // Run opens the lock file for writing.
      if (part.empty()) continue;
      cur += "/" + part;
      ::mkdir(cur.c_str(), 0700);
    }
  }

  // A cheap sign of whether the file has changed. A file put in place by a rename normally has
  // another inode, even if size and time agree. It is not empty in any case, so an empty m_stamp
  // always forces a reload.
  static std::string Stamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "none";
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) +
           "." + std::to_string(st.st_mtim.tv_nsec);
  }

  void Reload(const std::string& path) {
    const std::string stamp = Stamp(path);
    // The path is compared too, since the environment may have moved the file since the last call.
    if (stamp == m_stamp && m_path == path) return;
    m_path = path;
    // Recorded even if parsing below finds faults, so a damaged file is not parsed again at each
    // call; m_damaged remembers its state until Save.
    m_stamp = stamp;
    m_tree.clear();
    m_damaged = false;
    std::ifstream f(path, std::ios::binary);
    if (!f) return;
    std::string line;
    if (!std::getline(f, line) || line != kMagic) {
      // The tree stays empty, but the flag makes Save copy the old content aside before writing
      // over it.
      m_damaged = true;
      return;
    }
    // Points into the map, whose elements stay in place as others are added.
    Key* cur = nullptr;
    while (std::getline(f, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      if (line.front() == '[' && line.back() == ']') {
        std::wstring p;
        if (!ParseHeader(line, p)) {
          m_damaged = true;
          // Without this, the values under the bad header would land in the key before it.
          cur = nullptr;
          continue;
        }
        // A section that appears twice is merged into one key, which takes the later spelling of
        // the path.
        Key& k = m_tree[Lower(p)];
        k.path = p;
        cur = &k;
        continue;
      }
      Value v;
      if (!cur || !ParseValue(line, v)) {
        m_damaged = true;
        continue;
      }
      // A name twice in one key is no file this layer wrote: the later value
      // wins, as a later write would, and the file is kept aside.
      if (Value* same = FindValue(*cur, v.name.c_str())) {
        *same = std::move(v);
        m_damaged = true;
        continue;
      }
      cur->values.push_back(std::move(v));
    }
  }

  // Writes the tree; the error that stopped it, or ERROR_SUCCESS.
  DWORD Save(const std::string& path) {
    // A file this layer could not read completely is copied aside first, and
    // replaced only by the rename of a complete new file.
    if (m_damaged) {
      std::ifstream in(path, std::ios::binary);
      const std::string damaged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // Without a copy of the damaged file nothing may replace it, so a failed open stops the
      // save.
      if (!in.eof() && in.fail()) return ERROR_CANTREAD;
      const DWORD error = port::WriteFileAtomically(path + ".damaged", damaged.data(), damaged.size());
      if (error != ERROR_SUCCESS) return error;
    }
    std::string out = std::string(kMagic) + "\n";
    // Map order writes a parent before its sub-keys, as a path sorts ahead of any longer path that
    // begins with it.
    for (const auto& [lower, key] : m_tree) {
      out += "\n" + Header(key.path) + "\n";
      for (const auto& v : key.values) out += FormatValue(v) + "\n";
    }
    const DWORD error = port::WriteFileAtomically(path, out.data(), out.size());
    if (error != ERROR_SUCCESS) return error;
    m_damaged = false;
    // Taken under the lock, so it describes the file just written, and the next Run need not read
    // it back.
    m_stamp = Stamp(path);
    return ERROR_SUCCESS;
  }

  std::mutex m_mutex;
  Tree m_tree;
  std::string m_stamp;
  std::string m_path;
  // Set when some part of the file could not be read into m_tree; a rewrite would lose that part.
  bool m_damaged = false;
};

// Guards the set below and the handles in it. It is held only briefly and not while Store's mutex
// is taken.
std::mutex g_handleMutex;
// The set of open handles. A pointer is followed only after it has been found here, so a closed or
// made-up HKEY gives an error instead of a bad memory access.
std::unordered_set<Handle*>& Handles() {
  static auto* s = new std::unordered_set<Handle*>;
  return *s;
}

// The key path and rights of a handle; predefined roots have every right.
bool Resolve(HKEY h, std::wstring& path, REGSAM& access) {
  if (const wchar_t* root = RootName(h)) {
    path = root;
    access = KEY_ALL_ACCESS;
    return true;
  }
  std::lock_guard<std::mutex> lock(g_handleMutex);
  auto* handle = reinterpret_cast<Handle*>(h);
  if (!Handles().count(handle)) return false;
  // Copied out under the lock, because another thread may close the handle as soon as it is
  // released.
  path = handle->path;
  access = handle->access;
  return true;
}

HKEY NewHandle(const std::wstring& path, REGSAM access) {
  auto* h = new Handle{path, access};
  std::lock_guard<std::mutex> lock(g_handleMutex);
  Handles().insert(h);
  return reinterpret_cast<HKEY>(h);
}

// Joins a sub-key path to a key path; false for an empty component.
bool Join(const std::wstring& base, LPCWSTR sub, std::wstring& out) {
  out = base;
  if (!sub || !*sub) return true;
  std::wstring s(sub);
  while (!s.empty() && s.back() == L'\\') s.pop_back();
  if (s.empty()) return true;
  if (s.front() == L'\\') return false;
  size_t start = 0;
  while (start <= s.size()) {
    const size_t end = std::min(s.find(L'\\', start), s.size());
    if (end == start) return false;
    out += L"\\" + s.substr(start, end - start);
    start = end + 1;
  }
  return true;
}

// Paths start with a name from RootName, so one without a backslash is the root alone.
bool IsRootPath(const std::wstring& path) { return path.find(L'\\') == std::wstring::npos; }

// The key itself when it exists; roots always exist.
Key* FindKey(Tree& t, const std::wstring& path) {
  // A root is added to the tree on demand, even in a read. That is not reported as a change, so it
  // reaches the file only when something else is saved. The pointer holds until the key is erased
  // or the tree reloaded.
  auto it = t.find(Lower(path));
  if (it != t.end()) return &it->second;
  if (IsRootPath(path)) {
    Key& k = t[Lower(path)];
    k.path = path;
    return &k;
  }
  return nullptr;
}

// Direct sub-keys of a key, in name order.
std::vector<const Key*> Children(const Tree& t, const std::wstring& path) {
  std::vector<const Key*> out;
  // The closing backslash keeps a\bc from counting as a child of a\b. Keys with this prefix lie
  // together in the sorted map, so the scan can stop at the first one without it.
  const std::wstring prefix = Lower(path) + L"\\";
  for (auto it = t.lower_bound(prefix); it != t.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    // A further backslash marks a deeper level: under a\b, the key a\b\c is listed and a\b\c\d is
    // not.
    if (it->first.find(L'\\', prefix.size()) == std::wstring::npos) out.push_back(&it->second);
  }
  return out;
}

// For a root, rfind gives npos, and adding 1 wraps it to 0, so the whole name is returned.
std::wstring LastPart(const std::wstring& path) { return path.substr(path.rfind(L'\\') + 1); }

}  // namespace

std::string port::RegistryFilePath() { return Store::Get().FilePath(); }

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired, LPSECURITY_ATTRIBUTES,
                        PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  std::wstring base, path;
  REGSAM access;
  if (!Resolve(hKey, base, access)) return ERROR_INVALID_HANDLE;
  if (!Join(base, lpSubKey, path)) return ERROR_BAD_PATHNAME;
  DWORD disposition = REG_OPENED_EXISTING_KEY;
  LONG rc = Store::Get().Run(true, [&](Tree& t, bool& changed) -> LONG {
    // Opening a key that exists needs no right to create; that is asked for only when something
    // must be added.
    if (FindKey(t, path)) return ERROR_SUCCESS;
    if (!(access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    // Every missing key on the way is made.
    std::wstring cur;
    size_t start = 0;
    // For HKEY_CURRENT_USER\Software\X the prefixes tried are the root, then Software, then X, so
    // no key is made without its parents.
    while (start <= path.size()) {
      const size_t end = std::min(path.find(L'\\', start), path.size());
      cur = path.substr(0, end);
      if (!FindKey(t, cur)) {
        Key& k = t[Lower(cur)];
        k.path = cur;
        changed = true;
      }
      start = end + 1;
    }
    disposition = REG_CREATED_NEW_KEY;
    return ERROR_SUCCESS;
  });
  if (rc != ERROR_SUCCESS) return rc;
  if (lpdwDisposition) *lpdwDisposition = disposition;
  *phkResult = NewHandle(path, samDesired ? samDesired : KEY_ALL_ACCESS);
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  return RegCreateKeyExW(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, phkResult,
                         nullptr);
}

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  std::wstring base, path;
  REGSAM access;
  if (!Resolve(hKey, base, access)) return ERROR_INVALID_HANDLE;
  if (!Join(base, lpSubKey, path)) return ERROR_BAD_PATHNAME;
  // Only checks that the key exists at this moment. The handle does not keep it alive: after a
  // deletion, reading or setting a value through it gives ERROR_KEY_DELETED.
  LONG rc = Store::Get().Run(false, [&](Tree& t, bool&) -> LONG {
    return FindKey(t, path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
  if (rc != ERROR_SUCCESS) return rc;
  *phkResult = NewHandle(path, samDesired);
  return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  return RegOpenKeyExW(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  std::wstring path;
  REGSAM access;
  if (!Resolve(hKey, path, access)) return ERROR_INVALID_HANDLE;
  if (!(access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  return Store::Get().Run(false, [&](Tree& t, bool&) -> LONG {
    Key* k = FindKey(t, path);
    if (!k) return ERROR_KEY_DELETED;
    Value* v = FindValue(*k, lpValueName);
    if (!v) return ERROR_FILE_NOT_FOUND;
    // Set before the size check, so the caller learns the type even with ERROR_MORE_DATA.
    if (lpType) *lpType = v->type;
    const DWORD size = static_cast<DWORD>(v->data.size());
    if (!lpcbData) return ERROR_SUCCESS;
    // A null lpData asks for the size only and succeeds. For 12 bytes of data and room for 8,
    // nothing is copied and 12 is returned in lpcbData.
    if (lpData && *lpcbData < size) {
      *lpcbData = size;
      return ERROR_MORE_DATA;
    }
    if (lpData && size) std::memcpy(lpData, v->data.data(), size);
    *lpcbData = size;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  std::wstring path;
  REGSAM access;
  if (!Resolve(hKey, path, access)) return ERROR_INVALID_HANDLE;
  if (!(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  return Store::Get().Run(true, [&](Tree& t, bool& changed) -> LONG {
    Key* k = FindKey(t, path);
    if (!k) return ERROR_KEY_DELETED;
    Value* v = FindValue(*k, lpValueName);
    if (!v) {
      // The name keeps the spelling of its first write; later writes find it in any case and
      // replace only type and data. The pointer is taken after push_back, which may move the
      // values.
      k->values.push_back(Value{lpValueName ? lpValueName : L"", REG_NONE, {}});
      v = &k->values.back();
    }
    v->type = dwType;
    v->data.assign(lpData, lpData + cbData);
    changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  std::wstring path;
  REGSAM access;
  if (!Resolve(hKey, path, access)) return ERROR_INVALID_HANDLE;
  if (!(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  return Store::Get().Run(true, [&](Tree& t, bool& changed) -> LONG {
    Key* k = FindKey(t, path);
    if (!k) return ERROR_KEY_DELETED;
    const std::wstring n = Lower(lpValueName ? lpValueName : L"");
    auto it = std::find_if(k->values.begin(), k->values.end(), [&](const Value& v) { return Lower(v.name) == n; });
    if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
    // Later values move down by one: once index 0 is deleted, the old index 1 is the new 0, which
    // matters to a caller in the middle of RegEnumValueW.
    k->values.erase(it);
    changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  std::wstring base, path;
  REGSAM access;
  if (!Resolve(hKey, base, access)) return ERROR_INVALID_HANDLE;
  if (!lpSubKey || !*lpSubKey || !Join(base, lpSubKey, path)) return ERROR_INVALID_PARAMETER;
  return Store::Get().Run(true, [&](Tree& t, bool& changed) -> LONG {
    // A sub-key of backslashes alone joins to the base itself, so the path can still be a root
    // here.
    if (IsRootPath(path)) return ERROR_ACCESS_DENIED;
    auto it = t.find(Lower(path));
    if (it == t.end()) return ERROR_FILE_NOT_FOUND;
    if (!Children(t, path).empty()) return ERROR_ACCESS_DENIED;  // sub-keys first, as on Windows
    t.erase(it);
    changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR, LPDWORD,
                      PFILETIME) {
  std::wstring path;
  REGSAM access;
  if (!Resolve(hKey, path, access)) return ERROR_INVALID_HANDLE;
  if (!lpName || !lpcchName) return ERROR_INVALID_PARAMETER;
  return Store::Get().Run(false, [&](Tree& t, bool&) -> LONG {
    // The list is built anew for each call, so an index is only steady while no sub-key is added
    // or removed between calls.
    auto kids = Children(t, path);
    if (dwIndex >= kids.size()) return ERROR_NO_MORE_ITEMS;
    const std::wstring name = LastPart(kids[dwIndex]->path);
    // The size passed in counts the closing zero and the size given back does not: Software needs
    // room for 9 and returns 8.
    if (name.size() + 1 > *lpcchName) return ERROR_MORE_DATA;
    wmemcpy(lpName, name.c_str(), name.size() + 1);
    *lpcchName = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                      LPBYTE lpData, LPDWORD lpcbData) {
  std::wstring path;
  REGSAM access;
  if (!Resolve(hKey, path, access)) return ERROR_INVALID_HANDLE;
  if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  return Store::Get().Run(false, [&](Tree& t, bool&) -> LONG {
    Key* k = FindKey(t, path);
    if (!k) return ERROR_KEY_DELETED;
    if (dwIndex >= k->values.size()) return ERROR_NO_MORE_ITEMS;
    // The reference is used only inside Run, where the locks keep the tree from changing.
    const Value& v = k->values[dwIndex];
    if (v.name.size() + 1 > *lpcchValueName) return ERROR_MORE_DATA;
    wmemcpy(lpValueName, v.name.c_str(), v.name.size() + 1);
    *lpcchValueName = static_cast<DWORD>(v.name.size());
    if (lpType) *lpType = v.type;
    if (lpcbData) {
      const DWORD size = static_cast<DWORD>(v.data.size());
      // The name, its length and the type have been written by now, so with ERROR_MORE_DATA only
      // the data is left out.
      if (lpData && *lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
      }
      if (lpData && size) std::memcpy(lpData, v.data.data(), size);
      *lpcbData = size;
    }
    return ERROR_SUCCESS;
  });
}

LSTATUS RegFlushKey(HKEY hKey) {
  std::wstring path;
  REGSAM access;
  // Every change is on disk when its call returns.
  return Resolve(hKey, path, access) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegCloseKey(HKEY hKey) {
  // Roots are not in the set of handles, so closing one does nothing and succeeds.
  if (RootName(hKey)) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> lock(g_handleMutex);
  auto* h = reinterpret_cast<Handle*>(hKey);
  // Erasing by pointer value does not touch the memory, so a second close is refused here before
  // delete is reached.
  if (!Handles().erase(h)) return ERROR_INVALID_HANDLE;
  delete h;
  return ERROR_SUCCESS;
}
