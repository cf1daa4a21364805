# The main window and its parts.
tavix_widget_library(shell_widgets
  ${CMAKE_CURRENT_LIST_DIR}/AboutBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AboutBox.h
  ${CMAKE_CURRENT_LIST_DIR}/MainFormHost.h
  ${CMAKE_CURRENT_LIST_DIR}/ShellFonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellFonts.h
  ${CMAKE_CURRENT_LIST_DIR}/Unit1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1.h
  ${CMAKE_CURRENT_LIST_DIR}/Unit1Commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1Files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1Host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1Status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1View.cpp
)
target_link_libraries(shell_widgets PUBLIC shell_host shell_core editor_widgets encoding_core
  tags_elements Qt6::PrintSupport)
