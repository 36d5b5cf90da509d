#include "Numbers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>

#include "GridCtrl.h"
#include "ReportCtrl.h"

namespace {

// Languages whose numbers are written with a decimal comma, by ISO 639 code,
// by the three-letter Windows abbreviation and by English name.
const wchar_t* const s_commaLanguages[] = {
    L"az", L"be", L"bg", L"ca", L"cs", L"da", L"de", L"el", L"es", L"et", L"eu", L"fi", L"fr",
    L"gl", L"hr", L"hu", L"hy", L"id", L"is", L"it", L"ka", L"kk", L"lt", L"lv", L"mk", L"nb",
    L"nl", L"nn", L"no", L"pl", L"pt", L"ro", L"ru", L"sk", L"sl", L"sq", L"sr", L"sv", L"tr",
    L"uk", L"uz", L"vi",
    L"bgr", L"csy", L"dan", L"deu", L"ell", L"esp", L"esn", L"fin", L"fra", L"hrv", L"hun",
    L"ita", L"lth", L"lvi", L"nld", L"nor", L"plk", L"ptb", L"ptg", L"rom", L"rus", L"sky",
    L"slv", L"sve", L"trk", L"ukr",
    L"bulgarian", L"croatian", L"czech", L"danish", L"dutch", L"finnish", L"french",
    L"german", L"greek", L"hungarian", L"italian", L"norwegian", L"polish", L"portuguese",
    L"romanian", L"russian", L"slovak", L"slovenian", L"spanish", L"swedish", L"turkish",
    L"ukrainian", L"vietnamese"};

// Regions that write the point although their language writes the comma.
const wchar_t* const s_pointRegions[] = {L"de-ch", L"de-li", L"fr-ch", L"it-ch", L"es-mx",
                                          L"es-us", L"es-pr", L"es-gt", L"es-hn", L"es-ni",
                                          L"es-pa", L"es-sv", L"es-do"};

bool IsCommaLocale(CString szCode) {
  szCode.Trim();
  szCode.MakeLower();
  szCode.Replace(L'_', L'-');
  int nDot = szCode.Find(L'.');  // "de_DE.UTF-8", "German_Germany.1252"
  if (nDot >= 0) szCode = szCode.Left(nDot);
  int nAt = szCode.Find(L'@');
  if (nAt >= 0) szCode = szCode.Left(nAt);
  for (const wchar_t* r : s_pointRegions)
    if (szCode.Left(static_cast<int>(wcslen(r))) == r) return false;
  int nDash = szCode.Find(L'-');
  CString szLanguage = nDash >= 0 ? szCode.Left(nDash) : szCode;
  for (const wchar_t* l : s_commaLanguages)
    if (szLanguage == l) return true;
  return false;
}

// Groups the digits of an integer text in threes from the right; a leading
// minus sign is kept in front.
CString GroupDigits(const CString& szInteger) {
  CString szSign;
  CString szDigits = szInteger;
  if (!szDigits.IsEmpty() && (szDigits[0] == L'-' || szDigits[0] == L'+')) {
    szSign = szDigits.Left(1);
    szDigits = szDigits.Mid(1);
  }
  for (int i = szDigits.GetLength() - 3; i > 0; i -= 3) szDigits.Insert(i, L',');
  return szSign + szDigits;
}

// A point-mode thousands group: one to three digits (after an optional sign),
// the comma, then exactly three digits and nothing else but spaces.
bool IsGroupedThousands(CString szText, int nComma) {
  if (IsEuropeNumberMode()) return false;
  szText.TrimRight();
  int nStart = 0;
  while (nStart < nComma && std::iswspace(szText[nStart])) nStart++;
  if (nStart < nComma && (szText[nStart] == L'-' || szText[nStart] == L'+')) nStart++;
  const int nLead = nComma - nStart;
  if (nLead < 1 || nLead > 3 || szText.GetLength() - nComma - 1 != 3) return false;
  for (int i = nStart; i < szText.GetLength(); i++)
    if (i != nComma && !std::iswdigit(szText[i])) return false;
  return true;
}

}  // namespace

void SetNumberDisplayLocale(const CString& szLocaleCode) {
  CString szCode = szLocaleCode;
  if (szCode.IsEmpty()) {
    // The user's default locale, as the environment names it.
    const char* names[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    for (const char* name : names) {
      const char* value = std::getenv(name);
      if (value && *value) {
        szCode = CString(value);
        break;
      }
    }
  }
  port::SetDecimalMark(IsCommaLocale(szCode) ? L',' : L'.');
}

namespace {

// The text with the decimal point of each of its numbers made the mark: a
// point between two digits in a run of digits and points that holds no other
// point. Runs of several points (positions "1.2.3", dates) and points beside
// letters ("No. 5") are no decimals and stay.
CString MarkDecimals(const CString& szText, wchar_t mark) {
  if (mark == L'.') return szText;
  CString s = szText;
  const int nLength = s.GetLength();
  for (int i = 0; i < nLength;) {
    if (!std::iswdigit(s[i]) && s[i] != L'.') {
      i++;
      continue;
    }
    int nEnd = i, nPoints = 0, nPoint = -1;
    for (; nEnd < nLength && (std::iswdigit(s[nEnd]) || s[nEnd] == L'.'); nEnd++)
      if (s[nEnd] == L'.') nPoints++, nPoint = nEnd;
    if (nPoints == 1 && nPoint > i && nPoint + 1 < nEnd) s.SetAt(nPoint, mark);
    i = nEnd;
  }
  return s;
}

}  // namespace

CString ToDisplayNumber(const CString& szPointText) { return MarkDecimals(szPointText, port::DecimalMark()); }

CString ShownDecimals(const CString& szText) { return MarkDecimals(szText, port::LanguageDecimalMark()); }

CString ToPointNumber(const CString& szShown) {
  const wchar_t mark = port::DecimalMark();
  if (mark == L'.' || szShown.Find(L'.') >= 0) return szShown;
  const int nMark = szShown.Find(mark);
  if (nMark < 0 || szShown.Find(mark, nMark + 1) >= 0) return szShown;
  CString s = szShown;
  s.SetAt(nMark, L'.');
  return s;
}

CString ToPointNumbers(const CString& szShownText) {
  const wchar_t mark = port::LanguageDecimalMark();
  if (mark == L'.') return szShownText;
  CString s = szShownText;
  for (int i = 1; i + 1 < s.GetLength(); i++)
    if (s[i] == mark && std::iswdigit(s[i - 1]) && std::iswdigit(s[i + 1])) s.SetAt(i, L'.');
  return s;
}

void DDX_NumberText(CDataExchange* pDX, int nIDC, CString& szPointText) {
  if (pDX->m_bSaveAndValidate) {
    CString szShown;
    DDX_Text(pDX, nIDC, szShown);
    szPointText = ToPointNumber(szShown);
  } else {
    CString szShown = ToDisplayNumber(szPointText);
    DDX_Text(pDX, nIDC, szShown);
  }
}

CString ToDisplayNumber(double dbValue, int nDecimals) {
  CString s;
  s.Format(L"%.*f", nDecimals, dbValue);
  return s;
}

bool IsEuropeNumberMode() { return port::DecimalMark() == L','; }

// Reads a number written with either decimal mark, in every display mode:
// - a text with exactly one comma and no point reads the comma as the decimal
//   mark ("2,5" is 2.5, whatever the language), except in point mode where the
//   comma stands before exactly three final digits: that is the thousands
//   separator FormatLargeNumber writes ("1,234" is 1234), so what the program
//   shows reads back as the same number;
// - a text with both marks reads the later one as the decimal mark and drops
//   the other as grouping ("1,234.5" and "1.234,5" are both 1234.5);
// - several commas and no point are grouping in point mode; in comma mode the
//   first comma is the decimal mark;
// - points only: in point mode the first point is the decimal mark, in comma
//   mode several points are grouping.
namespace {

// The decimal marks of a number text as __tstof reads them: the decimal mark
// becomes a point and grouping marks go.
CString PointDecimalText(CString szText) {
  const int nFirstComma = szText.Find(L',');
  const int nFirstPoint = szText.Find(L'.');
  if (nFirstComma >= 0 && nFirstPoint >= 0) {
    const int nLastComma = szText.ReverseFind(L',');
    const int nLastPoint = szText.ReverseFind(L'.');
    if (nLastComma > nLastPoint) {
      szText.Remove(L'.');
      szText.SetAt(szText.ReverseFind(L','), L'.');
    }
    szText.Remove(L',');
  } else if (nFirstComma >= 0) {
    const bool bOneComma = szText.Find(L',', nFirstComma + 1) < 0;
    if ((bOneComma && !IsGroupedThousands(szText, nFirstComma)) || IsEuropeNumberMode())
      szText.SetAt(nFirstComma, L'.');
    else
      szText.Remove(L',');
  } else if (nFirstPoint >= 0 && IsEuropeNumberMode() && szText.Find(L'.', nFirstPoint + 1) >= 0) {
    szText.Remove(L'.');
  }
  return szText;
}

}  // namespace

double __tstof(CString szText) { return _wtof(PointDecimalText(szText)); }

bool ReadNumberText(CString szText, double& dbValue) {
  szText.Trim();
  bool bDigit = false;
  for (int i = 0; i < szText.GetLength(); i++) {
    const wchar_t ch = szText[i];
    if (std::iswdigit(static_cast<wint_t>(ch)))
      bDigit = true;
    else if (!(ch == L'.' || ch == L',' || (i == 0 && (ch == L'-' || ch == L'+'))))
      return false;
  }
  if (!bDigit) return false;
  const CString szPoint = PointDecimalText(szText);
  wchar_t* pEnd = nullptr;
  const double db = MsvcWcstod(szPoint.GetString(), &pEnd);
  if (pEnd == nullptr || *pEnd != L'\0' || !std::isfinite(db)) return false;
  dbValue = db;
  return true;
}

bool ReadWholeNumberText(CString szText, int& nValue) {
  szText.Trim();
  const int nStart = !szText.IsEmpty() && (szText[0] == L'-' || szText[0] == L'+') ? 1 : 0;
  if (szText.GetLength() == nStart || szText.GetLength() - nStart > 10) return false;
  for (int i = nStart; i < szText.GetLength(); i++)
    if (!std::iswdigit(static_cast<wint_t>(szText[i]))) return false;
  const long long n = std::wcstoll(szText.GetString(), nullptr, 10);
  if (n < INT_MIN || n > INT_MAX) return false;
  nValue = static_cast<int>(n);
  return true;
}

CString ToString(double dbValue) {
  CString s;
  s.Format(L"%g", dbValue);
  return s;
}

CString ToString(int nValue) {
  CString s;
  s.Format(L"%d", nValue);
  return s;
}

CString ToStringNoComma(double dbValue) { return port::PointFormat(L"%g", dbValue); }

CString ToStringBit(double dbValue, int nBit) {
  CString szFormat;
  szFormat.Format(L"%%.%df", nBit);
  CString s;
  s.Format(szFormat, dbValue);
  return s;
}

CString FormatLargeNumber(int nValue) {
  CString s;
  s.Format(L"%d", nValue);
  if (IsEuropeNumberMode()) return s;
  return GroupDigits(s);
}

CString FormatLargeNumber(double dbValue) {
  CString s;
  s.Format(L"%g", dbValue);
  if (IsEuropeNumberMode()) return s;
  CStringArray arr;
  int nStart = 0;
  // Pieces around the decimal point, empty pieces dropped.
  for (;;) {
    int nDot = s.Find(L'.', nStart);
    CString szPiece = nDot < 0 ? s.Mid(nStart) : s.Mid(nStart, nDot - nStart);
    if (!szPiece.IsEmpty()) arr.Add(szPiece);
    if (nDot < 0) break;
    nStart = nDot + 1;
  }
  if (arr.GetSize() == 1) {
    double dbWhole = std::trunc(dbValue);
    if (dbWhole < -2147483648.0 || dbWhole > 2147483647.0) return s;  // beyond the integer range
    return FormatLargeNumber(static_cast<int>(dbWhole));
  }
  if (arr.GetSize() == 2) return GroupDigits(arr[0]) + L"." + arr[1];
  return s;
}

// Truncates toward zero to a multiple of 0.01. The small tolerance keeps values
// such as 0.29, whose product with 100 lies just below 29 in binary.
double FormatDouble_2(double dbValue) {
  double dbCents = std::trunc(std::fabs(dbValue) * 100.0 + 1e-7);
  return std::copysign(dbCents / 100.0, dbValue);
}

// The rows keep the kW text: it keeps the point.
CString TranslateWTokW(CString szW) { return port::PointFormat(L"%0.1f", __tstof(szW) * 0.001); }

// The text in the ANSI code page in a new 260-byte buffer; longer texts are cut
// at a character boundary so the buffer always holds a terminated text.
char* ToChar(CString szText) {
  char* pBuffer = new char[MAX_PATH];
  std::memset(pBuffer, 0, MAX_PATH);
  std::wstring text = szText.str().substr(0, MAX_PATH - 1);
  std::string narrow = port::WideToMultiByte(text, CP_ACP);
  while (narrow.size() > MAX_PATH - 1 && !text.empty()) {
    text.pop_back();
    narrow = port::WideToMultiByte(text, CP_ACP);
  }
  std::memcpy(pBuffer, narrow.data(), narrow.size());
  return pBuffer;
}

int IsEqualNoCase(CString szA, CString szB) {
  szA.MakeLower();
  szB.MakeLower();
  return szA == szB ? 1 : 0;
}

int IsHaveAr(CString szText, CStringArray& arr) {
  for (INT_PTR i = 0; i < arr.GetSize(); i++)
    if (arr[i] == szText) return 1;
  return 0;
}

double ChaZhi(double x1, double y1, double x2, double y2, double x) {
  double dbSlope = x2 == x1 ? 0 : (y1 - y2) / (x1 - x2);
  return y1 + (x - x1) * dbSlope;
}

void Bewteen(double dbValue, CArray<double, double>& arr, double& dbLower, double& dbUpper) {
  INT_PTR n = arr.GetSize();
  if (n == 0) {
    dbLower = dbUpper = -1;
    return;
  }
  for (INT_PTR i = 0; i < n - 1; i++)
    for (INT_PTR j = i + 1; j < n; j++)
      if (arr[j] < arr[i]) {
        double t = arr[i];
        arr[i] = arr[j];
        arr[j] = t;
      }
  if (dbValue < arr[0]) dbLower = dbUpper = arr[0];
  if (dbValue > arr[n - 1]) dbLower = dbUpper = arr[n - 1];
  for (INT_PTR i = 0; i < n - 1; i++) {
    if (std::fabs(dbValue - arr[i]) <= 0.001 || std::fabs(dbValue - arr[i + 1]) <= 0.001) {
      dbLower = dbUpper = dbValue;
      return;
    }
    if (arr[i] < dbValue && dbValue < arr[i + 1]) {
      dbLower = arr[i];
      dbUpper = arr[i + 1];
      return;
    }
  }
}

int GetDay(int nMonth, int nDay, int& nHour) {
  static const int s_daysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  if (nMonth < 1 || nMonth > 12) return 0;
  nHour = (s_daysBefore[nMonth - 1] + nDay - 1) * 24;
  return 1;
}

int SetCombox(CString szText, CComboBox& combo) {
  const int nCount = combo.GetCount();
  for (int i = 0; i < nCount; i++) {
    CString szItem;
    combo.GetLBText(i, szItem);
    if (szItem == szText) {
      combo.SetCurSel(i);
      return 1;
    }
  }
  if (nCount > 0) combo.SetCurSel(0);
  return 0;
}

int WidestItemText(CComboBox& combo) {
  int nWidest = 0;
  CClientDC dc(&combo);
  CFont* pOld = combo.GetFont() != nullptr ? dc.SelectObject(combo.GetFont()) : nullptr;
  for (int i = 0; i < combo.GetCount(); i++) {
    CString szItem;
    combo.GetLBText(i, szItem);
    nWidest = std::max(nWidest, static_cast<int>(dc.GetTextExtent(szItem).cx));
  }
  if (pOld != nullptr) dc.SelectObject(pOld);
  return nWidest;
}

namespace {

// Magnitudes above this count as not zero.
const double kZeroColumnLimit = 1e-14;

// True when every data row (row 1 on) of the column reads as zero. A negative
// value is a value too: a column of negative figures stays visible.
template <class ReadCell>
bool AllRowsZero(int nRows, ReadCell readCell) {
  for (int nRow = 1; nRow < nRows; nRow++)
    if (std::fabs(__tstof(readCell(nRow))) > kZeroColumnLimit) return false;
  return true;
}

}  // namespace

void FitColumnToTexts(CGridCtrl& grid, int nColumn, int nMinWidth, int nRows) {
  if (grid.GetSafeHwnd() == nullptr || nColumn < 0 || nColumn >= grid.GetColumnCount()) return;
  CClientDC dc(&grid);
  CFont* pOld = grid.GetFont() != nullptr ? dc.SelectObject(grid.GetFont()) : nullptr;
  const int nLast = nRows < 0 ? grid.GetRowCount() : std::min(nRows, grid.GetRowCount());
  int nWidth = nMinWidth;
  // The grid draws a cell's text 4 pixels in from each side.
  for (int r = 0; r < nLast; r++)
    nWidth = std::max(nWidth, static_cast<int>(dc.GetTextExtent(grid.GetItemText(r, nColumn)).cx) + 8);
  if (pOld != nullptr) dc.SelectObject(pOld);
  grid.SetColumnWidth(nColumn, nWidth);
}

void HideAllZeroColumn(CGridCtrl& grid, int nColumn) {
  if (nColumn < 0 || nColumn >= grid.GetColumnCount()) return;
  if (!AllRowsZero(grid.GetRowCount(), [&](int nRow) { return grid.GetItemText(nRow, nColumn); })) return;
  grid.SetColumnWidth(nColumn, 0);
  // Nothing may put text into the hidden column any more.
  grid.SetEditable(FALSE);
}

void HideAllZeroColumn(CReportCtrl& list, int nColumn) {
  if (nColumn < 0 || nColumn >= list.GetColumnCount_()) return;
  const bool bZero = AllRowsZero(list.GetItemCount(), [&](int nRow) { return list.GetItemText(nRow, nColumn); });
  list.SetColumnWidth(nColumn, bZero ? 0 : 120);
}
