list(APPEND GUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/main_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_text_test.cpp
)
# sim_window: a window on a simulated controller, for these and the logbook
# page's tests; it also keeps every window of the program off real ports.
list(APPEND GUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/sim_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/german_qt_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/link_view_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_port_choice_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pulled_adapter_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_controls_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_actions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_preview_view_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_transfer_view_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sensor_view_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_view_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_history_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pending_edits_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../src/cli/transfer_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../src/cli/diff_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../src/cli/history_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../src/cli/ports_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fault_table_test.cpp
)
list(APPEND UNIX_ONLY_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/pulled_adapter_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fault_table_test.cpp
)
