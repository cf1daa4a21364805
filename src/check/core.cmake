# The grammar checker's scan: plain C++ on Shift_JIS text, no widgets.
tavix_core_library(check_core
  ${CMAKE_CURRENT_LIST_DIR}/GCheckCore.cpp
)
