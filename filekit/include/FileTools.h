// Path, file and text helpers shared by every library of the suite, and the
// conversion holder CXString.
#pragma once

#include <string>
#include <vector>

#include "afx.h"

// Paths and files. Paths are in the suite's Windows form.
AFX_EXT_API CString FilePath();  // the program folder, without a trailing backslash
AFX_EXT_API CString GetRunPath();
AFX_EXT_API int FileExists(CString strPath);
AFX_EXT_API bool FolderIsExist(CString strPath);
AFX_EXT_API bool NewFolder(CString strPath);
// DeleteFolder removes a folder with everything in it; EmptyFolder removes
// what is in it and keeps the folder. Neither follows a link: a link inside is
// removed as a name, and a path that is itself a link is left alone.
AFX_EXT_API void DeleteFolder(CString strPath);
AFX_EXT_API void EmptyFolder(CString strPath);
// Whether the path names a folder of this user itself, not a link to one.
AFX_EXT_API bool IsOwnFolder(const CString& strPath);
// Makes a folder of the program's own at the path, new, in a folder that is
// there: nothing is written into or through what already lies at the name.
// Where something lies there, the next free name "<path>-<n>" (n from 1) is
// made instead, and where all of those up to "-99" are taken, "<path>-" and
// six random letters; only with bRemakeOwn is a folder of this user at the
// name (no link) removed with its contents and made again. The folder made,
// empty when none could be made (the parent missing, no right).
AFX_EXT_API CString NewOwnFolder(const CString& strPath, bool bRemakeOwn);
// Why a file cannot be read as a project, looked at by its status alone (a
// pipe or a device is never opened): the English key of the reason ("The file
// does not exist.", "It is a folder, not a file.", ...), translated by the
// caller; null where nothing keeps it from being read.
AFX_EXT_API const wchar_t* FileOpenProblemKey(const std::string& native);
AFX_EXT_API CString GetFileName(CString strPath);
// "BLOCK%d"; consecutive calls give distinct names.
AFX_EXT_API CString GetRandName();
AFX_EXT_API int Is64Bit_OS();

// Texts and arrays; comparisons are exact. An empty separator gives the whole
// text as one piece.
AFX_EXT_API void SplitCString(CStringArray& arOut, CString strText, CString strSeparator);
AFX_EXT_API void NewSplitCString(CStringArray& arOut, CString strText, CString strSeparator, bool bKeepEmpty);
AFX_EXT_API void SplitCString(CString& strFirst, CString& strSecond, CString& strThird, CString strText,
                              CString strSeparator);
AFX_EXT_API int IsHaveString(CString strText, CStringArray& arTexts);
AFX_EXT_API int IsHaveString(CStringArray& arTexts, CStringArray& arCandidates);
AFX_EXT_API int IsEquialStringAr(CStringArray& arFirst, CStringArray& arSecond);
AFX_EXT_API int IsHaveAr(double dbValue, CArray<double, double>& arValues);
// Makes the names distinct, keeping the first of each: a later name that an
// earlier one has becomes "<name> (n)" with the smallest n from 2 that no name
// of the list has or took. Exact comparison. Returns the positions renamed.
AFX_EXT_API std::vector<size_t> MakeNamesDistinct(std::vector<CString>& names);
// For a combo box: 1 when one of its list entries equals the text.
template <class TComboBox>
int IsHaveAr(CString strText, TComboBox& combo) {
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString strEntry;
    combo.GetLBText(i, strEntry);
    if (strEntry == strText) return 1;
  }
  return 0;
}

// Encodings.
AFX_EXT_API CString MD5(const wchar_t* pszText);  // 32 uppercase hexadecimal digits
// The same digest of the text's form in the code page; empty when the code
// page cannot hold every character of the text.
AFX_EXT_API CString MD5InCodePage(const wchar_t* pszText, UINT nCodePage);
// New zero-filled blocks; release them with free.
AFX_EXT_API wchar_t* ANSIToUnicode(const char* pszText);
AFX_EXT_API char* UnicodeToUTF8(const wchar_t* pszText);
// Rewrites a UTF-16 text file as UTF-8 (lines joined, " </row>" spacing). A
// missing or unreadable source leaves the target as it was; the target is
// replaced in one step. The last error is ERROR_SUCCESS when the target was
// written, else why not.
AFX_EXT_API void UnicodeToUtf8(CString strSource, CString strTarget);

class AFX_EXT_CLASS CXString {
 public:
  CXString(const CString& str);
  CXString(wchar_t* psz);
  CXString(const wchar_t* psz);
  CXString(char* psz);
  CXString(const char* psz);
  ~CXString();

  CString _2CString();
  // A new 260-byte array (delete[]) with the ANSI form; a longer form is cut
  // at a character boundary to 259 bytes.
  char* _2char();
  const char* _2const_char();
  wchar_t* _2TCHAR();
  const wchar_t* _2const_TCHAR();

  static CString fromStdString(const std::string& str);
  static std::string toStdString(const CString& str);
  static CString removeEnterCode(const CString& str);

 private:
  CString m_str;
  std::string m_strAnsi;  // the form _2const_char hands out
};
