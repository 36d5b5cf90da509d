# The main window, its pages and the workflow dialogs.
set(ROOM_SOURCES
  MainWindowServices.cpp
  MProjectDlg.cpp
  NoticeDlg.cpp
  ProjectSetDlg.cpp
)
