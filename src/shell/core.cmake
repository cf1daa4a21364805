# Settings store and data files: the INI file, the .dat lists and where they
# live; searching a document's text (TextSearch); what the configuration
# dialog edits (ConfigModel).
tavix_core_library(shell_core
  ${CMAKE_CURRENT_LIST_DIR}/IniStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoredText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataPaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SafeWrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigModel.h
  ${CMAKE_CURRENT_LIST_DIR}/ConfigModel.cpp
)
# Qt's file headers pull in <chrono>, whose literals have no Shift_JIS form.
# These files hold no Japanese text, so they keep the default character set;
# AppSettings.cpp (Japanese default font name) includes no such header.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/IniStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataPaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SafeWrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextSearch.cpp
  PROPERTIES COMPILE_OPTIONS "-fexec-charset=UTF-8")
target_link_libraries(shell_core PUBLIC Qt6::Core encoding_core check_core)
target_compile_definitions(shell_core PRIVATE TAVIX_DATA_FROM_BIN="${TAVIX_DATA_FROM_BIN}")
