// The static control ("Static") over QLabel: texts, frames and rectangles,
// pictures (bitmap, icon, metafile handle), owner drawing and the click
// notifications of SS_NOTIFY.
#include <QLabel>

#include "gdi/qtdc.h"
#include "win/controls/control.h"

namespace port::qt {
namespace {

// Shows text, frames, filled rectangles and pictures in one QLabel, chosen by the type bits of the
// window style. Looks are derived afresh from the style each time it is applied, while picture
// handles are kept in the record. Picture messages pass from StaticProc to SetStaticImage, which
// swaps the handle and has ShowStaticPicture redraw the label. Mouse messages become parent
// notifications when SS_NOTIFY is set.
void ApplyStaticStyle(WndRecord* rec) {
  auto* l = qobject_cast<QLabel*>(rec->widget.data());
  if (!l) return;
  // The type is one number, so it is compared with ==; styles such as SS_CENTERIMAGE are separate
  // bits and tested with &.
  UINT type = rec->dwStyle & SS_TYPEMASK;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
  if (type == SS_CENTER) align = Qt::AlignHCenter | Qt::AlignTop;
  if (type == SS_RIGHT) align = Qt::AlignRight | Qt::AlignTop;
  // Replaces the vertical part alone: SS_RIGHT text stays at the right and moves to the middle.
  if (rec->dwStyle & SS_CENTERIMAGE) align = (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
  if (type == SS_BITMAP || type == SS_ICON) align = (rec->dwStyle & SS_CENTERIMAGE) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop);
  l->setAlignment(align);
  l->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
  l->setFrameStyle(QFrame::NoFrame);
  if (type == SS_ETCHEDHORZ) l->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  if (type == SS_ETCHEDVERT) l->setFrameStyle(QFrame::VLine | QFrame::Sunken);
  if (type == SS_ETCHEDFRAME) l->setFrameStyle(QFrame::Box | QFrame::Sunken);
  if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME) l->setFrameStyle(QFrame::Box | QFrame::Plain);
  // Each frame call replaces the one before, so a sunken style or edge wins over the frame of the
  // type.
  if (rec->dwStyle & SS_SUNKEN) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  if (rec->dwExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setAutoFillBackground(false);
  // Clears the colour of an earlier rectangle type before a new one is chosen.
  l->setPalette(QPalette());
  if (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT) {
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, type == SS_BLACKRECT ? Qt::black : type == SS_GRAYRECT ? Qt::gray : Qt::white);
    l->setPalette(pal);
  }
}

void SetStaticText(WndRecord* rec, const CString& text) {
  auto* l = qobject_cast<QLabel*>(rec->widget.data());
  if (!l) return;
  UINT type = rec->dwStyle & SS_TYPEMASK;
  // A QLabel shows either a text or a pixmap; setting the text would remove the picture.
  if (type == SS_BITMAP || type == SS_ICON) return;
  l->setText((rec->dwStyle & SS_NOPREFIX) ? Q(text) : WithoutMnemonics(text));
}

QWidget* CreateStatic(WndRecord* rec, QWidget* parent) {
  auto* l = new QLabel(parent);
  // Otherwise Qt could take a text that contains tags for rich text.
  l->setTextFormat(Qt::PlainText);
  // SetStaticText finds the label through the record, so it must be entered here, before the
  // caller stores the returned widget.
  rec->widget = l;
  SetStaticText(rec, rec->strText);
  return l;
}

void ShowStaticPicture(WndRecord* rec) {
  auto* l = qobject_cast<QLabel*>(rec->widget.data());
  if (!l) return;
  // A bitmap goes before an icon when the record holds both; with neither, the label is cleared.
  if (rec->hBitmap) {
    l->setPixmap(BitmapPixmap(rec->hBitmap));
  } else if (rec->hImageIcon) {
    l->setPixmap(QPixmap::fromImage(IconImage(rec->hImageIcon)));
  } else {
    l->setPixmap(QPixmap());
  }
}

// Rectangles and frames keep their own colours; pictures have no background.
void ApplyStaticColors(WndRecord* rec) {
  UINT type = rec->dwStyle & SS_TYPEMASK;
  // The range tests rely on the SS_ type constants between these names being consecutive numbers.
  if ((type >= SS_ICON && type <= SS_WHITEFRAME) || type == SS_BITMAP || type == SS_ENHMETAFILE ||
      (type >= SS_ETCHEDHORZ && type <= SS_ETCHEDFRAME))
    return;
  ApplyParentColors(rec, WM_CTLCOLORSTATIC, kFaceRoles);
}

LRESULT SetStaticImage(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam) {
  // STM_SETICON carries the handle in wParam; STM_SETIMAGE carries the picture kind there and the
  // handle in lParam.
  bool bIcon = message == STM_SETICON || wParam == IMAGE_ICON;
  HANDLE hNew = message == STM_SETICON ? reinterpret_cast<HANDLE>(wParam) : reinterpret_cast<HANDLE>(lParam);
  HANDLE hOld;
  // The message is tested too, because wParam of STM_SETICON is a handle and no picture kind.
  if (wParam == IMAGE_ENHMETAFILE && message == STM_SETIMAGE) {
    hOld = rec->hEnhMeta;
    rec->hEnhMeta = static_cast<HENHMETAFILE>(hNew);
  } else if (bIcon) {
    hOld = rec->hImageIcon;
    rec->hImageIcon = static_cast<HICON>(hNew);
  } else {
    hOld = rec->hBitmap;
    rec->hBitmap = static_cast<HBITMAP>(hNew);
  }
  ShowStaticPicture(rec);
  // The replaced handle goes back to the sender and is not deleted here.
  return reinterpret_cast<LRESULT>(hOld);
}

bool StaticProc(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case STM_SETIMAGE:
    case STM_SETICON:
      return Answer(pResult, SetStaticImage(rec, message, wParam, lParam));
    case STM_GETIMAGE:
      if (wParam == IMAGE_ICON) return Answer(pResult, reinterpret_cast<LRESULT>(rec->hImageIcon));
      if (wParam == IMAGE_ENHMETAFILE) return Answer(pResult, reinterpret_cast<LRESULT>(rec->hEnhMeta));
      return Answer(pResult, reinterpret_cast<LRESULT>(rec->hBitmap));
    case STM_GETICON:
      return Answer(pResult, reinterpret_cast<LRESULT>(rec->hImageIcon));
    case WM_LBUTTONUP:
      if (rec->dwStyle & SS_NOTIFY) NotifyParent(rec, STN_CLICKED);
      // The message still gets its usual handling. The record is not touched after the
      // notification, whose handler may destroy the window.
      return false;
    case WM_LBUTTONDBLCLK:
      if (rec->dwStyle & SS_NOTIFY) NotifyParent(rec, STN_DBLCLK);
      return false;
    case WM_NCHITTEST:
      // Without SS_NOTIFY the mouse passes through to the window underneath.
      return Answer(pResult, (rec->dwStyle & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT);
    case WM_GETDLGCODE:
      return Answer(pResult, DLGC_STATIC);
    case WM_PAINT:
      // SendOwnerDraw makes its paint context from pWnd, so a window without an object is left to
      // the normal painting.
      if ((rec->dwStyle & SS_TYPEMASK) == SS_OWNERDRAW && rec->pWnd) {
        SendOwnerDraw(rec, ODT_STATIC, 0);
        return Answer(pResult, 0);
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

extern const ControlClass kStaticControl{
    .className = L"Static",
    .newObject = NewObject<CStatic>,
    .createPeer = CreateStatic,
    .proc = StaticProc,
    .applyStyle = ApplyStaticStyle,
    .setText = SetStaticText,
    .applyColors = ApplyStaticColors,
};

}  // namespace port::qt
