#include "ImageEx.h"

#include <map>
#include <vector>

namespace {
// The pictures shown on each window, drawn when the window paints.
std::map<HWND, std::vector<ImageEx*>>& Shown() {
  static std::map<HWND, std::vector<ImageEx*>> s_shown;
  return s_shown;
}
}  // namespace

ImageEx::ImageEx(LPCTSTR lpszPath) {
  auto* pImage = new Gdiplus::Image(lpszPath ? lpszPath : L"");
  if (pImage->GetLastStatus() == Gdiplus::Ok && pImage->GetWidth() > 0) {
    m_pImage = pImage;
  } else {
    delete pImage;
  }
}

ImageEx::~ImageEx() {
  Destroy();
  delete m_pImage;
}

UINT ImageEx::GetWidth() { return m_pImage ? m_pImage->GetWidth() : 0; }
UINT ImageEx::GetHeight() { return m_pImage ? m_pImage->GetHeight() : 0; }

bool ImageEx::InitAnimation(HWND hWnd, CPoint pt) {
  if (m_pImage == nullptr || !IsWindow(hWnd)) {
    ::MessageBox(hWnd, L"Couldn't start a GIF animation thread\n", nullptr, MB_OK);
    return false;
  }
  Destroy();
  m_hWnd = hWnd;
  m_pt = pt;
  Shown()[hWnd].push_back(this);
  InvalidateRect(hWnd, nullptr, TRUE);
  return true;
}

void ImageEx::Destroy() {
  if (m_hWnd == nullptr) return;
  auto it = Shown().find(m_hWnd);
  if (it != Shown().end()) {
    std::erase(it->second, this);
    if (it->second.empty()) Shown().erase(it);
  }
  m_hWnd = nullptr;
}

void ImageEx::Draw(CDC* pDC) {
  if (m_pImage == nullptr || pDC == nullptr) return;
  Gdiplus::Graphics graphics(pDC->GetSafeHdc());
  graphics.DrawImage(m_pImage, m_pt.x, m_pt.y, static_cast<INT>(GetWidth()), static_cast<INT>(GetHeight()));
}

void ImageEx::PaintOn(HWND hWnd, CDC* pDC) {
  auto it = Shown().find(hWnd);
  if (it == Shown().end()) return;
  for (ImageEx* p : it->second) p->Draw(pDC);
}
