# Builds the template project database from the schema scripts, in name order.
#   cmake -DSQLITE3=<sqlite3 program> -DOUTPUT=<database file> -DSCRIPTS=<a.sql;b.sql;...> -P MakeTemplateDb.cmake
# The database is written beside OUTPUT first and moved into place only when every script ran
# without an error, so a broken script never leaves a half-made template behind.
set(partial "${OUTPUT}.partial")
file(REMOVE "${partial}" "${OUTPUT}")
set(reads "")
foreach(script IN LISTS SCRIPTS)
  list(APPEND reads ".read '${script}'")
endforeach()
execute_process(COMMAND "${SQLITE3}" -bail "${partial}" ${reads}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT err STREQUAL "")
  file(REMOVE "${partial}")
  message(FATAL_ERROR "The template database could not be built from the schema scripts:\n${out}${err}")
endif()
execute_process(COMMAND "${SQLITE3}" -bail "${partial}" "PRAGMA integrity_check; PRAGMA foreign_key_check;"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT out STREQUAL "ok\n")
  file(REMOVE "${partial}")
  message(FATAL_ERROR "The template database failed its checks:\n${out}${err}")
endif()
file(RENAME "${partial}" "${OUTPUT}")
