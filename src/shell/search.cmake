# Search and navigation: the "検索" commands, the find, replace and
# go-to-line dialogs and the marks of the current search. Reaches the window
# through THost only, like every other subsystem's part; the searching
# itself is the core's (TextSearch).
tavix_widget_library(shell_search
  ${CMAKE_CURRENT_LIST_DIR}/FindDialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/FindDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchUi.h
  ${CMAKE_CURRENT_LIST_DIR}/SearchUi.cpp
)
target_link_libraries(shell_search PUBLIC shell_host shell_core editor_widgets)
