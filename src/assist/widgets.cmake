# The markup assistant dialogs: the colour pickers and PickColor, the CSS
# editor (EditStyle), the image dialog (Insert_Img), the link windows, the
# table dialogs, the form dialogs and the image map editor, and the commands of
# those still to come, declared so that the menus, the colour tools and the
# tag palettes show them, disabled.
tavix_widget_library(assist_widgets
  ${CMAKE_CURRENT_LIST_DIR}/AssistAttach.h
  ${CMAKE_CURRENT_LIST_DIR}/AssistAttach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Insert_Img.h
  ${CMAKE_CURRENT_LIST_DIR}/Insert_Img.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HyperLinkUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/HyperLinkUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssistUi.h
  ${CMAKE_CURRENT_LIST_DIR}/AssistUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorPickWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/ColorPickWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorPick1.h
  ${CMAKE_CURRENT_LIST_DIR}/ColorPick1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorPick2.h
  ${CMAKE_CURRENT_LIST_DIR}/ColorPick2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorPick3.h
  ${CMAKE_CURRENT_LIST_DIR}/ColorPick3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorPickTool.h
  ${CMAKE_CURRENT_LIST_DIR}/ColorPickTool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CssEdit.h
  ${CMAKE_CURRENT_LIST_DIR}/CssEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CssEditCtrl.h
  ${CMAKE_CURRENT_LIST_DIR}/CssEditCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableCreateUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/TableCreateUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableSettingUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/TableSettingUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CreateFormUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/CreateFormUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IFormSettingUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/IFormSettingUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LBItemAddUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/LBItemAddUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Insert_ImgMap.h
  ${CMAKE_CURRENT_LIST_DIR}/Insert_ImgMap.cpp
)
# Markup reaches the document through the tag code's TagPickupedPaste; the
# link and map names are checked against the last check's anchor names.
target_link_libraries(assist_widgets PUBLIC shell_host assist_core tags_insert check_core)
