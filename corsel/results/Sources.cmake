# The results page and the report output.
set(ROOM_SOURCES
  ReportDlg.cpp
  ResultDlg.cpp
  XmlQuoteExport.cpp
  XmlReportWriter.cpp
)
