# The controllers and the wiring diagram.
set(ROOM_SOURCES
  ControlPicListDlg.cpp
  ControllerPicture.cpp
  ElectricDrawEditor.cpp
  ElectricEntity.cpp
  ElectricInEntity.cpp
  ElectricLineEntity.cpp
  ElectricLines.cpp
  NodeWiring.cpp
  WiringDraw.cpp
)
