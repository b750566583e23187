# The table of known ancillary-data packets, generated from anc_list.tsv at
# build time into generated/anc_list.h. The display program's copy,
# screen/anc_list.h, is the same text, committed; a test keeps it current.
# Include this file from the c_core CMakeLists.txt and add
# ${ANC_LIST_SOURCES} to the sources of c_core_lib.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(ANC_LIST_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/gen_anc_list.py)
set(ANC_LIST_HEADER ${CMAKE_CURRENT_BINARY_DIR}/generated/anc_list.h)
add_custom_command(
  OUTPUT ${ANC_LIST_HEADER}
  COMMAND ${Python3_EXECUTABLE} ${ANC_LIST_GENERATOR} --header ${ANC_LIST_HEADER}
  DEPENDS ${ANC_LIST_GENERATOR} ${CMAKE_CURRENT_LIST_DIR}/anc_list.tsv
  COMMENT "Generating the ANC packet table"
  VERBATIM)
set(ANC_LIST_SOURCES ${ANC_LIST_HEADER})
