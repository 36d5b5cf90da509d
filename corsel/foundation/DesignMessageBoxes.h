// Message boxes and the window title of the design library.
//
// The functions show a text the caller has already translated. Error and
// warning boxes carry the program title as caption; a one-shot window hook
// replaces the captions of the standard buttons by their translations.
//
// Polyglot exports message boxes of the same names and arguments for the other
// libraries; the namespace keeps this library's own apart from them, so a
// process that loads both never binds one library's calls to the other's.
#pragma once

#include "afx.h"

inline namespace corsel_design {
AFX_EXT_API int _TRS_MessageBox(HWND hWnd, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);
AFX_EXT_API int _TRS_MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);
}  // namespace corsel_design
AFX_EXT_API void _TRS_AfxMessageBox(LPCTSTR lpszText, int bWarning);
AFX_EXT_API void _3MessageBox(CString szText);
AFX_EXT_API int MessageQuery(HWND hWnd, CString szCaption, CString szText);
AFX_EXT_API int _MessageBox(HWND hWnd, CString szCaption, CString szText, UINT nType);
AFX_EXT_API CString GetSoftwareTitle();
AFX_EXT_API CString AddAmperSign(CString szValue);
void SortStringArrayByNumber(CStringArray& arr);
