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
