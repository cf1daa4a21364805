# Preview and the viewers. For now only their commands, declared so that
# the menus, the colour tools and the quick buttons show them, disabled.
tavix_widget_library(preview_widgets
  ${CMAKE_CURRENT_LIST_DIR}/PreviewAttach.h
  ${CMAKE_CURRENT_LIST_DIR}/PreviewAttach.cpp
)
target_link_libraries(preview_widgets PUBLIC shell_host)
