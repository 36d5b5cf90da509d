/*
 * Copies a folder tree file by file while a progress window shows how far it has come. The
 * constructor counts the source's files first, because that total is the range of the bar. The
 * copy then recurses through the subfolders and advances the bar once per file, and the destructor
 * takes the window down.
 */
#include "CopyFolder.h"

#include "FileTools.h"
#include "afxfile.h"
#include "win/files.h"

namespace {
CString WithSeparator(CString strFolder) {
  if (strFolder.IsEmpty() || strFolder.Right(1) != L"\\") strFolder += L"\\";
  return strFolder;
}
}  // namespace

CCopyFolder::CCopyFolder(CString strSource, CString strDestination, CString strTitle, CString strText)
    : m_strTitle(strTitle), m_strText(strText), m_strSource(strSource), m_strDestination(strDestination) {
  GetFileCount(m_strSource, m_nFileCount);
  m_Progress.SetTitle(m_strTitle);
  m_Progress.GoModal(L"Progress");
  m_Progress.SetText(m_strText);
  m_Progress.SetRange(0, m_nFileCount, 1);
}

CCopyFolder::~CCopyFolder() { m_Progress.DestroyWindow(); }

void CCopyFolder::SetTitle(CString strTitle) {
  m_strTitle = strTitle;
  m_Progress.SetTitle(m_strTitle);
}

// Adds to nCount without resetting it, so the recursion sums all levels: two files beside a
// subfolder of three give 5. Folders are not counted.
void CCopyFolder::GetFileCount(CString strFolder, int& nCount) {
  CFileFind finder;
  BOOL bMore = finder.FindFile(WithSeparator(strFolder) + L"*.*");
  while (bMore) {
    // FindNextFile loads the entry read below; its result only says whether another follows, so
    // the last entry is still handled.
    bMore = finder.FindNextFile();
    if (finder.IsDots()) continue;
    if (finder.IsDirectory())
      GetFileCount(finder.GetFilePath(), nCount);
    else
      ++nCount;
  }
  finder.Close();
}

bool CCopyFolder::CopyFolderFilesToNewFlolder(CString strSource, CString strDestination) {
  if (strSource.IsEmpty()) strSource = m_strSource;
  if (strDestination.IsEmpty()) strDestination = m_strDestination;
  // The destination is a prefix of the new paths: it needs its separator.
  strDestination = WithSeparator(strDestination);
  bool bAll = true;
  CFileFind finder;
  BOOL bMore = finder.FindFile(WithSeparator(strSource) + L"*.*");
  while (bMore) {
    bMore = finder.FindNextFile();
    // Following "." or ".." would recurse without end.
    if (finder.IsDots()) continue;
    const CString strName = finder.GetFileName();
    if (finder.IsDirectory()) {
      const CString strNewFolder = strDestination + strName;
      // A folder that already exists is no failure, so trees merge.
      if (!NewFolder(strNewFolder) && !FolderIsExist(strNewFolder)) bAll = false;
      if (!CopyFolderFilesToNewFlolder(finder.GetFilePath(), strNewFolder + L"\\")) bAll = false;
    } else {
      // FALSE lets the copy overwrite an existing file. A failure clears the result but the
      // remaining files are still tried.
      if (!CopyFileW(finder.GetFilePath(), strDestination + strName, FALSE)) bAll = false;
      ++m_nCopied;
      m_Progress.StepIt();
      m_Progress.PeekAndPump(TRUE);
    }
  }
  finder.Close();
  return bAll;
}
