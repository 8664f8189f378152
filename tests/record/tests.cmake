list(APPEND DOMAIN_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/site_names_test.cpp
)
list(APPEND LINK_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/service_record_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cli_history_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_journal_test.cpp
)
# Pseudo-terminals and a second process of the test program.
list(APPEND UNIX_ONLY_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/cli_history_test.cpp
)
