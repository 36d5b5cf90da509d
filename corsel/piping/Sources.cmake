# The piping calculation and its rules.
set(ROOM_SOURCES
  LimitRule.cpp
  MSModel.cpp
  PipeCalRule.cpp
  PipeFillLoadData.cpp
  PipePermittedPara.cpp
  PipingCalculation.cpp
  ZjtTables.cpp
  PipingMeasures.cpp
  PipeSizing.cpp
  PipingAhuRules.cpp
  PipingBoxRules.cpp
  PipingCharge.cpp
  PipingCapacity.cpp
  PipingRun.cpp
  ThreeToTwo.cpp
)
