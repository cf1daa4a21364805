# The grammar checker's scan: plain C++ on Shift_JIS text, no widgets.
tavix_core_library(check_core
  ${CMAKE_CURRENT_LIST_DIR}/GCheckCore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TReport.h
)
target_link_libraries(check_core PUBLIC encoding_core)
