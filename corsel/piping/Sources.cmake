# The piping calculation and its rules.
set(ROOM_SOURCES
  MSBoxWalks.cpp
  LimitRule.cpp
  PipeFillLoadData.cpp
  PipePermittedPara.cpp
  PipingCalculation.cpp
  PipingMeasures.cpp
  PipeSizing.cpp
  PipingAhuRules.cpp
  PipingBoxRules.cpp
  PipingCharge.cpp
  PipingCapacity.cpp
  PipingRun.cpp
)
