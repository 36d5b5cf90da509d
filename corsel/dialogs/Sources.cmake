# The equipment property dialogs, and the unit-settings and language dialogs.
set(ROOM_SOURCES
  AhuDialogs.cpp
  LanguageSelectionDlg.cpp
  UnitSetDlg.cpp
)
