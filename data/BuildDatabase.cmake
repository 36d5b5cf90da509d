# Builds one SQLite database from SQL files; run as a script:
#   cmake -DSQLITE3=<sqlite3> -DOUTPUT=<database> -DSOURCES=<a.sql|b.sql> -P BuildDatabase.cmake
# The database is built under a temporary name beside the output and renamed
# over it only when every file ran, so the program folder never holds a
# half-built database.
string(REPLACE "|" ";" SOURCES "${SOURCES}")
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
set(temp "${OUTPUT}.building")
file(REMOVE "${temp}" "${temp}-journal")

foreach(source IN LISTS SOURCES)
  if(source MATCHES "'")
    message(FATAL_ERROR "SQL file names must not contain an apostrophe: ${source}")
  endif()
  # One transaction per file and no waiting for the disk keep the build fast
  # (a failed build leaves no file anyway); -bail stops at the first error.
  execute_process(
    COMMAND "${SQLITE3}" -bail "${temp}" "PRAGMA synchronous=OFF;" "BEGIN;" ".read '${source}'" "COMMIT;"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE error)
  if(NOT result EQUAL 0 OR NOT error STREQUAL "")
    file(REMOVE "${temp}" "${temp}-journal")
    message(FATAL_ERROR "${source}: ${error}${output}")
  endif()
endforeach()

execute_process(COMMAND "${SQLITE3}" "${temp}" "PRAGMA integrity_check;"
  RESULT_VARIABLE result OUTPUT_VARIABLE check OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0 OR NOT check STREQUAL "ok")
  file(REMOVE "${temp}")
  message(FATAL_ERROR "${OUTPUT}: integrity check failed: ${check}")
endif()
file(RENAME "${temp}" "${OUTPUT}")
