# The results page and the report output.
set(ROOM_SOURCES
  ReportDlg.cpp
  ResultDlg.cpp
  WordReport.cpp
  WordReportPrimitives.cpp
  WordReportSystem.cpp
  XmlQuoteExport.cpp
  XmlReportWriter.cpp
)
