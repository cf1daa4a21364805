# Helpers shared by every subsystem.
#
# A subsystem is split into a core (plain C++ on Shift_JIS byte strings, at
# most QtCore) and thin widgets. Cores are built with the execution character
# set CP932 so that Japanese string literals in core sources are Shift_JIS
# bytes, exactly what the text in memory is. Widget code keeps UTF-8 literals
# for QString.
#
# "//TRANSLIT" because libstdc++'s <chrono>, pulled in by most QtCore headers,
# holds a "µs" literal that CP932 cannot encode.

define_property(GLOBAL PROPERTY TAVIX_CORE_TARGETS
  BRIEF_DOCS "core targets" FULL_DOCS "Targets that must not link Qt Gui or Widgets")

function(tavix_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -fexec-charset=CP932//TRANSLIT -Wall -Wextra)
  set_property(GLOBAL APPEND PROPERTY TAVIX_CORE_TARGETS ${name})
endfunction()

function(tavix_widget_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_libraries(${name} PUBLIC Qt6::Widgets)
endfunction()

# GoogleTest executable for a core; registered with CTest.
function(tavix_gtest name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE -fexec-charset=CP932//TRANSLIT)
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TAVIX_DATA_DIR=${TAVIX_RUNTIME_DIR};TAVIX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# QtTest executable for windows and dialogs, run offscreen.
function(tavix_qtest name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAVIX_DATA_DIR=${TAVIX_RUNTIME_DIR};TAVIX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

function(tavix_benchmark name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE -fexec-charset=CP932//TRANSLIT)
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Every subsystem folder holds one *.cmake fragment per target owner
# (core.cmake, widgets.cmake, ...); include them all.
macro(tavix_include_fragments)
  file(GLOB _frags CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _frags)
  foreach(_f IN LISTS _frags)
    include(${_f})
  endforeach()
endmacro()

# Fails the configuration when a core target reaches Qt Gui or Widgets,
# directly or through another library.
function(_tavix_collect_links target out)
  set(seen ${${out}})
  if(target IN_LIST seen)
    return()
  endif()
  list(APPEND seen ${target})
  if(TARGET ${target})
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
      _tavix_collect_links(${aliased} seen)
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS libs ilibs)
      if(l AND NOT l MATCHES "^\\$<")
        _tavix_collect_links(${l} seen)
      endif()
    endforeach()
  endif()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(tavix_check_cores)
  get_property(cores GLOBAL PROPERTY TAVIX_CORE_TARGETS)
  foreach(core IN LISTS cores)
    set(all "")
    _tavix_collect_links(${core} all)
    foreach(l IN LISTS all)
      if(l MATCHES "^Qt6?::(Gui|Widgets|PrintSupport|WebEngine.*)$")
        message(FATAL_ERROR "Core target ${core} links ${l}; cores must need no widgets")
      endif()
    endforeach()
  endforeach()
endfunction()
