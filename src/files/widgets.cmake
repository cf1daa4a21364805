# Files and templates. For now their commands, declared so that the menus
# show them; the wizards stand in with an empty document.
tavix_widget_library(files_widgets
  ${CMAKE_CURRENT_LIST_DIR}/FilesAttach.h
  ${CMAKE_CURRENT_LIST_DIR}/FilesAttach.cpp
)
target_link_libraries(files_widgets PUBLIC shell_host)
