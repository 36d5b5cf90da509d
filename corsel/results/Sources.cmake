# The results page and the report output.
set(ROOM_SOURCES
  ReportDlg.cpp
  ReportEngine.cpp
  ReportEngineDiagrams.cpp
  ReportEnginePrice.cpp
  ReportEngineSections.cpp
  ResultDlg.cpp
  XmlQuoteExport.cpp
  XmlReportWriter.cpp
)
