# The unit-settings, language and unit copy dialogs.
set(ROOM_SOURCES
  CopyIUDlg.cpp
  LanguageSelectionDlg.cpp
  UnitSetDlg.cpp
)
