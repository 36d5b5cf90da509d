# The piping diagram page, editor and entities.
set(ROOM_SOURCES
  DrawEquipmentEditor.cpp
  DrawingDlg.cpp
  EquipmentSymbols.cpp
  NodeSymbols.cpp
  PipeLineEntity.cpp
)
