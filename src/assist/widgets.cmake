# The markup assistant dialogs. For now their commands, declared so that the
# menus, the colour tools and the tag palettes show them, disabled.
tavix_widget_library(assist_widgets
  ${CMAKE_CURRENT_LIST_DIR}/AssistAttach.h
  ${CMAKE_CURRENT_LIST_DIR}/AssistAttach.cpp
)
target_link_libraries(assist_widgets PUBLIC shell_host)
