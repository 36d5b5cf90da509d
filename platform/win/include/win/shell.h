// Shell execution, processes and kernel-object handles.
//
// ShellExecuteW/ShellExecuteExW with the verb "open" (or none) start a program of
// the suite directly, and hand every other existing document, folder or URL to
// the desktop's opener ("xdg-open"). Nothing ever goes through a shell command
// line: programs start with posix_spawn and an argument vector.
//
// The opener's exit status counts: when it ends with another status than 0
// (xdg-open's "no method available": no program opens that kind of file) or
// cannot be started, the call fails with SE_ERR_NOASSOC, as on Windows for a
// document no program is registered for. The call waits up to three seconds
// for that verdict; an opener still running then has become the program
// (xdg-open without a desktop runs it in its place) and counts as success.
//
// A program of the suite is an executable file; a Windows name "X.exe" that
// does not exist as such also finds the program "X" beside it. Its parameter
// text (one Windows command line) is split into arguments as the Microsoft C
// run-time splits a command line (CommandLineToArgvW): blanks and tabs separate
// arguments; a double quote starts or ends a quoted part in which blanks are
// kept; 2n backslashes before a quote give n backslashes and the quote acts, 2n+1
// give n backslashes and a literal quote; "" inside a quoted part is a literal
// quote; other backslashes are literal. The unsplit text is also passed in the
// environment variable SUITE_COMMAND_LINE, for programs that take their whole
// command line as one value (a file path with blanks, given unquoted).
#pragma once

#include <string>
#include <vector>

#include "win/types.h"
#include "win/winuser.h"  // the show-window codes (SW_*)

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400
#define SEE_MASK_NOASYNC 0x00000100

#define WAIT_OBJECT_0 0x00000000L
#define WAIT_TIMEOUT 0x00000102L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
#define STILL_ACTIVE 259
#define PROCESS_TERMINATE 0x0001
#define PROCESS_QUERY_INFORMATION 0x0400
#define SYNCHRONIZE 0x00100000L
#define PROCESS_ALL_ACCESS 0x001FFFFF
#define TH32CS_SNAPPROCESS 0x00000002

typedef struct _SHELLEXECUTEINFOW {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
} SHELLEXECUTEINFOW, SHELLEXECUTEINFO, *LPSHELLEXECUTEINFOW, *LPSHELLEXECUTEINFO;

typedef struct tagPROCESSENTRY32W {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  WCHAR szExeFile[MAX_PATH];
} PROCESSENTRY32W, PROCESSENTRY32, *LPPROCESSENTRY32W, *LPPROCESSENTRY32;

// Returns a value greater than 32 on success, else an SE_ERR_ code.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                        LPCWSTR lpDirectory, INT nShowCmd);
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* pExecInfo);
#define ShellExecute ShellExecuteW
#define ShellExecuteEx ShellExecuteExW

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
DWORD GetProcessId(HANDLE Process);
DWORD GetCurrentProcessId();
BOOL CloseHandle(HANDLE hObject);

// The list of running processes: the executable's file name (name and
// extension) of every process this user may see, in process-id order.
HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID);
BOOL Process32FirstW(HANDLE hSnapshot, LPPROCESSENTRY32W lppe);
BOOL Process32NextW(HANDLE hSnapshot, LPPROCESSENTRY32W lppe);
#define Process32First Process32FirstW
#define Process32Next Process32NextW

namespace port {

// A handle that CloseHandle frees: other parts of the layer derive their
// kernel objects from it and register them.
struct KernelObject {
  virtual ~KernelObject() = default;
};
HANDLE RegisterKernelObject(KernelObject* pObject);
// The object of a handle, or nullptr when the handle is not a live kernel object.
KernelObject* LookUpKernelObject(HANDLE h);

// Splits one Windows command line into arguments (rules above).
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);
// The program that opens documents, folders and URLs ("xdg-open" by default;
// tests put a recorder in its place).
void SetShellOpener(const std::string& program);
// Hands an existing document to the desktop's opener and returns at once,
// without waiting for its verdict: the opener's process (WaitForSingleObject
// and GetExitCodeProcess: exit code 0 when a program took the document, any
// other when none did; STILL_ACTIVE while it has not said), for CloseHandle.
// nullptr with the shell's code in *pnError when the document does not exist
// (SE_ERR_FNF) or no opener could be started (SE_ERR_NOASSOC).
HANDLE StartOpener(LPCWSTR lpFile, int* pnError);

}  // namespace port
