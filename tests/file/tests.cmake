list(APPEND DOMAIN_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/settings_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_file_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_diff_test.cpp
)
list(APPEND LINK_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/settings_io_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/../src/cli/file_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/diff_command_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/../src/cli/diff_command.cpp
)
