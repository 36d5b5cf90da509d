#include "ImageEx.h"

#include <map>
#include <vector>

namespace {
// The pictures shown on each window, drawn when the window paints.
std::map<HWND, std::vector<ImageEx*>>& Shown() {
  static std::map<HWND, std::vector<ImageEx*>> s_shown;
  return s_shown;
}

// A frame without a delay is shown as long as browsers show it, so that such a
// GIF does not repaint without pause.
const UINT kZeroDelayMs = 100;
}  // namespace

ImageEx::ImageEx(LPCTSTR lpszPath) {
  auto* pImage = new Gdiplus::Image(lpszPath ? lpszPath : L"");
  if (pImage->GetLastStatus() != Gdiplus::Ok || pImage->GetWidth() == 0) {
    delete pImage;
    return;
  }
  m_pImage = pImage;
  m_nFrameCount = 1;
  if (m_pImage->GetFrameDimensionsCount() != 1) return;
  GUID dim{};
  if (m_pImage->GetFrameDimensionsList(&dim, 1) != Gdiplus::Ok) return;
  const UINT nFrames = m_pImage->GetFrameCount(&dim);
  const UINT nSize = m_pImage->GetPropertyItemSize(PropertyTagFrameDelay);
  if (nFrames < 2 || nSize == 0) return;
  std::vector<BYTE> buffer(nSize);
  auto* pItem = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
  if (m_pImage->GetPropertyItem(PropertyTagFrameDelay, nSize, pItem) != Gdiplus::Ok) return;
  const auto* pDelays = static_cast<const uint32_t*>(pItem->value);
  const UINT nDelays = pItem->length / sizeof(uint32_t);
  for (UINT i = 0; i < nFrames; ++i) {
    const UINT nDelay = i < nDelays ? pDelays[i] * 10 : 0;
    m_delays.push_back(nDelay ? nDelay : kZeroDelayMs);
  }
  m_nFrameCount = nFrames;
}

ImageEx::~ImageEx() {
  Destroy();
  delete m_pImage;
}

UINT ImageEx::GetWidth() { return m_pImage ? m_pImage->GetWidth() : 0; }
UINT ImageEx::GetHeight() { return m_pImage ? m_pImage->GetHeight() : 0; }

// On Windows the kit steps the frames on a thread of its own that draws on the
// window. Here a timer of the window does the same job on the user-interface
// thread: each tick selects the next frame and repaints the picture's place,
// so drawing needs no locking.
bool ImageEx::InitAnimation(HWND hWnd, CPoint pt) {
  if (m_pImage == nullptr || !IsWindow(hWnd)) {
    ::MessageBox(hWnd, L"Couldn't start a GIF animation thread\n", nullptr, MB_OK);
    return false;
  }
  Destroy();
  m_hWnd = hWnd;
  m_pt = pt;
  Shown()[hWnd].push_back(this);
  if (IsAnimatedGIF() && m_nFramePosition != 0) {
    m_pImage->SelectActiveFrame(&FrameDimensionTime, 0);
    m_nFramePosition = 0;
  }
  ScheduleFrame();
  InvalidateRect(hWnd, nullptr, TRUE);
  return true;
}

void ImageEx::Destroy() {
  if (m_hWnd == nullptr) return;
  if (IsWindow(m_hWnd)) ::KillTimer(m_hWnd, TimerId());
  auto it = Shown().find(m_hWnd);
  if (it != Shown().end()) {
    std::erase(it->second, this);
    if (it->second.empty()) Shown().erase(it);
  }
  m_hWnd = nullptr;
}

void ImageEx::SetPause(bool bPause) {
  if (m_bPause == bPause) return;
  m_bPause = bPause;
  if (m_hWnd == nullptr) return;
  if (m_bPause) {
    ::KillTimer(m_hWnd, TimerId());
  } else {
    ScheduleFrame();
  }
}

// Waits the shown frame's delay before the next one.
void ImageEx::ScheduleFrame() {
  if (!IsAnimatedGIF() || m_bPause || m_hWnd == nullptr) return;
  ::SetTimer(m_hWnd, TimerId(), m_delays[m_nFramePosition], &ImageEx::OnFrameTimer);
}

void ImageEx::NextFrame() {
  m_nFramePosition = (m_nFramePosition + 1) % m_nFrameCount;
  m_pImage->SelectActiveFrame(&FrameDimensionTime, m_nFramePosition);
  // The background is repainted under the frame, as transparent pixels need.
  CRect rc(m_pt, CSize(static_cast<int>(GetWidth()), static_cast<int>(GetHeight())));
  InvalidateRect(m_hWnd, &rc, TRUE);
  ScheduleFrame();
}

void CALLBACK ImageEx::OnFrameTimer(HWND hWnd, UINT, UINT_PTR nIDEvent, DWORD) {
  // The timer's id is the picture; it is used only while still shown on that window.
  auto it = Shown().find(hWnd);
  if (it == Shown().end()) return;
  for (ImageEx* p : it->second) {
    if (p->TimerId() == nIDEvent) {
      p->NextFrame();
      return;
    }
  }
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
