# The checker thread, the structure tree and the error list of the main
# window, and the one call that attaches them to it.
tavix_widget_library(check_widgets
  ${CMAKE_CURRENT_LIST_DIR}/GCheckThread.h
  ${CMAKE_CURRENT_LIST_DIR}/GCheckThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SourceTree.h
  ${CMAKE_CURRENT_LIST_DIR}/SourceTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CheckAttach.h
  ${CMAKE_CURRENT_LIST_DIR}/CheckAttach.cpp
)
target_link_libraries(check_widgets PUBLIC check_core tags_elements shell_host editor_widgets)
