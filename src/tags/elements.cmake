# Element database: ElementList.dat, the restriction filter and the icon and
# label tables of the completion list.
tavix_core_library(tags_elements
  ${CMAKE_CURRENT_LIST_DIR}/ElementData.cpp
)
target_compile_definitions(tags_elements PRIVATE TAVIX_DATA_FROM_BIN="${TAVIX_DATA_FROM_BIN}")
