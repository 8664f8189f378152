# The help file beside the built programs, where they look first; the
# window icon; installing and the Debian package.
include(GNUInstallDirs)

set(LUMIVOX_HELP_SOURCE ${CMAKE_CURRENT_LIST_DIR}/Lumivox.hlp)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/Lumivox.hlp
  COMMAND ${CMAKE_COMMAND} -E copy ${LUMIVOX_HELP_SOURCE} ${PROJECT_BINARY_DIR}/Lumivox.hlp
  DEPENDS ${LUMIVOX_HELP_SOURCE})
add_custom_target(lumivox_help_file ALL DEPENDS ${PROJECT_BINARY_DIR}/Lumivox.hlp)

# An installed program finds the help file relative to itself, so the
# package can be moved to another prefix.
file(RELATIVE_PATH LUMIVOX_HELP_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/lumivox)
set_source_files_properties(src/help/help_panel.cpp PROPERTIES
  COMPILE_DEFINITIONS "LUMIVOX_HELP_DIR_FROM_BIN=\"${LUMIVOX_HELP_DIR_FROM_BIN}\"")

set_source_files_properties(src/app/program_start.cpp PROPERTIES
  COMPILE_DEFINITIONS "LUMIVOX_VERSION=\"${PROJECT_VERSION}\"")

qt_add_resources(lumivox "lumivox_icon" PREFIX "/lumivox" BASE ${CMAKE_CURRENT_LIST_DIR}
  FILES ${CMAKE_CURRENT_LIST_DIR}/lumivox.svg ${CMAKE_CURRENT_LIST_DIR}/lumivox.ico)

if(WIN32)
  # The programs' icon in Explorer and the taskbar; the window has no console.
  file(WRITE ${PROJECT_BINARY_DIR}/lumivox.rc "IDI_ICON1 ICON \"${CMAKE_CURRENT_LIST_DIR}/lumivox.ico\"\n")
  target_sources(lumivox PRIVATE ${PROJECT_BINARY_DIR}/lumivox.rc)
  target_sources(lumivox-cli PRIVATE ${PROJECT_BINARY_DIR}/lumivox.rc)
  set_target_properties(lumivox PROPERTIES WIN32_EXECUTABLE ON)
  include(${PROJECT_SOURCE_DIR}/cmake/windows_package.cmake)
  return()
endif()

install(TARGETS lumivox lumivox-cli virelta-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${LUMIVOX_HELP_SOURCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/lumivox)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lumivox.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lumivox.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumivox)

set(CPACK_PACKAGE_NAME lumivox)
set(CPACK_PACKAGE_VENDOR "Lumivox")
set(CPACK_PACKAGE_CONTACT "Lumivox <lumivox@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Virelta-Rollladensteuerungen einrichten und überwachen")
set(CPACK_PACKAGE_INSTALL_DIRECTORY lumivox)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Debian's own Qt; the SVG module draws the window icon, the translations
# give Qt's dialogs and messages their German texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6serialport6 (>= 6.4), libqt6svg6 (>= 6.4), qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
# The programs go without their debugging symbols: a fifth of the size.
set(CPACK_STRIP_FILES ON)
include(CPack)
