/*
 * Turns a product version into the path of its database file and reads the text list that names
 * the versions. Nothing is cached: each lookup parses the list again, so an edited list counts
 * from the next call. When the read fails, the lookups go on with an empty list and so with an
 * empty default version.
 */
#include "DatabaseVersion.h"

#include "FileTools.h"
#include "afxfile.h"

namespace {

CString VersionListPath() { return FilePath() + L"\\Database\\DefaultVersion.txt"; }

// An 8-bit file with a NUL byte is no text file; a file with a UTF-16
// byte-order mark holds NUL bytes in every Latin character.
bool HasNulByte(const CString& szPath) {
  CFile file;
  if (!file.Open(szPath, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) return false;
  unsigned char buffer[4096];
  bool bFirst = true;
  for (UINT nRead; (nRead = file.Read(buffer, sizeof buffer)) > 0; bFirst = false) {
    if (bFirst && nRead >= 2 && buffer[0] == 0xFF && buffer[1] == 0xFE) return false;
    for (UINT i = 0; i < nRead; i++)
      if (buffer[i] == 0) return true;
  }
  return false;
}

bool HasControlCharacter(const CString& szLine) {
  for (int i = 0; i < szLine.GetLength(); i++)
    if (szLine[i] < 0x20 && szLine[i] != L'\t') return true;
  return false;
}

}  // namespace

CString CDatabaseVersion::GetDatabaseFilePath(const CString& szVersion) {
  CString szPath;
  szPath.Format(L"%s\\Database\\Product%s.mdb", FilePath().GetString(), szVersion.GetString());
  return szPath;
}

BOOL CDatabaseVersion::ReadVersionList(CDatabaseVersionList& list) {
  list = CDatabaseVersionList();
  const CString szPath = VersionListPath();
  CStdioFile file;
  if (!file.Open(szPath, CFile::modeRead | CFile::typeText | CFile::shareDenyNone)) return FALSE;
  if (HasNulByte(szPath)) return FALSE;
  // Lines gather in a local list, so a control character found halfway leaves the caller an empty
  // list and not the lines before it.
  CDatabaseVersionList read;
  bool bDefaultFound = false;
  for (CString szLine; file.ReadString(szLine);) {
    // The original read in text mode, which drops the carriage return of "\r\n".
    if (!szLine.IsEmpty() && szLine[szLine.GetLength() - 1] == L'\r') szLine.Truncate(szLine.GetLength() - 1);
    if (HasControlCharacter(szLine)) return FALSE;
    szLine.MakeUpper();
    if (szLine.Find(L"SHOW") >= 0) {
      read.m_bShowDialog = szLine == L"SHOWDIALOG_TRUE" ? 1 : 0;
      continue;
    }
    // A blank first line also sets the flag: a "V1" after it joins the versions but does not
    // become the default.
    if (!bDefaultFound) {
      read.m_szDefault = szLine;
      bDefaultFound = true;
    }
    if (!szLine.IsEmpty()) read.m_arrVersion.Add(szLine);
  }
  list = read;
  return TRUE;
}

CString CDatabaseVersion::GetDefaultVersion() {
  CDatabaseVersionList list;
  ReadVersionList(list);
  return list.m_szDefault;
}

CString CDatabaseVersion::GetDefaultVersionDatabaseFile() {
  CString szFile = GetDatabaseFilePath(GetDefaultVersion());
  if (GetFileAttributesW(szFile) == INVALID_FILE_ATTRIBUTES) return FilePath() + L"\\data.mdb";
  return szFile;
}

CString CDatabaseVersion::GetDatabaseOfFileVersion(const CString& szVersion) {
  CDatabaseVersionList list;
  ReadVersionList(list);
  if (szVersion.IsEmpty()) return list.m_szDefault;
  // Listed names were upper-cased on reading, so a project that names "v2" does not match "V2" and
  // gets the default.
  for (const CString& szListed : list.m_arrVersion)
    if (szListed == szVersion) return szVersion;
  return list.m_szDefault;
}
