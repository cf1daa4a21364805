# The completion pop-up, its icons and the typing aids of the editors.
tavix_widget_library(tags_widgets
  ${CMAKE_CURRENT_LIST_DIR}/BrowserIcon.h
  ${CMAKE_CURRENT_LIST_DIR}/BrowserIcon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TagInputUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/TagInputUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TagInputControl.h
  ${CMAKE_CURRENT_LIST_DIR}/TagInputControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaintSettings.h
)
target_link_libraries(tags_widgets PUBLIC tags_core tags_elements editor_widgets shell_core)
