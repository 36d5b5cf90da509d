/*
 * Converts a bitmap file to a JPEG file in two stages: the bitmap is decoded through GDI into RGB
 * rows in memory, then libjpeg encodes those rows into a temporary file that takes the target's
 * place on commit. The exported function runs both stages in turn, so a bitmap that cannot be read
 * ends the call before the target is touched. Failures come back as false; inside the encoder,
 * libjpeg's fatal errors arrive by longjmp.
 */
#include "Quickconv.h"

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>

#include "afxgdi.h"
#include "win/files.h"
#include "windows.h"

namespace {

const int kJpegQuality = 90;

// The pixels of a bitmap file as 8-bit RGB rows, top row first.
struct RgbImage {
  int nWidth = 0;
  int nHeight = 0;
  std::vector<unsigned char> pixels;
};

bool ReadBitmapFile(const std::wstring& path, RgbImage& image) {
  HBITMAP hbm = static_cast<HBITMAP>(
      LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!hbm) return false;
  BITMAP bm = {};
  bool ok = GetObjectW(hbm, sizeof(bm), &bm) != 0 && bm.bmWidth > 0 && bm.bmHeight > 0;
  if (ok) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding to reach a four-byte boundary, so one running index
    // covers the whole picture.
    std::vector<unsigned char> bgrx(static_cast<size_t>(bm.bmWidth) * bm.bmHeight * 4);
    HDC hdc = CreateCompatibleDC(nullptr);
    ok = GetDIBits(hdc, hbm, 0, bm.bmHeight, bgrx.data(), &bi, DIB_RGB_COLORS) == bm.bmHeight;
    DeleteDC(hdc);
    if (ok) {
      image.nWidth = bm.bmWidth;
      image.nHeight = bm.bmHeight;
      image.pixels.resize(static_cast<size_t>(bm.bmWidth) * bm.bmHeight * 3);
      for (size_t i = 0, n = static_cast<size_t>(bm.bmWidth) * bm.bmHeight; i < n; ++i) {
        // GDI stores blue, green, red and a spare byte, while JCS_RGB wants red first: pixel 1
        // takes bytes 6, 5, 4 into 3, 4, 5.
        image.pixels[i * 3 + 0] = bgrx[i * 4 + 2];
        image.pixels[i * 3 + 1] = bgrx[i * 4 + 1];
        image.pixels[i * 3 + 2] = bgrx[i * 4 + 0];
      }
    }
  }
  DeleteObject(hbm);
  return ok;
}

// libjpeg reports fatal errors through error_exit, which must not return.
struct JpegError {
  // Must stay the first member, because OnJpegError casts the address of this field back to the
  // whole JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

bool EncodeJpeg(const RgbImage& image, FILE* file) {
  jpeg_compress_struct cinfo;
  JpegError error;
  cinfo.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = OnJpegError;
  // Fatal errors in the calls below land here. Create no object with a destructor after this
  // point, since longjmp would skip its cleanup.
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(image.nWidth);
  cinfo.image_height = static_cast<JDIMENSION>(image.nHeight);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = static_cast<size_t>(image.nWidth) * 3;
  // jpeg_write_scanlines advances next_scanline itself, which both ends the loop and selects the
  // next row.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.pixels.data() + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// Writes through a temporary file beside the target (through a link, the file
// it names), which takes the target's place only when the picture is whole.
bool WriteJpegFile(const RgbImage& image, const std::string& target) {
  port::SaveTemporary temp(target);
  if (temp.Error() != ERROR_SUCCESS) return false;
  // The stream gets its own duplicate, so fclose leaves the descriptor held by temp open for
  // Commit.
  const int fd = ::dup(temp.Descriptor());
  FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!file) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  bool ok = EncodeJpeg(image, file);
  // Both calls stand before "&& ok" so that they run even after a failed encoding. A write error
  // on buffered data, such as a full disk, may show only here.
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  return ok && temp.Commit() == ERROR_SUCCESS;
}

}  // namespace

bool transBMP2JPEG(const char* bmpPath, const char* jpgPath) {
  if (!bmpPath || !jpgPath || !*bmpPath || !*jpgPath) return false;
  RgbImage image;
  if (!ReadBitmapFile(port::MultiByteToWide(bmpPath, CP_ACP), image)) return false;
  return WriteJpegFile(image, port::NativePath(port::MultiByteToWide(jpgPath, CP_ACP)));
}
