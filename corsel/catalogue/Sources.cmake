# The product catalogue and unit selection.
set(ROOM_SOURCES
  AltitudeTable.cpp
  DatabaseVerDlg.cpp
  DatabaseVersion.cpp
  OutUnit.cpp
  ProductCatalogue.cpp
  ShfCorrection.cpp
)
