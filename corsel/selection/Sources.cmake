# The outdoor-unit selection of a system.
set(ROOM_SOURCES
  AutoSelectOutdoorUnit.cpp
)
