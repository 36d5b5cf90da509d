// The product-database versions of the program folder: one database file per
// version under "Database", and the version list "Database\DefaultVersion.txt"
// that names the versions, the default one and whether the user may choose.
#pragma once

#include "afx.h"
#include "afxcoll.h"

// What the version list holds. Every line is upper-cased as it is read and is
// not trimmed (a trailing carriage return is no part of a line).
struct AFX_EXT_CLASS CDatabaseVersionList {
  // The lines that hold neither "SHOW" nor nothing, in file order.
  CStringArray m_arrVersion;
  // The first line without "SHOW"; empty when that line is blank or there is none.
  CString m_szDefault;
  // The last line holding "SHOW" is "SHOWDIALOG_TRUE"; 0 without such a line.
  int m_bShowDialog = 0;
};

// Static helpers; the class holds no data.
class AFX_EXT_CLASS CDatabaseVersion {
 public:
  // "%s\Database\Product%s.mdb" of the program folder and the version.
  static CString GetDatabaseFilePath(const CString& szVersion);
  // The default version of the version list; empty without a list.
  static CString GetDefaultVersion();
  // The default version's file, or "\data.mdb" when that file is missing.
  static CString GetDefaultVersionDatabaseFile();
  // The version a project file names, as the host should open it: the version
  // itself when the list holds it exactly (case-sensitive), otherwise (also for
  // an empty version or without a list) the default version.
  static CString GetDatabaseOfFileVersion(const CString& szVersion);
  // Reads the version list afresh. FALSE, with an empty list, when the file is
  // missing or is no text file (it holds control characters such as NUL).
  static BOOL ReadVersionList(CDatabaseVersionList& list);
};
