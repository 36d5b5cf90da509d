// The piping page in a window over a copy of the demo catalogue: its layout,
// the palette's slots and the kinds it offers, zoom, the first showing's new
// system, the check before the page is left, the picture list and the
// calculation result window.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DrawEquipmentEditor.h"
#include "DrawPictureStatic.h"
#include "DeleteAskDlg.h"
#include "DrawShowDialog.h"
#include "ResultFiles.h"
#include "TextFit.h"
#include "EditInUnit.h"
#include "EditPipeDlg.h"
#include "EquipmentSymbols.h"
#include "FileTools.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "NodeDrawing.h"
#include "PipeLineEntity.h"
#include "TreeEdit.h"
#include "DrawingDlg.h"
#include "ModelBuilding.h"
#include "PagesHost.h"
#include "PagesRes.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "ResourceDll.h"
#include "SystemManagerDlg.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"
#include "testsupport/Text.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Utf8;

CRect WindowRectIn(CWnd* pWnd, CWnd* pParent) {
  CRect rc;
  pWnd->GetWindowRect(&rc);
  pParent->ScreenToClient(&rc);
  return rc;
}

// How many pixels of the colour a grab of the page shows inside a window of it.
int PixelsOfColourIn(CWnd* pPage, CWnd* pWnd, COLORREF cr, const std::string& name) {
  EXPECT_TRUE(testsupport::SavePicture(pPage, name));
  HBITMAP hbm = static_cast<HBITMAP>(
      LoadImageW(nullptr, testsupport::WinPath(testsupport::OutputPath(name)), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (hbm == nullptr) return -1;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* pOld = dc.SelectObject(CBitmap::FromHandle(hbm));
  const CRect rc = WindowRectIn(pWnd, pPage);
  int n = 0;
  for (int y = rc.top; y < rc.bottom; y++)
    for (int x = rc.left; x < rc.right; x++) n += (dc.GetPixel(x, y) & 0xFFFFFF) == cr;
  dc.SelectObject(pOld);
  DeleteObject(hbm);
  return n;
}

// How many pixels of a grab of the window are dark (lines and texts; not the
// light scroll bars).
int InkIn(CWnd* pWnd, const std::string& name) {
  EXPECT_TRUE(testsupport::SavePicture(pWnd, name));
  HBITMAP hbm = static_cast<HBITMAP>(
      LoadImageW(nullptr, testsupport::WinPath(testsupport::OutputPath(name)), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (hbm == nullptr) return -1;
  BITMAP bm{};
  GetObject(hbm, sizeof(bm), &bm);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* pOld = dc.SelectObject(CBitmap::FromHandle(hbm));
  int n = 0;
  for (int y = 0; y < bm.bmHeight; y += 2)
    for (int x = 0; x < bm.bmWidth; x += 2) {
      const COLORREF cr = dc.GetPixel(x, y);
      n += GetRValue(cr) + GetGValue(cr) + GetBValue(cr) < 300;
    }
  dc.SelectObject(pOld);
  DeleteObject(hbm);
  return n;
}

// The rectangle a metafile records of what the editor's objects draw at its
// zoom: the platform's own bounds of every line, picture and text.
CRect RecordedDrawing(CDrawEquipmentEditor* pEditor) {
  HDC hRef = port::CreateDisplayDC();
  CMetaFileDC meta;
  EXPECT_TRUE(meta.CreateEnhanced(CDC::FromHandle(hRef), nullptr, nullptr, L"bounds"));
  for (int i = 0; i < pEditor->GetObjectCount(); i++) pEditor->GetObjectW(i)->DrawObject(&meta, pEditor->GetZoom());
  HENHMETAFILE hMeta = meta.CloseEnhanced();
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(hMeta, sizeof(header), &header);
  DeleteEnhMetaFile(hMeta);
  DeleteDC(hRef);
  // The header's right and bottom edges are inside the drawing.
  return CRect(header.rclBounds.left, header.rclBounds.top, header.rclBounds.right + 1, header.rclBounds.bottom + 1);
}

// The rectangle of a window's client area that shows anything but white, in
// a picture of the window (empty for none).
CRect InkExtent(CWnd* pWnd, const std::string& name) {
  EXPECT_TRUE(testsupport::SavePicture(pWnd, name));
  HBITMAP hbm = static_cast<HBITMAP>(
      LoadImageW(nullptr, testsupport::WinPath(testsupport::OutputPath(name)), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (hbm == nullptr) return CRect(-1, -1, -1, -1);
  CRect rcClient;
  pWnd->GetClientRect(&rcClient);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* pOld = dc.SelectObject(CBitmap::FromHandle(hbm));
  CRect ink;
  for (int y = 0; y < rcClient.bottom; y++)
    for (int x = 0; x < rcClient.right; x++)
      if ((dc.GetPixel(x, y) & 0xFFFFFF) != RGB(255, 255, 255)) {
        const CRect px(x, y, x + 1, y + 1);
        if (ink.IsRectEmpty())
          ink = px;
        else
          ink |= px;
      }
  dc.SelectObject(pOld);
  DeleteObject(hbm);
  return ink;
}

SCROLLINFO ScrollInfoOf(CWnd* pWnd, int nBar) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  if (!pWnd->GetScrollInfo(nBar, &si)) si = SCROLLINFO{};
  return si;
}

class PipingPageTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pMain->SetSelectionMark(1);
    fs::create_directories(m_folder.Path() / ResultPath("image"));
    fs::create_directory_symlink(fs::current_path() / "pic", m_folder.Path() / "pic");
    m_pProject = std::make_unique<CProject>();
    ASSERT_TRUE(m_host.Make());
    m_host.SetWindowPos(nullptr, 0, 0, 1000, 600, SWP_NOZORDER);
    m_pPage = std::make_unique<CDrawingDlg>(&m_host);
    ASSERT_TRUE(m_pPage->Create(IDD_DRAWING, &m_host));
    SetClientSize(1000, 600);
  }
  void TearDown() override {
    m_pPage.reset();
    m_pProject.reset();
    ProductDbTest::TearDown();
  }
  // Sizes the page so that its client area is w by h.
  void SetClientSize(int w, int h) {
    CRect rcWindow, rcClient;
    m_pPage->GetWindowRect(&rcWindow);
    m_pPage->GetClientRect(&rcClient);
    m_pPage->SetWindowPos(nullptr, 0, 0, w + rcWindow.Width() - rcClient.Width(),
                          h + rcWindow.Height() - rcClient.Height(), SWP_NOZORDER);
  }
  // Opens the demo project (two calculated systems) into the test's project.
  void OpenDemo() {
    const fs::path demo = fs::current_path() / "Projects" / "Demo.vrf";
    ASSERT_TRUE(fs::exists(demo)) << "build the data first";
    ASSERT_EQ(m_pProject->OpenProjectData(CString(port::WindowsPath(demo.string()).c_str())), 1);
  }
  // The kinds of the palette pictures offered (not placed), in slot order.
  std::vector<int> OfferedKinds() {
    std::vector<int> kinds;
    for (CDrawPictureStatic* p : m_pPage->m_PicAr)
      if (!p->m_bLayered) kinds.push_back(p->m_nStyle);
    return kinds;
  }
  CUnitSystem* NewSystem(const wchar_t* szContents, const wchar_t* szSeries, int nStyle,
                         const wchar_t* szOutdoor, const wchar_t* szPrefix) {
    CUnitSystem* pSystem = AddTestSystem(*m_pProject, L"S");
    pSystem->m_szContents = szContents;
    pSystem->m_szSeries = szSeries;
    pSystem->m_szRefrigerant = L"R410A";
    pSystem->SetConnectPipeStyle(nStyle);
    COutUnit& out = pSystem->m_OutUnit;
    out.m_szContents = szContents;
    out.m_szSeries = szSeries;
    out.m_szRefrigerant = L"R410A";
    out.m_szModel = szOutdoor;
    out.m_szPrefix = szPrefix;
    if (CString(szPrefix) == L"HPX") out.m_szProductName = L"Heat pump outdoor unit";
    return pSystem;
  }

  CPagesTestHost m_host;
  std::unique_ptr<CProject> m_pProject;
  std::unique_ptr<CDrawingDlg> m_pPage;
};

// The strip's arrow buttons get their two pictures when the page first shows;
// a page made and kept hidden (as the main window makes it at start) reads none.
TEST_F(PipingPageTest, ArrowPicturesComeWithTheFirstShowing) {
  // The resource library finds its pictures beside it in the program folder.
  fs::create_directory_symlink(fs::current_path() / "pictora", m_folder.Path() / "pictora");
  CResourceDll::InitResourceDll(testsupport::WinPath(fs::current_path() / "Pictora.dll"));
  for (CButtonST* pButton : {&m_pPage->m_btnDown, &m_pPage->m_btnUp}) {
    EXPECT_EQ(pButton->GetBitmapIn(), nullptr);
    EXPECT_TRUE(pButton->IsDrawnTransparent());
  }
  NewSystem(L"Heat Pump", L"VRF_2", -1, L"HPX-280", L"HPX");
  m_host.ShowWindow(SW_SHOW);
  m_pPage->ShowWindow(SW_SHOW);
  for (CButtonST* pButton : {&m_pPage->m_btnDown, &m_pPage->m_btnUp}) {
    EXPECT_NE(pButton->GetBitmapIn(), nullptr);
    EXPECT_NE(pButton->GetBitmapOut(), nullptr);
  }
  // Showing again keeps the pictures it has.
  const HBITMAP hIn = m_pPage->m_btnDown.GetBitmapIn();
  m_pPage->ShowWindow(SW_HIDE);
  m_pPage->ShowWindow(SW_SHOW);
  EXPECT_EQ(m_pPage->m_btnDown.GetBitmapIn(), hIn);
}

// At a client area of 1000 by 600: the strip over the top left, the editor
// below it, the buttons, the slider with the zoom buttons at its ends and the
// catalogue combo as the page's layout rules place them.
TEST_F(PipingPageTest, LayoutAtAThousandBySixHundred) {
  CDrawingDlg& page = *m_pPage;
  EXPECT_EQ(WindowRectIn(&page.m_staticPic, &page), CRect(0, 0, 900, 60));
  EXPECT_EQ(WindowRectIn(page.GetEditor(), &page), CRect(0, 62, 1000, 600));
  EXPECT_EQ(WindowRectIn(&page.m_btnDown, &page), CRect(960, 28, 980, 48));
  EXPECT_EQ(WindowRectIn(&page.m_btnUp, &page), CRect(937, 28, 957, 48));
  const CRect rcSlider = WindowRectIn(&page.m_sliderZoom, &page);
  EXPECT_EQ(rcSlider.left, 890);
  EXPECT_EQ(rcSlider.right, 970);
  EXPECT_EQ(rcSlider.bottom, 26);
  const CRect rcMark = WindowRectIn(page.GetDlgItem(IDC_STATIC_ZOOM_IN_MARK), &page);
  const CRect rcMinus = WindowRectIn(&page.m_btnZoomIn, &page);
  const CRect rcPlus = WindowRectIn(&page.m_btnZoomOut, &page);
  EXPECT_EQ(rcMinus, rcMark);
  EXPECT_EQ(rcMinus.right, rcSlider.left);
  EXPECT_EQ(rcPlus.left, rcSlider.right);
  EXPECT_EQ(rcPlus.top, rcMinus.top);
  EXPECT_EQ((rcMinus.top + rcMinus.bottom) / 2, (rcSlider.top + rcSlider.bottom) / 2);
  const CRect rcCombo = WindowRectIn(&page.m_cbIduCatalog, &page);
  EXPECT_EQ(rcCombo.left, 1000 - 110 - rcMark.Width());
  EXPECT_EQ(rcCombo.top, 28);
  EXPECT_EQ(rcCombo.right, 937);
  EXPECT_FALSE(page.m_btnUp.IsWindowVisible());
}

TEST(PipingPageSlots, SlotsOfAStrip) {
  const struct {
    int w, h, nSlots;
  } cases[] = {{700, 60, 9}, {1280, 60, 18}, {900, 60, 12}, {120, 60, 0}, {50, 60, 0}, {0, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(CDrawingDlg::SlotCount(c.w, c.h), c.nSlots) << c.w << " x " << c.h;
}

// The kinds the palette offers by the system's connect-pipe style, its
// outdoor unit's AHU rule and the product switches; fresh-air units are not
// offered in three-pipe and mini systems, and the Heat Recovery series that
// refuses three-pipe systems is not offered there.
TEST_F(PipingPageTest, PaletteKindsFollowTheSystemAndTheSwitches) {
  enum { kJ = PICTURE_JOINT, kMP4 = PICTURE_MP4, kMS = PICTURE_MS, kAHU = PICTURE_AHU_KIT, kIN = PICTURE_INDOOR };
  const struct {
    const char* szName;
    const wchar_t *szContents, *szSeries;
    int nStyle;
    const wchar_t *szOutdoor, *szPrefix;
    int bHideMS, bHideMP4, bHideAHU;
    std::vector<int> head;  // the first offered kinds
  } cases[] = {
      {"two-pipe, AHU allowed", L"Heat Pump", L"VRF_2", -1, L"HPX-280", L"HPX", 0, 0, 0, {kJ, kAHU, kIN}},
      {"two-pipe, AHU switched off", L"Heat Pump", L"VRF_2", -1, L"HPX-280", L"HPX", 0, 0, 1, {kJ, kIN}},
      {"two-pipe, outdoor unit refuses AHU kits", L"Heat Pump", L"VRF_2", -1, L"HPX-224", L"HPX", 0, 0, 0, {kJ, kIN}},
      {"three-pipe, no AHU", L"Heat Recovery", L"VRF_3", 1, L"HRX-224", L"HRX", 0, 0, 0, {kJ, kMS, kIN}},
      {"three-pipe, box switched off", L"Heat Recovery", L"VRF_3", 1, L"HRX-224", L"HRX", 1, 0, 0, {kJ, kIN}},
      {"mini", L"Mini", L"Mini HP", 2, L"MNX-100", L"MNX", 0, 0, 0, {kJ, kMP4, kIN}},
      // A water-source system's calculation takes no AHU kit, before and
      // after its outdoor model is chosen; a heat-pump system's takes one
      // before its model too.
      {"water source", L"Water Source", L"VRF_2", -1, L"WSX-280", L"WSX", 0, 0, 0, {kJ, kIN}},
      {"water source, no outdoor model yet", L"Water Source", L"VRF_2", -1, L"", L"", 0, 0, 0, {kJ, kIN}},
      {"two-pipe heat pump, no outdoor model yet", L"Heat Pump", L"VRF_2", -1, L"", L"", 0, 0, 0, {kJ, kAHU, kIN}},
      {"three-pipe, no outdoor model yet", L"Heat Recovery", L"VRF_3", 1, L"", L"", 0, 0, 0, {kJ, kMS, kIN}},
      {"mini, distributor switched off", L"Mini", L"Mini HP", 2, L"MNX-100", L"MNX", 0, 1, 0, {kJ, kIN}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    m_pProject = std::make_unique<CProject>();
    CUnitSystem* pSystem = NewSystem(c.szContents, c.szSeries, c.nStyle, c.szOutdoor, c.szPrefix);
    m_pPage->m_pUnitSystem = pSystem;
    m_pPage->m_bHideMS = c.bHideMS;
    m_pPage->m_bHideMP4 = c.bHideMP4;
    m_pPage->m_bHideAHU = c.bHideAHU;
    m_pPage->UpdatePicAr(CString());
    ASSERT_EQ(m_pPage->m_nPicCount, 12);
    const std::vector<int> kinds = OfferedKinds();
    ASSERT_GE(kinds.size(), c.head.size());
    EXPECT_EQ(std::vector<int>(kinds.begin(), kinds.begin() + c.head.size()), c.head);
    // The offered pictures stand side by side from the left, 2 pixels apart,
    // as many as fit left of the zoom row and the catalogue list.
    int x = 2;
    for (CDrawPictureStatic* p : m_pPage->m_PicAr) {
      if (p->m_bLayered) {
        EXPECT_FALSE(p->IsWindowVisible());
        continue;
      }
      if (x + p->m_nWidth > m_pPage->PaletteRight()) break;
      EXPECT_EQ(p->m_Position, CPoint(x, 31));
      x += p->m_nWidth + 2;
    }
    // No offered unit is a fresh-air unit in three-pipe and mini systems, and
    // none refuses three-pipe systems in a three-pipe system.
    for (CDrawPictureStatic* p : m_pPage->m_PicAr) {
      if (p->m_bLayered || p->m_pUnit == nullptr) continue;
      const CIndexContent record = g_pProductCatalogue->GetIndexContent(p->m_pUnit);
      if (c.nStyle == 1 || c.nStyle == 2) {
        EXPECT_EQ(record.m_bFreshAirUnit, 0) << Utf8(record.m_szTableName);
      }
      if (c.nStyle == 1) {
        EXPECT_EQ(record.m_bEnableConnectThreePipe, 1) << Utf8(record.m_szTableName);
      }
    }
    m_pPage->m_pUnitSystem = nullptr;
  }
}

// The pixels of a bitmap, 32 bits each, top row first; empty without one.
std::vector<uint32_t> PixelsOf(HBITMAP hBitmap) {
  BITMAP bm{};
  if (hBitmap == nullptr || GetObject(hBitmap, sizeof(bm), &bm) == 0) return {};
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = bm.bmWidth;
  bi.bmiHeader.biHeight = -bm.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  if (GetDIBits(dc.GetSafeHdc(), hBitmap, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS) != bm.bmHeight) return {};
  return pixels;
}

// An indoor unit's palette picture shows its file's pixels, in colour; a file
// replaced while the program runs shows anew at the next build of the palette.
TEST_F(PipingPageTest, PalettePicturesShowTheirFilesAsTheyStand) {
  // Pictures of the test's own, so that one can be replaced.
  const fs::path pic = m_folder.Path() / "pic";
  fs::remove(pic);
  fs::create_directory(pic);
  for (const auto& entry : fs::directory_iterator(fs::current_path() / "pic"))
    fs::copy_file(entry.path(), pic / entry.path().filename());
  m_pPage->m_pUnitSystem = NewSystem(L"Heat Pump", L"VRF_2", -1, L"HPX-280", L"HPX");
  // The palette built again: the first offered indoor unit's picture and file.
  auto build = [&](fs::path& file) {
    m_pPage->UpdatePicAr(CString());
    for (CDrawPictureStatic* p : m_pPage->m_PicAr) {
      if (p->m_bLayered || p->m_nStyle != PICTURE_INDOOR || p->m_pUnit == nullptr || p->m_pBitmapStatic == nullptr)
        continue;
      file = pic / Utf8(g_pProductCatalogue->GetIndexContent(p->m_pUnit).m_szBmp);
      return PixelsOf(p->m_pBitmapStatic->GetBitmap());
    }
    return std::vector<uint32_t>();
  };
  auto ofFile = [](const fs::path& file) {
    auto hBitmap = static_cast<HBITMAP>(LoadImage(nullptr, testsupport::WinPath(file), IMAGE_BITMAP, 0, 0,
                                                  LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    std::vector<uint32_t> pixels = PixelsOf(hBitmap);
    DeleteObject(hBitmap);
    return pixels;
  };
  fs::path file;
  const std::vector<uint32_t> before = build(file);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before, ofFile(file));
  EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](uint32_t c) {
    return ((c >> 16) & 0xFF) != ((c >> 8) & 0xFF) || ((c >> 8) & 0xFF) != (c & 0xFF);
  })) << "the picture lost its colours";

  fs::copy_file(pic / "CCM_LINK.bmp", file, fs::copy_options::overwrite_existing);
  fs::path again;
  const std::vector<uint32_t> after = build(again);
  EXPECT_EQ(again, file);
  EXPECT_EQ(after, ofFile(file));
  EXPECT_NE(after, before);
  m_pPage->m_pUnitSystem = nullptr;
}

// The product switches come from "_MS_MP4": all off in the demo data; a copy
// that hides kinds hides them; without the table nothing is hidden.
TEST_F(PipingPageTest, ProductSwitchesFromTheDatabase) {
  EXPECT_EQ(m_pPage->m_bHideMS + m_pPage->m_bHideMP4 + m_pPage->m_bHideAHU, 0);
  Execute(L"UPDATE [_MS_MP4] SET [Hide] = 'YES' WHERE [Product] = 'MP4' OR [Product] = 'AHU'");
  CDrawingDlg hidden(&m_host);
  ASSERT_TRUE(hidden.Create(IDD_DRAWING, &m_host));
  EXPECT_EQ(hidden.m_bHideMS, 0);
  EXPECT_EQ(hidden.m_bHideMP4, 1);
  EXPECT_EQ(hidden.m_bHideAHU, 1);
  hidden.DestroyWindow();
  Execute(L"DROP TABLE [_MS_MP4]");
  CDrawingDlg without(&m_host);
  ASSERT_TRUE(without.Create(IDD_DRAWING, &m_host));
  EXPECT_EQ(without.m_bHideMS + without.m_bHideMP4 + without.m_bHideAHU, 0);
  without.DestroyWindow();
  g_pDrawingDlg = m_pPage.get();
}

// The zoom buttons scale the editor's zoom by 0.9 and 1.1 and leave the
// slider; the slider's release sets the zoom to its position; each change
// rebuilds the picture.
TEST_F(PipingPageTest, ZoomButtonsAndSlider) {
  OpenDemo();
  m_host.ShowWindow(SW_SHOW);
  m_pPage->ShowWindow(SW_SHOW);  // the page takes the first system
  ASSERT_EQ(m_pPage->m_pUnitSystem, m_pProject->m_ArrayUnitSystem[0]);
  CDrawEquipmentEditor* pEditor = m_pPage->GetEditor();
  ASSERT_EQ(pEditor->m_pUnitSystem, m_pPage->m_pUnitSystem);
  pEditor->SetZoom(1.0);
  EXPECT_TRUE(port::user::Click(&m_pPage->m_btnZoomIn));
  EXPECT_DOUBLE_EQ(pEditor->GetZoom(), 0.9);
  pEditor->SetZoom(1.0);
  EXPECT_TRUE(port::user::Click(&m_pPage->m_btnZoomOut));
  EXPECT_DOUBLE_EQ(pEditor->GetZoom(), 1.1);
  EXPECT_EQ(m_pPage->m_sliderZoom.GetPos(), 100);
  EXPECT_GT(pEditor->m_PipeLineEntityAr.GetSize(), 0);  // rebuilt at the new zoom
  for (int nPos : {30, 170}) {
    m_pPage->m_sliderZoom.SetPos(nPos);
    NMHDR hdr = {m_pPage->m_sliderZoom.GetSafeHwnd(), IDC_SLIDER_ZOOM, NM_RELEASEDCAPTURE};
    m_pPage->SendMessage(WM_NOTIFY, IDC_SLIDER_ZOOM, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_DOUBLE_EQ(pEditor->GetZoom(), nPos * 0.01);
  }
  // A person drags the thumb to the left end (0.30), then across to the right
  // end (1.70); each release rebuilds the picture at the new zoom, which the
  // editor shows smaller, then larger.
  std::vector<int> ink;
  for (int nPos : {30, 170}) {
    SCOPED_TRACE(nPos);
    EXPECT_TRUE(port::user::DragSlider(&m_pPage->m_sliderZoom, nPos));
    EXPECT_DOUBLE_EQ(pEditor->GetZoom(), nPos * 0.01);
    EXPECT_GT(pEditor->m_PipeLineEntityAr.GetSize(), 0);
    ink.push_back(InkIn(pEditor, "piping_page_zoom_" + std::to_string(nPos) + ".png"));
  }
  EXPECT_GT(ink[1], 3 * ink[0]);
  // Without a system the buttons do nothing.
  pEditor->SetUnitSystem(nullptr);
  m_pPage->m_pUnitSystem = nullptr;
  pEditor->SetZoom(1.0);
  EXPECT_TRUE(port::user::Click(&m_pPage->m_btnZoomIn));
  EXPECT_DOUBLE_EQ(pEditor->GetZoom(), 1.0);
}

// A press on an available palette picture starts a drag from it (the orange
// frame, the page's current picture, the drag flag, the editor's drag cursor);
// the release over the picture ends it without a drop. A placed picture gets
// the black frame and starts none.
TEST_F(PipingPageTest, PressAndReleaseOnPalettePictures) {
  OpenDemo();
  m_host.ShowWindow(SW_SHOW);
  m_pPage->ShowWindow(SW_SHOW);
  ASSERT_GE(m_pPage->m_PicAr.GetSize(), 2);
  CDrawPictureStatic* pJoint = m_pPage->m_PicAr[0];
  ASSERT_EQ(pJoint->m_nStyle, PICTURE_JOINT);
  const COLORREF crOrange = RGB(249, 177, 25), crBlack = RGB(0, 0, 0);
  EXPECT_EQ(PixelsOfColourIn(m_pPage.get(), pJoint, crOrange, "piping_page_unpressed.png"), 0);
  const int nBlackBefore = PixelsOfColourIn(m_pPage.get(), pJoint, crBlack, "piping_page_unpressed.png");
  CRect rcJoint;
  pJoint->GetClientRect(&rcJoint);
  // The frame: a 2-pixel pen round the picture, drawn on the screen as the press comes.
  const int nFrame = 2 * (rcJoint.Width() + rcJoint.Height());
  port::user::Mouse(pJoint, WM_LBUTTONDOWN, CPoint(10, 10), MK_LBUTTON);
  EXPECT_EQ(m_pPage->m_pCurPicture, pJoint);
  EXPECT_EQ(m_pPage->m_bDragging, 1);
  EXPECT_GE(PixelsOfColourIn(m_pPage.get(), pJoint, crOrange, "piping_page_pressed.png"), nFrame);
  // Over the editor the drag cursor shows.
  CDrawEquipmentEditor* pEditor = m_pPage->GetEditor();
  port::user::Mouse(pEditor, WM_MOUSEMOVE, CPoint(300, 300), MK_LBUTTON);
  HICON hPicture = nullptr;
  EXPECT_EQ(port::ShownCursor(pEditor, &hPicture), nullptr) << "the drag cursor has its own picture";
  if (hPicture != nullptr) DestroyIcon(hPicture);
  port::user::Mouse(pJoint, WM_LBUTTONUP, CPoint(10, 10));
  EXPECT_EQ(m_pPage->m_bDragging, 0);
  EXPECT_EQ(m_pPage->m_pCurPicture, pJoint);
  EXPECT_EQ(pEditor->m_pUnitSystem->GetEquipmentMapCount(), 6);  // nothing dropped
  // A placed picture starts no drag and leaves the current picture.
  m_pPage->m_pCurPicture = nullptr;
  pJoint->m_bLayered = 1;
  port::user::Mouse(pJoint, WM_LBUTTONDOWN, CPoint(10, 10), MK_LBUTTON);
  EXPECT_EQ(m_pPage->m_bDragging, 0);
  EXPECT_EQ(m_pPage->m_pCurPicture, nullptr);
  // The black frame replaces the orange one.
  EXPECT_GE(PixelsOfColourIn(m_pPage.get(), pJoint, crBlack, "piping_page_placed.png"), nBlackBefore + nFrame);
  EXPECT_EQ(PixelsOfColourIn(m_pPage.get(), pJoint, crOrange, "piping_page_placed.png"), 0);
  port::user::Mouse(pJoint, WM_LBUTTONUP, CPoint(10, 10));
}

// The down button shows from (slots - 2) units on: with 10 slots, 7 units
// keep it hidden although only 6 unit pictures fit; 8 show it.
TEST_F(PipingPageTest, DownButtonFollowsTheUnitCount) {
  // 10 slots: floor(floor(780 / 60) / 1.1) - 1.
  SetClientSize(780 + 100, 600);
  CUnitSystem* pSystem = NewSystem(L"Heat Pump", L"VRF_2", -1, L"HPX-280", L"HPX");
  m_host.ShowWindow(SW_SHOW);
  m_pPage->ShowWindow(SW_SHOW);
  ASSERT_EQ(m_pPage->m_pUnitSystem, pSystem);
  // The demo's "DC IDU" catalogue of the heat pumps holds 8 indoor series.
  m_pPage->UpdatePicAr(L"DC IDU");
  ASSERT_EQ(m_pPage->m_nPicCount, 10);
  ASSERT_EQ(pSystem->m_UnitAr.GetSize(), 8);
  EXPECT_TRUE(m_pPage->m_btnDown.IsWindowVisible());
  // One series fewer: 7 units.
  CIndexContentArray& index = g_pProductCatalogue->m_arrIndexContent;
  for (INT_PTR i = index.GetSize() - 1; i >= 0; i--) {
    if (index[i].m_szContents == L"Heat Pump" && index[i].m_szInOrOut == L"IN" && index[i].m_szIduCatalog == L"DC IDU") {
      index.RemoveAt(i);
      break;
    }
  }
  m_pPage->UpdatePicAr(L"DC IDU");
  ASSERT_EQ(pSystem->m_UnitAr.GetSize(), 7);
  ASSERT_EQ(m_pPage->m_PicAr.GetSize(), 10);  // 4 kinds and 6 of the 7 units
  // By the count the button would stay hidden; but the units' pictures,
  // widened by their names, do not all fit left of the zoom row and the
  // catalogue list: the last two are not shown, and the button shows so that
  // its list reaches them.
  CRect rcCombo;
  m_pPage->m_cbIduCatalog.GetWindowRect(&rcCombo);
  int nHidden = 0;
  for (CDrawPictureStatic* p : m_pPage->m_PicAr) {
    if (p->m_bLayered) continue;
    if (!p->IsWindowVisible()) {
      nHidden++;
      continue;
    }
    CRect rcPicture;
    p->GetWindowRect(&rcPicture);
    EXPECT_LT(rcPicture.right, rcCombo.left);
  }
  EXPECT_EQ(nHidden, 2);
  EXPECT_TRUE(m_pPage->m_btnDown.IsWindowVisible());
}

// The first showing on a project without systems asks for a new system: the
// series "Three pipe system" gives the new system the three-pipe style.
TEST_F(PipingPageTest, FirstShowingMakesTheNamedSystem) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_SYSTEM_NAME, [](port::CModalRequest& r) {
    auto* pContents = static_cast<CComboBox*>(r.pWnd->GetDlgItem(IDC_COMBO_CONTENTS));
    EXPECT_TRUE(port::user::SelectItem(pContents, pContents->FindStringExact(-1, L"Heat Recovery")));
    auto* pSeries = static_cast<CComboBox*>(r.pWnd->GetDlgItem(IDC_COMBO_SERIES));
    EXPECT_TRUE(port::user::SelectItem(pSeries, pSeries->FindStringExact(-1, L"Three pipe system")));
    return IDOK;
  });
  m_pPage->ShowWindow(SW_SHOW);
  ASSERT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 1);
  CUnitSystem* pSystem = m_pProject->m_ArrayUnitSystem[0];
  EXPECT_EQ(m_pPage->m_pUnitSystem, pSystem);
  EXPECT_EQ(pSystem->GetConnectPipeStyle(), 1);
  EXPECT_EQ(Utf8(pSystem->m_szContents), "Heat Recovery");
  EXPECT_EQ(Utf8(pSystem->m_OutUnit.m_szContents), "Heat Recovery");
  EXPECT_EQ(Utf8(pSystem->m_OutUnit.m_szSeries), Utf8(pSystem->m_szSeries));
  EXPECT_FALSE(m_pPage->m_PicAr.IsEmpty());
}

TEST(PipingPageSeries, ConnectPipeStyleOfTheSeries) {
  const struct {
    const wchar_t* szSeries;
    int nStyle;
  } cases[] = {{L"VRF_2", -1}, {L"two pipe system", -1}, {L"VRF_3", 1}, {L"Three pipe system", 1},
               {L"mini hp", 2}, {L"Water", 7}, {L"", 7}};
  for (const auto& c : cases) EXPECT_EQ(ConnectPipeStyleOfSeries(c.szSeries, 7), c.nStyle) << Utf8(c.szSeries);
}

// The first showing on a project without systems asks for a new system:
// Cancel leaves the project without one and the page without a system. The
// page then says in one line how a system is made, and the system manager,
// where that is done, shows. A system made there stays unopened until its row
// is double-clicked, which takes the line away; deleting that system again
// brings the line back.
TEST_F(PipingPageTest, FirstShowingWithoutSystemsCancelBuildsNothingAndTellsHowToMakeOne) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_SYSTEM_NAME, IDCANCEL);
  m_host.ShowWindow(SW_SHOW);
  m_pPage->ShowWindow(SW_SHOW);
  EXPECT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 0);
  EXPECT_EQ(m_pPage->m_pUnitSystem, nullptr);
  EXPECT_TRUE(m_pPage->m_PicAr.IsEmpty());
  CWnd* pHint = m_pPage->GetDlgItem(IDC_STATIC_NO_SYSTEM_HINT);
  ASSERT_NE(pHint, nullptr);
  EXPECT_TRUE(pHint->IsWindowVisible());
  CString szHint;
  pHint->GetWindowText(szHint);
  EXPECT_NE(szHint.Find(L"New System"), -1) << Utf8(szHint);
  EXPECT_EQ(textfit::CutTexts(pHint), "");
  // In each language, whole on the page as the smallest main window makes it.
  SetClientSize(700, 415);
  for (const wchar_t* szLanguage : {L"German", L"Russian", L"English"}) {
    g_pLanguage->SetLanguage(szLanguage);
    m_pPage->RefreshNoSystemHint();
    CString szShown;
    pHint->GetWindowText(szShown);
    EXPECT_TRUE(szLanguage == CString(L"English") || szShown != szHint) << Utf8(szShown);
    EXPECT_EQ(textfit::CutTexts(pHint), "") << Utf8(szLanguage);
    EXPECT_TRUE(testsupport::SavePicture(m_pPage.get(), "piping_page_without_a_system_" + Utf8(szLanguage) + ".png"));
  }
  SetClientSize(1000, 600);
  ASSERT_NE(g_pSystemManagerDlg, nullptr);
  EXPECT_TRUE(g_pSystemManagerDlg->IsWindowVisible());
  EXPECT_TRUE(testsupport::SavePicture(&m_host, "piping_page_without_a_system.png"));

  script.OnDialog(IDD_SYSTEM_NAME, IDOK);
  g_pSystemManagerDlg->OnMenuNewSystem();
  ASSERT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 1);
  EXPECT_EQ(m_pPage->m_pUnitSystem, nullptr);
  EXPECT_TRUE(pHint->IsWindowVisible());
  EXPECT_TRUE(port::user::DoubleClickItem(&g_pSystemManagerDlg->m_listSystem, 0));
  EXPECT_EQ(m_pPage->m_pUnitSystem, m_pProject->m_ArrayUnitSystem[0]);
  EXPECT_FALSE(pHint->IsWindowVisible());
  EXPECT_FALSE(m_pPage->m_PicAr.IsEmpty());

  script.OnMessageBox(IDOK);
  g_pSystemManagerDlg->OnMenuDelSystem();
  EXPECT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 0);
  EXPECT_TRUE(pHint->IsWindowVisible());
}

// The check before the page is left: every system is calculated; any failing
// calculation fails the check (also an earlier one whose diagram image is
// left from before), a project without systems is a blank page.
TEST_F(PipingPageTest, CheckBeforeLeavingThePage) {
  port::CScriptedResponder script;
  // The demo passes: both systems calculate and write their images.
  OpenDemo();
  EXPECT_EQ(m_pPage->JusticeUnitSystemRight(), 1);
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_EQ(m_pPage->m_pUnitSystem, m_pProject->m_ArrayUnitSystem[1]);  // it ends on the last system

  // A first system without nodes fails its calculation while the last one
  // succeeds; its image is there from an earlier run.
  CUnitSystem* pBlank = new CUnitSystem(2);
  pBlank->SetSystemName(L"Blank");
  m_pProject->m_ArrayUnitSystem.InsertAt(0, pBlank);
  m_pProject->InitSystemName();
  CString szLabel = pBlank->m_szSystemLabel;
  testsupport::WriteFile(m_folder.Path() / ResultPath("image") / (Utf8(szLabel) + ".emf"), "old");
  for (int i = 0; i < 5; i++) script.OnMessageBox(IDOK);
  EXPECT_EQ(m_pPage->JusticeUnitSystemRight(), 0);
  // The refusal names the system and why (its run stopped without a box).
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(Utf8(script.Shown()[0].strText),
            "The piping calculation did not complete:\nBlank: Calculation cannot be completed until design is "
            "finished. Please complete the design.");
  script.Clear();

  // No systems: a blank page.
  m_pProject->DeleteAll();
  script.OnMessageBox(IDOK);
  EXPECT_EQ(m_pPage->JusticeUnitSystemRight(), 0);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(Utf8(script.Shown()[1].strText), "Current system is blank");
}

// A calculation that cannot write its diagram image (the image folder is a
// file) fails: the page's one refusal names each system, its picture and why,
// and no run shows a box of its own.
TEST_F(PipingPageTest, CheckNamesASystemWithoutItsImage) {
  OpenDemo();
  fs::remove_all(m_folder.Path() / ResultPath("image"));
  testsupport::WriteFile(m_folder.Path() / ResultPath("image"), "not a folder");
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  EXPECT_EQ(m_pPage->JusticeUnitSystemRight(), 0);
  std::vector<std::string> shown;
  for (const auto& box : script.Shown()) shown.push_back(Utf8(box.strText));
  ASSERT_EQ(shown.size(), 1u);
  std::string expected = "The piping calculation did not complete:";
  for (CUnitSystem* pSystem : m_pProject->m_ArrayUnitSystem) {
    CString szImage = ResultFolder() + L"\\image\\" + pSystem->m_szSystemLabel + L".emf";
    expected += "\n" + Utf8(pSystem->GetSystemName()) + ": The picture of the piping diagram could not be written to " +
                Utf8(port::DisplayPath(szImage.GetString()).c_str()) + ". The folder is missing and could not be made.";
  }
  EXPECT_EQ(shown[0], expected);
  for (CUnitSystem* pSystem : m_pProject->m_ArrayUnitSystem) EXPECT_EQ(pSystem->m_bCalculated, 0);
  m_pPage->GetEditor()->SetUnitSystem(nullptr);
  m_pPage->m_pUnitSystem = nullptr;
}

// Control groups of the demo's second system: cassettes of one kind in a
// group pass; a second-generation DC wall unit put in the group of a DC
// cassette fails with the page's message, which names the system, the group
// and its units; the same units in no group (none given) pass.
TEST_F(PipingPageTest, CheckRefusesAGroupMixingSecondGenerationUnits) {
  struct Case {
    const char* what;
    bool bGrouped;  // the second unit put in the first one's group
    bool bMixed;    // the second unit a second-generation wall unit
    int nResult;
  } cases[] = {{"one kind in the group", true, false, 1},
               {"mixed group", true, true, 0},
               {"mixed units in no group", false, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_pProject = std::make_unique<CProject>();
    OpenDemo();
    CUnitSystem* pSystem = m_pProject->m_ArrayUnitSystem[1];
    std::vector<CInUnitMap*> units;
    for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++)
      if (auto* pUnit = dynamic_cast<CInUnitMap*>(pSystem->GetEquipmentMap(i)); pUnit && pUnit->getType() == EQUIPMENT_IN)
        units.push_back(pUnit);
    ASSERT_GE(units.size(), 3u);
    if (c.bGrouped) {
      units[1]->m_nControlZoneNo = units[0]->m_nControlZoneNo;
    } else {
      // Units placed in this session and never given a group.
      for (CInUnitMap* pUnit : units) pUnit->m_nControlZoneNo = -1;
    }
    // A wall unit of the catalogue's second generation (its model one of that product).
    if (c.bMixed) {
      units[1]->m_pUnit->m_szProductName = L"Wall mounted unit";
      units[1]->m_pUnit->m_szModel = L"WAL-56";
    }
    ASSERT_EQ(units[1]->IsBrioIdu(), c.bMixed ? 1 : 0);
    ASSERT_EQ(units[0]->IsBrioIdu(), 0);
    port::CScriptedResponder script;
    if (c.nResult == 0) script.OnMessageBox(IDOK);
    EXPECT_EQ(m_pPage->JusticeUnitSystemRight(), c.nResult);
    std::vector<std::string> shown;
    for (const auto& box : script.Shown()) shown.push_back(Utf8(box.strText));
    if (c.nResult == 0) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], "2nd DC IDU can't be divided into a group with AC IDU or DC IDU.\n" +
                              Utf8(pSystem->GetSystemName()) + ", group " +
                              std::to_string(units[0]->m_nControlZoneNo) + ": " + Utf8(units[0]->m_szNo) + ", " +
                              Utf8(units[1]->m_szNo));
    } else {
      EXPECT_TRUE(shown.empty());
    }
    m_pPage->GetEditor()->SetUnitSystem(nullptr);
    m_pPage->m_pUnitSystem = nullptr;
  }
}

// A list of 20 unit pictures with 2 placed: rows of 8, 8 and 2, sized for 3
// rows; the second row's second picture starts the palette at the unit of the
// ninth available picture; a background click in the third row band starts it
// at the seventeenth; a release below the last row changes nothing.
TEST_F(PipingPageTest, PictureListRows) {
  g_pDrawingDlg = m_pPage.get();
  CSelectPicsListDlg list(nullptr);
  ASSERT_TRUE(list.Create(IDD_SELECT_PICS, nullptr));
  for (int i = 0; i < 20; i++) {
    auto* p = new CDrawPictureStatic(&list, 72, 60, 0);
    p->m_bList = 1;
    p->m_nUnitIndex = 100 + i;
    p->Create(0, 0, &list);
    p->m_bLayered = i == 3 || i == 12 ? 1 : 0;
    list.m_PicAr.Add(p);
  }
  list.ShowWindow(SW_SHOW);
  CRect rcClient;
  list.GetClientRect(&rcClient);
  EXPECT_EQ(rcClient.Width(), 8 * 75);
  EXPECT_EQ(rcClient.Height(), 3 * 63);
  std::vector<int> perRow(4, 0);
  for (CDrawPictureStatic* p : list.m_PicAr) {
    if (p->m_bLayered) continue;
    EXPECT_TRUE(p->IsWindowVisible());
    const int nRow = (p->m_Position.y - 63 / 2) / 63;
    perRow[nRow]++;
  }
  EXPECT_EQ(perRow, (std::vector<int>{8, 8, 2, 0}));
  // The ninth available picture is the tenth of the array (the fourth is placed).
  EXPECT_EQ(list.GetRowFirstUnit(1), 109);
  CDrawPictureStatic* pSecondOfRow2 = list.m_PicAr[10];
  port::user::Mouse(pSecondOfRow2, WM_LBUTTONDOWN, CPoint(5, 5), MK_LBUTTON);
  port::user::Mouse(pSecondOfRow2, WM_LBUTTONUP, CPoint(5, 5));
  EXPECT_EQ(m_pPage->m_nFirstUnit, 109);
  EXPECT_FALSE(list.IsWindowVisible());
  list.ShowWindow(SW_SHOW);
  port::user::Mouse(&list, WM_LBUTTONUP, CPoint(rcClient.right - 3, 2 * 63 + 5));
  EXPECT_EQ(m_pPage->m_nFirstUnit, 118);
  m_pPage->m_nFirstUnit = 5;
  list.ShowWindow(SW_SHOW);
  port::user::Mouse(&list, WM_LBUTTONUP, CPoint(2, 3 * 63 + 5));  // below the last row
  EXPECT_EQ(m_pPage->m_nFirstUnit, 5);
  list.DestroyWindow();
}

// The page's first showing makes the result window, hidden; the system
// manager's More shows it left of the manager and hides it again; hiding the
// page hides it.
TEST_F(PipingPageTest, MoreTogglesTheResultWindowBesideTheManager) {
  OpenDemo();
  m_host.ShowWindow(SW_SHOW);
  m_pPage->ShowWindow(SW_SHOW);
  ASSERT_NE(g_pDrawShowDialog, nullptr);
  ASSERT_NE(g_pSystemManagerDlg, nullptr);
  EXPECT_FALSE(g_pDrawShowDialog->IsWindowVisible());
  g_pSystemManagerDlg->ShowWindow(SW_SHOW);
  EXPECT_TRUE(port::user::Click(&g_pSystemManagerDlg->m_btnMore));
  EXPECT_TRUE(g_pDrawShowDialog->IsWindowVisible());
  CRect rcManager, rcResult;
  g_pSystemManagerDlg->GetWindowRect(&rcManager);
  g_pDrawShowDialog->GetWindowRect(&rcResult);
  EXPECT_EQ(rcResult.right, rcManager.left);
  EXPECT_EQ(rcResult.top, rcManager.top);
  EXPECT_TRUE(port::user::Click(&g_pSystemManagerDlg->m_btnMore));
  EXPECT_FALSE(g_pDrawShowDialog->IsWindowVisible());
  // The page hidden hides the result window too.
  EXPECT_TRUE(port::user::Click(&g_pSystemManagerDlg->m_btnMore));
  m_pPage->ShowWindow(SW_HIDE);
  EXPECT_FALSE(g_pDrawShowDialog->IsWindowVisible());
}

// The result window's title bar names it, and it grows to show every line of
// a calculation whole.
TEST_F(PipingPageTest, ResultWindowIsNamedAndShowsEveryLineWhole) {
  CDrawShowDialog dialog(m_pPage.get());
  ASSERT_TRUE(dialog.Create(IDD_DRAW_SHOW, m_pPage.get()));
  CString szCaption;
  dialog.GetWindowText(szCaption);
  EXPECT_EQ(szCaption, CString(L"CALCULATION RESULT"));
  CStringArray lines;
  lines.Add(L"IDU quantity: 8/36");
  lines.Add(L"Combination ratio: 87.80%");
  lines.Add(L"Total length of the liquid pipes from the outdoor unit to the farthest indoor unit: 63.5 m");
  for (int i = 0; i < 14; i++) lines.Add(L"Additional refrigerant: 3.2 kg");
  dialog.ShowResult(lines);
  dialog.ShowWindow(SW_SHOW);
  CClientDC dc(&dialog.m_reText);
  CFont* pOld = dc.SelectObject(dialog.m_reText.GetFont());
  const CSize line = dc.GetTextExtent(lines[2]);
  dc.SelectObject(pOld);
  CRect rcText;
  dialog.m_reText.GetClientRect(&rcText);
  EXPECT_GT(rcText.Width(), line.cx);
  EXPECT_GT(rcText.Height(), static_cast<int>(lines.GetSize() + 2) * line.cy);
  EXPECT_EQ(textfit::CutTexts(&dialog), "");
  EXPECT_TRUE(testsupport::SavePicture(&dialog, "piping_result_window_lines.png"));
  dialog.DestroyWindow();
}

// The result window: the bold coloured title, an empty line, then the lines
// unchanged; each call replaces the text; the text is read-only.
TEST_F(PipingPageTest, ResultWindowShowsTitleAndLines) {
  CDrawShowDialog dialog(m_pPage.get());
  ASSERT_TRUE(dialog.Create(IDD_DRAW_SHOW, m_pPage.get()));
  CStringArray lines;
  lines.Add(L"Combination ratio: 70.09%");
  lines.Add(L"Additional refrigerant: 3.2 kg");
  dialog.ShowResult(lines);
  CString szText;
  dialog.m_reText.GetWindowText(szText);
  EXPECT_EQ(Utf8(szText), "CALCULATION RESULT\r\rCombination ratio: 70.09%\rAdditional refrigerant: 3.2 kg\r");
  CHARFORMAT cf;
  dialog.m_reText.GetCharFormatAt(0, cf);
  EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
  EXPECT_EQ(cf.crTextColor, RGB(200, 100, 100));
  dialog.m_reText.GetCharFormatAt(szText.Find(L"Combination"), cf);
  EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
  EXPECT_TRUE(cf.dwEffects & CFE_AUTOCOLOR);
  EXPECT_TRUE(dialog.m_reText.GetStyle() & ES_READONLY);
  EXPECT_FALSE(dialog.m_cbUnit.IsWindowVisible());
  dialog.SetWindowPos(nullptr, 0, 0, 320, 220, SWP_NOZORDER);
  dialog.ShowWindow(SW_SHOW);
  EXPECT_TRUE(testsupport::SavePicture(&dialog, "piping_result_window.png"));
  dialog.ClearResult();
  dialog.m_reText.GetWindowText(szText);
  EXPECT_EQ(Utf8(szText), "CALCULATION RESULT\r\r");
  dialog.DestroyWindow();
}

// The demo's first system edited as a person edits it, through the mouse,
// the keys and the answers to the questions only; drags go through the
// window system's path from the palette onto the editor. Each step's tree is
// checked and grabbed; the design ends as WAL-45, WAL-56, WAL-56 and passes
// the page's check.
TEST_F(PipingPageTest, EditingTheDemoAsAPersonDoes) {
  OpenDemo();
  m_host.ShowWindow(SW_SHOW);
  m_pPage->ShowWindow(SW_SHOW);
  CDrawEquipmentEditor* pEditor = m_pPage->GetEditor();
  CUnitSystem* pSystem = pEditor->m_pUnitSystem;
  ASSERT_NE(pSystem, nullptr);
  auto unitNamed = [&](const wchar_t* szName) -> CInUnitMap* {
    for (CEquipmentMap* p : pSystem->m_EquipmentAr)
      if (auto* pIn = dynamic_cast<CInUnitMap*>(p); pIn != nullptr && pIn->m_szNo == szName) return pIn;
    return nullptr;
  };
  auto centre = [](CEquipmentMap* pNode) { return TranslateDiagramEntity(pNode)->GetRect().CenterPoint(); };
  auto models = [&] {
    std::vector<std::string> list;
    for (CEquipmentMap* p : pSystem->m_EquipmentAr)
      if (auto* pIn = dynamic_cast<CInUnitMap*>(p)) list.push_back(Utf8(pIn->m_pUnit->m_szModel));
    std::sort(list.begin(), list.end());
    return list;
  };
  auto whole = [&] {
    const std::vector<CEquipmentMap*> reached = SubtreeNodes(pSystem->GetOutUnitMap());
    EXPECT_EQ(reached.size(), static_cast<size_t>(pSystem->GetEquipmentMapCount()));
  };
  auto rightClick = [&](CPoint pt, UINT nCommand) {
    port::CScriptedResponder menu;
    menu.OnPopupMenu(nCommand);
    port::user::Mouse(pEditor, WM_RBUTTONDOWN, pt, MK_RBUTTON);
    port::user::Mouse(pEditor, WM_RBUTTONUP, pt);
    EXPECT_EQ(menu.Shown().size(), 1u);
  };
  auto click = [&](CPoint pt) {
    port::user::Mouse(pEditor, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(pEditor, WM_LBUTTONUP, pt);
  };
  CInUnitMap* pIdu3 = unitNamed(L"IDU3");
  ASSERT_NE(pIdu3, nullptr);
  CEquipmentMap* pHolder = pIdu3->m_pParent;
  CEquipmentMap** pSlot = OutletHolding(pHolder, pIdu3);
  ASSERT_NE(pSlot, nullptr);
  EXPECT_TRUE(testsupport::SavePicture(m_pPage.get(), "edit_demo_0_start.png"));

  // 1. The branch joint picture dragged onto IDU3, confirmed.
  CDrawPictureStatic* pJointPicture = m_pPage->m_PicAr[0];
  ASSERT_EQ(pJointPicture->m_nStyle, PICTURE_JOINT);
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    ASSERT_TRUE(port::user::Drag(pJointPicture, POINT{10, 10}, pEditor, centre(pIdu3)));
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(Utf8(script.Shown()[0].strText), "Replace the indoor unit IDU3?");
  }
  ASSERT_EQ((*pSlot)->getType(), EQUIPMENT_MP2);
  auto* pNewJoint = static_cast<CMP2Map*>(*pSlot);
  EXPECT_EQ(pNewJoint->LEFT_EQUIPMENT->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(pNewJoint->RIGHT_EQUIPMENT->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(m_pPage->m_bDragging, 0);
  whole();
  EXPECT_TRUE(testsupport::SavePicture(m_pPage.get(), "edit_demo_1_joint.png"));

  // 2. A wall unit dragged onto the joint's main outlet; WAL-56 in its dialog.
  CDrawPictureStatic* pWallPicture = nullptr;
  for (CDrawPictureStatic* p : m_pPage->m_PicAr)
    if (p->m_nStyle == PICTURE_INDOOR && p->m_pUnit != nullptr && !p->m_bLayered &&
        p->m_pUnit->m_szProductName == L"Wall mounted unit")
      pWallPicture = p;
  ASSERT_NE(pWallPicture, nullptr);
  {
    port::CScriptedResponder script;
    script.OnDialog(IDD_EDIT_INUNIT, [](port::CModalRequest& r) -> port::CModalReply {
      auto& dlg = *static_cast<CEditInUnit*>(r.pWnd);
      for (int i = 0; i < dlg.m_ListUnit.GetItemCount(); i++) {
        if (dlg.m_ListUnit.GetItemText(i, 0) != L"WAL-56") continue;
        dlg.m_ListUnit.EnsureVisible(i, FALSE);
        CRect rc;
        dlg.m_ListUnit.GetItemRect(i, &rc, LVIR_BOUNDS);
        const POINT pt{rc.left + 20, rc.CenterPoint().y};
        port::user::Mouse(&dlg.m_ListUnit, WM_LBUTTONDOWN, pt, MK_LBUTTON);
        port::user::Mouse(&dlg.m_ListUnit, WM_LBUTTONUP, pt, 0);
      }
      EXPECT_EQ(dlg.m_szSelectedModel, CString(L"WAL-56"));
      return IDOK;
    });
    ASSERT_TRUE(port::user::Drag(pWallPicture, POINT{10, 10}, pEditor, centre(pNewJoint->RIGHT_EQUIPMENT)));
  }
  ASSERT_EQ(pNewJoint->RIGHT_EQUIPMENT->getType(), EQUIPMENT_IN);
  auto* pPlaced = static_cast<CInUnitMap*>(pNewJoint->RIGHT_EQUIPMENT);
  EXPECT_EQ(pPlaced->m_pUnit->m_szModel, CString(L"WAL-56"));
  whole();
  EXPECT_TRUE(testsupport::SavePicture(m_pPage.get(), "edit_demo_2_unit.png"));

  // 3. A click selects it; 4. Copy, and Paste on the other outlet.
  click(centre(pPlaced));
  EXPECT_EQ(pEditor->m_pContextEntity, TranslateDiagramEntity(pPlaced));
  EXPECT_TRUE(TranslateDiagramEntity(pPlaced)->IsSelected());
  rightClick(centre(pPlaced), ID_MENU_COPY);
  EXPECT_EQ(pEditor->GetCopyInUnitMap(), pPlaced);
  rightClick(centre(pNewJoint->LEFT_EQUIPMENT), ID_MENU_PASTE);
  ASSERT_EQ(pNewJoint->LEFT_EQUIPMENT->getType(), EQUIPMENT_IN);
  auto* pPasted = static_cast<CInUnitMap*>(pNewJoint->LEFT_EQUIPMENT);
  EXPECT_EQ(pPasted->m_pUnit->m_szModel, CString(L"WAL-56"));
  whole();
  EXPECT_TRUE(testsupport::SavePicture(m_pPage.get(), "edit_demo_3_pasted.png"));

  // 5. The pasted unit deleted with its branch: the joint folds away.
  const double dbLengths = pPlaced->pipe.m_dbLength + pNewJoint->pipe.m_dbLength;
  click(centre(pPasted));
  // The question names the unit it is about, as the diagram names it.
  CString szName = pPasted->m_szNo;
  if (szName.IsEmpty()) szName.Format(L"%s%d", g_pProject->m_szIndoorUnitPrefix.GetString(), pPasted->GetNo());
  {
    CString szCaption;
    port::CScriptedResponder script;
    script.OnDialog(IDD_DELETE_ASK, [&](port::CModalRequest& r) {
      r.pWnd->GetWindowText(szCaption);
      return port::CModalReply(IDC_DELASK_DELETE_BRANCH);
    });
    port::user::Key(pEditor, VK_DELETE);
    EXPECT_EQ(szCaption, L"Delete Confirm: " + szName + L" (WAL-56)");
  }
  EXPECT_EQ(*pSlot, pPlaced);
  EXPECT_EQ(pPlaced->m_pParent, pHolder);
  EXPECT_DOUBLE_EQ(pPlaced->pipe.m_dbLength, dbLengths);
  EXPECT_EQ(models(), (std::vector<std::string>{"WAL-45", "WAL-56", "WAL-56"}));
  whole();
  EXPECT_TRUE(testsupport::SavePicture(m_pPage.get(), "edit_demo_4_deleted.png"));

  // 6. Zoom with the wheel, the buttons and the slider.
  port::user::Wheel(pEditor, CPoint(300, 300), 120);
  EXPECT_GT(pEditor->GetZoom(), 1.0);
  port::user::Click(&m_pPage->m_btnZoomOut);
  port::user::Click(&m_pPage->m_btnZoomIn);
  const double dbZoom = pEditor->GetZoom();
  m_pPage->m_sliderZoom.SetPos(60);
  NMHDR hdr = {m_pPage->m_sliderZoom.GetSafeHwnd(), IDC_SLIDER_ZOOM, NM_RELEASEDCAPTURE};
  m_pPage->SendMessage(WM_NOTIFY, IDC_SLIDER_ZOOM, reinterpret_cast<LPARAM>(&hdr));
  EXPECT_NE(pEditor->GetZoom(), dbZoom);
  EXPECT_TRUE(testsupport::SavePicture(m_pPage.get(), "edit_demo_5_zoomed.png"));
  m_pPage->m_sliderZoom.SetPos(100);
  m_pPage->SendMessage(WM_NOTIFY, IDC_SLIDER_ZOOM, reinterpret_cast<LPARAM>(&hdr));

  // 7. A double click on the placed unit's pipe: its length becomes 6 m.
  CPipeLineEntity* pLine = nullptr;
  for (CPipeLineEntity* p : pEditor->m_PipeLineEntityAr)
    if (p->m_pMap == pPlaced) pLine = p;
  ASSERT_NE(pLine, nullptr);
  CPoint ptLine = pLine->GetRect().CenterPoint();
  for (int i = 0; i < 40 && pEditor->GetDiagramEntity(ptLine) != pLine; i++) ptLine.x += 2;
  if (pEditor->GetDiagramEntity(ptLine) == pLine) {
    click(ptLine);
    port::user::Mouse(pEditor, WM_LBUTTONDBLCLK, ptLine, MK_LBUTTON);
    port::user::Mouse(pEditor, WM_LBUTTONUP, ptLine);
    ASSERT_NE(pLine->m_pDlg, nullptr);
    ASSERT_TRUE(pLine->m_pDlg->IsWindowVisible());
    CWnd* pEdit = pLine->m_pDlg->GetDlgItem(IDC_PIPE_EDIT_LENGTH);
    port::user::SetFocus(pEdit);
    pEdit->SetWindowText(L"");
    port::user::Type(pEdit, L"6");
    port::user::Click(pLine->m_pDlg->GetDlgItem(IDOK));
    EXPECT_DOUBLE_EQ(pPlaced->pipe.m_dbLength, 6.0);
  } else {
    ADD_FAILURE() << "no point of the pipe line hits it";
  }

  // 8. Calculate from the background menu; the page's check passes.
  {
    port::CScriptedResponder script;
    for (int i = 0; i < 4; i++) script.OnMessageBox(IDOK);
    rightClick(CPoint(900, 450), ID_MENU_CAL);
    script.Clear();
    EXPECT_TRUE(script.Shown().size() <= 1u);  // the menu only
  }
  EXPECT_TRUE(testsupport::SavePicture(m_pPage.get(), "edit_demo_6_calculated.png"));
  // The demo's second system, shown on the page, notes its distributor box's
  // free inlet.
  port::CScriptedResponder script;
  for (int i = 0; i < 4; i++) script.OnMessageBox(IDOK);
  EXPECT_EQ(m_pPage->JusticeUnitSystemRight(), 1);
  script.Clear();
  for (const auto& box : script.Shown())
    EXPECT_NE(Utf8(box.strText).find("Four divergence box"), std::string::npos) << Utf8(box.strText);
  EXPECT_EQ(models(), (std::vector<std::string>{"WAL-45", "WAL-56", "WAL-56"}));
}

}  // namespace

// The editor's scroll bars reach every label and mark the diagram draws (an
// error text of a selected symbol among them) as a metafile records them, and
// no further than the room kept beside them: scrolled to the end, the last
// drawn column shows whole left of the system manager, which stands over the
// editor's lower right, and the last drawn row above the editor's bottom.
// At zoom 1 and at 1.7.
TEST_F(PipingPageTest, ScrollBarsReachEveryDrawnTextAndNoFurther) {
  OpenDemo();
  m_host.ShowWindow(SW_SHOW);
  m_pPage->ShowWindow(SW_SHOW);
  SetClientSize(600, 360);
  CDrawEquipmentEditor* pEditor = m_pPage->GetEditor();
  ASSERT_NE(pEditor->m_pUnitSystem, nullptr);
  ASSERT_NE(g_pSystemManagerDlg, nullptr);
  // IDU3, the unit furthest right: an error whose text runs far right of it.
  CInUnitMap* pRightmost = nullptr;
  for (CEquipmentMap* pNode : pEditor->m_pUnitSystem->m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode); pIn != nullptr && pIn->m_szNo == L"IDU3") pRightmost = pIn;
  ASSERT_NE(pRightmost, nullptr);
  const CRect rcManager = WindowRectIn(g_pSystemManagerDlg, pEditor);
  const struct {
    double dbZoom;
    bool bError;
  } cases[] = {{1.0, false}, {1.0, true}, {1.7, false}, {1.7, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.dbZoom << (c.bError ? ", error text shown" : ""));
    pRightmost->SetError(c.bError ? 1 : 0,
                         c.bError ? CString(L"The pipe from the last branch joint is longer than permitted") : CString());
    pEditor->SetZoom(c.dbZoom);
    pEditor->DrawAllEquipmentMap();
    pEditor->UnselectAll();
    if (c.bError) TranslateDiagramEntity(pRightmost)->Select(TRUE);
    pEditor->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const CRect drawn = RecordedDrawing(pEditor);
    const std::string name = "piping_page_scrolled_" + std::to_string(static_cast<int>(c.dbZoom * 10)) +
                             (c.bError ? "_error" : "");
    // A person drags the horizontal bar to its right end, then the vertical
    // bar to its bottom.
    pEditor->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0));
    pEditor->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0));
    const SCROLLINFO h = ScrollInfoOf(pEditor, SB_HORZ);
    EXPECT_GE(h.nMax, drawn.right);
    // (a text's ink lies inside its box, a few pixels short of its edges)
    const CRect right = InkExtent(pEditor, name + "_right.png");
    EXPECT_LE(right.right, drawn.right - h.nPos + 1);
    EXPECT_GE(right.right, drawn.right - h.nPos - 4);
    EXPECT_LT(right.right, rcManager.left);
    EXPECT_GT(right.right, rcManager.left - 40);
    // The lowest texts, wherever they lie across: seen page by page.
    pEditor->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0));
    const SCROLLINFO v = ScrollInfoOf(pEditor, SB_VERT);
    EXPECT_GE(v.nMax, drawn.bottom);
    CRect bottom;
    pEditor->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_TOP, 0));
    for (int nPage = 0; nPage < 5; nPage++) {
      const CRect ink = InkExtent(pEditor, name + "_bottom_" + std::to_string(nPage) + ".png");
      if (bottom.IsRectEmpty())
        bottom = ink;
      else if (!ink.IsRectEmpty())
        bottom |= ink;
      const int nBefore = ScrollInfoOf(pEditor, SB_HORZ).nPos;
      pEditor->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
      if (ScrollInfoOf(pEditor, SB_HORZ).nPos == nBefore) break;
    }
    CRect rcClient;
    pEditor->GetClientRect(&rcClient);
    EXPECT_LE(bottom.bottom, drawn.bottom - v.nPos + 1);
    EXPECT_GE(bottom.bottom, drawn.bottom - v.nPos - 6);
    EXPECT_LT(bottom.bottom, rcClient.bottom);
    EXPECT_GT(bottom.bottom, rcClient.bottom - 40);
  }
  pRightmost->SetError(0, CString());
}

// The wheel over the diagram zooms it, one step of the editor's zoom factor a
// turn (away from the person larger, towards smaller), and scrolls nothing;
// the scroll bars follow the drawing at its new size.
TEST_F(PipingPageTest, WheelZoomsTheDiagramAndTheScrollBarsFollow) {
  OpenDemo();
  m_host.ShowWindow(SW_SHOW);
  m_pPage->ShowWindow(SW_SHOW);
  SetClientSize(600, 360);
  CDrawEquipmentEditor* pEditor = m_pPage->GetEditor();
  pEditor->SetZoom(1.0);
  pEditor->DrawAllEquipmentMap();
  const int nWidthBefore = ScrollInfoOf(pEditor, SB_HORZ).nMax;
  for (int i = 0; i < 30; i++) EXPECT_TRUE(port::user::Wheel(pEditor, CPoint(200, 150), WHEEL_DELTA));
  pEditor->UpdateWindow();
  EXPECT_NEAR(pEditor->GetZoom(), 1.0 + 30 * pEditor->GetZoomFactor(), 1e-9);
  const SCROLLINFO h = ScrollInfoOf(pEditor, SB_HORZ);
  const SCROLLINFO v = ScrollInfoOf(pEditor, SB_VERT);
  EXPECT_EQ(h.nPos, 0);
  EXPECT_EQ(v.nPos, 0);
  const CRect drawn = RecordedDrawing(pEditor);
  EXPECT_GT(h.nMax, nWidthBefore);
  EXPECT_GE(h.nMax, drawn.right);
  EXPECT_GE(v.nMax, drawn.bottom);
  for (int i = 0; i < 30; i++) EXPECT_TRUE(port::user::Wheel(pEditor, CPoint(200, 150), -WHEEL_DELTA));
  pEditor->UpdateWindow();
  EXPECT_NEAR(pEditor->GetZoom(), 1.0, 1e-9);
  EXPECT_EQ(ScrollInfoOf(pEditor, SB_HORZ).nMax, nWidthBefore);
}
