# The editor's plain parts: the byte <-> character position map and the
# undo ring's bookkeeping. QtCore only, so they are tested without widgets.
tavix_core_library(editor_core
  ${CMAKE_CURRENT_LIST_DIR}/PositionMap.h
  ${CMAKE_CURRENT_LIST_DIR}/PositionMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoRing.h
)
target_link_libraries(editor_core PUBLIC encoding_core Qt6::Core)
