# The controllers and the wiring diagram.
set(ROOM_SOURCES
  ControlPicListDlg.cpp
  ElectricDrawEditor.cpp
  ElectricEntity.cpp
)
