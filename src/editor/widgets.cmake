# The editor control: a QPlainTextEdit addressed in Shift_JIS byte positions,
# with its own snapshot undo ring.
tavix_widget_library(editor_widgets
  ${CMAKE_CURRENT_LIST_DIR}/RichEditVx.h
  ${CMAKE_CURRENT_LIST_DIR}/RichEditVx.cpp
)
target_link_libraries(editor_widgets PUBLIC encoding_core)
