// The tab control ("SysTabControl32") over QTabBar: tabs with texts and item
// data, the current tab, and TCN_SELCHANGING (which the parent may refuse) and
// TCN_SELCHANGE when the user picks a tab.
#include <QTabBar>

#include "win/controls/control.h"

namespace port::qt {
namespace {

// Keeps tabs, their texts and their item data in a QTabBar, with no copy beside it. A user's click
// goes through the handler in CreateTab, which asks the parent before it switches and tells it
// afterwards. The CTabCtrl methods change the bar with its signals blocked and send the parent
// nothing. Invalid indexes are turned away, except on insertion, where they mean the end.
QTabBar* Tabs(const CWnd* pWnd) { return PeerOf<QTabBar>(pWnd); }

QWidget* CreateTab(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  auto* tb = new QTabBar(parent);
  tb->setDrawBase(true);
  tb->setExpanding(false);
  QObject::connect(tb, &QTabBar::tabBarClicked, [hWnd](int index) {
    WndRecord* r = Rec(hWnd);
    auto* bar = r ? qobject_cast<QTabBar*>(r->widget.data()) : nullptr;
    // Index -1 is a click beside the tabs. A click on the current tab is no change and is not
    // reported.
    if (!bar || index < 0 || index == bar->currentIndex()) return;
    NMHDR hdr{};
    // A nonzero answer ends the handler before it switches or sends TCN_SELCHANGE.
    if (NotifyParent(r, &hdr, TCN_SELCHANGING)) return;
    // The parent may have destroyed the window while it answered.
    if ((r = Rec(hWnd)) == nullptr) return;
    {
      QSignalBlocker block(bar);
      // Done before TCN_SELCHANGE goes out, so a parent that calls GetCurSel in its handler gets
      // the new tab.
      bar->setCurrentIndex(index);
    }
    NMHDR hdr2{};
    NotifyParent(r, &hdr2, TCN_SELCHANGE);
  });
  return tb;
}

}  // namespace

extern const ControlClass kTabControl{
    .className = WC_TABCONTROL,
    .newObject = NewObject<CTabCtrl>,
    .createPeer = CreateTab,
};

}  // namespace port::qt

// ---------------------------------------------------------------------------
// CTabCtrl

using namespace port::qt;

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

CTabCtrl::~CTabCtrl() = default;
BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TABCONTROL, nullptr, dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem) {
  QTabBar* tb = Tabs(this);
  if (!tb || !pTabCtrlItem) return -1;
  QSignalBlocker block(tb);
  // An index outside the bar appends: with 3 tabs, both -1 and 9 become 3. The index actually used
  // is returned.
  if (nItem < 0 || nItem > tb->count()) nItem = tb->count();
  int i = tb->insertTab(nItem, (pTabCtrlItem->mask & TCIF_TEXT) && pTabCtrlItem->pszText ? Q(pTabCtrlItem->pszText) : QString());
  // Without TCIF_PARAM the data is 0, so a later GetItem has a defined value to return.
  tb->setTabData(i, QVariant::fromValue<qlonglong>((pTabCtrlItem->mask & TCIF_PARAM) ? pTabCtrlItem->lParam : 0));
  return i;
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  TCITEM item{};
  item.mask = TCIF_TEXT;
  // The structure's text pointer is not const because GetItem writes through it; insertion just
  // reads the text.
  item.pszText = const_cast<LPTSTR>(lpszItem);
  return InsertItem(nItem, &item);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  TCITEM item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.iImage = nImage;
  return InsertItem(nItem, &item);
}

BOOL CTabCtrl::DeleteItem(int nItem) {
  QTabBar* tb = Tabs(this);
  if (!tb || nItem < 0 || nItem >= tb->count()) return FALSE;
  // Qt picks another current tab when the current one goes; the block keeps that silent. Tabs
  // after the removed one move down by one index.
  QSignalBlocker block(tb);
  tb->removeTab(nItem);
  return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
  QTabBar* tb = Tabs(this);
  if (!tb) return FALSE;
  QSignalBlocker block(tb);
  while (tb->count()) tb->removeTab(0);
  return TRUE;
}

int CTabCtrl::GetItemCount() const {
  QTabBar* tb = Tabs(this);
  return tb ? tb->count() : 0;
}

BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const {
  QTabBar* tb = Tabs(this);
  if (!tb || !pTabCtrlItem || nItem < 0 || nItem >= tb->count()) return FALSE;
  if ((pTabCtrlItem->mask & TCIF_TEXT) && pTabCtrlItem->pszText && pTabCtrlItem->cchTextMax > 0) {
    std::wstring s = tb->tabText(nItem).toStdWString();
    // cchTextMax includes the closing zero: a buffer of 4 gets "Gen" and the zero from "General".
    // The caller provides the buffer in pszText.
    size_t n = std::min(s.size(), static_cast<size_t>(pTabCtrlItem->cchTextMax - 1));
    wmemcpy(pTabCtrlItem->pszText, s.c_str(), n);
    pTabCtrlItem->pszText[n] = 0;
  }
  if (pTabCtrlItem->mask & TCIF_PARAM) pTabCtrlItem->lParam = static_cast<LPARAM>(tb->tabData(nItem).toLongLong());
  return TRUE;
}

BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem) {
  QTabBar* tb = Tabs(this);
  if (!tb || !pTabCtrlItem || nItem < 0 || nItem >= tb->count()) return FALSE;
  // Members the mask does not name keep their old values.
  if ((pTabCtrlItem->mask & TCIF_TEXT) && pTabCtrlItem->pszText) tb->setTabText(nItem, Q(pTabCtrlItem->pszText));
  if (pTabCtrlItem->mask & TCIF_PARAM) tb->setTabData(nItem, QVariant::fromValue<qlonglong>(pTabCtrlItem->lParam));
  return TRUE;
}

int CTabCtrl::GetCurSel() const {
  QTabBar* tb = Tabs(this);
  return tb ? tb->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int nItem) {
  QTabBar* tb = Tabs(this);
  // The result -1 stands for a refused index as well as for a bar that had no current tab.
  if (!tb || nItem < 0 || nItem >= tb->count()) return -1;
  int nOld = tb->currentIndex();
  QSignalBlocker block(tb);
  tb->setCurrentIndex(nItem);
  return nOld;
}

// Focus and selection are one here, so setting the focus also switches the tab.
int CTabCtrl::GetCurFocus() const { return GetCurSel(); }
void CTabCtrl::SetCurFocus(int nItem) { SetCurSel(nItem); }

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const {
  QTabBar* tb = Tabs(this);
  if (!tb || !lpRect || nItem < 0 || nItem >= tb->count()) return FALSE;
  // QRect's right and bottom are the last pixels inside, those of a RECT lie just outside, hence
  // the + 1: a tab at x = 0 with width 50 has right() 49 and gives 50.
  QRect r = tb->tabRect(nItem);
  *lpRect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  return TRUE;
}

void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) {
  QTabBar* tb = Tabs(this);
  if (!tb || !lpRect) return;
  int h = tb->sizeHint().height();
  // Larger goes from the page area to the whole control, the other branch back. With h = 20, (0,
  // 0, 200, 100) shrinks to (2, 22, 198, 98), and enlarging that restores it.
  if (bLarger) {
    lpRect->top -= h;
    InflateRect(lpRect, 2, 2);
  } else {
    lpRect->top += h;
    InflateRect(lpRect, -2, -2);
  }
}

CImageList* CTabCtrl::SetImageList(CImageList*) { return nullptr; }

