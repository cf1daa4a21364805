# Tag insertion: the command table and texts and the text conversions (core)
# and the main window's insertion commands, palettes, paste and
# whole-document colouring, and the one call that attaches the tag
# subsystem to the window (widgets).
tavix_core_library(tags_insert_core
  ${CMAKE_CURRENT_LIST_DIR}/TagInsert.h
  ${CMAKE_CURRENT_LIST_DIR}/TagInsert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TagConvert.h
  ${CMAKE_CURRENT_LIST_DIR}/TagConvert.cpp
)
target_link_libraries(tags_insert_core PUBLIC encoding_core)
tavix_widget_library(tags_insert
  ${CMAKE_CURRENT_LIST_DIR}/TagInsertUi.h
  ${CMAKE_CURRENT_LIST_DIR}/TagInsertUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TagAttach.h
  ${CMAKE_CURRENT_LIST_DIR}/TagAttach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TagCommands.h
  ${CMAKE_CURRENT_LIST_DIR}/TagCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TagConvertUi.h
  ${CMAKE_CURRENT_LIST_DIR}/TagConvertUi.cpp
)
# The relative path of "相対パス" is the markup dialogs' (assist_core).
target_link_libraries(tags_insert PUBLIC tags_insert_core tags_core tags_elements tags_widgets
  editor_widgets shell_host assist_core)
