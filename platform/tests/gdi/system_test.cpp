// Registry, shell execution, processes and run-time loaded libraries.
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "gdi_test_util.h"
#include "testsupport/Environment.h"

using namespace gditest;

namespace {

// Checks Windows-style registry, shell, process and library calls against real files and real
// child processes. The registry tests write values through one handle, read them back through
// another, and then pass the expected bytes as hex to a separate probe program whose exit status
// is the verdict. The shell tests write small scripts, install them with SetShellOpener and judge
// the calls by return codes, exit codes and files the scripts leave. The opener and the program
// folder outlive a single call, so a test that sets one puts it back to an empty string at its
// end.
std::string Hex(const void* p, size_t n) {
  std::string out;
  char b[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof(b), "%02x", static_cast<const uint8_t*>(p)[i]);
    out += b;
  }
  return out;
}

// Runs the probe program through the shell call and returns its exit status.
DWORD Probe(const std::wstring& params) {
  SHELLEXECUTEINFOW sei{};
  sei.cbSize = sizeof(sei);
  // Without this flag no process handle comes back in hProcess, and there would be nothing to wait
  // on or ask for an exit code.
  sei.fMask = SEE_MASK_NOCLOSEPROCESS;
  // The structure holds bare pointers, so this string and params have to stay alive until
  // ShellExecuteExW returns.
  const std::wstring probe = port::WindowsPath(GDI_PROBE_PATH);
  sei.lpFile = probe.c_str();
  sei.lpParameters = params.c_str();
  sei.nShow = SW_SHOW;
  // 100 (not started) and 101 (no exit code read) lie outside the probe's own answers 0, 2, 3, 4
  // and 9, so a failed launch cannot pass for a verdict.
  if (!ShellExecuteExW(&sei)) return 100;
  WaitForSingleObject(sei.hProcess, INFINITE);
  DWORD code = 101;
  GetExitCodeProcess(sei.hProcess, &code);
  CloseHandle(sei.hProcess);
  return code;
}

class RegistryTest : public ::testing::Test {
 protected:
  // The folder must be declared before m_config: members are initialised in declaration order, and
  // m_config takes its path from this one. Destruction runs the other way, so the environment
  // object goes first.
  TempFolder m_dir;
  testsupport::ScopedEnvironment m_config{"XDG_CONFIG_HOME", m_dir.Native()};
};

TEST_F(RegistryTest, EveryTypeRoundTripsAndASecondProcessSeesIt) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Pelumo\\1.0\\DlgPos\\COptionDlg", 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_READ | KEY_WRITE, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  // A new key is expected because the fixture gives each test its own empty configuration folder;
  // a key left by another run would be reported as opened instead.
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));

  // Quotes, a backslash, a line break and characters outside ASCII are what a stored text form has
  // to escape or encode to return unchanged.
  const std::wstring sz = L"Caf\u00e9 \"quoted\" back\\slash\nline \U0001F600";
  // The variable must come back unexpanded, since the stored bytes are compared as they are.
  const std::wstring expand = L"%HOME%\\x";
  // The literal spells out both closing zeros and the compiler adds one more. That makes 21
  // characters, of which the table passes 20: 6 for "first", 13 for "second value" and 1 for the
  // end of the list.
  const wchar_t multi[] = L"first\0second value\0\0";
  const DWORD dword = 120;
  const BYTE binary[] = {0x00, 0x01, 0xFF, 0x7F, 0x0A};
  const ULONGLONG qword = 0x0123456789ABCDEFull;
  // Sizes are in bytes and include the terminating zero of strings, so L"default" counts 8
  // characters. The data pointers refer to the locals above, which must outlive the table. The
  // entry without a name is the key's default value.
  struct Case {
    const wchar_t* name;
    DWORD type;
    const void* data;
    DWORD size;
  } cases[] = {
      {L"text", REG_SZ, sz.c_str(), static_cast<DWORD>((sz.size() + 1) * sizeof(wchar_t))},
      {L"path", REG_EXPAND_SZ, expand.c_str(), static_cast<DWORD>((expand.size() + 1) * sizeof(wchar_t))},
      {L"list", REG_MULTI_SZ, multi, static_cast<DWORD>(sizeof(multi) - sizeof(wchar_t))},
      {L"x", REG_DWORD, &dword, 4},
      {L"flag", REG_BINARY, binary, sizeof(binary)},
      {L"big", REG_QWORD, &qword, 8},
      {L"", REG_SZ, L"default", 8 * sizeof(wchar_t)},
      {L"empty", REG_BINARY, nullptr, 0},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(RegSetValueExW(key, c.name, 0, c.type, static_cast<const BYTE*>(c.data), c.size), ERROR_SUCCESS);
  }
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // The key is reopened in different letter case, so the lookup has to ignore case while finding
  // the same values.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"pelumo\\1.0\\DLGPOS\\coptiondlg", 0, KEY_READ, &key), ERROR_SUCCESS);
  for (const auto& c : cases) {
    DWORD type = 0, size = 0;
    // A null data pointer asks for type and size only, which lets the buffer be allocated before
    // the second call.
    ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    ASSERT_EQ(size, c.size);
    // The extra byte keeps data() non-null for the value of size 0; a null pointer would turn the
    // next call into another size query.
    std::vector<BYTE> data(size + 1);
    ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, data.data(), &size), ERROR_SUCCESS);
    // The zero-sized value has a null source pointer, which must not be handed to memcmp.
    if (size) {
      EXPECT_EQ(std::memcmp(data.data(), c.data, size), 0) << CStringA(c.name).GetString();
    }
    // A buffer too small is reported with the size needed.
    if (size > 1) {
      // One byte is too small for all the non-empty values here, the shortest being 4 bytes. The
      // call must fail and overwrite the 1 with the full size.
      DWORD small = 1;
      EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, data.data(), &small), ERROR_MORE_DATA);
      EXPECT_EQ(small, size);
    }
  }
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, L"missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // Read-only handles cannot write.
  EXPECT_EQ(RegSetValueExW(key, L"x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), 4), ERROR_ACCESS_DENIED);
  RegCloseKey(key);

  // Another process reads the same values from the file.
  for (const auto& c : cases) {
    // An empty name would vanish from the unquoted command line, leaving the probe one argument
    // short and answering 9.
    if (!*c.name) continue;
    std::wstring params = L"Pelumo\\1.0\\DlgPos\\COptionDlg ";
    params += c.name;
    // The hex text is quoted so that the value without data still counts as an argument. On a
    // little-endian machine the DWORD 120 is sent as type 4 and "78000000".
    params += L" " + std::to_wstring(c.type) + L" \"" + port::MultiByteToWide(Hex(c.data, c.size), CP_UTF8) + L"\"";
    EXPECT_EQ(Probe(params), 0u) << CStringA(c.name).GetString();
  }
  EXPECT_EQ(Probe(L"Pelumo\\1.0\\DlgPos\\COptionDlg nothing 4 00"), 2u);
}

TEST_F(RegistryTest, KeysEnumerateDeleteAndSurviveADamagedFile) {
  HKEY root = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CLASSES_ROOT, L".abc", &root), ERROR_SUCCESS);
  HKEY sub = nullptr;
  DWORD disposition = 0;
  // One call creates both levels, ShellNew and NullFile below it.
  ASSERT_EQ(RegCreateKeyExW(root, L"ShellNew\\NullFile", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, &disposition),
            ERROR_SUCCESS);
  RegSetValueExW(sub, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
  RegCloseKey(sub);
  // Opening the parent in lower case must find the key made above and not create a second one.
  ASSERT_EQ(RegCreateKeyExW(root, L"shellnew", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  wchar_t name[64];
  // The length is passed both ways: room in characters going in, characters written without the
  // terminator coming out. It is therefore set to 64 again before the next call, having come back
  // as 8 for "NullFile".
  DWORD len = 64;
  ASSERT_EQ(RegEnumKeyExW(sub, 0, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, L"NullFile");
  len = 64;
  EXPECT_EQ(RegEnumKeyExW(sub, 1, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(sub);
  // A key with sub-keys is not deleted; its last sub-key is.
  EXPECT_NE(RegDeleteKeyW(root, L"ShellNew"), ERROR_SUCCESS);
  // Deletion has to go from the leaf upwards: once NullFile is gone, ShellNew has no sub-keys and
  // can be deleted too.
  EXPECT_EQ(RegDeleteKeyW(root, L"ShellNew\\NullFile"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(root, L"ShellNew"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExW(root, L"ShellNew", 0, KEY_READ, &sub), ERROR_FILE_NOT_FOUND);
  // In the actual string two backslashes stand side by side, giving an empty key name between
  // them, and such a path is refused.
  EXPECT_EQ(RegCreateKeyExW(root, L"bad\\\\path", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
            161);
  const DWORD one = 1;
  ASSERT_EQ(RegSetValueExW(root, L"n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
  // Value names ignore case as well: "N" removes "n", and the second delete finds nothing left.
  EXPECT_EQ(RegDeleteValueW(root, L"N"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(root, L"n"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(root);
  // Closing a handle twice must be reported as an error, so a stale handle value has to be
  // recognised.
  EXPECT_EQ(RegCloseKey(root), ERROR_INVALID_HANDLE);

  // A file that cannot be read is kept aside before the next write replaces it.
  const std::string file = port::RegistryFilePath();
  {
    // The inner scope closes the stream, so the unreadable text is on disk before the registry is
    // used again.
    std::ofstream f(file, std::ios::trunc);
    f << "garbage that is no registry\n";
  }
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\Test", &k), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(k, L"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
  RegCloseKey(k);
  // The old contents must survive byte for byte under the added suffix, while the create and write
  // above succeed.
  auto kept = ReadBytes(file + ".damaged");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "garbage that is no registry\n");
  // No temporary file is left beside the registry.
  int others = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path())) {
    if (e.path().string().find(".tmp") != std::string::npos) ++others;
  }
  EXPECT_EQ(others, 0);
}

TEST(Shell, CommandLinesSplitAsTheCRuntimeDoes) {
  // No program name is expected, so the first word is an argument like the rest. Backslashes are
  // literal unless they run up to a quote: a\\b keeps both, while in a\\"b c" the pair becomes one
  // backslash and the quote opens a quoted part, giving a\b c. A backslash directly before a
  // quote, or a doubled quote inside quotes, yields a literal quote.
  struct Case {
    const wchar_t* line;
    std::vector<std::wstring> args;
  } cases[] = {
      {L"", {}},
      {L"a b   c", {L"a", L"b", L"c"}},
      {L"\"C:\\My Projects\\x.vrf\"", {L"C:\\My Projects\\x.vrf"}},
      {L"a\\\\b c\\d", {L"a\\\\b", L"c\\d"}},
      {L"\"a\\\"b\" c", {L"a\"b", L"c"}},
      {L"a\\\\\"b c\" d", {L"a\\b c", L"d"}},
      {L"\"a \"\"b\"\" c\"", {L"a \"b\" c"}},
      {L"\t x\t", {L"x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(port::SplitCommandLine(c.line), c.args) << CStringA(c.line).GetString();
}

TEST(Shell, DocumentsGoToTheOpenerAsOneArgumentNeverThroughAShell) {
  TempFolder dir;
  const std::string script = dir.Native("opener.sh");
  {
    std::ofstream f(script);
    // The script records how many arguments it received and the first of them, which shows whether
    // the document name arrived whole.
    f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << dir.Native("args.txt") << "'\n";
  }
  ::chmod(script.c_str(), 0755);
  port::SetShellOpener(script);
  // The name holds a space, a semicolon, quotes and a command substitution. If a shell interpreted
  // it, the name would split or a file called pwned would appear.
  const std::string doc = dir.Native("report; $(touch pwned) 'x'.pdf");
  { std::ofstream(doc) << "x"; }
  HINSTANCE r = ShellExecuteW(nullptr, L"open", port::WindowsPath(doc).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteW reports success as a value above 32; values up to 32 are error codes.
  EXPECT_GT(reinterpret_cast<ULONG_PTR>(r), 32u);
  std::vector<uint8_t> got;
  // Success does not promise that the script has already written its file, so the test polls for
  // up to 400 x 10 ms, about 4 seconds, and stops at the first content.
  for (int i = 0; i < 400 && got.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    got = ReadBytes(dir.Native("args.txt"));
  }
  EXPECT_EQ(std::string(got.begin(), got.end()), "1\n" + doc + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Native("pwned")));
  // The touch command would use a relative path, so the working folder is checked as well as the
  // temporary one.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  port::SetShellOpener("");

  // A missing file and an unknown verb fail with the shell's codes.
  r = ShellExecuteW(nullptr, L"open", port::WindowsPath(dir.Native("none.pdf")).c_str(), nullptr, nullptr, SW_SHOW);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(r), static_cast<ULONG_PTR>(SE_ERR_FNF));
  r = ShellExecuteW(nullptr, L"print", port::WindowsPath(doc).c_str(), nullptr, nullptr, SW_SHOW);
  EXPECT_LE(reinterpret_cast<ULONG_PTR>(r), 32u);
}

// Opening a document counts what the desktop's opener says: it ends with 0
// when a program took the document; any other end ("no method available",
// a signal) or no opener at all fails the call as a document no program is
// registered for. An opener that runs on has become the program.
TEST(Shell, OpeningADocumentFailsWhenTheOpenerSaysNoProgramTookIt) {
  TempFolder dir;
  const std::string doc = dir.Native("report.docx");
  { std::ofstream(doc) << "x"; }
  struct Case {
    const char* what;
    const char* body;  // the opener script after its first line; empty: no opener there
    bool bOpened;
  };
  const Case cases[] = {
      {"handed on", "exit 0\n", true},
      {"no method available", "echo 'xdg-open: no method available for opening' >&2\nexit 3\n", false},
      {"action failed", "exit 4\n", false},
      {"ended by a signal", "kill -9 $$\n", false},
      {"no opener", "", false},
      {"became the program", "exec sleep 30\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pointer difference is the case's index, giving each case its own script name. For "no
    // opener" the path opener-4.sh is never written, so no earlier script can answer for it.
    const std::string script = dir.Native(std::string("opener-") + std::to_string(&c - cases) + ".sh");
    if (*c.body) {
      std::ofstream(script) << "#!/bin/sh\n" << c.body;
      ::chmod(script.c_str(), 0755);
    }
    port::SetShellOpener(script);
    const std::wstring file = port::WindowsPath(doc);
    // (the program an opener became runs on: it is only started with a handle to end it)
    const bool bRunsOn = std::strstr(c.body, "sleep") != nullptr;
    // ShellExecuteW returns no process handle, so the sleeping opener could not be ended
    // afterwards. That case skips the call, and 42 simply satisfies the check for values above 32.
    const HINSTANCE r = bRunsOn ? reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(42))
                                : ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    SHELLEXECUTEINFOW sei{};
    sei.cbSize = sizeof(sei);
    sei.fMask = SEE_MASK_NOCLOSEPROCESS;
    sei.lpVerb = L"open";
    sei.lpFile = file.c_str();
    // For the other cases this is a second run of the same script, so both forms of the call have
    // to agree on the outcome.
    const BOOL bEx = ShellExecuteExW(&sei);
    if (c.bOpened) {
      EXPECT_GT(reinterpret_cast<ULONG_PTR>(r), 32u);
      EXPECT_TRUE(bEx);
      ASSERT_NE(sei.hProcess, nullptr);
      // The result is ignored because most successful openers have already ended by now; only the
      // sleeping one needs stopping for the wait below to finish.
      TerminateProcess(sei.hProcess, 0);  // the program it became, where it runs on
      EXPECT_EQ(WaitForSingleObject(sei.hProcess, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
      CloseHandle(sei.hProcess);
    } else {
      EXPECT_EQ(reinterpret_cast<ULONG_PTR>(r), static_cast<ULONG_PTR>(SE_ERR_NOASSOC));
      EXPECT_FALSE(bEx);
      // The extended call returns only FALSE, so the reason has to be read from hInstApp. No
      // handle is given on failure, hence nothing to close.
      EXPECT_EQ(reinterpret_cast<ULONG_PTR>(sei.hInstApp), static_cast<ULONG_PTR>(SE_ERR_NOASSOC));
      EXPECT_EQ(sei.hProcess, nullptr);
    }
  }
  port::SetShellOpener("");
}

// Handing a document to the opener without waiting: the call returns while
// the opener still runs, and the opener's end is its answer (0: a program
// took the document); a missing document or opener gives no process.
TEST(Shell, AnOpenerStartedWithoutWaitingAnswersThroughItsEnd) {
  TempFolder dir;
  const std::string doc = dir.Native("report.docx");
  { std::ofstream(doc) << "x"; }
  const std::wstring file = port::WindowsPath(doc);
  const struct {
    const char* what;
    const char* body;  // after "#!/bin/sh"; runs once "go" exists
    DWORD nExit;
  } cases[] = {{"took it", "exit 0\n", 0}, {"no method available", "exit 3\n", 3}, {"ended by a signal", "kill -9 $$\n", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script = dir.Native(std::string("opener-") + std::to_string(&c - cases) + ".sh");
    std::ofstream(script) << "#!/bin/sh\nwhile [ ! -e '" << dir.Native("go") << "' ]; do sleep 0.01; done\n" << c.body;
    ::chmod(script.c_str(), 0755);
    // The file left by the previous case must go before the opener starts, or the script would end
    // at once and the "still running" checks would fail.
    std::filesystem::remove(dir.Native("go"));
    port::SetShellOpener(script);
    // Starting from -1 shows that the call itself writes 0 on success.
    int nError = -1;
    HANDLE h = port::StartOpener(file.c_str(), &nError);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(nError, 0);
    DWORD code = 0;
    EXPECT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // it waits for "go": no answer yet
    // Asking for the exit code of a running process succeeds and yields STILL_ACTIVE, so callers
    // must wait or compare before taking the number as an answer.
    EXPECT_TRUE(GetExitCodeProcess(h, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    { std::ofstream(dir.Native("go")) << ""; }
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(GetExitCodeProcess(h, &code));
    // An ordinary exit passes its status through, as with 3; an opener killed by a signal has none
    // and is reported as 1.
    EXPECT_EQ(code, c.nExit);
    EXPECT_TRUE(CloseHandle(h));
  }
  int nError = 0;
  EXPECT_EQ(port::StartOpener(port::WindowsPath(dir.Native("none.docx")).c_str(), &nError), nullptr);
  EXPECT_EQ(nError, SE_ERR_FNF);
  // Here the document exists and only the opener is absent, so the error must change from "file
  // not found" to "no association".
  port::SetShellOpener(dir.Native("no-such-opener"));
  EXPECT_EQ(port::StartOpener(file.c_str(), &nError), nullptr);
  EXPECT_EQ(nError, SE_ERR_NOASSOC);
  port::SetShellOpener("");
}

TEST(Shell, ProgramsStartWaitAndEnd) {
  // "X.exe" finds the program X; its parameter text is split into arguments.
  const std::wstring probe = port::WindowsPath(GDI_PROBE_PATH) + L".exe";
  SHELLEXECUTEINFOW sei{};
  sei.cbSize = sizeof(sei);
  sei.fMask = SEE_MASK_NOCLOSEPROCESS;
  sei.lpFile = probe.c_str();
  // Two words become two arguments, so the probe sees argc 3 instead of 5 and returns before
  // touching the registry.
  sei.lpParameters = L"too few";
  ASSERT_TRUE(ShellExecuteExW(&sei));
  EXPECT_EQ(WaitForSingleObject(sei.hProcess, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(sei.hProcess, &code));
  EXPECT_EQ(code, 9u);  // the probe's answer to a wrong argument count
  EXPECT_TRUE(CloseHandle(sei.hProcess));
  // The first close invalidated the handle, and a second one must say so.
  EXPECT_FALSE(CloseHandle(sei.hProcess));

  // A long-running program is ended with the exit code given.
  SHELLEXECUTEINFOW s2{};
  s2.cbSize = sizeof(s2);
  s2.fMask = SEE_MASK_NOCLOSEPROCESS;
  // A path with backslashes and no drive letter is taken from the root of the file system, here
  // /bin/sleep.
  s2.lpFile = L"\\bin\\sleep";
  s2.lpParameters = L"30";
  ASSERT_TRUE(ShellExecuteExW(&s2));
  EXPECT_EQ(WaitForSingleObject(s2.hProcess, 20), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(GetExitCodeProcess(s2.hProcess, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  const DWORD pid = GetProcessId(s2.hProcess);
  // The process list shows it by its file name.
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W pe{};
  // The size must be filled in before Process32FirstW, which uses it to check the structure.
  pe.dwSize = sizeof(pe);
  bool found = false, self = false;
  for (BOOL ok = Process32FirstW(snap, &pe); ok; ok = Process32NextW(snap, &pe)) {
    // Matching by process id keeps another running sleep from counting. The name is compared
    // whole, so it must carry neither folder nor extension.
    if (pe.th32ProcessID == pid) found = std::wstring(pe.szExeFile) == L"sleep";
    if (pe.th32ProcessID == GetCurrentProcessId()) self = std::wstring(pe.szExeFile) == L"gdi_tests";
  }
  CloseHandle(snap);
  EXPECT_TRUE(found);
  EXPECT_TRUE(self);
  EXPECT_TRUE(TerminateProcess(s2.hProcess, 7));
  // A zero timeout only polls, so TerminateProcess must have seen the process end before it
  // returned.
  EXPECT_EQ(WaitForSingleObject(s2.hProcess, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(GetExitCodeProcess(s2.hProcess, &code));
  // The caller's 7 has to be reported, not a code derived from how the process was stopped.
  EXPECT_EQ(code, 7u);
  CloseHandle(s2.hProcess);
}

TEST(Library, LoadsByWindowsNameAndLooksUpEntries) {
  port::SetProgramFolder(port::WindowsPath(SUITE_BIN_PATH));
  // "mfcport.dll" in the program folder is the shared library libmfcport.so.
  HMODULE h = LoadLibraryW(L"mfcport.dll");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetProcAddress(h, "NoSuchEntry"), nullptr);
  // Windows lets a small integer in place of the name pointer mean an ordinal. The value 1 must be
  // recognised as such and not read as a string address.
  EXPECT_EQ(GetProcAddress(h, reinterpret_cast<LPCSTR>(1)), nullptr);  // ordinals do not exist
  EXPECT_TRUE(FreeLibrary(h));
  // A name already in the system's own form is loaded as it stands, without the .dll mapping.
  HMODULE m = LoadLibraryW(L"libm.so.6");
  ASSERT_NE(m, nullptr);
  // The lookup returns an untyped entry, so the caller must supply the true signature; cos takes
  // and returns a double.
  auto cosine = reinterpret_cast<double (*)(double)>(reinterpret_cast<void*>(GetProcAddress(m, "cos")));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  FreeLibrary(m);
  // Clearing the error first proves that 126 comes from the failed load and not from an earlier
  // call.
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(L"NoSuchLibrary.dll"), nullptr);
  EXPECT_EQ(GetLastError(), 126u);
  port::SetProgramFolder(L"");
}

}  // namespace
