// The start of every drawing the build writes with dxflib: a header in
// millimetres and the tables a drawing needs (viewport, line types, layer 0,
// text style, application id, dimension style, a record for each block), then
// the model and paper space blocks at the head of the blocks section, which the
// caller goes on filling and ends.
#pragma once

#include <string>
#include <vector>

#include <dxflib/dl_dxf.h>

inline void WriteDxfStart(DL_Dxf& dxf, DL_WriterA& dw, const std::vector<std::string>& blockNames) {
  dxf.writeHeader(dw);
  dw.dxfString(9, "$INSUNITS");
  dw.dxfInt(70, 4);  // millimetres
  dw.dxfString(9, "$MEASUREMENT");
  dw.dxfInt(70, 1);  // metric
  dw.sectionEnd();

  dw.sectionTables();
  dxf.writeVPort(dw);
  dw.tableLinetypes(3);
  dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  dw.tableEnd();
  dw.tableLayers(1);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", DL_Codes::white, 100, "CONTINUOUS", 1.0));
  dw.tableEnd();
  dw.tableStyle(1);
  dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 100.0, "txt", ""));
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(1);
  dxf.writeAppid(dw, "ACAD");
  dw.tableEnd();
  dxf.writeDimStyle(dw, 100.0, 100.0, 100.0, 100.0, 100.0);
  dxf.writeBlockRecord(dw);
  for (const std::string& name : blockNames) dxf.writeBlockRecord(dw, name);
  dw.tableEnd();
  dw.sectionEnd();

  dw.sectionBlocks();
  for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
    dxf.writeBlock(dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, name);
  }
}
