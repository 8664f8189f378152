# The help file the build puts beside the programs.
set(LUMIVOX_BUILT_HELP_FILE "${PROJECT_BINARY_DIR}/Lumivox.hlp")
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/help_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_panel_test.cpp
  PROPERTIES COMPILE_DEFINITIONS "LUMIVOX_BUILT_HELP_FILE=\"${LUMIVOX_BUILT_HELP_FILE}\"")
list(APPEND DOMAIN_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/help_file_test.cpp
)
list(APPEND GUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/help_panel_test.cpp
)
