# The unit-settings and language dialogs.
set(ROOM_SOURCES
  LanguageSelectionDlg.cpp
  UnitSetDlg.cpp
)
