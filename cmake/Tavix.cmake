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

define_property(GLOBAL PROPERTY TAVIX_OWNED_HEADERS
  BRIEF_DOCS "owned headers" FULL_DOCS "Headers under src/ some target lists as its own")

# Each target sees only the headers of the libraries it links. A library
# owns the headers in its sources and the X.h beside each X.cpp; they are
# published through an include root of its own, build/include/<target>/,
# holding one forwarding header per owned header ("tags/TagAttach.h" ->
# src/tags/TagAttach.h). Including a header of a library the target does
# not link therefore fails to compile. `scope` is PUBLIC for libraries,
# PRIVATE for executables; `base` is the folder include names start from.
function(tavix_header_root target scope base)
  get_target_property(_srcs ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  set(_root ${CMAKE_BINARY_DIR}/include/${target})
  set(_owned "")
  foreach(_s IN LISTS _srcs)
    get_filename_component(_abs ${_s} ABSOLUTE BASE_DIR ${_dir})
    if(_abs MATCHES "\\.h$")
      list(APPEND _owned ${_abs})
    elseif(_abs MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" _h ${_abs})
      if(EXISTS ${_h})
        list(APPEND _owned ${_h})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _owned)
  set(_wanted "")
  foreach(_h IN LISTS _owned)
    file(RELATIVE_PATH _rel ${base} ${_h})
    # Written only when it changes, so a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${_root}/${_rel} CONTENT "#include \"${_h}\"\n" @ONLY)
    list(APPEND _wanted ${_root}/${_rel})
  endforeach()
  # A header that left the target leaves its root too.
  file(GLOB_RECURSE _present ${_root}/*.h)
  foreach(_f IN LISTS _present)
    if(NOT _f IN_LIST _wanted)
      file(REMOVE ${_f})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TAVIX_OWNED_HEADERS ${_owned})
  target_include_directories(${target} ${scope} ${_root})
endfunction()

function(tavix_core_library name)
  add_library(${name} STATIC ${ARGN})
  tavix_header_root(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -fexec-charset=CP932//TRANSLIT)
  set_property(GLOBAL APPEND PROPERTY TAVIX_CORE_TARGETS ${name})
endfunction()

function(tavix_widget_library name)
  add_library(${name} STATIC ${ARGN})
  tavix_header_root(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Widgets)
endfunction()

# Fails the configuration when a header under src/ belongs to no target:
# nothing could include it. List a header without a .cpp of its own in the
# sources of the library it belongs to.
function(tavix_check_headers)
  get_property(_owned GLOBAL PROPERTY TAVIX_OWNED_HEADERS)
  file(GLOB_RECURSE _all ${PROJECT_SOURCE_DIR}/src/*.h)
  set(_lost "")
  foreach(_h IN LISTS _all)
    if(NOT _h IN_LIST _owned)
      list(APPEND _lost ${_h})
    endif()
  endforeach()
  if(_lost)
    list(JOIN _lost "\n  " _names)
    message(FATAL_ERROR "These headers belong to no library; list each in the sources of its "
      "library:\n  ${_names}")
  endif()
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

# For a test whose program starts the preview's browser. The browser engine
# shipped with Debian's Qt 6.4 frees some of its own objects with a sized
# delete of the wrong size when a page goes away, and leaves memory of its
# threads, fontconfig and udev unfreed at exit; every such report lies wholly
# inside those libraries. In a build with AddressSanitizer those two report
# kinds are turned off for such a test; every other check stays on there,
# and other tests keep all of them.
function(tavix_test_starts_browser name)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0:detect_leaks=0")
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
