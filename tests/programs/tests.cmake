# Builds the Debian package into a scratch directory and reads its file list
# and dependencies; installs nothing.
find_program(DPKG_DEB dpkg-deb)
if(DPKG_DEB)
  add_test(NAME package_contents
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/package_contents_test.sh ${PROJECT_BINARY_DIR})
endif()
# The package under lintian and the desktop's validators, and the settings
# file type as the desktop detects it; skipped without the tools.
if(NOT WIN32)
  add_test(NAME package_lint
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/package_lint_test.sh ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_LIST_DIR}/../data)
  set_tests_properties(package_lint PROPERTIES SKIP_RETURN_CODE 77)
  add_test(NAME bash_completion
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/bash_completion_test.sh ${PROJECT_SOURCE_DIR})
endif()
add_test(NAME command_line_options
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/command_line_test.sh ${PROJECT_BINARY_DIR})
add_test(NAME source_layers
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/source_layers_test.sh ${PROJECT_SOURCE_DIR}/src)
# lumivox-cli record against virelta-sim on a pseudo-terminal, and chart.
find_program(PDFTOTEXT pdftotext)
if(NOT WIN32 AND PDFTOTEXT)
  add_test(NAME record_chart
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/record_chart_test.sh ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_LIST_DIR}/../data)
endif()
