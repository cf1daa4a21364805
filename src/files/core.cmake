# The file list's rules (which entries, where each row goes, icons, size
# texts, the folder above): plain C++ over QtCore.
tavix_core_library(files_core
  ${CMAKE_CURRENT_LIST_DIR}/FileListCore.h
  ${CMAKE_CURRENT_LIST_DIR}/FileListCore.cpp
)
target_link_libraries(files_core PUBLIC Qt6::Core)
