# The file list's rules (which entries, where each row goes, icons, size
# texts, the folder above), the texts new documents start from and the
# template folders: plain C++ over QtCore.
tavix_core_library(files_core
  ${CMAKE_CURRENT_LIST_DIR}/FileListCore.h
  ${CMAKE_CURRENT_LIST_DIR}/FileListCore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Skeletons.h
  ${CMAKE_CURRENT_LIST_DIR}/Skeletons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Templates.h
  ${CMAKE_CURRENT_LIST_DIR}/Templates.cpp
)
# Qt's file headers pull in <chrono>, whose literals have no Shift_JIS form;
# this file holds no Japanese text.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Templates.cpp
  PROPERTIES COMPILE_OPTIONS "-fexec-charset=UTF-8")
target_link_libraries(files_core PUBLIC Qt6::Core shell_core)
