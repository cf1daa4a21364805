# The markup dialogs' plain parts: relative paths, the image tag, the link,
# the form controls and the image map, the colour tables, the style text of
# the CSS editor and the table markup.
tavix_core_library(assist_core
  ${CMAKE_CURRENT_LIST_DIR}/RelativePath.h
  ${CMAKE_CURRENT_LIST_DIR}/RelativePath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImgTag.h
  ${CMAKE_CURRENT_LIST_DIR}/ImgTag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Markup.h
  ${CMAKE_CURRENT_LIST_DIR}/LinkTag.h
  ${CMAKE_CURRENT_LIST_DIR}/LinkTag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormTags.h
  ${CMAKE_CURRENT_LIST_DIR}/FormTags.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImgMap.h
  ${CMAKE_CURRENT_LIST_DIR}/ImgMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorTable.h
  ${CMAKE_CURRENT_LIST_DIR}/ColorTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CssStyle.h
  ${CMAKE_CURRENT_LIST_DIR}/CssStyle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableMarkup.h
  ${CMAKE_CURRENT_LIST_DIR}/TableMarkup.cpp
)
target_link_libraries(assist_core PUBLIC Qt6::Core encoding_core)
