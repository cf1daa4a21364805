# tavix-cli colour fails loudly: output that cannot be written exits with 1
# and names the reason; a symbolic link to itself is named as such.
# Invoked by CTest with -DCLI=... -DPAGE=... -DWORK=...
execute_process(COMMAND ${CLI} colour ${PAGE} RESULT_VARIABLE rc OUTPUT_FILE /dev/full ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "write error: No space left on device")
  message(FATAL_ERROR "colour > /dev/full exited with ${rc}: ${err}")
endif()
file(MAKE_DIRECTORY ${WORK})
file(REMOVE ${WORK}/loop.html)
file(CREATE_LINK loop.html ${WORK}/loop.html SYMBOLIC)
execute_process(COMMAND ${CLI} colour ${WORK}/loop.html RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "symbolic links" OR err MATCHES "No such file")
  message(FATAL_ERROR "colour of a link loop exited with ${rc}: ${err}")
endif()
