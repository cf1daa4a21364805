# Files and templates: the file list page and its builder thread, and the
# template and wizard commands (the wizards stand in with an empty document).
tavix_widget_library(files_widgets
  ${CMAKE_CURRENT_LIST_DIR}/FilesAttach.h
  ${CMAKE_CURRENT_LIST_DIR}/FilesAttach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileIcons.h
  ${CMAKE_CURRENT_LIST_DIR}/FileIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileListBuild.h
  ${CMAKE_CURRENT_LIST_DIR}/FileListBuild.cpp
)
target_link_libraries(files_widgets PUBLIC files_core shell_host)
