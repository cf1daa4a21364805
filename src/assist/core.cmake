# The markup dialogs' plain parts: relative paths and the image tag.
tavix_core_library(assist_core
  ${CMAKE_CURRENT_LIST_DIR}/RelativePath.h
  ${CMAKE_CURRENT_LIST_DIR}/RelativePath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImgTag.h
  ${CMAKE_CURRENT_LIST_DIR}/ImgTag.cpp
)
target_link_libraries(assist_core PUBLIC Qt6::Core encoding_core)
