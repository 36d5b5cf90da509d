# The piping calculation and its rules.
set(ROOM_SOURCES
  MSModel.cpp
  PipeCalRule.cpp
  PipePermittedPara.cpp
  ZjtTables.cpp
  ThreeToTwo.cpp
)
