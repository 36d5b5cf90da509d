# The piping diagram page, editor and entities.
set(ROOM_SOURCES
  DrawEquipmentEditor.cpp
  DrawingDlg.cpp
  EquipmentSymbols.cpp
  NodeSymbols.cpp
  NodeDrawing.cpp
  EquipmentEntity.cpp
  AHUSymbols.cpp
  PipeLineEntity.cpp
)
