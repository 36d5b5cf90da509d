// Helper functions for dialog code: a question box, selection of the entry
// showing a value in combo boxes, list boxes and report lists, rounding
// through text, the picture viewer, process helpers, the updater start and a
// folder picker. The text converters live in WidgetryConv.h.
#pragma once

#include "WidgetryConv.h"
#include "afxwin.h"

class CReportCtrl;
class CMultiComboBox;

// OK and Cancel with the question icon; IDOK or IDCANCEL.
int MessageBoxNotice(CString strText, CString strCaption);

// Each selects the first entry that matches and returns 1; 0 when none does.
int UpdateCmbBox(double dValue, CComboBox& combo);
int UpdateCmbBox(CString strText, CComboBox& combo);
int UpdateListBox(CString strText, CListBox& list);
int UpdateReportList(CString strText, CReportCtrl& report, int nColumn);
// Checks exactly the items named in "A / B"; 0 for an empty text.
int UpdateCmbBox(CString strText, CMultiComboBox& combo);

// Rounds to the given number of decimals (0 to 15) through the C-locale text
// form; other counts keep the value's full precision.
double FormatDouble(double dValue, int nDecimals);

void ShowGif(CString strPath);

DWORD FindProcess(const wchar_t* pszExeName);
bool killProcess(CString strExeName);
// True only when the program was started (and, with bWait, has ended).
bool RunExe(CString strPath, bool bWait);
void AutoPatchrun();

CString SelectDirectory(HWND hOwner, CString strTitle);
