# The product catalogue and unit selection.
set(ROOM_SOURCES
  AltitudeTable.cpp
  AutoSelectIndoorUnit.cpp
  AutoSelectOutdoorUnit.cpp
  OutUnit.cpp
  ProductCatalogue.cpp
)
