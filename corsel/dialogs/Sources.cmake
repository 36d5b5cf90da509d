# The equipment property dialogs.
set(ROOM_SOURCES
  AhuDialogs.cpp
)
