// Paths, modules and folders.
//
// How suite code sees absolute paths: in Windows form without a drive. The
// native path "/opt/vrf/bin" is "\opt\vrf\bin" to the suite, so that
// FilePath() + _T("\\result\\x.emf") and the splitting of a module file name
// at its last backslash work as written. Every file call of the layer takes
// such a path (or a relative one, or one with forward slashes) and resolves
// it with NativePath. A leading drive ("C:\...") is dropped and the rest is
// taken from the root, so paths stored by older installations still open.
//
// Resolution matches each existing component without regard to case, as
// Windows does: "\result" and "\RESULT" name one folder. An exact match wins
// when several entries differ only in case; components that do not exist yet
// keep the case they are given.
#pragma once

#include <string>

#include "win/types.h"

namespace port {

// The native UTF-8 path for a path in Windows form (see above).
std::string NativePath(const wchar_t* windowsPath);
std::string NativePath(const std::wstring& windowsPath);
// The native form of the path as it is written, without the search: what
// NativePath gives when the path exists as written. A call that looks at the
// file anyway tries this first, and resolves through NativePath only when
// nothing is there, so that a file found as written costs one look-up.
std::string NativePathAsWritten(const std::wstring& windowsPath);
// The Windows form of a native path: slashes become backslashes.
std::wstring WindowsPath(const std::string& nativePath);
// The form a person reads: the native path with "/" as NativePath resolves it
// (existing components in their real case, no drive). Every path put into a
// title, a message or a list goes through it; the suite keeps its own form
// inside.
std::wstring DisplayPath(const std::wstring& windowsPath);
std::wstring DisplayPath(const wchar_t* windowsPath);

// The folder of the running executable in Windows form, without a trailing
// backslash. Tests redirect it with SetProgramFolder or the environment
// variable SUITE_PROGRAM_FOLDER (a native or Windows-form folder); the setter
// wins, and an empty text returns to the environment or the executable.
std::wstring ProgramFolder();
void SetProgramFolder(const std::wstring& folder);

// The module (shared library or executable) that holds an address.
HMODULE ModuleOfAddress(const void* address);

namespace detail {
// One per translation unit, so its address lies in the calling module.
[[maybe_unused]] static const char s_moduleAnchor = 0;
}  // namespace detail

// The module that the calling code belongs to.
[[maybe_unused]] static inline HMODULE ThisModule() { return ModuleOfAddress(&detail::s_moduleAnchor); }

}  // namespace port

// Module handles are the dynamic loader's handles (as dlopen returns them), so
// a handle from LoadLibrary and one from GetModuleHandle name the same module.
// A module name "Filekit.dll" also finds the shared library "libFilekit.so".
HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
// The module's full file name in Windows form. NULL is the executable. While a
// program folder is set for tests, the file name lies in that folder.
// Returns the length copied; a buffer too small gets a truncated, terminated
// name, nSize and ERROR_INSUFFICIENT_BUFFER as on Windows.
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);

DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);
BOOL SetCurrentDirectoryW(LPCWSTR lpPathName);
// The folder for temporary files ($TMPDIR or /tmp) with a trailing backslash.
DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
// Makes "<path>\<prefix, 3 characters><hex number>.tmp". With uUnique 0 the
// file is created empty and the number returned; otherwise only the name is made.
UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName);

#define GetModuleHandle GetModuleHandleW
#define GetModuleFileName GetModuleFileNameW
#define GetCurrentDirectory GetCurrentDirectoryW
#define SetCurrentDirectory SetCurrentDirectoryW
#define GetTempPath GetTempPathW
#define GetTempFileName GetTempFileNameW
