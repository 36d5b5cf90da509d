// The Windows profile (INI file) functions.
//
// Files: UTF-16LE with a byte-order mark, UTF-8 with a byte-order mark, or
// 8-bit text in the ANSI code page; a rewrite keeps the file's encoding, its
// line ends, its comments and the order of its lines, and goes through a
// temporary file renamed over the target, so a failed write leaves the old
// file whole. A new file is 8-bit ANSI text with "\r\n" line ends, as Windows
// writes it.
//
// Names: sections and keys compare without regard to case; blanks around
// section names, keys and values are ignored, also in the names a caller
// passes (so the key "Version " finds "Version"). Lines beginning with ";"
// are comments.
//
// File names: a path in the suite's Windows form (win/paths.h). Windows looks
// for a file name without a full path in the Windows folder; here such a name
// is taken from the program folder (port::ProgramFolder), where the suite
// keeps its INI files. A NULL file name (win.ini) has no file here: reads
// give the default, writes fail.
#pragma once

#include "win/types.h"

// Reads a value. NULL section: the section names; NULL key: the keys of the
// section; both as NUL-terminated names followed by a final NUL. A value in
// matching single or double quotes loses them; a missing file, section or key
// gives the default with its trailing blanks removed. Returns the number of
// characters copied without the terminator; a value cut short by the buffer
// gives nSize - 1, a list cut short nSize - 2 (it still ends with two NULs).
DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,
                               DWORD nSize, LPCWSTR lpFileName);
// The leading number of the value: blanks, an optional sign, then decimal
// digits or "0x" and hexadecimal digits; a value without one gives 0, a
// missing or empty value the default.
UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName);
// Writes a value; a NULL value deletes the key, a NULL key the section. A
// missing file is created (its folder must exist).
BOOL WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName);
// The "key=value" lines of a section as a NUL-separated list (comments and
// blank lines left out); truncation as for the lists above.
DWORD GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName);
// Replaces the entries of a section with the "key=value" lines of a
// NUL-separated list; comments in the section stay. NULL deletes the section.
BOOL WritePrivateProfileSectionW(LPCWSTR lpAppName, LPCWSTR lpString, LPCWSTR lpFileName);
DWORD GetPrivateProfileSectionNamesW(LPWSTR lpszReturnBuffer, DWORD nSize, LPCWSTR lpFileName);

namespace port {

// While one lives (on any thread), each profile file is compared with the
// disk once: the reads after that take its lines as they were then, until
// the outermost one ends or a write of this process drops them. For a piece
// of work that reads the same switches again and again while the files can
// change only through the program (a page written under a modal progress
// window). Runs nest: the lines are held until the outermost ends.
class ProfileReadRun {
 public:
  ProfileReadRun();
  ~ProfileReadRun();
  ProfileReadRun(const ProfileReadRun&) = delete;
  ProfileReadRun& operator=(const ProfileReadRun&) = delete;
};

}  // namespace port

#define GetPrivateProfileString GetPrivateProfileStringW
#define GetPrivateProfileInt GetPrivateProfileIntW
#define WritePrivateProfileString WritePrivateProfileStringW
#define GetPrivateProfileSection GetPrivateProfileSectionW
#define WritePrivateProfileSection WritePrivateProfileSectionW
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesW
