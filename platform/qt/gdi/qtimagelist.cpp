// Image lists: equally sized images with transparency, drawn by index.
#include "gdi/gdiimpl.h"
#include "gdi/qtdc.h"

// Keeps lists of equally sized ARGB images behind an HIMAGELIST handle and draws them by index.
// The handle points to a heap ImageList, which CImageList looks up through ListOf on each call, so
// a handle without a list makes the methods return a failure value. Bitmaps enter through
// AddStrip, which cuts them into cells and turns masked pixels transparent, while icons are scaled
// to the cell size. Create has to come before images can be added, and the list is freed by
// DeleteImageList or the destructor unless Detach has given the handle away.
IMPLEMENT_DYNCREATE(CImageList, CObject)

using namespace port::gdi;

namespace {

struct ImageList : Object {
  ImageList() : Object(Kind::ImageList) {}
  int cx = 16;
  int cy = 16;
  UINT flags = 0;
  // CLR_NONE means no background: Draw then leaves transparent pixels showing the target.
  COLORREF bk = CLR_NONE;
  std::vector<QImage> images;  // ARGB32, cx x cy each
};

ImageList* ListOf(HIMAGELIST h) { return Get<ImageList>(h, Kind::ImageList); }

// Cuts a strip into images of the list's size; masked pixels become transparent.
int AddStrip(ImageList* l, QImage strip, const QImage* mask, const QRgb* key) {
  if (!l || strip.isNull()) return -1;
  strip = strip.convertToFormat(QImage::Format_ARGB32);
  if (mask || key) {
    for (int y = 0; y < strip.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
      for (int x = 0; x < strip.width(); ++x) {
        // A mask pixel brighter than mid grey clears the image pixel, and pixels outside a smaller
        // mask stay as they are. Without a mask the colour key decides, compared without its alpha
        // byte.
        const bool clear = mask ? (mask->valid(x, y) && qGray(mask->pixel(x, y)) > 127)
                                : ((line[x] & 0xFFFFFF) == (*key & 0xFFFFFF));
        if (clear) line[x] = 0;
      }
    }
  }
  const int first = static_cast<int>(l->images.size());
  // Left-over columns are dropped: a strip 50 wide with cx 16 gives 3 images. A strip narrower
  // than one cell still gives one.
  const int n = std::max(1, strip.width() / std::max(1, l->cx));
  for (int i = 0; i < n; ++i) {
    // QImage::copy fills what lies outside the strip with transparent pixels, so each image comes
    // out cx by cy even from a strip that is too small.
    QImage part = strip.copy(i * l->cx, 0, l->cx, l->cy);
    l->images.push_back(part);
  }
  return first;
}

}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
  // Image lists handed around by handle get a lasting wrapper, like GDI objects.
  static std::map<HIMAGELIST, CImageList*> wrappers;
  if (!ListOf(hImageList)) return nullptr;
  // The map keeps the pointer and gives it out again for the same handle, so a caller must not
  // delete the wrapper.
  auto& w = wrappers[hImageList];
  if (!w) {
    w = new CImageList;
    w->m_hImageList = hImageList;
  }
  return w;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  (void)nGrow;
  // The old list goes first, so it is lost even when the new size is refused.
  DeleteImageList();
  if (cx <= 0 || cy <= 0) return FALSE;
  auto* l = new ImageList;
  l->cx = cx;
  l->cy = cy;
  l->flags = nFlags;
  // nInitial only reserves room; the list starts with no images.
  l->images.reserve(static_cast<size_t>(std::max(nInitial, 0)));
  // The handle is the address of the Object base, hence the cast through Object* before the
  // reinterpret_cast.
  m_hImageList = reinterpret_cast<HIMAGELIST>(static_cast<Object*>(l));
  return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  return Create(MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
  QImage strip = BitmapResource(nullptr, lpszBitmapID);
  if (strip.isNull() || cx <= 0) return FALSE;
  // The strip's height becomes the image height: a 64 x 16 strip with cx 16 makes a 16 x 16 list
  // of four images.
  if (!Create(cx, strip.height(), ILC_COLOR32 | (crMask != CLR_NONE ? ILC_MASK : 0), 0, nGrow)) return FALSE;
  // COLORREF holds red in its low byte and QRgb holds blue there, so the key is rebuilt by
  // channel: 0x0000FF (red) becomes 0xFFFF0000.
  const QRgb key = qRgb(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
  AddStrip(ListOf(m_hImageList), strip, nullptr, crMask != CLR_NONE ? &key : nullptr);
  return TRUE;
}

BOOL CImageList::Create(CImageList* pImageList) {
  auto* src = pImageList ? ListOf(pImageList->m_hImageList) : nullptr;
  if (!src || !Create(src->cx, src->cy, src->flags, 0, 0)) return FALSE;
  ListOf(m_hImageList)->images = src->images;
  return TRUE;
}

BOOL CImageList::Attach(HIMAGELIST hImageList) {
  if (!ListOf(hImageList)) return FALSE;
  // From here on this object's destructor deletes the list.
  m_hImageList = hImageList;
  return TRUE;
}

// Ownership passes to the caller; with the handle cleared, the destructor finds no list to delete.
HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::DeleteImageList() {
  auto* l = ListOf(m_hImageList);
  m_hImageList = nullptr;
  if (!l) return FALSE;
  delete l;
  return TRUE;
}

int CImageList::GetImageCount() const {
  auto* l = ListOf(m_hImageList);
  return l ? static_cast<int>(l->images.size()) : 0;
}

BOOL CImageList::SetImageCount(UINT uNewCount) {
  auto* l = ListOf(m_hImageList);
  if (!l) return FALSE;
  QImage blank(l->cx, l->cy, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it is cleared before it serves as the filler for added
  // entries. A smaller count drops images from the end.
  blank.fill(Qt::transparent);
  l->images.resize(uNewCount, blank);
  return TRUE;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  auto* l = ListOf(m_hImageList);
  if (!l || !pbmImage) return -1;
  QImage img = port::qt::BitmapImage(*pbmImage);
  QImage mask = pbmMask ? port::qt::BitmapImage(*pbmMask) : QImage();
  // The mask counts only in a list created with ILC_MASK; otherwise the bitmap goes in unmasked.
  return AddStrip(l, img, (pbmMask && (l->flags & ILC_MASK)) ? &mask : nullptr, nullptr);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  auto* l = ListOf(m_hImageList);
  if (!l || !pbmImage) return -1;
  const QRgb key = qRgb(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
  return AddStrip(l, port::qt::BitmapImage(*pbmImage), nullptr, crMask != CLR_NONE ? &key : nullptr);
}

int CImageList::Add(HICON hIcon) {
  auto* l = ListOf(m_hImageList);
  QImage img = port::qt::IconImage(hIcon);
  if (!l || img.isNull()) return -1;
  // Scaling ignores the aspect ratio so that the image fills the cell and keeps the list's
  // one-size rule.
  l->images.push_back(img.scaled(l->cx, l->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return static_cast<int>(l->images.size()) - 1;
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
  auto* l = ListOf(m_hImageList);
  if (!l || nImage < 0 || nImage >= static_cast<int>(l->images.size()) || !pbmImage) return FALSE;
  // A temporary list of the same cell size lets AddStrip do the cutting and masking. Only its
  // first image is taken, and a bitmap without an image leaves the old entry in place.
  ImageList tmp;
  tmp.cx = l->cx;
  tmp.cy = l->cy;
  QImage mask = pbmMask ? port::qt::BitmapImage(*pbmMask) : QImage();
  AddStrip(&tmp, port::qt::BitmapImage(*pbmImage), pbmMask ? &mask : nullptr, nullptr);
  if (tmp.images.empty()) return FALSE;
  l->images[static_cast<size_t>(nImage)] = tmp.images.front();
  return TRUE;
}

int CImageList::Replace(int nImage, HICON hIcon) {
  auto* l = ListOf(m_hImageList);
  QImage img = port::qt::IconImage(hIcon);
  if (!l || img.isNull()) return -1;
  img = img.scaled(l->cx, l->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // A negative index appends, as Add does, while an index past the end fails.
  if (nImage < 0) {
    l->images.push_back(img);
    return static_cast<int>(l->images.size()) - 1;
  }
  if (nImage >= static_cast<int>(l->images.size())) return -1;
  l->images[static_cast<size_t>(nImage)] = img;
  return nImage;
}

BOOL CImageList::Remove(int nImage) {
  auto* l = ListOf(m_hImageList);
  if (!l) return FALSE;
  if (nImage == -1) {
    l->images.clear();
    return TRUE;
  }
  if (nImage < 0 || nImage >= static_cast<int>(l->images.size())) return FALSE;
  // Later images move down by one, so indices held by callers above nImage change.
  l->images.erase(l->images.begin() + nImage);
  return TRUE;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  auto* l = ListOf(m_hImageList);
  if (!l || !pDC || nImage < 0 || nImage >= static_cast<int>(l->images.size())) return FALSE;
  // This is a copy, and QImage detaches when painted on, so the background and blend below do not
  // alter the stored image.
  QImage img = l->images[static_cast<size_t>(nImage)];
  if (l->bk != CLR_NONE && !(nStyle & ILD_TRANSPARENT)) {
    QImage back(img.size(), QImage::Format_ARGB32);
    back.fill(Color(l->bk));
    QPainter p(&back);
    p.drawImage(0, 0, img);
    p.end();
    img = back;
  }
  if (nStyle & (ILD_BLEND50 | ILD_BLEND25)) {
    QPainter p(&img);
    // SourceAtop keeps the image's own alpha, so the highlight tints only the visible pixels.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor hl = Color(GetSysColor(COLOR_HIGHLIGHT));
    // Of 255, 128 is about half and 64 about a quarter; ILD_BLEND50 wins when both flags are set.
    hl.setAlpha(nStyle & ILD_BLEND50 ? 128 : 64);
    p.fillRect(img.rect(), hl);
  }
  HICON icon = port::qt::CreateIconFromImage(img);
  BOOL ok = ::DrawIconEx(pDC->m_hDC, pt.x, pt.y, icon, l->cx, l->cy, 0, nullptr, DI_NORMAL);
  DestroyIcon(icon);
  return ok;
}

HICON CImageList::ExtractIcon(int nImage) {
  auto* l = ListOf(m_hImageList);
  if (!l || nImage < 0 || nImage >= static_cast<int>(l->images.size())) return nullptr;
  // The icon is made from the stored image, without background or blend, and the caller has to
  // destroy it.
  return port::qt::CreateIconFromImage(l->images[static_cast<size_t>(nImage)]);
}

COLORREF CImageList::SetBkColor(COLORREF cr) {
  auto* l = ListOf(m_hImageList);
  if (!l) return CLR_NONE;
  COLORREF old = l->bk;
  l->bk = cr;
  return old;
}

COLORREF CImageList::GetBkColor() const {
  auto* l = ListOf(m_hImageList);
  return l ? l->bk : CLR_NONE;
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
  auto* l = ListOf(m_hImageList);
  if (!l || !pImageInfo || nImage < 0 || nImage >= static_cast<int>(l->images.size())) return FALSE;
  *pImageInfo = IMAGEINFO{};
  // Each image is stored on its own, so the rectangle starts at 0,0 whatever the index; the other
  // fields stay zero.
  pImageInfo->rcImage = RECT{0, 0, l->cx, l->cy};
  return TRUE;
}

namespace port::qt {
QImage ImageListImage(HIMAGELIST hImageList, int nImage) {
  auto* l = ListOf(hImageList);
  if (!l || nImage < 0 || nImage >= static_cast<int>(l->images.size())) return {};
  return l->images[static_cast<size_t>(nImage)];
}
QSize ImageListIconSize(HIMAGELIST hImageList) {
  auto* l = ListOf(hImageList);
  // Without a list the size is Qt's invalid one (-1 x -1), which differs from an empty size.
  return l ? QSize(l->cx, l->cy) : QSize();
}
}  // namespace port::qt
