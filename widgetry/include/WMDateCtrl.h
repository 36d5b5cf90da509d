// A week and month calendar: 42 day cells, each with timed entries and two
// 24-hour bar charts ("On/Shut" and "Electric Charge").
#pragma once

#include "afxcmn.h"
#include "afxdisp.h"
#include "afxtempl.h"
#include "afxwin.h"
#include "atlcomtime.h"

// Declares a calendar control built in three layers: the control keeps a list of pointers to day
// cells, and a cell keeps a list of pointers to its timed entries. Inserting, deleting and
// changing entries is offered with matching signatures on the control and on the cell, where an
// entry is addressed by its numeric ID. The layers hold their own copies of display settings such
// as the image list and the m_bMilitary flag, so an inline setter called on one object leaves the
// others as they were. Mouse handlers and a notification struct carry cell, entry and position
// back to the owner.
#define WMDATE_VIEW_WEEK 1025
#define WMDATE_VIEW_MONTH 1026

// One timed entry of a day cell.
class CWVCellDataItem : public CObject {
 public:
  CWVCellDataItem();
  ~CWVCellDataItem() override = default;

  void SetItemID(long nID) { m_nItemID = nID; }
  long GetItemID() const { return m_nItemID; }
  void SetStartTime(const COleDateTime& t) { m_dtStart = t; }
  void GetStartTime(COleDateTime& t) const { t = m_dtStart; }
  void SetEndTime(const COleDateTime& t) { m_dtEnd = t; }
  void GetEndTime(COleDateTime& t) const { t = m_dtEnd; }
  void SetItemText(const CString& str) { m_strText = str; }
  CString GetItemText() const { return m_strText; }
  // Stores the time even when bSet is FALSE, so GetAlarmTime can return a time for an alarm that
  // is off. Check IsAlarmSet first; SetAlarmTime changes the time without touching that flag.
  void SetItemAlarm(BOOL bSet, const COleDateTime& t) {
    m_bAlarm = bSet;
    m_dtAlarm = t;
  }
  BOOL IsAlarmSet() const { return m_bAlarm; }
  void GetAlarmTime(COleDateTime& t) const { t = m_dtAlarm; }
  void SetAlarmTime(const COleDateTime& t) { m_dtAlarm = t; }
  void SetItemColor(COLORREF cr) { m_crText = cr; }
  COLORREF GetItemColor() const { return m_crText; }
  void SetBkColor(COLORREF cr) { m_crBack = cr; }
  COLORREF GetBkColor() const { return m_crBack; }
  void SetItemFont(int nSize, const CString& strName) {
    m_nFontSize = nSize;
    m_strFontName = strName;
  }
  void SetImageList(CImageList* pList) { m_pImageList = pList; }
  void SetItemImage(int nImage) { m_nImage = nImage; }
  // DWORD is 32 bits wide, so in a 64-bit build a pointer does not fit here; keep an index or a
  // key instead.
  void SetItemData(DWORD dwData) { m_dwData = dwData; }
  DWORD GetItemData() const { return m_dwData; }
  void SetMilitaryTime(BOOL b) { m_bMilitary = b; }
  void SetRectArea(const CRect& rc) { m_rcBand = rc; }
  void GetRectArea(CRect& rc) const { rc = m_rcBand; }
  void SetHightlight(BOOL b) { m_bHighlight = b; }
  BOOL GetHighlight() const { return m_bHighlight; }

  // The text the entry shows in the view (0 week, nonzero month).
  CString GetDisplayText(int nView) const;
  void DrawItem(CDC* pDC, int nView);

 protected:
  int m_nImage = -1;
  // Borrowed: the defaulted destructor does not delete it, so the list must outlive the entry.
  CImageList* m_pImageList = nullptr;
  DWORD m_dwData = 0;
  COLORREF m_crBack = RGB(255, 255, 213);
  BOOL m_bMilitary = FALSE;
  // Stays -1 until SetItemID is called.
  long m_nItemID = -1;
  COleDateTime m_dtStart;
  COleDateTime m_dtEnd;
  CString m_strText = L"Unknown Item";
  COLORREF m_crText = RGB(0, 0, 0);
  BOOL m_bAlarm = FALSE;
  BOOL m_bHighlight = FALSE;
  COleDateTime m_dtAlarm;
  CRect m_rcBand;
  int m_nFontSize = 85;
  CString m_strFontName = L"TAHOMA";
};

// One day cell.
class CWVCellData : public CObject {
 public:
  CWVCellData();
  ~CWVCellData() override;

  // One value per hour, indexed 0 to 23. The arrays are public and unchecked, so callers must keep
  // the index in that range.
  double m_dOnShut[24];
  double m_dElectricCharge[24];

  void SetCellRect(const CRect& rc) { m_rcCell = rc; }
  void GetCellRect(CRect& rc) const { rc = m_rcCell; }
  void SetCellHdrRect(const CRect& rc) { m_rcHeader = rc; }
  // Writes the same m_rcHeader as SetCellHdrRect; the two names are interchangeable, and the last
  // call wins.
  void SetHdrRect(const CRect& rc) { m_rcHeader = rc; }
  void GetCellHdrRect(CRect& rc) const { rc = m_rcHeader; }
  void GetHdrRect(CRect& rc) const { rc = m_rcHeader; }
  void SetCellDate(const COleDateTime& dt) { m_dtDate = dt; }
  COleDateTime GetCellDate() const { return m_dtDate; }
  void SetCellID(int nID) { m_nCellID = nID; }
  int GetCellID() const { return m_nCellID; }
  void SetHighlight(BOOL b) { m_bHighlight = b; }
  BOOL GetHighlight() const { return m_bHighlight; }
  void SetMilitaryTime(BOOL b) { m_bMilitary = b; }
  void SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const { return m_crBack; }
  void SetImageList(CImageList* pList) { m_pImageList = pList; }

  long InsertCellItem(const COleDateTime& dtStart, const COleDateTime& dtEnd, const CString& strText, int nImage);
  CWVCellDataItem* GetItem(long nID);
  void SetItemData(long nID, DWORD dwData);
  DWORD GetItemData(long nID);
  void SetItemColor(long nID, COLORREF cr);
  int DeleteItem(long nID);
  void DeleteAllItems();
  int HitItemTest(CPoint pt);
  // m_rcMarker has no setter, so callers can read the marker's area but only the class itself can
  // place it.
  void GetDNFRect(CRect& rc) const { rc = m_rcMarker; }
  void SetDNFClicked(BOOL b) { m_bMarkerClicked = b; }
  BOOL GetDNFClick() const { return m_bMarkerClicked; }
  CWVCellDataItem* GetCurrentItem() const { return m_pCurrent; }
  int GetItemCount() const { return static_cast<int>(m_items.GetCount()); }
  // The entries in insertion order.
  CWVCellDataItem* GetItemAt(int nIndex);
  void UnhighlightItems();

  void DrawItems(CDC* pDC, int nView);

 private:
  void DrawDoNotFit(CDC* pDC, const CRect& rcCell);

  // A plain pointer to an entry, which does not keep it alive: it must not be used once that entry
  // is deleted.
  CWVCellDataItem* m_pCurrent = nullptr;
  // CList releases its own nodes but not the objects they point to, so taking an entry out of the
  // list and deleting it are separate steps.
  CList<CWVCellDataItem*, CWVCellDataItem*> m_items;
  CImageList* m_pImageList = nullptr;
  COLORREF m_crBack = RGB(255, 255, 255);
  long m_nItemCounter = 0;
  BOOL m_bHighlight = FALSE;
  BOOL m_bMilitary = FALSE;
  BOOL m_bMarkerClicked = FALSE;
  int m_nCellID = 0;
  CRect m_rcCell;
  CRect m_rcHeader;
  CRect m_rcMarker;
  COleDateTime m_dtDate;
};

// The notification the calendar sends to its owner.
struct NMWMDATE {
  // Must stay the first member: a WM_NOTIFY handler receives an NMHDR pointer and casts it to this
  // struct.
  NMHDR hdr;
  CWVCellData* pCell;
  CWVCellDataItem* pItem;
  int x;
  int y;
  BOOL bDNFClicked;
  long nItemID;
};

class CWMDateCtrl : public CWnd {
 public:
  CWMDateCtrl();
  ~CWMDateCtrl() override;

  static LPCTSTR ClassName() { return L"RuxWMDateCtrl"; }
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetCurrentDate(const COleDateTime& dt, BOOL bMilitary, int nView);
  COleDateTime GetCurrentDate() const { return m_dtCurrent; }
  int GetDay() const { return m_dtCurrent.GetDay(); }
  int GetMonth() const { return m_dtCurrent.GetMonth(); }
  int GetYear() const { return m_dtCurrent.GetYear(); }
  void SetView(int nView, BOOL bRedraw);
  // Translates the internal view number: 1 gives 1026 (month), anything else 1025 (week). The
  // result is not itself a view number in the sense GetDisplayText uses, where 0 is week: passing
  // it 1025 would select month.
  int GetView() const { return m_nView == 1 ? WMDATE_VIEW_MONTH : WMDATE_VIEW_WEEK; }
  // Sets only the control's flag; cells and entries that already exist keep theirs, and nothing is
  // repainted here.
  void SetMilitaryTime(BOOL b) { m_bMilitary = b; }
  BOOL IsMilitaryTime() const { return m_bMilitary; }
  // Hides CWnd::SetFont, which takes a CFont pointer, so that form needs the CWnd:: qualifier on
  // this class. It only stores the name and size and does not trigger a repaint.
  void SetFont(const CString& strName, int nSize) {
    m_strFontName = strName;
    m_nFontSize = nSize;
  }
  void SetBkColor(COLORREF cr);
  void SetImageList(CImageList* pList) { m_pImageList = pList; }
  long InsertItem(const COleDateTime& dtStart, const COleDateTime& dtEnd, const CString& strText, int nImage);
  void SetItemData(long nID, DWORD dwData);
  DWORD GetItemData(long nID);
  void SetItemColor(long nID, COLORREF cr);
  int DeleteItem(long nID);
  void DeleteAllItems();
  void GetDateRange(COleDateTime* pFirst, COleDateTime* pLast);
  CWVCellData* GetCellByDate(const COleDateTime& dt);
  CWVCellData* GetCell(int nID);  // 1 to 42
  CWVCellData* GetSelectedCell() const { return m_pSelected; }
  void RedrawControl();

  // Drawing of the whole control into a device context of size W x H.
  void PaintTo(CDC* pDC, int W, int H);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  void DrawWeek(CDC* pDC, int W, int H);
  void DrawMonth(CDC* pDC, int W, int H);
  void DrawGradient(CDC* pDC, const CRect& rc, COLORREF crTop);
  void Notify(UINT nCode, CPoint point, CWVCellDataItem* pItem);
  CWVCellData* CellAt(CPoint point);
  void FreeCells();

  CImageList* m_pImageList = nullptr;
  COleDateTime m_dtFirstOfMonth;
  int m_nView = 0;
  BOOL m_bMilitary = FALSE;
  CString m_strFontName = L"TAHOMA";
  int m_nFontSize = 85;
  long m_nItemCounter = 0;
  // Refers to a cell without keeping it alive, so it must not be used after that cell is freed.
  CWVCellData* m_pSelected = nullptr;
  // Holds pointers that CList does not delete on its own; emptying the list without deleting the
  // cells would leak them together with their entries.
  CList<CWVCellData*, CWVCellData*> m_cells;
  COleDateTime m_dtCurrent;
  COLORREF m_crCurrentMonth = RGB(255, 255, 213);
  COLORREF m_crOtherMonth = RGB(255, 244, 188);
  COLORREF m_crGradientBottom = RGB(249, 204, 95);
  COLORREF m_crWeekGradientTop = RGB(236, 233, 216);
  COLORREF m_crGradientLine = RGB(187, 85, 3);
};
