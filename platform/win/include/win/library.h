// Run-time loaded libraries over dlopen and dlsym.
//
// A Windows library name maps to the shared library of the suite: "Heatcalc.dll"
// (with or without a folder) is tried as given, then as "libHeatcalc.so" and
// "Heatcalc.so" in the same folder; a name without a folder is looked up in the
// program folder first, then through the normal search of the dynamic loader.
// Module handles are dlopen handles, as GetModuleHandleW returns them.
#pragma once

#include "win/types.h"

typedef LONG_PTR(WINAPI* FARPROC)();

HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
BOOL FreeLibrary(HMODULE hLibModule);

#define LoadLibrary LoadLibraryW
#define LoadLibraryEx LoadLibraryExW
#define AfxLoadLibrary LoadLibraryW
#define AfxFreeLibrary FreeLibrary
