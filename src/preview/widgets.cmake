# Preview and the viewers: the embedded, external and live previews, the
# media viewer page and the viewer windows, and the one call that attaches
# them to the main window.
tavix_widget_library(preview_widgets
  ${CMAKE_CURRENT_LIST_DIR}/PreviewAttach.h
  ${CMAKE_CURRENT_LIST_DIR}/PreviewAttach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Preview.h
  ${CMAKE_CURRENT_LIST_DIR}/Preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureView.h
  ${CMAKE_CURRENT_LIST_DIR}/PictureView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaViewer.h
  ${CMAKE_CURRENT_LIST_DIR}/MediaViewer.cpp
)
target_link_libraries(preview_widgets PUBLIC preview_core shell_host editor_widgets tags_insert
  Qt6::WebEngineWidgets)
