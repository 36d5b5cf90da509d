#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <cstdlib>
#include <string>

#include "HHelpers.h"

extern char** environ;

namespace {

// Writes a text as the value lpszValueName of the key root\lpszKey, creating the key.
// Refuses a missing root, key path, value name or data without touching the
// registry. Returns 1 when written.
int SetRegistryValue(HKEY hRoot, LPCWSTR lpszKey, LPCWSTR lpszValueName, LPCWSTR lpszData) {
  if (!hRoot || !lpszKey || !*lpszKey || !lpszValueName || !lpszData) {
    SetLastError(static_cast<DWORD>(E_INVALIDARG));
    return 0;
  }
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(hRoot, lpszKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &hKey, nullptr) !=
      ERROR_SUCCESS) {
    return 0;
  }
  const DWORD cbData = static_cast<DWORD>((wcslen(lpszData) + 1) * sizeof(wchar_t));
  const LSTATUS status = RegSetValueExW(hKey, lpszValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszData), cbData);
  RegCloseKey(hKey);
  return status == ERROR_SUCCESS ? 1 : 0;
}

std::string Utf8(const CString& str) { return port::WideToMultiByte(str.GetString(), CP_UTF8); }

// The user's data folder of the desktop conventions; empty when there is none.
std::string DataHome() {
  if (const char* p = std::getenv("XDG_DATA_HOME"); p && *p == '/') return p;
  if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.local/share";
  return std::string();
}

// A name made of letters, digits and the given extra characters only.
std::string SafeName(const std::string& text, const char* extra, bool bLower) {
  std::string out;
  for (unsigned char c : text) {
    const bool bPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (bPlain || (c && std::strchr(extra, c))) {
      out += bLower && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    } else {
      out += '-';
    }
  }
  return out;
}

bool HasControlChar(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// A string value of a desktop entry: backslashes escaped.
std::string DesktopString(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// One quoted argument of an Exec key: the quoting rule first, then the
// general string escape and the doubling of field-code percent signs.
std::string DesktopExecArgument(const std::string& arg) {
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string out;
  for (char c : DesktopString(quoted)) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

bool MakeFolders(const std::string& folder) {
  std::string path;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = folder.find('/', pos + 1);
    path = folder.substr(0, pos);
    if (!path.empty() && ::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Writes the file through a temporary one beside it, renamed over it at the end.
bool WriteFileAtomically(const std::string& path, const std::string& text) {
  return port::WriteFileAtomically(path, text.data(), text.size()) == ERROR_SUCCESS;
}

// Runs a desktop tool with one folder argument when it is installed; its
// output is discarded and its result does not matter.
void RunDesktopTool(const char* tool, const std::string& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(tool), const_cast<char*>(folder.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, tool, &actions, nullptr, argv, environ) == 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

// The icon file of a DefaultIcon value ("path" or "path,index"), when it exists.
std::string IconFile(const CString& strIcon) {
  CString strFile = strIcon;
  const int nComma = strFile.ReverseFind(L',');
  if (nComma > 0) {
    const CString strIndex = strFile.Mid(nComma + 1).Trim();
    if (!strIndex.IsEmpty() && strIndex.SpanIncluding(L"-0123456789") == strIndex) strFile = strFile.Left(nComma);
  }
  strFile.Trim();
  strFile.Trim(L'"');
  if (strFile.IsEmpty()) return std::string();
  const std::string native = port::NativePath(strFile.GetString());
  struct stat st;
  return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? native : std::string();
}

}  // namespace

HRegisterExt::HRegisterExt(CString strExtension, CString strDocumentType, CString strIcon, bool bOpenCommand)
    : m_strExtension(strExtension),
      m_strDocumentType(strDocumentType),
      m_strIcon(strIcon),
      m_bOpenCommand(bOpenCommand) {}

void HRegisterExt::regiserFileExt(CString strExtension, CString strDocumentType, CString strIcon, bool bOpenCommand) {
  HRegisterExt ext(strExtension, strDocumentType, strIcon, bOpenCommand);
  ext.registe();
}

void HRegisterExt::registe() {
  RegSetExtension();
  RegSetDocumentType();
  RegSetDesktopType();
}

int HRegisterExt::RegSetExtension() {
  if (m_strExtension.IsEmpty()) return 0;
  SetRegistryValue(HKEY_CLASSES_ROOT, m_strExtension.GetString(), L"", m_strDocumentType.GetString());
  const CString strShellNew = m_strExtension + _T("\\ShellNew\\NullFile");
  SetRegistryValue(HKEY_CLASSES_ROOT, strShellNew.GetString(), L"", L"");
  return 1;
}

int HRegisterExt::RegSetDocumentType() {
  if (m_strDocumentType.IsEmpty()) return 0;
  if (!m_strIcon.IsEmpty()) {
    const CString strKey = m_strDocumentType + _T("\\DefaultIcon");
    SetRegistryValue(HKEY_CLASSES_ROOT, strKey.GetString(), L"", m_strIcon.GetString());
  }
  if (!m_bOpenCommand) return 1;
  const CString strCommand = GetShellOpenCommand();
  if (!strCommand.IsEmpty()) {
    const CString strKey = m_strDocumentType + _T("\\shell\\open\\command");
    SetRegistryValue(HKEY_CLASSES_ROOT, strKey.GetString(), L"", strCommand.GetString());
  }
  return 1;
}

// The desktop's form of the same registration: a MIME type that the extension
// belongs to and a desktop entry that opens that type with the running program.
int HRegisterExt::RegSetDesktopType() {
  CString strExtension = m_strExtension;
  strExtension.TrimLeft(L'.');
  const std::string extension = Utf8(strExtension);
  const std::string documentType = Utf8(m_strDocumentType);
  if (extension.empty() || documentType.empty()) return 0;
  // Extensions and type names become file names and patterns: plain names only.
  if (SafeName(extension, "_+-", false) != extension) return 0;
  const std::string dataHome = DataHome();
  if (dataHome.empty()) return 0;

  const std::string name = SafeName(documentType, "_.+-", true);
  const std::string mimeType = "application/x-" + name;
  const std::string baseName = "vrfsuite-" + name;

  std::string lowerExtension = extension;
  for (char& c : lowerExtension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"" + XmlEscape(mimeType) + "\">\n"
      "    <comment>" + XmlEscape(documentType) + "</comment>\n"
      "    <glob pattern=\"*." + XmlEscape(lowerExtension) + "\"/>\n";
  if (lowerExtension != extension) xml += "    <glob pattern=\"*." + XmlEscape(extension) + "\"/>\n";
  xml += "  </mime-type>\n</mime-info>\n";
  const std::string mimeFolder = dataHome + "/mime";
  const std::string packages = mimeFolder + "/packages";
  if (!MakeFolders(packages) || !WriteFileAtomically(packages + "/" + baseName + ".xml", xml)) return 0;
  RunDesktopTool("update-mime-database", mimeFolder);

  if (!m_bOpenCommand) return 1;
  wchar_t szProgram[780] = {0};
  GetModuleFileNameW(nullptr, szProgram, 780);
  const std::string program = port::NativePath(szProgram);
  if (program.empty() || HasControlChar(program) || HasControlChar(documentType)) return 0;
  std::string title = program.substr(program.find_last_of('/') + 1);
  std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=" + DesktopString(title) + "\n"
      "Comment=" + DesktopString(documentType) + "\n"
      "Exec=" + DesktopExecArgument(program) + " %f\n"
      "MimeType=" + mimeType + ";\n"
      "NoDisplay=true\n"
      "Terminal=false\n";
  const std::string icon = IconFile(m_strIcon);
  if (!icon.empty() && !HasControlChar(icon)) entry += "Icon=" + DesktopString(icon) + "\n";
  const std::string applications = dataHome + "/applications";
  if (!MakeFolders(applications) || !WriteFileAtomically(applications + "/" + baseName + ".desktop", entry)) return 0;
  RunDesktopTool("update-desktop-database", applications);
  return 1;
}

CString HRegisterExt::GetShellOpenCommand() {
  wchar_t szProgram[780] = {0};
  GetModuleFileNameW(nullptr, szProgram, 780);
  CString strCommand;
  strCommand.Format(_T("\"%s\" %s"), szProgram, _T("\"%1\""));
  return strCommand;
}
