# The results page and the report output.
set(ROOM_SOURCES
  ReportDlg.cpp
  ReportEngine.cpp
  ReportEngineDiagrams.cpp
  ReportEnginePrice.cpp
  ReportEnginePrintPrice.cpp
  ReportEngineSections.cpp
  ResultDlg.cpp
  WordReport.cpp
  WordReportPrimitives.cpp
  WordReportSystem.cpp
  XmlQuoteExport.cpp
  XmlReportWriter.cpp
  # what the page asks of the main window
  ResultPageHost.cpp
)
