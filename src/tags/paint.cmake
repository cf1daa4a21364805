# Colouring, tag pick-up and tag case: pure code on Shift_JIS bytes.
tavix_core_library(tags_core
  ${CMAKE_CURRENT_LIST_DIR}/TagPaint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TagPickup.cpp
)
