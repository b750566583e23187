# The parameter dictionary table, generated from param_dictionary.tsv at build
# time into the library param_dictionary, which c_core and the display program
# link (its header is include/param_dictionary.h). Include this file from the
# c_core CMakeLists.txt and add ${ACTION_TABLE_SOURCES} to the sources of
# c_core_lib. The store layout (include/last_memory.h) comes from the same data
# but is committed; a test checks that it is current.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(PARAM_DICTIONARY_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/gen_param_dictionary.py)
set(PARAM_DICTIONARY_TABLE ${CMAKE_CURRENT_BINARY_DIR}/generated/param_dictionary.cpp)

add_custom_command(
  OUTPUT ${PARAM_DICTIONARY_TABLE}
  COMMAND ${Python3_EXECUTABLE} ${PARAM_DICTIONARY_GENERATOR} --table ${PARAM_DICTIONARY_TABLE}
  DEPENDS ${PARAM_DICTIONARY_GENERATOR} ${CMAKE_CURRENT_LIST_DIR}/param_dictionary.tsv
  COMMENT "Generating the parameter dictionary table"
  VERBATIM)
add_library(param_dictionary STATIC ${PARAM_DICTIONARY_TABLE})
target_link_libraries(param_dictionary PUBLIC shared_records)

# The action table: one record per handler of the dictionary, and a
# placeholder for every handler that no c_core source file defines yet.
set(ACTION_TABLE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/c_core_act_tbl.cpp)
set(ACTION_HANDLERS_HEADER ${CMAKE_CURRENT_BINARY_DIR}/generated/c_core_act_handlers.h)
add_custom_command(
  OUTPUT ${ACTION_TABLE_SOURCE} ${ACTION_HANDLERS_HEADER}
  COMMAND ${Python3_EXECUTABLE} ${PARAM_DICTIONARY_GENERATOR}
          --actions ${ACTION_TABLE_SOURCE} --handlers ${ACTION_HANDLERS_HEADER}
          --sources ${C_CORE_SOURCES}
  DEPENDS ${PARAM_DICTIONARY_GENERATOR} ${CMAKE_CURRENT_LIST_DIR}/param_dictionary.tsv ${C_CORE_SOURCES}
  COMMENT "Generating the action table"
  VERBATIM)
set(ACTION_TABLE_SOURCES ${ACTION_TABLE_SOURCE} ${ACTION_HANDLERS_HEADER})
