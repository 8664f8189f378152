list(APPEND GUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/compare_view_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history_window_test.cpp
)
