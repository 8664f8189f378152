# The line trace: how it shows bytes, its ring and its file; a session on the
# simulated controller traced and read back; the window's menu entry; and
# lumivox-cli trace and --trace as a user runs them.
list(APPEND LINK_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/line_trace_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/traced_session_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../src/cli/trace_command.cpp
)
list(APPEND GUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/trace_view_test.cpp
)
if(NOT WIN32)
  add_test(NAME trace_command
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/trace_command_test.sh ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_LIST_DIR})
endif()
