# The results page and the report output.
set(ROOM_SOURCES
  ResultDlg.cpp
)
