// Small pieces the main window's sources share: the translation of a key and
// the hidden status line that receives the library's status texts.
#pragma once

#include "HSendMessage.h"
#include "afxwin.h"

// The program folder's "default.ini", where several windows keep their keys.
CString DefaultIniPath();

// The translation of an English key in the current language; the key itself
// while no translation object exists.
AFX_EXT_API CString MainText(const wchar_t* szKey);

// The save-file question for a project file ("vrf"): the title is the
// translated key, followed by the filter; with bLibraryResources the library's
// own resources are installed while it is shown. The chosen path, or false.
AFX_EXT_API bool AskProjectSavePath(const wchar_t* szTitleKey, bool bLibraryResources, CString& szPath);
// The folder of the current project's file, where the project file dialogs
// start; empty for a project without a file.
AFX_EXT_API CString ProjectFileFolder();

// The status line of the main window: a hidden static that keeps the last
// status or note line the library sent (HSendMessage's target window).
class CStatusLine : public CStatic {
 protected:
  afx_msg LRESULT OnText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
