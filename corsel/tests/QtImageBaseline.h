// The baseline of the image export benchmarks: the pixels of an exported
// bitmap written again by Qt's image writer, as BMP, into a file beside it.
// The program replaces a picture in one step without waiting for the disk (a
// temporary beside it renamed over it, no flush); the baseline does the same.
// Benchmarks only: the suite's own code speaks GDI, never Qt.
#pragma once

#include <benchmark/benchmark.h>
#include <stdio.h>

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include "afx.h"
#include "win/paths.h"

// The exported bitmap is read once; each iteration writes its pixels.
inline void QtWritesSamePixels(benchmark::State& state, const CString& szBmp) {
  const QString source = QString::fromStdString(port::NativePath(szBmp.str()));
  const QImage image(source);
  if (image.isNull()) return state.SkipWithError("the exported bitmap could not be read");
  const QString target = source + ".qt.bmp";
  const QString temporary = target + ".tmp";
  state.counters["pixels"] = static_cast<double>(image.width()) * image.height();
  for (auto _ : state) {
    {
      QImageWriter writer(temporary, "bmp");
      if (!writer.write(image)) return state.SkipWithError("Qt could not write the bitmap");
    }
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
      return state.SkipWithError("the bitmap could not take its name");
  }
}
