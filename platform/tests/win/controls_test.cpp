// One dialog with a control of every kind: each template item gets the MFC
// object of its class, the template's finishing (list items, combo height, spin
// buddy, default button) happens, and date-time and slider values go through
// data exchange both ways.
#include <QApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QImage>
#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "afxcmn.h"
#include "testsupport/Modals.h"

namespace {

enum {
  IDD_KINDS = 9500,
  IDC_K_STATIC = 9501,
  IDC_K_BUTTON,
  IDC_K_EDIT,
  IDC_K_COMBO,
  IDC_K_LIST,
  IDC_K_SCROLL,
  IDC_K_LISTCTRL,
  IDC_K_TREE,
  IDC_K_TAB,
  IDC_K_DATE,
  IDC_K_PROGRESS,
  IDC_K_SLIDER,
  IDC_K_BUDDY,
  IDC_K_SPIN,
};

using namespace port::rc;

const port::ResourceModule s_resources(
    port::ThisModule(),
    {
        DIALOG(IDD_KINDS, 0, 0, 260, 200, L"Kinds", DS_MODALFRAME | WS_POPUP | WS_CAPTION,
               {
                   LTEXT(L"Label", IDC_K_STATIC, 7, 7, 40, 8),
                   PUSHBUTTON(L"Press", IDC_K_BUTTON, 50, 7, 40, 14),
                   EDITTEXT(IDC_K_EDIT, 95, 7, 40, 14),
                   COMBOBOX(IDC_K_COMBO, 140, 7, 60, 80, CBS_DROPDOWNLIST).Items({L"One", L"Two"}),
                   LISTBOX(IDC_K_LIST, 7, 25, 60, 40).Items({L"A", L"B", L"C"}),
                   CONTROL(L"", IDC_K_SCROLL, L"ScrollBar", SBS_VERT, 70, 25, 10, 40),
                   CONTROL(L"", IDC_K_LISTCTRL, WC_LISTVIEW, LVS_REPORT, 85, 25, 60, 40),
                   CONTROL(L"", IDC_K_TREE, WC_TREEVIEW, 0, 150, 25, 60, 40),
                   CONTROL(L"", IDC_K_TAB, WC_TABCONTROL, 0, 7, 70, 100, 14),
                   CONTROL(L"", IDC_K_DATE, DATETIMEPICK_CLASS, DTS_SHORTDATEFORMAT, 110, 70, 70, 14),
                   CONTROL(L"", IDC_K_PROGRESS, PROGRESS_CLASS, 0, 7, 90, 100, 10),
                   CONTROL(L"", IDC_K_SLIDER, TRACKBAR_CLASS, 0, 7, 105, 100, 14),
                   EDITTEXT(IDC_K_BUDDY, 120, 105, 40, 14),
                   CONTROL(L"", IDC_K_SPIN, UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 0, 0, 10, 14),
                   DEFPUSHBUTTON(L"OK", IDOK, 140, 180, 50, 14),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 200, 180, 50, 14),
               }),
    },
    {});

class CKindsDlg : public CDialog {
 public:
  CKindsDlg() : CDialog(IDD_KINDS) {}
  CString m_strDate;
  int m_nSlider = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_DateTimeCtrl(pDX, IDC_K_DATE, m_strDate);
    DDX_Slider(pDX, IDC_K_SLIDER, m_nSlider);
  }
};

class ControlKindsTest : public testsupport::ModalTest {};

// Hears what the slider tells the dialog while it is dragged.
class CSliderHeardDlg : public CKindsDlg {
 public:
  std::vector<int> m_released;  // the slider's position at each NM_RELEASEDCAPTURE
  int m_nTracks = 0;            // TB_THUMBTRACK scroll messages

 protected:
  afx_msg void OnReleased(NMHDR*, LRESULT* pResult) {
    m_released.push_back(static_cast<CSliderCtrl*>(GetDlgItem(IDC_K_SLIDER))->GetPos());
    *pResult = 0;
  }
  afx_msg void OnHScroll(UINT nSBCode, UINT, CScrollBar*) { m_nTracks += nSBCode == TB_THUMBTRACK; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSliderHeardDlg, CKindsDlg)
  ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_K_SLIDER, &CSliderHeardDlg::OnReleased)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

// A drag of the thumb moves the slider as it goes (the dialog hears the
// tracking) and tells the dialog once, at the release, where it stopped; a
// position outside the range is refused.
TEST_F(ControlKindsTest, SliderDragEndsWithReleasedCapture) {
  CSliderHeardDlg dlg;
  dlg.m_nSlider = 50;
  port::CScriptedResponder script;
  script.OnDialog(IDD_KINDS, [&](port::CModalRequest& r) {
    auto* pSlider = static_cast<CSliderCtrl*>(r.pWnd->GetDlgItem(IDC_K_SLIDER));
    for (int nPos : {0, 100, 37}) {
      SCOPED_TRACE(nPos);
      const size_t nBefore = dlg.m_released.size();
      const int nTracks = dlg.m_nTracks;
      EXPECT_TRUE(port::user::DragSlider(pSlider, nPos));
      EXPECT_EQ(pSlider->GetPos(), nPos);
      EXPECT_EQ(dlg.m_released.size(), nBefore + 1);
      if (dlg.m_released.size() > nBefore) {
        EXPECT_EQ(dlg.m_released.back(), nPos);
      }
      EXPECT_GT(dlg.m_nTracks, nTracks);
    }
    EXPECT_FALSE(port::user::DragSlider(pSlider, 101));
    EXPECT_EQ(pSlider->GetPos(), 37);
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_nSlider, 37);
}

TEST_F(ControlKindsTest, TemplateItemsGetTheObjectAndFinishingOfTheirKind) {
  CKindsDlg dlg;
  port::CScriptedResponder script;
  script.OnDialog(IDD_KINDS, [&](port::CModalRequest& r) {
    CWnd* p = r.pWnd;
    const struct {
      int id;
      CRuntimeClass* kind;
    } cases[] = {
        {IDC_K_STATIC, RUNTIME_CLASS(CStatic)},         {IDC_K_BUTTON, RUNTIME_CLASS(CButton)},
        {IDC_K_EDIT, RUNTIME_CLASS(CEdit)},             {IDC_K_COMBO, RUNTIME_CLASS(CComboBox)},
        {IDC_K_LIST, RUNTIME_CLASS(CListBox)},          {IDC_K_SCROLL, RUNTIME_CLASS(CScrollBar)},
        {IDC_K_LISTCTRL, RUNTIME_CLASS(CListCtrl)},     {IDC_K_TREE, RUNTIME_CLASS(CTreeCtrl)},
        {IDC_K_TAB, RUNTIME_CLASS(CTabCtrl)},           {IDC_K_DATE, RUNTIME_CLASS(CDateTimeCtrl)},
        {IDC_K_PROGRESS, RUNTIME_CLASS(CProgressCtrl)}, {IDC_K_SLIDER, RUNTIME_CLASS(CSliderCtrl)},
        {IDC_K_SPIN, RUNTIME_CLASS(CSpinButtonCtrl)},
    };
    for (const auto& c : cases) {
      CWnd* pCtrl = p->GetDlgItem(c.id);
      EXPECT_TRUE(pCtrl && pCtrl->IsKindOf(c.kind)) << c.id << " is no " << c.kind->m_lpszClassName;
    }
    EXPECT_EQ(static_cast<CListBox*>(p->GetDlgItem(IDC_K_LIST))->GetCount(), 3);
    auto* pCombo = static_cast<CComboBox*>(p->GetDlgItem(IDC_K_COMBO));
    EXPECT_EQ(pCombo->GetCount(), 2);
    CRect rcCombo;
    pCombo->GetWindowRect(&rcCombo);
    EXPECT_LT(rcCombo.Height(), port::DluToPixelY(80));  // one line, not the drop-down's height
    auto* pSpin = static_cast<CSpinButtonCtrl*>(p->GetDlgItem(IDC_K_SPIN));
    EXPECT_EQ(pSpin->GetBuddy(), p->GetDlgItem(IDC_K_BUDDY));
    pSpin->SetRange32(0, 50);
    pSpin->SetPos32(12);
    CString s;
    p->GetDlgItemText(IDC_K_BUDDY, s);
    EXPECT_EQ(s, L"12");
    EXPECT_EQ(LOWORD(static_cast<CDialog*>(p)->GetDefID()), IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(ControlKindsTest, DateTimeAndSliderValuesGoBothWays) {
  CKindsDlg dlg;
  dlg.m_strDate = L"2024-03-05";
  dlg.m_nSlider = 40;
  port::CScriptedResponder script;
  script.OnDialog(IDD_KINDS, [&](port::CModalRequest& r) {
    CWnd* p = r.pWnd;
    auto* pDate = static_cast<CDateTimeCtrl*>(p->GetDlgItem(IDC_K_DATE));
    CString s;
    pDate->GetWindowText(s);
    EXPECT_EQ(s, L"2024-03-05");
    SYSTEMTIME st{};
    EXPECT_EQ(pDate->GetTime(&st), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 5);
    auto* pSlider = static_cast<CSliderCtrl*>(p->GetDlgItem(IDC_K_SLIDER));
    EXPECT_EQ(pSlider->GetPos(), 40);
    // A text in another format keeps the value; one in the display format sets it.
    pDate->SetWindowText(L"31.12.2025");
    pDate->GetWindowText(s);
    EXPECT_EQ(s, L"2024-03-05");
    pDate->SetWindowText(L"2025-12-31");
    pSlider->SetPos(70);
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strDate, L"2025-12-31");
  EXPECT_EQ(dlg.m_nSlider, 70);
}

// The Qt widget that stands for a window.
QWidget* PeerOf(HWND hWnd) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->property("portHwnd").toULongLong() == reinterpret_cast<uintptr_t>(hWnd) && !w->isWindow()) return w;
  return nullptr;
}

QImage Rendered(QWidget* w, QImage::Format format, const QRegion& part = QRegion()) {
  QImage img(w->size(), format);
  img.fill(Qt::white);
  w->render(&img, QPoint(), part);
  return img;
}

// A control shows the font it is given, whether a cell or a character height
// makes it; a font made after another was deleted is shown as itself, and the
// controls given one font all show it.
TEST_F(ControlKindsTest, ControlsShowTheFontTheyAreGiven) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Fonts", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  CStatic label;
  CEdit edit;
  ASSERT_TRUE(label.Create(L"Label", WS_CHILD, CRect(0, 0, 100, 20), &parent, 1));
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_BORDER, CRect(0, 30, 100, 50), &parent, 2));
  struct Case {
    int nHeight;
    int nWeight;
    BYTE bItalic;
  };
  for (const Case c : {Case{-20, FW_BOLD, FALSE}, Case{16, FW_NORMAL, TRUE}, Case{-11, FW_NORMAL, FALSE}}) {
    LOGFONTW lf{};
    lf.lfHeight = c.nHeight;
    lf.lfWeight = c.nWeight;
    lf.lfItalic = c.bItalic;
    wcscpy(lf.lfFaceName, L"Arial");
    auto font = std::make_unique<CFont>();
    ASSERT_TRUE(font->CreateFontIndirect(&lf));
    label.SetFont(font.get());
    edit.SetFont(font.get());
    const QFont shown = PeerOf(label.m_hWnd)->font();
    EXPECT_EQ(PeerOf(edit.m_hWnd)->font(), shown) << c.nHeight;
    if (c.nHeight < 0) {
      EXPECT_EQ(shown.pixelSize(), -c.nHeight);
    } else {
      QFontMetricsF fm(shown);
      EXPECT_NEAR(fm.ascent() + fm.descent(), c.nHeight, 1.0);
    }
    EXPECT_EQ(shown.weight(), c.nWeight == FW_BOLD ? QFont::Bold : QFont::Normal) << c.nHeight;
    EXPECT_EQ(shown.italic(), c.bItalic != 0) << c.nHeight;
    label.SetFont(nullptr);
    edit.SetFont(nullptr);
  }
}

// A window's font is its own: a control made on a window shows the window's
// font, and keeps it when the window is given another font or when it moves to
// a window with another font; a control given a font of its own shows that.
TEST_F(ControlKindsTest, AControlKeepsItsFontWhenItsParentsFontChanges) {
  auto makeFont = [](int nHeight, int nWeight) {
    LOGFONTW lf{};
    lf.lfHeight = nHeight;
    lf.lfWeight = nWeight;
    wcscpy(lf.lfFaceName, L"Arial");
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&lf);
    return font;
  };
  const auto first = makeFont(-12, FW_NORMAL), second = makeFont(-20, FW_BOLD), third = makeFont(-9, FW_NORMAL);
  CWnd parent, other;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  ASSERT_TRUE(other.CreateEx(0, nullptr, L"Other", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  parent.SetFont(first.get());
  other.SetFont(third.get());
  CStatic label;
  CEdit edit;
  CButton button, box;
  CComboBox combo;
  ASSERT_TRUE(label.Create(L"Label", WS_CHILD, CRect(0, 0, 100, 20), &parent, 1));
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_BORDER, CRect(0, 30, 100, 50), &parent, 2));
  ASSERT_TRUE(button.Create(L"Press", WS_CHILD | BS_PUSHBUTTON, CRect(0, 60, 100, 80), &parent, 3));
  ASSERT_TRUE(box.Create(L"Group", WS_CHILD | BS_GROUPBOX, CRect(110, 0, 290, 100), &parent, 4));
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 90, 100, 200), &parent, 5));
  std::vector<CWnd*> controls = {&label, &edit, &button, &box, &combo};
  for (CWnd* p : controls) {
    EXPECT_EQ(p->GetFont()->GetSafeHandle(), first->GetSafeHandle());
    EXPECT_EQ(PeerOf(p->m_hWnd)->font().pixelSize(), 12) << p->GetDlgCtrlID();
  }
  parent.SetFont(second.get());
  for (CWnd* p : controls) {
    EXPECT_EQ(p->GetFont()->GetSafeHandle(), first->GetSafeHandle());
    EXPECT_EQ(PeerOf(p->m_hWnd)->font().pixelSize(), 12) << p->GetDlgCtrlID();
    EXPECT_EQ(PeerOf(p->m_hWnd)->font().weight(), QFont::Normal) << p->GetDlgCtrlID();
  }
  // A control made after the change shows the new font.
  CStatic late;
  ASSERT_TRUE(late.Create(L"Late", WS_CHILD, CRect(0, 120, 100, 140), &parent, 6));
  EXPECT_EQ(PeerOf(late.m_hWnd)->font().pixelSize(), 20);
  EXPECT_EQ(PeerOf(late.m_hWnd)->font().weight(), QFont::Bold);
  late.SetParent(&other);
  EXPECT_EQ(PeerOf(late.m_hWnd)->font().pixelSize(), 20);
  label.SetFont(third.get());
  EXPECT_EQ(PeerOf(label.m_hWnd)->font().pixelSize(), 9);
  parent.SetFont(first.get());
  EXPECT_EQ(PeerOf(label.m_hWnd)->font().pixelSize(), 9);
  EXPECT_EQ(PeerOf(edit.m_hWnd)->font().pixelSize(), 12);
  late.DestroyWindow();
}

// A static's text is shown without its mnemonic markers, a doubled marker as
// one; with SS_NOPREFIX it is shown as it is.
TEST_F(ControlKindsTest, AStaticShowsItsTextWithoutMnemonicMarkers) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Texts", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  CStatic label, plain;
  ASSERT_TRUE(label.Create(L"", WS_CHILD, CRect(0, 0, 200, 20), &parent, 1));
  ASSERT_TRUE(plain.Create(L"", WS_CHILD | SS_NOPREFIX, CRect(0, 30, 200, 50), &parent, 2));
  struct Case {
    const wchar_t* text;
    const char* shown;
  };
  for (const Case c : {Case{L"", ""}, Case{L"Plain text", "Plain text"}, Case{L"&File", "File"},
                       Case{L"Save && exit", "Save & exit"}, Case{L"a&b&c", "abc"}, Case{L"Ends with &", "Ends with &"},
                       Case{L"&&&x", "&x"}, Case{L"Temp &\u00b0C", "Temp \u00b0C"}}) {
    label.SetWindowText(c.text);
    plain.SetWindowText(c.text);
    EXPECT_EQ(qobject_cast<QLabel*>(PeerOf(label.m_hWnd))->text(), QString::fromUtf8(c.shown)) << c.shown;
    EXPECT_EQ(qobject_cast<QLabel*>(PeerOf(plain.m_hWnd))->text(), QString::fromWCharArray(c.text)) << c.shown;
    CString back;
    label.GetWindowText(back);
    EXPECT_EQ(back, c.text);
  }
}

// A text comes back from a control as it was given, marks and all: a leading
// U+FEFF (which Qt's conversions take for a byte-order mark and drop), bidi
// controls and characters beyond 16 bits.
TEST_F(ControlKindsTest, TextsComeBackWithTheirMarks) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Texts", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  CEdit edit;
  CListBox list;
  CComboBox combo;
  ASSERT_TRUE(edit.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 200, 20), &parent, 1));
  ASSERT_TRUE(list.Create(WS_CHILD | LBS_SORT, CRect(0, 30, 200, 90), &parent, 2));
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 100, 200, 200), &parent, 3));
  // (A character beyond 16 bits that no emoji font draws: an emoji here would
  // load a font later tests do not expect.)
  for (const CString& text : {CString(L"\uFEFFSystem1"), CString(L"\uFEFF\uFEFF"), CString(L"\u202EAB\u200B\u2066"),
                             CString(L"\U00010348x")}) {
    SCOPED_TRACE(CStringA(text).GetString());
    CString back;
    edit.SetWindowText(text);
    edit.GetWindowText(back);
    EXPECT_EQ(back, text);
    parent.SetWindowText(text);
    parent.GetWindowText(back);
    EXPECT_EQ(back, text);
    list.ResetContent();
    ASSERT_EQ(list.AddString(text), 0);
    list.GetText(0, back);
    EXPECT_EQ(back, text);
    EXPECT_EQ(list.FindStringExact(-1, text), 0);
    combo.ResetContent();
    ASSERT_EQ(combo.AddString(text), 0);
    combo.GetLBText(0, back);
    EXPECT_EQ(back, text);
  }
  combo.DestroyWindow();
  list.DestroyWindow();
  edit.DestroyWindow();
  parent.DestroyWindow();
}

// A group box looks as Qt's own group box of its size, title, font and colours
// does, painted whole or in part: taller than the rows Qt stretches its frame
// over at once, with and without a title, on a coloured ground, and too small
// for a frame's middle, drawn on pictures with and without alpha.
TEST_F(ControlKindsTest, AGroupBoxLooksAsQtDrawsOne) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Boxes", WS_POPUP | WS_VISIBLE, 0, 0, 420, 520, nullptr, nullptr));
  struct Case {
    CRect rc;
    LPCWSTR title;
    QColor ground;  // invalid: the palette's own
  };
  const Case cases[] = {
      {CRect(10, 10, 400, 500), L"Design conditions", QColor()},
      {CRect(10, 10, 200, 40), L"Design conditions", QColor()},
      {CRect(10, 10, 390, 139), L"Design conditions", QColor()},
      {CRect(10, 10, 311, 257), L"Outdoor", QColor(40, 90, 160)},
      {CRect(10, 10, 311, 257), L"", QColor()},
      {CRect(10, 10, 177, 201), L"Indoor", QColor(230, 200, 60)},
      {CRect(10, 10, 60, 34), L"Tiny", QColor()},
      {CRect(10, 10, 22, 22), L"", QColor()},
      {CRect(10, 10, 20, 20), L"", QColor()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rc.Width() << "x" << c.rc.Height() << " '" << CStringA(c.title).GetString()
                                    << "'");
    CButton box;
    ASSERT_TRUE(box.Create(c.title, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, c.rc, &parent, 1401));
    auto* w = qobject_cast<QGroupBox*>(PeerOf(box.m_hWnd));
    ASSERT_NE(w, nullptr);
    if (c.ground.isValid()) {
      QPalette pal = w->palette();
      pal.setColor(QPalette::Window, c.ground);
      w->setPalette(pal);
      w->setAutoFillBackground(true);
    }
    QGroupBox plain(w->title());
    plain.setFont(w->font());
    plain.setPalette(w->palette());
    plain.setAutoFillBackground(w->autoFillBackground());
    plain.resize(w->size());
    const int width = w->width(), height = w->height();
    // Whole; the rows across a band's edge; the lower corners; two parts at once.
    const QRegion parts[] = {QRegion(), QRegion(0, 80, width, 20), QRegion(0, height - 20, width, 20),
                             QRegion(3, 5, width / 2, 40) + QRegion(width / 3, height / 2, width / 2, height / 3)};
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
      for (size_t i = 0; i < std::size(parts); ++i)
        EXPECT_TRUE(Rendered(w, format, parts[i]) == Rendered(&plain, format, parts[i])) << "part " << i;
    }
    box.DestroyWindow();
  }
  parent.DestroyWindow();
}

// A list shows its column headings in its own font, with grid lines or
// without, as Windows' header takes the list's font; headings measured with
// the list's font fit where that measure says they fit.
TEST_F(ControlKindsTest, AListShowsItsHeadingsInItsOwnFont) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"List", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  LOGFONTW lf{};
  lf.lfHeight = -11;
  wcscpy(lf.lfFaceName, L"MS Shell Dlg");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  for (const DWORD dwExStyle : {DWORD(LVS_EX_FULLROWSELECT), DWORD(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES)}) {
    SCOPED_TRACE(dwExStyle);
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 150), &parent, 1402));
    list.SetFont(&font);
    list.SetExtendedStyle(dwExStyle);
    list.SetExtendedStyle(dwExStyle | LVS_EX_CHECKBOXES);  // as a dialog switches its list over
    list.SetExtendedStyle(dwExStyle);
    list.InsertColumn(0, L"Cooling capacity(kW)", LVCFMT_CENTER, 100);
    auto* tree = qobject_cast<QTreeWidget*>(PeerOf(list.m_hWnd));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->header()->font(), tree->font());
    CClientDC dc(&list);
    CFont* pOld = dc.SelectObject(list.GetFont());
    EXPECT_EQ(dc.GetTextExtent(L"Cooling capacity(kW)").cx,
              QFontMetrics(tree->header()->font()).horizontalAdvance(QStringLiteral("Cooling capacity(kW)")));
    dc.SelectObject(pOld);
    list.DestroyWindow();
  }
  parent.DestroyWindow();
}

// A progress bar answers each new position at once, steps on from it without
// a pump in between, and shows it after a pump; a new range moves a position
// outside it to the start, shown yet or not.
TEST_F(ControlKindsTest, AProgressBarShowsItsPositionAtThePump) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Progress", WS_POPUP, 0, 0, 300, 60, nullptr, nullptr));
  CProgressCtrl progress;
  ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 290, 30), &parent, 1));
  parent.ShowWindow(SW_SHOW);
  auto* pBar = qobject_cast<QProgressBar*>(PeerOf(progress.m_hWnd));
  ASSERT_NE(pBar, nullptr);
  progress.SetRange32(0, 100);
  progress.SetStep(10);
  for (int i = 0; i < 12; i++) progress.StepIt();  // wraps to the start after 100
  EXPECT_EQ(progress.GetPos(), 20);
  EXPECT_TRUE(port::PumpUntil([&] { return pBar->value() == 20; }, 5000)) << pBar->value();
  const struct {
    int nPos;
    bool bPump;  // shown before the range changes
    int nUpper;
    int nAfter;
  } cases[] = {{30, false, 50, 30}, {80, false, 50, 0}, {80, true, 50, 0}, {40, true, 50, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nPos << (c.bPump ? " shown" : "") << " to " << c.nUpper);
    progress.SetRange32(0, 100);
    progress.SetPos(c.nPos);
    if (c.bPump) {
      EXPECT_TRUE(port::PumpUntil([&] { return pBar->value() == c.nPos; }, 5000));
    }
    progress.SetRange32(0, c.nUpper);
    EXPECT_EQ(progress.GetPos(), c.nAfter);
    EXPECT_TRUE(port::PumpUntil([&] { return std::max(pBar->value(), 0) == c.nAfter; }, 5000)) << pBar->value();
  }
  parent.DestroyWindow();
}

}  // namespace
