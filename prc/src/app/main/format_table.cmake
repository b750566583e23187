# The per-format tables, generated from format_table.tsv at build time into
# generated/format_table.h and generated/format_table.cpp. Include this file
# from the c_core CMakeLists.txt and add ${FORMAT_TABLE_SOURCES} to the
# sources of c_core_lib.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(FORMAT_TABLE_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/gen_format_table.py)
set(FORMAT_TABLE_HEADER ${CMAKE_CURRENT_BINARY_DIR}/generated/format_table.h)
set(FORMAT_TABLE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/format_table.cpp)
add_custom_command(
  OUTPUT ${FORMAT_TABLE_HEADER} ${FORMAT_TABLE_SOURCE}
  COMMAND ${Python3_EXECUTABLE} ${FORMAT_TABLE_GENERATOR}
          --header ${FORMAT_TABLE_HEADER} --source ${FORMAT_TABLE_SOURCE}
  DEPENDS ${FORMAT_TABLE_GENERATOR} ${CMAKE_CURRENT_LIST_DIR}/format_geometry.py ${CMAKE_CURRENT_LIST_DIR}/format_table.tsv
  COMMENT "Generating the format tables"
  VERBATIM)
set(FORMAT_TABLE_SOURCES ${FORMAT_TABLE_HEADER} ${FORMAT_TABLE_SOURCE})
