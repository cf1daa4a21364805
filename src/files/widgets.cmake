# Files and templates: the file list page and its builder thread, the
# new-file dialog, the creation wizard and the template commands.
tavix_widget_library(files_widgets
  ${CMAKE_CURRENT_LIST_DIR}/FilesAttach.h
  ${CMAKE_CURRENT_LIST_DIR}/FilesAttach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileIcons.h
  ${CMAKE_CURRENT_LIST_DIR}/FileIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileListBuild.h
  ${CMAKE_CURRENT_LIST_DIR}/FileListBuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CreateNewFileUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/CreateNewFileUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileCreateWizUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/FileCreateWizUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateUi.h
  ${CMAKE_CURRENT_LIST_DIR}/TemplateUi.cpp
)
# Skeletons and templates reach the document through the tag code's
# TagPickupedPaste.
target_link_libraries(files_widgets PUBLIC files_core shell_host tags_insert)
