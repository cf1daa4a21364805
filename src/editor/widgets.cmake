# The editor control: a QPlainTextEdit addressed in Shift_JIS byte positions,
# with its own snapshot undo ring. One file per concern; see RichEditVx.h.
tavix_widget_library(editor_widgets
  ${CMAKE_CURRENT_LIST_DIR}/RichEditVx.h
  ${CMAKE_CURRENT_LIST_DIR}/RichEditVx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RichEditVxImpl.h
  ${CMAKE_CURRENT_LIST_DIR}/TextTracking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormatLayers.h
  ${CMAKE_CURRENT_LIST_DIR}/FormatLayers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoMemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputMethod.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Find.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineNumberArea.h
  ${CMAKE_CURRENT_LIST_DIR}/LineNumberArea.cpp
)
target_link_libraries(editor_widgets PUBLIC editor_core encoding_core)
