# The tag re-edit: the grid's attributes and values, the rebuilt tag and
# the dialog's hold on the tag it replaces (core); the dialog TTagSetting
# and EditSelectTag (widgets).
tavix_core_library(tags_setting_core
  ${CMAKE_CURRENT_LIST_DIR}/TagSetting.h
  ${CMAKE_CURRENT_LIST_DIR}/TagSetting.cpp
)
target_link_libraries(tags_setting_core PUBLIC tags_elements encoding_core)
# Its style button opens the markup dialogs' CSS editor; the preview is the
# preview subsystem's browser.
tavix_widget_library(tags_setting
  ${CMAKE_CURRENT_LIST_DIR}/TagSettingUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/TagSettingUnit.cpp
)
target_link_libraries(tags_setting PUBLIC tags_setting_core tags_core tags_insert assist_widgets
  preview_widgets editor_widgets shell_host Qt6::WebEngineWidgets)
