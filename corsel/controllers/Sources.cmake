# The controllers and the wiring diagram.
set(ROOM_SOURCES
  ControlPicListDlg.cpp
  ControllerPicture.cpp
  ElectricDrawEditor.cpp
  ElectricEntity.cpp
  NodeWiring.cpp
)
