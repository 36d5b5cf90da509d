# The result documents, materials, price list and quotation.
set(ROOM_SOURCES
  PasswordDlg.cpp
  PriceSetDlg.cpp
  PrintExcel.cpp
  PricePassword.cpp
  HtmlFile.cpp
  HtmlReport.cpp
  HtmlSystemSections.cpp
)
