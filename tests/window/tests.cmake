list(APPEND GUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/main_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_controls_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fault_table_test.cpp
)
