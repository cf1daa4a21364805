# The editor's plain parts: the byte <-> character position map, the lines'
# text and looks in shared chunks, and the undo ring's bookkeeping. QtCore only, so they are tested without widgets.
tavix_core_library(editor_core
  ${CMAKE_CURRENT_LIST_DIR}/PositionMap.h
  ${CMAKE_CURRENT_LIST_DIR}/PositionMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineStore.h
  ${CMAKE_CURRENT_LIST_DIR}/LineStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoRing.h
)
target_link_libraries(editor_core PUBLIC encoding_core Qt6::Core)
