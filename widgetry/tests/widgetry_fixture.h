// Shared fixture of the Widgetry tests: a temporary folder holding a private
// registry, and modal failures recorded as test failures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "afxwin.h"
#include "testsupport/Environment.h"
#include "testsupport/Modals.h"
#include "testsupport/Pictures.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"

using testsupport::WinPath;

class WidgetryTest : public testsupport::ModalTest {
 protected:
  testsupport::TempFolder m_folder;

 private:
  // Declared after m_folder because its initializer calls m_folder.Native(); members are destroyed
  // in reverse order, so this one goes before the folder does.
  testsupport::ScopedEnvironment m_registry{"XDG_CONFIG_HOME", m_folder.Native("config")};
};

// A top-level window that hosts the controls of a test.
class CHostWnd : public CWnd {
 public:
  BOOL CreateHost(int cx = 600, int cy = 400) {
    return CreateEx(0, AfxRegisterWndClass(0), L"Host", WS_POPUP | WS_VISIBLE, 50, 50, cx, cy, nullptr, nullptr);
  }
  ~CHostWnd() override {
    // The window goes here, while the object is still a CHostWnd and its vectors exist, since
    // messages sent during destruction can still reach the overrides below.
    if (GetSafeHwnd()) DestroyWindow();
  }
  std::vector<NMHDR> notifications;
  std::vector<std::pair<UINT, UINT>> commands;  // (id, code)

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    // Copies only the NMHDR header, since lParam points to the sender's structure, which need not
    // outlive the call; fields a control adds after the header are not kept.
    notifications.push_back(*reinterpret_cast<NMHDR*>(lParam));
    return CWnd::OnNotify(wParam, lParam, pResult);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
};

// A grabbed picture of a window, read back pixel by pixel.
class CGrab {
 public:
  explicit CGrab(CWnd* pWnd) {
    const CString png = m_folder.Win("grab.png");
    // When the grab or the load fails, the bitmap stays null and m_bm zero, so Width() and
    // Height() are 0 and DarkPixels() returns 0.
    if (!port::GrabWindow(pWnd, png)) return;
    m_hBitmap = static_cast<HBITMAP>(LoadImageW(nullptr, png, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (m_hBitmap == nullptr) return;
    CBitmap::FromHandle(m_hBitmap)->GetBitmap(&m_bm);
    m_dc.CreateCompatibleDC(nullptr);
    m_pOld = m_dc.SelectObject(CBitmap::FromHandle(m_hBitmap));
  }
  ~CGrab() {
    if (m_hBitmap == nullptr) return;
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    m_dc.SelectObject(m_pOld);
    DeleteObject(m_hBitmap);
  }
  bool IsValid() const { return m_hBitmap != nullptr; }
  int Width() const { return m_bm.bmWidth; }
  int Height() const { return m_bm.bmHeight; }
  COLORREF Pixel(int x, int y) { return m_dc.GetPixel(x, y); }
  // Pixels in the rectangle darker than mid-grey.
  int DarkPixels(const CRect& rc) {
    int n = 0;
    for (int y = std::max<int>(rc.top, 0); y < std::min<int>(rc.bottom, Height()); ++y)
      for (int x = std::max<int>(rc.left, 0); x < std::min<int>(rc.right, Width()); ++x) {
        const COLORREF c = Pixel(x, y);
        // The three channels are summed against 300: (99, 100, 100) counts at 299, (100, 100, 100)
        // does not.
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100) ++n;
      }
    return n;
  }

 private:
  testsupport::TempFolder m_folder;
  HBITMAP m_hBitmap = nullptr;
  BITMAP m_bm{};
  CDC m_dc;
  CBitmap* m_pOld = nullptr;
};
