# The main window, its pages and the workflow dialogs.
set(ROOM_SOURCES
  EndDialog.cpp
  MainWinCommands.cpp
  MainWinDefaults.cpp
  MainWinFrame.cpp
  MainWinPages.cpp
  MainWinModelLink.cpp
  MainWinText.cpp
  MainWindowServices.cpp
  MProjectDlg.cpp
  PageFlow.cpp
  PipingWindowsLink.cpp
  ProjectSetDlg.cpp
  ResultPageLink.cpp
)
# The project pages and workflow dialogs.
list(APPEND ROOM_SOURCES
  DesignConditions.cpp
  ModifyPassword.cpp
  SystemManagerDlg.cpp
)
list(APPEND ROOM_SOURCES
  HelpDialog.cpp
  ProjectPage.cpp
  SaveAutoDlg.cpp
  StartWindow.cpp
  ProductNameDlg.cpp
  WorkflowDialogs.cpp
)
