# The piping diagram page, editor and entities, and the AHU property dialogs.
set(ROOM_SOURCES
  DrawEquipmentEditor.cpp
  DrawingDlg.cpp
  EquipmentSymbols.cpp
  NodeSymbols.cpp
  NodeDrawing.cpp
  EquipmentEntity.cpp
  AHUSymbols.cpp
  AhuDialogs.cpp
  AhuBranchCommands.cpp
  EditOutUnit.cpp
  EditInUnit.cpp
  EditBranchDlgs.cpp
  EditPipeDlg.cpp
  PipeLineEntity.cpp
  SymbolDrawing.cpp
)
