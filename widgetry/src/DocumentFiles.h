// Where the word-processor and spreadsheet stand-ins put a document they show:
// a new file of the desktop's documents folder named after the document's source,
// the date and time ("Quotation 2026-03-09 120000.xlsx"), numbered " (2)",
// " (3)" ... when that name is taken. A name is taken only by a file written
// whole, and only when no entry of that name exists at that moment, so two
// documents shown at once (two programs, or one program twice within a second)
// never share a file and none replaces another. An entry of the name that is a
// link counts as taken and is never followed. The documents folder is where a
// person looks for what they made, and the document outlives the program that
// opens it: it is the person's, not a scratch file.
#pragma once

#include <string>

#include "DocumentOpeners.h"
#include "afx.h"

namespace widgetry_documents {

// The user's temporary folder (Windows form), with its trailing backslash.
CString TempFolder();

// The desktop's documents folder (Windows form), with its trailing backslash:
// XDG_DOCUMENTS_DIR of the environment, else of the desktop's user-dirs.dirs
// (under XDG_CONFIG_HOME, default ~/.config), else the home folder, as
// xdg-user-dir finds it. A folder named there that is missing is the
// write's error (the person is told the file and why), never made silently.
CString DocumentsFolder();

// The name a document takes before its number and extension: the source's
// file name without folder and extension (szDefault when that is empty), a
// blank and the date and time now.
CString StampedName(const CString& strSource, const wchar_t* szDefault);

// Writes the bytes as a new file of the folder (Windows form, ending in a
// backslash) named strName + ".ext", or strName + " (n).ext" with the first
// number whose name is free. ERROR_SUCCESS and the file's path in strPath, or
// the error that stopped the write (a full disk, a folder that may not be
// written to or is missing) with the path it was to take; nothing is left
// behind then. Safe to call on a thread of its own.
DWORD WriteNewFile(const CString& strFolder, const CString& strName, const wchar_t* szExt, const std::string& bytes,
                   CString& strPath);

// The paper of the desktop's locale as a spreadsheet's paper code: 1 (Letter)
// where the locale prints on Letter, else 9 (A4). The locale is the one
// LC_ALL, LC_PAPER or LANG names, as the desktop's programs take it; one not
// installed here is judged by its territory ("en_US", "es_MX.UTF-8").
int DesktopPaperCode();
// The same paper in twips, portrait: Letter 12240 x 15840, A4 11906 x 16838.
void DesktopPaperTwips(int& nWidth, int& nHeight);

}  // namespace widgetry_documents
