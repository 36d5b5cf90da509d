# The controllers and the wiring diagram.
set(ROOM_SOURCES
  CenterControl.cpp
  ControllerLists.cpp
  ControllerRules.cpp
  ControlPicListDlg.cpp
  ControlSystemCatalogue.cpp
  ElectricDrawEditor.cpp
  ElectricEntity.cpp
)
