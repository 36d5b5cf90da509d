// The drawing layer's Qt side, for the window layer (platform/qt/win) and for the
// drawing layer's own sources. Only code under platform/qt includes this header.
//
// Agreement between the window layer and the drawing layer:
// - CPaintDC, CClientDC and CWindowDC are declared in afxgdi.h; the window layer
//   defines their constructors and destructors and their IMPLEMENT_DYNAMIC(..., CDC)
//   lines (so their vtables live in mfcwin). A constructor opens a QPainter on the window's backing
//   image (or widget) and calls AttachPainter(*this, painter, size); the
//   destructor calls DetachPainter(*this) before it ends the painter. The DC owns
//   no painter of its own then; it saves the painter's state on attach and restores
//   it on detach.
// - GetDC(hwnd)/ReleaseDC are the window layer's; for hwnd == nullptr they return
//   CreateScreenDC() and DeleteDC() it.
// - Qt needs an application object before fonts are used. EnsureApplication()
//   creates one when none exists: through the factory the window layer registers
//   (a QApplication, so widgets work), else a QGuiApplication. The window layer
//   registers its factory from a static initialiser of mfcwin.
// - HICON handles belong to this layer: the window layer loads icon pictures
//   itself and turns them into handles with CreateIconFromImage, and shows them
//   with IconImage. Bitmaps, fonts and image lists convert with the calls below.
// - GetSysColor's table is this layer's; SetSysColors-like changes are not offered.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSize>

#include <memory>

#include "afxgdi.h"
#include "mfclayer.h"
#include "gdi/printsupport.h"

namespace port::qt {

// The application factory that EnsureApplication (mfclayer.h) uses.
using ApplicationFactory = void (*)();
void SetApplicationFactory(ApplicationFactory factory);

// Lets the device context draw on painter, whose device has the given size in
// pixels (the clip box and HORZRES/VERTRES). The DC gets a handle when it has none.
// Logical resolution is 96 pixels per inch, as on a Windows screen.
void AttachPainter(CDC& dc, QPainter* painter, const QSize& deviceSize);
// Ends drawing through the painter: restores the painter's state, clears the
// handle that AttachPainter made.
void DetachPainter(CDC& dc);
// A device context for the screen (port::CreateDisplayDC): what GetDC(NULL)
// returns; its compatible bitmaps have 32 bits per pixel. Free it with DeleteDC.
HDC CreateScreenDC();

// Colours
QColor ToQColor(COLORREF cr);
COLORREF FromQColor(const QColor& color);

// Bitmaps: the image of a bitmap (a copy; alpha 255 unless the bitmap carries
// alpha), a new bitmap handle holding an image, and the pixmap for controls.
QImage BitmapImage(HBITMAP hBitmap);
HBITMAP CreateBitmapFromImage(const QImage& image);
QPixmap BitmapPixmap(HBITMAP hBitmap);

// Fonts: the Qt font of a font handle (face mapped to an installed font, pixel
// size from the LOGFONT height at 96 pixels per inch), and the reverse.
QFont FontOf(HFONT hFont);
HFONT CreateFontFromQFont(const QFont& font);
// The installed family that a Windows face name stands for.
QString MapFaceName(const QString& faceName);

// Icons and image lists
HICON CreateIconFromImage(const QImage& image);
QImage IconImage(HICON hIcon);
QImage ImageListImage(HIMAGELIST hImageList, int nImage);
QSize ImageListIconSize(HIMAGELIST hImageList);

// Printing a rich-text document: a printer set up as the printer device
// contexts are (the installed printer, else a new PDF file in the print folder
// named after the document; null without print support), and the end of a
// print made on it, which records the PDF file that LastPrintFile tells.
PrinterPtr NewDocumentPrinter(const QString& docName);
void DocumentPrinted(const QPrinter& printer);

}  // namespace port::qt
