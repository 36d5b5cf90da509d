// Message boxes and the window title of the design library.
//
// The functions show a text the caller has already translated. Error and
// warning boxes carry the program title as caption; a one-shot window hook
// replaces the captions of the standard buttons by their translations.
#pragma once

#include "afx.h"

AFX_EXT_API int _TRS_MessageBox(HWND hWnd, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);
AFX_EXT_API int _TRS_MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);
AFX_EXT_API void _TRS_AfxMessageBox(LPCTSTR lpszText, int bWarning);
AFX_EXT_API void _3MessageBox(CString szText);
AFX_EXT_API int MessageQuery(HWND hWnd, CString szCaption, CString szText);
AFX_EXT_API int _MessageBox(HWND hWnd, CString szCaption, CString szText, UINT nType);
AFX_EXT_API CString GetSoftwareTitle();
AFX_EXT_API CString AddAmperSign(CString szValue);
void SortStringArrayByNumber(CStringArray& arr);
