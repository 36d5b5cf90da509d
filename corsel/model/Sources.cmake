# The project and system model.
set(ROOM_SOURCES
  AhuRules.cpp
  Project.cpp
)
