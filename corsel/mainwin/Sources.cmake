# The main window, its pages and the workflow dialogs.
set(ROOM_SOURCES
  EndDialog.cpp
  MainWinCommands.cpp
  MainWinDefaults.cpp
  MainWinFrame.cpp
  MainWinPages.cpp
  MainWinText.cpp
  MainWindowServices.cpp
  MProjectDlg.cpp
  NoticeDlg.cpp
  PageFlow.cpp
  ProjectSetDlg.cpp
  ReadProductCatalogue.cpp
)
