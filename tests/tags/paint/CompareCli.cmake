# Runs tavix-cli with ARGS (a ;-list) and compares its standard output with
# the file EXPECTED; fails on a difference or a non-zero exit status.
execute_process(COMMAND ${CLI} ${ARGS} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tavix-cli exited with ${rc}")
endif()
file(READ ${EXPECTED} want)
if(NOT out STREQUAL want)
  message(FATAL_ERROR "output differs from ${EXPECTED}:\n${out}")
endif()
