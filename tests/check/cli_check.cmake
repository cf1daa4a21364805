# Runs `tavix-cli check` on a small page and checks its output and exit
# status. Invoked by CTest with -DCLI=... -DWORK=...
file(MAKE_DIRECTORY ${WORK})
set(page ${WORK}/page.html)
# Shift_JIS bytes of the title are written with string(ASCII).
string(ASCII 147 250 150 123 title_sjis)
file(WRITE ${page} "<html><head><title>${title_sjis}</title></head>\n<body><p align=center id=\"x\"><br/></body></html>\n")

execute_process(COMMAND ${CLI} check ${page} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "check exited with ${rc}")
endif()
foreach(expected
    "属性がダブルクォーテーション””で囲まれていません。\\(46\\)"
    "ikId\t46\tx"
    "ikOther\t13\t題名\\[日本\\]"
    "-- document type: DOCTYPE宣言なし")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "missing '${expected}' in:\n${out}")
  endif()
endforeach()

execute_process(COMMAND ${CLI} check --all --no-quotes --raw ${page} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "\\(46\\)")
  message(FATAL_ERROR "--no-quotes still reports the unquoted attribute (rc ${rc}):\n${out}")
endif()

foreach(bad "${WORK}/missing.html" "--bogus;${page}" "")
  execute_process(COMMAND ${CLI} check ${bad} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "check ${bad} exited with ${rc}, expected 2")
  endif()
endforeach()

# Line breaks: lone LF and lone CR count as the editor's CR LF.
string(ASCII 13 cr)
file(WRITE ${WORK}/breaks.html "<p>\n<p>${cr}<p>\r\n<q x=1>\n")
execute_process(COMMAND ${CLI} check ${WORK}/breaks.html RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\\(15\\)\n")
  message(FATAL_ERROR "line breaks not counted as CR LF (rc ${rc}):\n${out}")
endif()

# Tags broken by a formatter and custom elements are known.
file(WRITE ${WORK}/modern.html "<p>\n<img\n src=\"a.png\">\n<p\tid=\"d\">\n<product-card>x</product-card>\n")
execute_process(COMMAND ${CLI} check ${WORK}/modern.html RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "不明なタグ")
  message(FATAL_ERROR "unknown elements reported (rc ${rc}):\n${out}")
endif()

# Output that cannot be written is a failure, with its reason.
execute_process(COMMAND ${CLI} check ${page} RESULT_VARIABLE rc OUTPUT_FILE /dev/full ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "write error: No space left on device")
  message(FATAL_ERROR "check > /dev/full exited with ${rc}: ${err}")
endif()

# A symbolic link to itself is named as such, not as a missing file.
file(REMOVE ${WORK}/loop.html)
file(CREATE_LINK loop.html ${WORK}/loop.html SYMBOLIC)
execute_process(COMMAND ${CLI} check ${WORK}/loop.html RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "symbolic links" OR err MATCHES "No such file")
  message(FATAL_ERROR "check of a link loop exited with ${rc}: ${err}")
endif()
