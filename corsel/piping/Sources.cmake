# The piping calculation and its rules.
set(ROOM_SOURCES
  LimitRule.cpp
  MSModel.cpp
  PipeCalRule.cpp
  PipeFillLoadData.cpp
  PipePermittedPara.cpp
  PipingCalculation.cpp
  ZjtTables.cpp
  ThreeToTwo.cpp
)
