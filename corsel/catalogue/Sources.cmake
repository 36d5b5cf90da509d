# The product catalogue and unit selection.
set(ROOM_SOURCES
  AltitudeTable.cpp
  OutUnit.cpp
  ProductCatalogue.cpp
)
