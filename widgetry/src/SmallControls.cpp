// Small controls and dialogs.
#include "SmallControls.h"

#include <cwchar>

#include "FileTools.h"
#include "PolyglotDialog.h"
#include "WidgetryRes.h"
#include "port/resources.h"
#include "win/paths.h"

namespace {

using namespace port::rc;

// The templates of the input dialog and the picture dialog.
const port::ResourceModule s_resources(
    port::ThisModule(),
    {
        DIALOG(IDD_INPUTNAME, 0, 0, 261, 67, L"Dialog", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   LTEXT(L"Static", IDC_INPUTNAME_LABEL, 7, 14, 93, 8),
                   EDITTEXT(IDC_INPUTNAME_EDIT, 103, 11, 151, 14, ES_AUTOHSCROLL),
                   DEFPUSHBUTTON(L"\u786e\u5b9a", IDOK, 63, 46, 50, 14),
                   PUSHBUTTON(L"\u53d6\u6d88", IDCANCEL, 140, 46, 50, 14),
               }),
        DIALOG(IDD_SHOWGIF, 0, 0, 142, 112, L"", WS_POPUP | WS_SYSMENU, {}),
    });

}  // namespace

#ifndef WM_ICONERASEBKGND
#define WM_ICONERASEBKGND 0x0027
#endif

// ---------------------------------------------------------------------------
// CImagePreviewStatic

CImagePreviewStatic::CImagePreviewStatic() { m_szFilename[0] = L'\0'; }

CImagePreviewStatic::~CImagePreviewStatic() { delete m_pImage; }

// m_pImage is either null or an image that loaded. The old one is dropped first, so a failed load
// leaves the control without a picture. Gdiplus::Image reports a bad file through GetLastStatus,
// not by an exception, and GDI+ must already be running.
void CImagePreviewStatic::LoadImage() {
  delete m_pImage;
  m_pImage = nullptr;
  if (m_szFilename[0] == L'\0') return;
  auto* pImage = new Gdiplus::Image(m_szFilename);
  if (pImage->GetLastStatus() == Gdiplus::Ok && pImage->GetWidth() > 0)
    m_pImage = pImage;
  else
    delete pImage;  // a file that does not load draws nothing
}

// Makes no window: it needs one already attached and turns drawing on, since DrawItem does nothing
// until m_bSurface is set.
BOOL CImagePreviewStatic::Create() {
  if (!GetSafeHwnd()) return 0;
  LoadImage();
  m_bSurface = true;
  return 1;
}

void CImagePreviewStatic::SetFilename(LPCWSTR pszPath) {
  const wchar_t* p = pszPath ? pszPath : L"";
  if (std::wcslen(p) >= MAX_PATH) p = L"";  // too long for the name buffer: show nothing
  std::wcsncpy(m_szFilename, p, MAX_PATH - 1);
  // wcsncpy writes no terminator when the name fills all MAX_PATH - 1 characters, the longest
  // length accepted above.
  m_szFilename[MAX_PATH - 1] = L'\0';
  LoadImage();
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CImagePreviewStatic::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (m_pImage == nullptr || !m_bSurface || lpDIS == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  Gdiplus::Graphics graphics(lpDIS->hDC);
  // The picture is stretched over the whole client area, so its proportions follow the control.
  graphics.DrawImage(m_pImage, rc.left, rc.top, rc.Width(), rc.Height());
}

BOOL CImagePreviewStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CStatic::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  return TRUE;
}

// ---------------------------------------------------------------------------
// CInputNameDlg

CInputNameDlg::CInputNameDlg(CString strValue, CString strLabel, CString strTitle, CWnd* pParent)
    : CDialog(IDD_INPUTNAME, pParent), m_strTitle(strTitle), m_strLabel(strLabel), m_strValue(strValue) {}

// The exchange carries the edit text into m_strValue when OK is pressed, so the member holds the
// entry after DoModal returns.
void CInputNameDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_INPUTNAME_LABEL, m_strLabel);
  DDX_Text(pDX, IDC_INPUTNAME_EDIT, m_strValue);
}

BOOL CInputNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  SetDlgItemText(IDC_INPUTNAME_LABEL, m_strLabel);
  SetDlgItemText(IDC_INPUTNAME_EDIT, m_strValue);
  polyglot::TranslateDialog(this, nullptr, {{IDOK, L"\"Ok\""}, {IDCANCEL, L"\"Cancel\""}});
  if (CWnd* pEdit = GetDlgItem(IDC_INPUTNAME_EDIT)) pEdit->SetFocus();
  return TRUE;
}

// ---------------------------------------------------------------------------
// CMultiComboBox

BEGIN_MESSAGE_MAP(CMultiComboBox, CComboBox)
  ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &CMultiComboBox::OnSelChange)
END_MESSAGE_MAP()

CMultiComboBox::CMultiComboBox() = default;
CMultiComboBox::~CMultiComboBox() = default;

BOOL CMultiComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The low four bits hold the combo box kind, so a caller's CBS_DROPDOWN, 2, is cleared before
  // CBS_DROPDOWNLIST, 3, goes in. CBS_HASSTRINGS makes the owner-drawn box keep its texts, which
  // GetLBText needs.
  dwStyle = (dwStyle & ~0xFu) | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
  return CComboBox::Create(dwStyle, rect, pParentWnd, nID);
}

// The check mark is kept as the item's data, so item data must not be used for anything else. A
// change only marks the face text as stale; it is rebuilt when next asked for. The parent is not
// notified from here.
int CMultiComboBox::SetCheck(int nIndex, int nCheck) {
  const int nResult = SetItemData(nIndex, static_cast<DWORD_PTR>(nCheck));
  if (nResult < 0) return nResult;
  m_bTextUpdated = FALSE;
  Invalidate(FALSE);
  return nResult;
}

int CMultiComboBox::GetCheck(int nIndex) { return static_cast<int>(GetItemData(nIndex)); }

void CMultiComboBox::SelectAll(int nCheck) {
  const int nCount = GetCount();
  for (int i = 0; i < nCount; ++i) SetCheck(i, nCheck);
}

// Replaces the whole list. New items have item data 0 and so start unchecked.
void CMultiComboBox::AddStrings(const CStringArray& arStrings) {
  ResetContent();
  for (int i = 0; i < arStrings.GetSize(); ++i) AddString(arStrings.GetAt(i));
  m_bTextUpdated = FALSE;
}

// Joins the checked items in list order: A, B and C with A and C checked give A / C.
// GetSelectedStrings and UpdateCmbBox split on the same separator, so it must change in all three
// places together.
void CMultiComboBox::RecalcText() {
  CString strText;
  const int nCount = GetCount();
  for (int i = 0; i < nCount; ++i) {
    if (GetItemData(i) == 0) continue;
    CString strItem;
    GetLBText(i, strItem);
    if (!strText.IsEmpty()) strText += L" / ";
    strText += strItem;
  }
  m_strText = strText;
  m_bTextUpdated = TRUE;
}

const CString& CMultiComboBox::GetFaceText() {
  if (!m_bTextUpdated) RecalcText();
  return m_strText;
}

int CMultiComboBox::GetSelectedStrings(CStringArray& arOut) {
  CString strText;
  GetWindowText(strText);
  SplitCString(arOut, strText, L" / ");
  return arOut.GetSize() > 0 ? 1 : 0;
}

// Tells the parent by hand once the check has changed. The message is also reflected to
// OnSelChange, which toggles nothing as long as no item is current, so the selection must be kept
// at -1.
void CMultiComboBox::ToggleItem(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  SetCheck(nIndex, GetCheck(nIndex) ? 0 : 1);
  if (CWnd* pParent = GetParent())
    pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

BOOL CMultiComboBox::OnSelChange() {
  // A pick in the open list toggles that item instead of selecting it; the
  // parent then sees the same CBN_SELCHANGE.
  if (m_bToggling) return FALSE;
  const int nSel = GetCurSel();
  if (nSel >= 0) {
    m_bToggling = TRUE;
    SetCheck(nSel, GetCheck(nSel) ? 0 : 1);
    SetCurSel(-1);
    m_bToggling = FALSE;
  }
  // FALSE lets the reflected message go on to the parent.
  return FALSE;
}

LRESULT CMultiComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETTEXT) {
    // A plain drop-down list answers with its current item, but none is kept current here; the
    // joined text of the checked items takes its place.
    const CString& strText = GetFaceText();
    wchar_t* pBuffer = reinterpret_cast<wchar_t*>(lParam);
    if (pBuffer == nullptr || wParam == 0) return 0;
    // wParam counts the terminator: for A / C, 5 characters long, a buffer of 4 receives 3
    // characters and the terminator.
    const size_t nCopy = std::min<size_t>(wParam - 1, static_cast<size_t>(strText.GetLength()));
    std::wmemcpy(pBuffer, strText.GetString(), nCopy);
    pBuffer[nCopy] = L'\0';
    return static_cast<LRESULT>(nCopy);
  }
  // Must agree with WM_GETTEXT, as GetWindowText sizes its buffer by this answer.
  if (message == WM_GETTEXTLENGTH) return GetFaceText().GetLength();
  if (message == port::WM_COMBOLISTINPUT) return OnListInput(*reinterpret_cast<const port::ComboListInput*>(lParam));
  return CComboBox::WindowProc(message, wParam, lParam);
}

// The open list: a press on an item toggles it and the list then handles the
// press as usual; the space bar toggles the highlighted item. The release is
// swallowed, so the list stays open and selects nothing.
LRESULT CMultiComboBox::OnListInput(const port::ComboListInput& input) {
  // 1 ends the message here and 0 passes it on to the list. An item number outside the list is
  // ignored by ToggleItem.
  switch (input.message) {
    case WM_LBUTTONDOWN:
      ToggleItem(input.nItem);
      return 0;
    case WM_CHAR:
      if (input.nChar != L' ') return 0;
      ToggleItem(input.nItem);
      return 1;
    case WM_LBUTTONUP:
      return 1;
    default:
      return 0;
  }
}

BOOL CMultiComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
  }
  if (message == WM_MEASUREITEM) {
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    return TRUE;
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CMultiComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  CClientDC dc(this);
  CFont* pOld = dc.SelectObject(GetFont());
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SelectObject(pOld);
  lpMIS->itemHeight = static_cast<UINT>(tm.tmHeight + tm.tmExternalLeading + 2);
  // The closed box has its own height, index -1, which is set once. The flag goes up before the
  // call, so a measure request made during it would not repeat it.
  if (!m_bItemHeightSet) {
    m_bItemHeightSet = TRUE;
    SetItemHeight(-1, lpMIS->itemHeight);
  }
}

void CMultiComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rcText(lpDIS->rcItem);
  CString strText;
  const int nItem = static_cast<int>(lpDIS->itemID);
  // An itemID of -1 is the closed box, which shows the joined text without a check box.
  if (nItem < 0 || nItem == static_cast<int>(-1)) {
    strText = GetFaceText();
  } else {
    GetLBText(nItem, strText);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    // For a text height of 16, no leading and an item from 0 to 18, the box is 0,1 to 22,17 and
    // the frame inside it 3,3 to 19,15. The tick then runs from 5,9 down to 10,12 and up to 17,5.
    CRect rcBox(0, lpDIS->rcItem.top + 1, tm.tmHeight + tm.tmExternalLeading + 6, lpDIS->rcItem.bottom - 1);
    pDC->FillSolidRect(&rcBox, GetSysColor(COLOR_WINDOW));
    CRect rcCheck(rcBox);
    rcCheck.DeflateRect(3, 2);
    pDC->Draw3dRect(&rcCheck, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHILIGHT));
    if (GetItemData(nItem)) {
      CPen pen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT));
      CPen* pOld = pDC->SelectObject(&pen);
      pDC->MoveTo(rcCheck.left + 2, rcCheck.top + rcCheck.Height() / 2);
      pDC->LineTo(rcCheck.left + rcCheck.Width() / 2 - 1, rcCheck.bottom - 3);
      pDC->LineTo(rcCheck.right - 2, rcCheck.top + 2);
      pDC->SelectObject(pOld);
    }
    // The text area starts behind the check box, so the highlight leaves the box alone.
    rcText.left = rcBox.right;
  }
  const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
  const COLORREF crBack = GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF crText = GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  pDC->FillSolidRect(&rcText, crBack);
  pDC->SetBkColor(crBack);
  pDC->SetTextColor(crText);
  // DrawText takes a single & as an underline mark, so R&D is passed as R&&D to appear as typed.
  strText.Replace(L"&", L"&&");
  strText = L" " + strText;
  pDC->DrawText(strText, &rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  if (bSelected && (lpDIS->itemState & ODS_FOCUS)) pDC->DrawFocusRect(&rcText);
}

// ---------------------------------------------------------------------------
// CShowGifDialog

BEGIN_MESSAGE_MAP(CShowGifDialog, CBkDialogST)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CShowGifDialog::CShowGifDialog(CString strPath, CWnd* pParent)
    : CBkDialogST(IDD_SHOWGIF, pParent), m_strPath(strPath) {
  // GDI+ is held for the life of the dialog object. The image is made after this and must be
  // deleted before the shutdown in the destructor.
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
}

CShowGifDialog::~CShowGifDialog() {
  delete m_pImage;
  m_pImage = nullptr;
  Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

BOOL CShowGifDialog::OnInitDialog() {
  CBkDialogST::OnInitDialog();
  delete m_pImage;
  m_pImage = new ImageEx(m_strPath);
  CRect rcClient;
  GetClientRect(&rcClient);
  // Centres the picture: a client width of 300 and a picture width of 200 give 50. A wider picture
  // gives a negative start, so it is cut on both sides.
  const int x = (rcClient.Width() - static_cast<int>(m_pImage->GetWidth())) / 2;
  if (!m_pImage->InitAnimation(m_hWnd, CPoint(x, 10))) return TRUE;
  if (FileExists(m_strPath)) {
    HBITMAP hBitmap = static_cast<HBITMAP>(
        ::LoadImage(nullptr, m_strPath, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS | LR_LOADFROMFILE));
    BITMAP bm{};
    if (hBitmap && GetObject(hBitmap, sizeof(bm), &bm)) {
      CRect rcWindow;
      GetWindowRect(&rcWindow);
      MoveWindow(rcWindow.left, rcWindow.top, bm.bmWidth, bm.bmHeight);
      SetBitmap(hBitmap);
    } else if (hBitmap) {
      // This bitmap was not handed to SetBitmap, so it must be freed here.
      DeleteObject(hBitmap);
    }
  }
  return TRUE;
}

void CShowGifDialog::OnPaint() {
  if (IsIconic()) {
    // The paint DC is needed even for an icon, as it validates the update region; otherwise
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    return;
  }
  CBkDialogST::OnPaint();
}

// ---------------------------------------------------------------------------
// CMenuBtn

BEGIN_MESSAGE_MAP(CMenuBtn, CButtonST)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CMenuBtn::OnClicked)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CMenuBtn::CMenuBtn(HINSTANCE hResource) : m_hResource(hResource) {}

CMenuBtn::~CMenuBtn() = default;

// Without LR_SHARED each call returns a new handle, so one name loaded twice gives two icons that
// can be freed separately. An empty name gives null.
HICON CMenuBtn::LoadItemIcon(const CString& strName) const {
  if (strName.IsEmpty()) return nullptr;
  return static_cast<HICON>(::LoadImage(m_hResource, strName, IMAGE_ICON, 16, 16, 0));
}

// m_Item must be filled in before this call, as it decides the look: style -1 is a separator, 0
// shows the text, 1 aligns vertically without text. A separator returns early, so it gets no icons
// and its m_bEnable is not applied.
void CMenuBtn::CreateBtn(CRect rect, UINT nID, CWnd* pParent, BOOL bDrawBorder) {
  m_nID = nID;
  Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_NOTIFY, rect, pParent, nID);
  SetFlat(TRUE, TRUE);
  DrawBorder(bDrawBorder);
  if (m_Item.m_arSubItems.GetSize() > 0) DrawSubMenuMark(TRUE);
  if (m_Item.m_nStyle == -1) {
    SetAlign(ST_ALIGN_VERT);
    SetWindowText(L"-----");
    m_Item.m_strText2.Empty();
    return;
  }
  if (m_Item.m_nStyle == 0)
    SetWindowText(m_Item.m_strText);
  else if (m_Item.m_nStyle == 1)
    SetAlign(ST_ALIGN_VERT);
  HICON hIn = LoadItemIcon(m_Item.m_strIconIn);
  HICON hOut = LoadItemIcon(m_Item.m_strIconOut);
  // The default icons step in only when both of the item's own are missing.
  if (hIn == nullptr && hOut == nullptr) {
    hIn = LoadItemIcon(L"DEFAULT1");
    hOut = LoadItemIcon(L"DEFAULT2");
  }
  if (hIn || hOut) {
    // The button frees its icons; give it separate handles.
    CButtonST::SetIcon(hIn ? hIn : hOut, hOut ? hOut : nullptr);
  }
  EnableWindow(m_Item.m_bEnable ? TRUE : FALSE);
}

BOOL CMenuBtn::OnClicked() {
  CButtonST::OnClicked();
  OnMenuItemClicked();
  // TRUE ends the click here: the parent gets no BN_CLICKED, and OnMenuItemClicked is the place to
  // react.
  return TRUE;
}

void CMenuBtn::OnMouseMove(UINT nFlags, CPoint point) {
  CButtonST::OnMouseMove(nFlags, point);
  if (m_pTip == nullptr) return;
  // The tip is filled from m_Item on each move, so a changed text or description shows at the next
  // one.
  CString strTip = m_Item.m_strText;
  if (!m_Item.m_strDescription.IsEmpty()) strTip += L"\n" + m_Item.m_strDescription;
  m_pTip->SetIcon(LoadItemIcon(m_Item.m_strIconIn));
  m_pTip->SetTipBitmap(m_Item.m_strTipBitmap);
  m_pTip->Show(strTip);
}
