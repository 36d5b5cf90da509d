// Number parsing and formatting of the design library.
//
// The model keeps most quantities as text, always with the point (the project
// file stores them). __tstof reads such a text whatever decimal mark it was
// written with. The decimal mark shown to the user follows the chosen language:
// SetNumberDisplayLocale makes it the platform's decimal mark, which every
// CString::Format follows (port::DecimalMark); the process locale is never
// changed, and a text that is stored or written to a file is formatted with
// port::PointFormat or inside a port::PointNumbers scope.
#pragma once

#include "afx.h"

class CComboBox;
class CDataExchange;
class CGridCtrl;
class CReportCtrl;
class CRoom;

// Display decimal mark. SetNumberDisplayLocale takes a run-time locale code of
// the language table ("ru-RU", "de", "Russian", ...); an empty code takes the
// user's default locale from the environment. Unknown codes show the point.
AFX_EXT_API void SetNumberDisplayLocale(const CString& szLocaleCode);
// The display text of a number stored with the point (a model text): the
// decimal point becomes the current decimal mark. For texts that hold numbers
// only, never pipe sizes or model names.
AFX_EXT_API CString ToDisplayNumber(const CString& szPointText);
// A text a person reads (a wire's size, a pipe size) with the decimal point of
// each of its numbers in the language's decimal mark, also inside a writer's
// point scope: only a point between two digits of a number that holds one
// point ("2 x 0.75 mm²"); positions and dates with several points ("1.2.3")
// and points beside letters ("No. 5") keep theirs. Never for a text that is
// one position number ("1.1"), which reads as a decimal.
AFX_EXT_API CString ShownDecimals(const CString& szText);
// The form a model text keeps of a number a person typed: a text of one
// number with the language's decimal mark (one mark, no point) gets the
// point; any other text is kept as it is.
AFX_EXT_API CString ToPointNumber(const CString& szShown);
// A text shown in the current language (a result line) with every decimal
// mark of its numbers (the mark between two digits) made the point, for a
// file that keeps the point. Unchanged where the language writes the point.
AFX_EXT_API CString ToPointNumbers(const CString& szShownText);
// Data exchange of an edit that shows a number the dialog keeps as text with
// the point: shown with the language's decimal mark (ToDisplayNumber), read
// back as ToPointNumber gives it.
AFX_EXT_API void DDX_NumberText(CDataExchange* pDX, int nIDC, CString& szPointText);
// A number with that many decimals, in the current decimal mark.
AFX_EXT_API CString ToDisplayNumber(double dbValue, int nDecimals);

AFX_EXT_API double __tstof(CString szText);
// A number as a person types it: blanks around it, an optional sign, digits
// with the decimal mark of either kind (and grouping as the program shows it,
// read as __tstof reads it), nothing else: no exponent, no letters. False for
// any other text and for a number beyond what a double holds.
AFX_EXT_API bool ReadNumberText(CString szText, double& dbValue);
// A whole number: blanks around it, an optional sign and digits that fit an int.
AFX_EXT_API bool ReadWholeNumberText(CString szText, int& nValue);
AFX_EXT_API bool IsEuropeNumberMode();

AFX_EXT_API CString ToString(double dbValue);
AFX_EXT_API CString ToString(int nValue);
AFX_EXT_API CString ToStringNoComma(double dbValue);
AFX_EXT_API CString ToStringBit(double dbValue, int nBit);
AFX_EXT_API CString FormatLargeNumber(int nValue);
AFX_EXT_API CString FormatLargeNumber(double dbValue);
AFX_EXT_API double FormatDouble_2(double dbValue);
AFX_EXT_API CString TranslateWTokW(CString szW);
AFX_EXT_API char* ToChar(CString szText);
AFX_EXT_API int IsEqualNoCase(CString szA, CString szB);
AFX_EXT_API int IsHaveAr(CString szText, CStringArray& arr);
AFX_EXT_API double ChaZhi(double x1, double y1, double x2, double y2, double x);
AFX_EXT_API void Bewteen(double dbValue, CArray<double, double>& arr, double& dbLower, double& dbUpper);
AFX_EXT_API int GetDay(int nMonth, int nDay, int& nHour);
// Selects the first item whose text equals szText exactly: 1. Otherwise item 0
// (when there is one) is selected: 0.
AFX_EXT_API int SetCombox(CString szText, CComboBox& combo);
// The width in pixels of the combo's widest item as the combo draws it (0 for
// none); a combo shows an item whole when it is this much wider than its arrow.
AFX_EXT_API int WidestItemText(CComboBox& combo);
// Width 0 for a column whose data rows (row 1 on; row 0 is the heading) all read
// as zero. The grid form leaves a column with a value untouched and stops cell
// editing once it hides one; the list form gives such a column 120 pixels.
AFX_EXT_API void HideAllZeroColumn(CGridCtrl& grid, int nColumn);
// Widens a grid's column to the widest text of its first nRows rows (every
// row for -1) as the grid draws it, never below nMinWidth.
AFX_EXT_API void FitColumnToTexts(CGridCtrl& grid, int nColumn, int nMinWidth, int nRows = -1);
AFX_EXT_API void HideAllZeroColumn(CReportCtrl& list, int nColumn);
