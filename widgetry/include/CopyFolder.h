// Copies every file of a folder tree into another folder while a modal
// progress window counts the files.
#pragma once

#include "ProgressWnd.h"
#include "afx.h"

class CCopyFolder {
 public:
  CCopyFolder(CString strSource, CString strDestination, CString strTitle, CString strText);
  virtual ~CCopyFolder();
  CCopyFolder(const CCopyFolder&) = delete;
  CCopyFolder& operator=(const CCopyFolder&) = delete;

  void SetTitle(CString strTitle);
  // Copies the tree (empty texts: the folders given to the constructor). False
  // when any file or sub-folder could not be copied; the others are copied.
  bool CopyFolderFilesToNewFlolder(CString strSource, CString strDestination);

  int GetFileCount() const { return m_nFileCount; }
  int GetCopiedCount() const { return m_nCopied; }
  CProgressWnd& GetProgressWnd() { return m_Progress; }

 protected:
  void GetFileCount(CString strFolder, int& nCount);

  CString m_strTitle;
  CString m_strText;
  CString m_strSource;
  CString m_strDestination;
  int m_nFileCount = 0;
  int m_nCopied = 0;
  CProgressWnd m_Progress;
};
