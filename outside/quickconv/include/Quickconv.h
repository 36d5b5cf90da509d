// Quickconv: the bitmap-to-JPEG converter that the suite loads at run time.
#pragma once

#define QUICKCONV_API extern "C" __attribute__((visibility("default")))

// Reads the bitmap file at bmpPath and writes it as a JPEG file to jpgPath.
// Both paths are 8-bit texts in the ANSI code page (Windows form allowed).
// Returns false when the bitmap cannot be read or the JPEG cannot be written;
// a failed write leaves no partial file behind and keeps an older file.
QUICKCONV_API bool transBMP2JPEG(const char* bmpPath, const char* jpgPath);
