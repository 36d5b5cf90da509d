# The project and system model.
set(ROOM_SOURCES
  Project.cpp
)
