# What the main window offers the other subsystems: THost, the command
# registry and its places, and the dialog layer. Subsystems link this, never
# shell_widgets.
tavix_widget_library(shell_host
  ${CMAKE_CURRENT_LIST_DIR}/Anchors.h
  ${CMAKE_CURRENT_LIST_DIR}/Commands.h
  ${CMAKE_CURRENT_LIST_DIR}/Commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Host.h
  ${CMAKE_CURRENT_LIST_DIR}/Prompt.h
  ${CMAKE_CURRENT_LIST_DIR}/Prompt.cpp
)
target_link_libraries(shell_host PUBLIC shell_core encoding_core editor_widgets tags_elements
  Qt6::PrintSupport)
