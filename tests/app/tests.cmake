# How the programs start: the hand-over of a file to the window already open.
list(APPEND LINK_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/instance_handover_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crash_report_test.cpp
)
if(NOT WIN32)
  add_test(NAME open_file
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/open_file_test.sh ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_LIST_DIR}/../data)
endif()
