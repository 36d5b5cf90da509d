# The result documents, materials, price list and quotation.
set(ROOM_SOURCES
  Material.cpp
  PasswordDlg.cpp
  PriceSetDlg.cpp
)
