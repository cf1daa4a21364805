# Japanese encodings: detection, conversion, the CP932 <-> Unicode mapping of
# the editor, the held characters of a document, reading and writing files
# (TextFile.h) and the ASCII-only text helpers. iconv comes with glibc.
tavix_core_library(encoding_core
  ${CMAKE_CURRENT_LIST_DIR}/SjisCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KanjiDetect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KanjiConvert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AsciiText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cp932.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeldChars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Transcode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TranscodeSse2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TranscodeAvx2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CharsetDecl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ByteScan.h
  ${CMAKE_CURRENT_LIST_DIR}/KanjiCode.h
  ${CMAKE_CURRENT_LIST_DIR}/TranscodeDetail.h
  ${CMAKE_CURRENT_LIST_DIR}/TranscodeKernels.h
  ${CMAKE_CURRENT_LIST_DIR}/TranscodeKernelsImpl.h
  ${CMAKE_CURRENT_LIST_DIR}/CharsetDecl.h
)
target_link_libraries(encoding_core PUBLIC Qt6::Core)
# The AVX2 blocks alone are built for AVX2; the program picks them at run
# time when the processor has it.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|amd64")
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/TranscodeAvx2.cpp
    PROPERTIES COMPILE_OPTIONS "-mavx2")
endif()
