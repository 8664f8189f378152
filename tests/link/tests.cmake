list(APPEND DOMAIN_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/framing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/features_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_values_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/port_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logbook_lines_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_wire_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_wire_bounds_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/telnet_codec_test.cpp
)
# The simulated controller runs in-process behind the port interface
# (sim_port) and as virelta-sim on a pseudo-terminal (end_to_end_test).
list(APPEND LINK_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/sim_port.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sim_engine_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sim_logbook_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controller_link_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logbook_session_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/end_to_end_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_probe_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial_port_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial_adapter_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/port_lock_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logbook_end_to_end_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_watch_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_preview_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_transfer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cli_transfer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../src/cli/transfer_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../src/cli/history_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cli_ports_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../src/cli/ports_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_error_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_commands_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo_port_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ser2net_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_port_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ser2net_test.cpp
)
# The window's tests run the same simulated controller.
list(APPEND GUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/sim_port.cpp
)
list(APPEND UNIX_ONLY_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/end_to_end_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial_port_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial_adapter_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/port_lock_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logbook_end_to_end_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cli_transfer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cli_ports_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_error_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ser2net_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_port_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ser2net_test.cpp
)
