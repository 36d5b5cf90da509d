// MFC's common controls: list control (report view), tree control, tab control,
// date-time picker, progress bar, slider and spin button, with their notification
// structures.
#pragma once

#include "richedit.h"

#include "afxwin.h"

// Gives the suite the vocabulary of the Windows common controls, then the window classes that use
// it. The constants and structures keep the Win32 names, so dialog code can fill an item
// structure, pass it to a control and decode the notification that comes back. A notification
// travels as a structure whose first member is an NMHDR; the receiver reads the code there and
// casts the pointer to the fuller type. The classes declare their operations here without data
// members of their own. CTime and COleDateTime are forward declared because they are used here by
// reference or pointer alone.
class COleDateTime;

// Registration of the common control classes. Every control class of the layer
// is always available; the call only checks its argument, as Windows does.
typedef struct tagINITCOMMONCONTROLSEX {
  // The caller must set this to sizeof(INITCOMMONCONTROLSEX) before the call; any other value
  // makes InitCommonControlsEx return FALSE.
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;
#define ICC_WIN95_CLASSES 0x000000FF
// The null test comes first, so a null argument gives FALSE without being read. dwICC is not
// looked at: any class mask, even 0, succeeds when the size is right.
inline BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  return picce != nullptr && picce->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
class CTime;

// ---------------------------------------------------------------------------
// Common notifications
#define NM_FIRST 0U
#define NM_OUTOFMEMORY ((UINT)(NM_FIRST - 1))
// Codes count down from zero in unsigned arithmetic and wrap: 0U - 2 is 0xFFFFFFFE. Compare them
// as UINT; widened to a 64-bit signed type, the value would not equal -2.
#define NM_CLICK ((UINT)(NM_FIRST - 2))
#define NM_DBLCLK ((UINT)(NM_FIRST - 3))
#define NM_RETURN ((UINT)(NM_FIRST - 4))
#define NM_RCLICK ((UINT)(NM_FIRST - 5))
#define NM_RDBLCLK ((UINT)(NM_FIRST - 6))
#define NM_SETFOCUS ((UINT)(NM_FIRST - 7))
#define NM_KILLFOCUS ((UINT)(NM_FIRST - 8))
#define NM_CUSTOMDRAW ((UINT)(NM_FIRST - 12))
#define NM_RELEASEDCAPTURE ((UINT)(NM_FIRST - 16))

// Custom draw: the notification a list sends its parent (reflected to the
// control) before it paints the list, each row and each cell, so that the
// control can choose the colours of what is painted next.
#define CDDS_PREPAINT 0x00000001
#define CDDS_POSTPAINT 0x00000002
// The low part of a stage is a number, not a set of bits: 3 is also CDDS_PREPAINT |
// CDDS_POSTPAINT. Compare the whole stage for equality instead of testing with &.
#define CDDS_PREERASE 0x00000003
#define CDDS_POSTERASE 0x00000004
#define CDDS_ITEM 0x00010000
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT (CDDS_ITEM | CDDS_POSTPAINT)
// This bit is added to an item stage. The stage before a cell is painted is CDDS_ITEMPREPAINT |
// CDDS_SUBITEM, which is 0x00030001, so a switch needs a case of its own for it.
#define CDDS_SUBITEM 0x00020000
#define CDRF_DODEFAULT 0x00000000
#define CDRF_NEWFONT 0x00000002
#define CDRF_SKIPDEFAULT 0x00000004
#define CDRF_NOTIFYPOSTPAINT 0x00000010
#define CDRF_NOTIFYITEMDRAW 0x00000020
// Has the same value as CDRF_NOTIFYITEMDRAW. The stage being answered gives it its meaning:
// returned at CDDS_PREPAINT it asks for rows, returned at CDDS_ITEMPREPAINT it asks for cells.
#define CDRF_NOTIFYSUBITEMDRAW 0x00000020
#define CDRF_NOTIFYPOSTERASE 0x00000040

typedef struct tagNMCUSTOMDRAWINFO {
  // Must stay the first member, so that the NMHDR pointer of the notification can be cast to this
  // structure.
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  DWORD_PTR dwItemSpec;  // the row
  UINT uItemState;
  LPARAM lItemlParam;
} NMCUSTOMDRAW, *LPNMCUSTOMDRAW;

typedef struct tagNMLVCUSTOMDRAW {
  // Also has to stay first: one pointer then serves as NMHDR, NMCUSTOMDRAW and NMLVCUSTOMDRAW.
  NMCUSTOMDRAW nmcd;
  // An output as much as an input: the handler writes clrText and clrTextBk here before it
  // returns, and they apply to the row or cell about to be painted.
  COLORREF clrText;
  COLORREF clrTextBk;
  // Names the column in the cell stages, those with CDDS_SUBITEM set; do not rely on it in the
  // others.
  int iSubItem;
  DWORD dwItemType;
  COLORREF clrFace;
  int iIconEffect;
  int iIconPhase;
  int iPartId;
  int iStateId;
  RECT rcText;
  UINT uAlign;
} NMLVCUSTOMDRAW, *LPNMLVCUSTOMDRAW;

// ---------------------------------------------------------------------------
// List view
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
// The two low bits hold a view number, not flags. LVS_LIST (3) contains the bit of LVS_REPORT (1),
// so test for report view with (style & LVS_TYPEMASK) == LVS_REPORT.
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000

// Extended styles are numbered apart from the LVS_ styles: LVS_EX_GRIDLINES is 1, like LVS_REPORT.
// They go through SetExtendedStyle, not through the style given to Create.
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_FLATSB 0x00000100
#define LVS_EX_INFOTIP 0x00000400
#define LVS_EX_LABELTIP 0x00004000
#define LVS_EX_DOUBLEBUFFER 0x00010000

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
// Left alignment is 0 and cannot be found with &. Mask the format with this and compare the result
// with one of the LVCFMT_ values.
#define LVCFMT_JUSTIFYMASK 0x0003

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_OVERLAYMASK 0x0F00
#define LVIS_STATEIMAGEMASK 0xF000
// Puts a state image index into bits 12 to 15: index 2 gives 0x2000. The field holds 0 to 15;
// index 16 would give 0x10000, outside LVIS_STATEIMAGEMASK.
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)

#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200

#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

// Negative, so that neither special value can be mistaken for a width in pixels.
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020

#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
// Equals 0x000E, so (flags & LVHT_ONITEM) is nonzero for a hit on the icon, the label or the state
// icon, and zero for LVHT_NOWHERE.
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)

// Each control family counts down from a base of its own, which keeps codes apart. LVN_COLUMNCLICK
// is 0U - 108 and TVN_SELCHANGED is 0U - 451.
#define LVN_FIRST ((UINT)(0U - 100U))
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_BEGINLABELEDIT (LVN_FIRST - 75)
#define LVN_ENDLABELEDIT (LVN_FIRST - 76)
#define LVN_GETDISPINFO (LVN_FIRST - 77)
#define LVN_KEYDOWN (LVN_FIRST - 55)

typedef struct tagLVCOLUMNW {
  // Tells which of the other members count, as LVCF_ bits. A member whose bit is missing is
  // ignored when setting and not filled when reading.
  UINT mask;
  int fmt;
  int cx;
  LPWSTR pszText;
  // Capacity of pszText in characters, not bytes; it matters when text is read back into the
  // caller's buffer.
  int cchTextMax;
  int iSubItem;
  int iImage;
  int iOrder;
} LVCOLUMNW, LVCOLUMN, *LPLVCOLUMNW, *LPLVCOLUMN;

typedef struct tagLVITEMW {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  // Names the bits of state that take part, so that one flag can be cleared without touching
  // others: state 0 with stateMask LVIS_SELECTED deselects the row and leaves its focus and check
  // image alone.
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
} LVITEMW, LVITEM, *LPLVITEMW, *LPLVITEM;

typedef struct tagLVFINDINFOW {
  UINT flags;
  LPCWSTR psz;
  LPARAM lParam;
  POINT pt;
  UINT vkDirection;
} LVFINDINFOW, LVFINDINFO, *LPLVFINDINFO;

typedef struct tagLVHITTESTINFO {
  // The one input, in client coordinates. The hit test fills in the members below, with iItem at
  // -1 when no row was hit.
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
} LVHITTESTINFO, *LPLVHITTESTINFO;

typedef struct tagNMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  // Compare with uOldState to find a real transition: a row has just become selected when
  // LVIS_SELECTED is set here and clear in uOldState. One click can send several notifications,
  // for the row losing the selection and the row gaining it.
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW, NM_LISTVIEW;

typedef struct tagNMITEMACTIVATE {
  // The members down to lParam match NMLISTVIEW in type and order. Keep the two in step, since
  // handlers may read one notification through either type.
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;

typedef struct tagLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
} NMLVKEYDOWN, *LPNMLVKEYDOWN, LV_KEYDOWN;

typedef struct tagLVDISPINFOW {
  NMHDR hdr;
  // For LVN_GETDISPINFO the handler fills in what item.mask asks for. For LVN_ENDLABELEDIT it
  // carries the new text, and a null pszText means that the edit was cancelled.
  LVITEMW item;
} NMLVDISPINFOW, NMLVDISPINFO, LV_DISPINFO;

// The first two arguments are the lParam values of two rows, not their indexes, and the third is
// the value given to SortItems. Rows therefore need item data that identifies them before a sort.
// A negative result puts the first row ahead.
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

// ---------------------------------------------------------------------------
// Tree view
DECLARE_HANDLE(HTREEITEM);
// The TVI_ values are markers, not items: they go up by one from -0x10000, at the very top of the
// address range, where no real handle lies. TVI_ROOT stands for a parent, the other three for a
// place among siblings.
#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)-0x0FFFD)

#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_FULLROWSELECT 0x1000

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040
#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
// Same field as in the list control, so INDEXTOSTATEIMAGEMASK serves here too. With check boxes,
// image 1 is unchecked and image 2 checked: 0x1000 and 0x2000.
#define TVIS_STATEIMAGEMASK 0xF000

// The TVGN_ values are a plain enumeration for GetNextItem and Select; pass one of them and do not
// combine them.
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// Equals TVE_COLLAPSE | TVE_EXPAND, so a handler should compare the whole action: a test for the
// expand bit alone would also match a toggle.
#define TVE_TOGGLE 0x0003

#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
// Equals 0x0046. Indent, button and the space to the right of the label are left out: a click
// there can return an item and still fail this test. The state icon is 0x0040 here but 0x0008 in
// the list, where the tree has its indent.
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)

#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

#define TVN_FIRST ((UINT)(0U - 400U))
#define TVN_SELCHANGING (TVN_FIRST - 50)
#define TVN_SELCHANGED (TVN_FIRST - 51)
#define TVN_GETDISPINFO (TVN_FIRST - 52)
#define TVN_ITEMEXPANDING (TVN_FIRST - 54)
#define TVN_ITEMEXPANDED (TVN_FIRST - 55)
#define TVN_BEGINDRAG (TVN_FIRST - 56)
#define TVN_DELETEITEM (TVN_FIRST - 58)
#define TVN_BEGINLABELEDIT (TVN_FIRST - 59)
#define TVN_ENDLABELEDIT (TVN_FIRST - 60)
#define TVN_KEYDOWN (TVN_FIRST - 12)

typedef struct tagTVITEMW {
  UINT mask;
  // The item to read or change. It is an input for GetItem and SetItem, while mask selects the
  // members that are exchanged.
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
} TVITEMW, TVITEM, *LPTVITEMW, *LPTVITEM;

typedef struct tagTVINSERTSTRUCTW {
  HTREEITEM hParent;
  // A sibling under hParent, or TVI_FIRST, TVI_LAST or TVI_SORT.
  HTREEITEM hInsertAfter;
  TVITEMW item;
} TVINSERTSTRUCTW, TVINSERTSTRUCT, *LPTVINSERTSTRUCT;

typedef struct tagNMTREEVIEWW {
  NMHDR hdr;
  UINT action;
  // A selection change uses both items: itemOld is the one left and itemNew the one entered.
  // Either handle may be null, for instance at the first selection. Expanding and dragging
  // describe their item in itemNew.
  TVITEMW itemOld;
  TVITEMW itemNew;
  POINT ptDrag;
} NMTREEVIEWW, NMTREEVIEW, *LPNMTREEVIEW, NM_TREEVIEW;

typedef struct tagTVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
} TVHITTESTINFO, *LPTVHITTESTINFO;

typedef struct tagTVDISPINFOW {
  NMHDR hdr;
  TVITEMW item;
} NMTVDISPINFOW, NMTVDISPINFO, TV_DISPINFO;

// ---------------------------------------------------------------------------
// Tab control
#define TCS_BUTTONS 0x0100
#define TCS_MULTILINE 0x0200
#define TCS_FIXEDWIDTH 0x0400
#define TCS_BOTTOM 0x0002
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
// This is 0x0008, whereas LVIF_PARAM and TVIF_PARAM are 0x0004. Using the wrong family's flag
// compiles, but the item's lParam is then not exchanged.
#define TCIF_PARAM 0x0008
#define TCN_FIRST ((UINT)(0U - 550U))
#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
// Sent before the change, while the old tab is still current, although its code follows that of
// TCN_SELCHANGE.
#define TCN_SELCHANGING (TCN_FIRST - 2)

typedef struct tagTCITEMW {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
} TCITEMW, TCITEM, *LPTCITEM;

// ---------------------------------------------------------------------------
// Date-time picker
#define DTS_UPDOWN 0x0001
#define DTS_SHOWNONE 0x0002
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_LONGDATEFORMAT 0x0004
#define DTS_SHORTDATECENTURYFORMAT 0x000C
// Formats share bits with other styles: 0x0009 includes DTS_UPDOWN, and DTS_SHORTDATECENTURYFORMAT
// (0x000C) includes DTS_LONGDATEFORMAT. Compare the format bits as a group.
#define DTS_TIMEFORMAT 0x0009
#define DTS_APPCANPARSE 0x0010
#define DTS_RIGHTALIGN 0x0020
#define GDT_ERROR (-1)
// Success is 0 and "no date" is 1, so a result of GetTime used as a truth value reads backwards.
// Compare with GDT_VALID.
#define GDT_VALID 0
#define GDT_NONE 1
#define DTN_FIRST ((UINT)(0U - 740U))
#define DTN_FIRST2 ((UINT)(0U - 753U))
#define DTN_DATETIMECHANGE (DTN_FIRST2 - 6)
#define DTN_DROPDOWN (DTN_FIRST2 - 1)
#define DTN_CLOSEUP (DTN_FIRST2)

typedef struct tagNMDATETIMECHANGE {
  NMHDR nmhdr;
  // Check for GDT_VALID before reading st; with GDT_NONE the user has cleared the date and st
  // holds no usable value.
  DWORD dwFlags;
  SYSTEMTIME st;
} NMDATETIMECHANGE, *LPNMDATETIMECHANGE;

// ---------------------------------------------------------------------------
// Progress bar, slider, spin button
#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04
#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
// Zero, so a horizontal slider is recognised by the absence of TBS_VERT.
#define TBS_HORZ 0x0000
#define TBS_NOTICKS 0x0010
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8
#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UDN_FIRST ((UINT)(0U - 721U))
#define UDN_DELTAPOS (UDN_FIRST - 1)

typedef struct tagNMUPDOWN {
  NMHDR hdr;
  int iPos;
  // The change about to be made: the new position would be iPos + iDelta. The handler may alter
  // it, or return nonzero to stop the change.
  int iDelta;
} NMUPDOWN, *LPNMUPDOWN, NM_UPDOWN;

// ---------------------------------------------------------------------------
// Classes

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  CListCtrl() = default;
  ~CListCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  DWORD GetExtendedStyle() const;
  // The value replaces the whole set of LVS_EX_ bits. To add one style, combine it with the result
  // of GetExtendedStyle.
  DWORD SetExtendedStyle(DWORD dwNewStyle);
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(int nImageListType) const;

  int InsertColumn(int nCol, const LVCOLUMN* pColumn);
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
  int GetColumnWidth(int nCol) const;
  BOOL SetColumnWidth(int nCol, int cx);
  // Not an MFC member: there, the count is taken from the list's header control.
  int GetColumnCount_() const;

  int GetItemCount() const;
  int InsertItem(const LVITEM* pItem);
  int InsertItem(int nItem, LPCTSTR lpszItem);
  int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  BOOL GetItem(LVITEM* pItem) const;
  BOOL SetItem(const LVITEM* pItem);
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
               LPARAM lParam);
  CString GetItemText(int nItem, int nSubItem) const;
  // nLen is the size of the buffer in characters. The overload that returns a CString has no such
  // limit.
  int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
  // The same value as LVITEM::lParam and the one that SortItems hands to its comparison. It is
  // wide enough for a pointer; whatever it points to stays the caller's to free.
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  UINT GetItemState(int nItem, UINT nMask) const;
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  BOOL GetCheck(int nItem) const;
  BOOL SetCheck(int nItem, BOOL fCheck = TRUE);

  UINT GetSelectedCount() const;
  int GetSelectionMark() const;
  int SetSelectionMark(int iIndex);
  // The search starts after nItem and leaves nItem itself out. Begin with -1 and pass each result
  // back in until -1 is returned.
  int GetNextItem(int nItem, int nFlags) const;
  POSITION GetFirstSelectedItemPosition() const;
  // Returns the row at pos and moves pos on, so loop while pos is not null. Deleting rows inside
  // the loop shifts the indexes that follow; collect them first and delete from the highest down.
  int GetNextSelectedItem(POSITION& pos) const;
  int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;
  int HitTest(LVHITTESTINFO* pHitTestInfo) const;
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  int SubItemHitTest(LPLVHITTESTINFO pInfo);
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref);
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
  BOOL RedrawItems(int nFirst, int nLast);
  BOOL SetBkColor(COLORREF cr);
  BOOL SetTextColor(COLORREF cr);
  BOOL SetTextBkColor(COLORREF cr);
  CEdit* EditLabel(int nItem);
};

// Items are named by handles instead of indexes. To walk the tree, start at GetRootItem, go down
// with GetChildItem and across with GetNextSiblingItem, each of which gives null at the end.
class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)

 public:
  CTreeCtrl() = default;
  ~CTreeCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct);
  // With the defaults the item is added at the end of the top level; pass the handle of an earlier
  // item as hParent to nest it.
  HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST);
  HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                       LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
  BOOL DeleteItem(HTREEITEM hItem);
  BOOL DeleteAllItems();
  UINT GetCount() const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM hItem) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetParentItem(HTREEITEM hItem) const;
  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
  HTREEITEM GetSelectedItem() const;
  BOOL ItemHasChildren(HTREEITEM hItem) const;
  BOOL SelectItem(HTREEITEM hItem);
  BOOL Select(HTREEITEM hItem, UINT nCode);
  BOOL Expand(HTREEITEM hItem, UINT nCode);
  CString GetItemText(HTREEITEM hItem) const;
  BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
  BOOL GetItem(TVITEM* pItem) const;
  BOOL SetItem(TVITEM* pItem);
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
  BOOL GetCheck(HTREEITEM hItem) const;
  BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);
  BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
  HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const;
  BOOL EnsureVisible(HTREEITEM hItem);
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(int nImageList) const;
  // Works on the direct children of hItem; deeper levels need a call for each parent.
  BOOL SortChildren(HTREEITEM hItem);
};

// Shows the tabs but not the pages behind them: the owner swaps its page windows when
// TCN_SELCHANGE arrives. A change made through SetCurSel sends no such notification, so the caller
// has to swap the page itself.
class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)

 public:
  CTabCtrl() = default;
  ~CTabCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  LONG InsertItem(int nItem, LPCTSTR lpszItem);
  LONG InsertItem(int nItem, TCITEM* pTabCtrlItem);
  LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  // The index is a separate argument because TCITEM, unlike LVITEM, has no member for it.
  BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
  BOOL SetItem(int nItem, TCITEM* pTabCtrlItem);
  int GetCurSel() const;
  int SetCurSel(int nItem);
  int GetCurFocus() const;
  void SetCurFocus(int nItem);
  BOOL GetItemRect(int nItem, LPRECT lpRect) const;
  // Rewrites lpRect in place. TRUE turns a page area into the window rectangle that surrounds it,
  // FALSE turns a window rectangle into the area left for the page.
  void AdjustRect(BOOL bLarger, LPRECT lpRect);
  CImageList* SetImageList(CImageList* pImageList);
};

class CDateTimeCtrl : public CWnd {
  DECLARE_DYNAMIC(CDateTimeCtrl)

 public:
  CDateTimeCtrl() = default;
  ~CDateTimeCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Format pictures as Windows has them: "yyyy-MM-dd", "HH:mm", "MM/dd/yyyy", ...
  BOOL SetFormat(LPCTSTR pstrFormat);
  DWORD GetTime(LPSYSTEMTIME pTimeDest) const;
  // Without an argument this clears the date, which needs DTS_SHOWNONE. Write SetTime() for that:
  // SetTime(nullptr) is ambiguous between this overload and the one for CTime.
  BOOL SetTime(const SYSTEMTIME* pTimeNew = nullptr);
  DWORD GetTime(CTime& timeDest) const;
  BOOL SetTime(const CTime* pTimeNew);
  BOOL SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange);
  DWORD GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const;
};

// A multi-line text with character formats: the default format for new text,
// the format of the selection, and text replaced at the selection.
class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)

 public:
  CRichEditCtrl() = default;
  ~CRichEditCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL SetDefaultCharFormat(CHARFORMAT& cf);
  // cf.dwMask selects which attributes are applied, so set it, and cbSize, before the call. The
  // parameter is a non-const reference and needs a named variable.
  BOOL SetSelectionCharFormat(CHARFORMAT& cf);
  // Selects from nStartChar to nEndChar; -1 as the start removes the
  // selection, -1 as the end means the end of the text.
  void SetSel(long nStartChar, long nEndChar);
  void GetSel(long& nStartChar, long& nEndChar) const;
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  long GetTextLength() const;
  // The format of the character at the position (for tests and readers).
  void GetCharFormatAt(long nChar, CHARFORMAT& cf) const;
};

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)

 public:
  CProgressCtrl() = default;
  ~CProgressCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Limits are 16-bit: 40000 passed here would arrive as -25536. Use SetRange32 for larger totals.
  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  void GetRange(int& nLower, int& nUpper) const;
  int GetPos() const;
  int SetPos(int nPos);
  int OffsetPos(int nPos);
  int SetStep(int nStep);
  int StepIt();
  COLORREF SetBarColor(COLORREF clrBar);
  COLORREF SetBkColor(COLORREF clrNew);
};

class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)

 public:
  CSliderCtrl() = default;
  ~CSliderCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetPos() const;
  void SetPos(int nPos);
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  void GetRange(int& nMin, int& nMax) const;
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
  int SetPageSize(int nSize);
  int SetLineSize(int nSize);
  void SetTicFreq(int nFreq);
};

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  CSpinButtonCtrl() = default;
  ~CSpinButtonCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  CWnd* SetBuddy(CWnd* pWndBuddy);
  CWnd* GetBuddy() const;
  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  void GetRange(int& lower, int& upper) const;
  int SetPos(int nPos);
  int GetPos() const;
  int SetPos32(int nPos);
  // A position can be any int, so a failed read cannot be told from the result alone; pass
  // lpbError when that matters.
  int GetPos32(LPBOOL lpbError = nullptr) const;
};

// Called from DoDataExchange. The direction comes from pDX: the value is stored from the control
// when saving, and shown in it otherwise. The type of the member picks the overload.
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
