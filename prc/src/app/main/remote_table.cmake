# The remote command table, generated from remote_func_tbl.tsv at build time
# into generated/remote_func_tbl.cpp, with a stand-in answering "ERR 3" for
# every handler that no c_core source file defines yet; the build stops when
# a row's words are not the labels a soft-key menu shows for its values. Include this file
# from the c_core CMakeLists.txt after C_CORE_SOURCES is set and add
# ${REMOTE_TABLE_SOURCES} to the sources of c_core_lib.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(REMOTE_TABLE_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/gen_remote_table.py)
set(REMOTE_TABLE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/remote_func_tbl.cpp)
add_custom_command(
  OUTPUT ${REMOTE_TABLE_SOURCE}
  COMMAND ${Python3_EXECUTABLE} ${REMOTE_TABLE_GENERATOR} --table ${REMOTE_TABLE_SOURCE}
          --sources ${C_CORE_SOURCES}
  DEPENDS ${REMOTE_TABLE_GENERATOR} ${CMAKE_CURRENT_LIST_DIR}/remote_func_tbl.tsv ${C_CORE_SOURCES}
          ${CMAKE_CURRENT_LIST_DIR}/remote_menu_words.py ${CMAKE_CURRENT_LIST_DIR}/param_dictionary.tsv
          ${CMAKE_CURRENT_LIST_DIR}/../screen/QD_menu_pages.txt ${CMAKE_CURRENT_LIST_DIR}/../screen/gen_menu_pages.py
  COMMENT "Generating the remote command table"
  VERBATIM)
set(REMOTE_TABLE_SOURCES ${REMOTE_TABLE_SOURCE})
