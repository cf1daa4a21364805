# The preview copy (its bytes, its file, the browser checks) and the
# viewers' rules (picture kinds, size text, text shown): QtCore only.
tavix_core_library(preview_core
  ${CMAKE_CURRENT_LIST_DIR}/PreviewFile.h
  ${CMAKE_CURRENT_LIST_DIR}/PreviewFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewerCore.h
  ${CMAKE_CURRENT_LIST_DIR}/ViewerCore.cpp
)
target_link_libraries(preview_core PUBLIC Qt6::Core encoding_core)
