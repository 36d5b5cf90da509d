// Writes "Frame.dxf", the empty drawing that every drawing of the drafting
// program starts from: a header in millimetres and the tables a drawing needs
// (viewport, line types, layer 0, text style, application id, dimension style,
// block records), the model and paper space blocks, and no entities.
//   WriteFrameDxf <native path of Frame.dxf>
#include <cstdio>
#include <memory>

#include <dxflib/dl_dxf.h>

#include "DxfStart.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: WriteFrameDxf <Frame.dxf>\n");
    return 2;
  }
  DL_Dxf dxf;
  std::unique_ptr<DL_WriterA> dw(dxf.out(argv[1], DL_Codes::AC1015));
  if (!dw) {
    std::fprintf(stderr, "WriteFrameDxf: %s could not be written\n", argv[1]);
    return 1;
  }
  WriteDxfStart(dxf, *dw, {});
  dw->sectionEnd();

  dw->sectionEntities();
  dw->sectionEnd();

  dxf.writeObjects(*dw);
  dxf.writeObjectsEnd(*dw);
  dw->dxfEOF();
  dw->close();
  return 0;
}
