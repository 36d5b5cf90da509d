# The project and system model.
set(ROOM_SOURCES
  Project.cpp
  CityTable.cpp
  ListChildren.cpp
  ParameterBase.cpp
)
