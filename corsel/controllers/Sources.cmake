# The controllers and the wiring diagram.
set(ROOM_SOURCES
  CenterControllerDlg.cpp
  ControlPicListDlg.cpp
  ElectricSelectionDlg.cpp
  ControllerSelectDlg.cpp
  CopyControlDlg.cpp
  ControllerPicture.cpp
  ElectricDrawEditor.cpp
  ElectricEntity.cpp
  ElectricInEntity.cpp
  ElectricLineEntity.cpp
  ElectricLines.cpp
  NodeWiring.cpp
  WireControllerDlg.cpp
  WiringDraw.cpp
  ControllerPageHost.cpp
)
