# The commissioning report needs QtGui (fonts, the PDF writer): the GUI
# test program has the application object for it.
list(APPEND GUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/report_test.cpp
)
# lumivox-cli report, read back with pdftotext.
list(APPEND GUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/report_command_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/../src/cli/report_command.cpp
)
