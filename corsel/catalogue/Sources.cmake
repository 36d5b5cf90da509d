# The product catalogue, the unit records and the performance lookups.
set(ROOM_SOURCES
  AutoSelectIndoorUnit.cpp
  DatabaseVerDlg.cpp
  DatabaseVersion.cpp
  OutUnit.cpp
  OutUnitDetailDlg.cpp
  CapacityTableDlg.cpp
  DrawingManagerDlg.cpp
  ControllerRules.cpp
  AhuRules.cpp
  Material.cpp
  PipeDimensionList.cpp
  PriceList.cpp
  PipeCalRule.cpp
  ThreeToTwo.cpp
  ZjtTables.cpp
  BrowseDlg.cpp
  ProductCatalogue.cpp
  ShfCorrection.cpp
  # unit selection
  CorrectionFactors.cpp
  IndoorSelection.cpp
  OutdoorPerformance.cpp
  DesignClimate.cpp
  UnitLookups.cpp
  Unit.cpp
)
