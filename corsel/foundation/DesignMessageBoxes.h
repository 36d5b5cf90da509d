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
// _TRS_MessageBox with the buttons translated by the function instead of the
// translation table, for boxes shown before the table is open.
AFX_EXT_API int MessageBoxTranslatedBy(CString (*pfnTranslate)(CString), HWND hWnd, LPCTSTR lpszText,
                                       LPCTSTR lpszCaption, UINT nType);
AFX_EXT_API void _TRS_AfxMessageBox(LPCTSTR lpszText, int bWarning);
AFX_EXT_API void _3MessageBox(CString szText);
AFX_EXT_API int MessageQuery(HWND hWnd, CString szCaption, CString szText);
AFX_EXT_API int _MessageBox(HWND hWnd, CString szCaption, CString szText, UINT nType);
// After a document (a report, a workbook) was to be shown and was not: when it
// was written (szWritten, the path the document stand-in gives) but no program
// on the computer opened it, tells the person where it is, as they read a path;
// the box's text can be copied. When nothing was written, shows szNotShown
// (the caller's message, as it stands), if there is one.
AFX_EXT_API void ShowUnopenedDocument(const CString& szWritten, const CString& szNotShown);
// A file (a report, a workbook, a page, data for a report) that could not be
// written: the file as a person finds it and why, from the error that stopped
// the write (WriteFailureReason; none when the error is ERROR_SUCCESS). The
// writer tried to make a missing folder when bFolderMade.
AFX_EXT_API CString FileWriteFailure(const CString& szPath, DWORD nError, bool bFolderMade = false);
// The same in the error box.
AFX_EXT_API void ShowFileWriteFailure(const CString& szPath, DWORD nError, bool bFolderMade = false);
// After a document was to be written and shown and was not: when it was not
// written (nError, the file it was to take szNotWritten), what and why; when
// it was written (szWritten) but no opener could take it, where it is. An
// opener that ends later without a program gives the same box then (the
// handler this library sets for the document stand-ins at its start).
AFX_EXT_API void ShowDocumentNotShown(const CString& szWritten, const CString& szNotWritten, DWORD nError);
// Shows a file the program wrote (the picture of a diagram) with the program
// the desktop opens its kind of file with, and returns at once, without
// waiting for the desktop's opener: when none could be started, or it ends,
// now or later, without a program taking the file, the person is told where
// the file is (the box of ShowUnopenedDocument); a program that took it
// brings no box.
AFX_EXT_API void ShowWrittenFile(const CString& szPath);
AFX_EXT_API CString GetSoftwareTitle();
AFX_EXT_API CString AddAmperSign(CString szValue);
void SortStringArrayByNumber(CStringArray& arr);
