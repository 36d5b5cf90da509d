# The piping diagram page, editor and entities.
set(ROOM_SOURCES
)
