# The configuration dialog "環境設定": every setting, the shortcut of each
# command and the user tags. Attached through THost like the other parts;
# what it edits, without widgets, is the core's (ConfigModel).
tavix_widget_library(shell_config
  ${CMAKE_CURRENT_LIST_DIR}/AppConfig.h
  ${CMAKE_CURRENT_LIST_DIR}/AppConfig.cpp
)
target_link_libraries(shell_config PUBLIC shell_host shell_core encoding_core)
