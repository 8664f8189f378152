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
  # The programs' icon in Explorer and the taskbar, and their file properties;
  # the window has no console. Windows wants four numbers without leading
  # zeros (5.509.09 is 5.509.9.0); the texts keep the version as it is written.
  set(LUMIVOX_VERSION_NUMBERS)
  foreach(part MAJOR MINOR PATCH TWEAK)
    string(REGEX REPLACE "^0+([0-9])" "\\1" number "${PROJECT_VERSION_${part}}")
    if(number STREQUAL "")
      set(number 0)
    endif()
    list(APPEND LUMIVOX_VERSION_NUMBERS ${number})
  endforeach()
  list(JOIN LUMIVOX_VERSION_NUMBERS "." LUMIVOX_VERSION_DOTTED)
  list(JOIN LUMIVOX_VERSION_NUMBERS "," LUMIVOX_RC_VERSION)
  set(LUMIVOX_COMPANY "Lumivox")
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/copyright LUMIVOX_COPYRIGHT REGEX "^Copyright: " LIMIT_COUNT 1)
  string(REGEX REPLACE "^Copyright: *" "© " LUMIVOX_COPYRIGHT "${LUMIVOX_COPYRIGHT}")
  set(LUMIVOX_RC_ICON ${CMAKE_CURRENT_LIST_DIR}/lumivox.ico)
  set(LUMIVOX_DESCRIPTION_lumivox "Lumivox: Virelta-Rollladensteuerungen einrichten und überwachen")
  set(LUMIVOX_DESCRIPTION_lumivox-cli "Lumivox: Virelta-Steuerungen und Einstellungsdateien auf der Kommandozeile")
  foreach(program lumivox lumivox-cli)
    set(LUMIVOX_RC_PROGRAM ${program})
    set(LUMIVOX_RC_DESCRIPTION ${LUMIVOX_DESCRIPTION_${program}})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/program.rc.in ${PROJECT_BINARY_DIR}/${program}.rc @ONLY)
    target_sources(${program} PRIVATE ${PROJECT_BINARY_DIR}/${program}.rc)
  endforeach()
  set_target_properties(lumivox PROPERTIES WIN32_EXECUTABLE ON)
  include(${PROJECT_SOURCE_DIR}/cmake/windows_package.cmake)
  return()
endif()

install(TARGETS lumivox lumivox-cli virelta-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${LUMIVOX_HELP_SOURCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/lumivox)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lumivox.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lumivox.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumivox)
# The desktop knows a settings file by its first line and opens it in Lumivox;
# software centres read the metainfo; lumivox-cli completes in bash.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lumivox-settings.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/application-x-lumivox-settings.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/de.lumivox.Lumivox.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lumivox-cli.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME lumivox-cli)

# Debian wants the changelog and the manual pages compressed, without a name
# or time stamp in the gzip header.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/changelog ${PROJECT_BINARY_DIR}/changelog
  COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/changelog
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog VERBATIM)
add_custom_target(lumivox_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumivox)

# Manual pages from the programs' own --help, with help2man's German headings.
# Sanitized builds leave them out: a leak report at exit would fail the build.
find_program(HELP2MAN help2man)
execute_process(COMMAND locale -a OUTPUT_VARIABLE LUMIVOX_LOCALES ERROR_QUIET)
string(TOLOWER "${LUMIVOX_LOCALES}" LUMIVOX_LOCALES)
if(LUMIVOX_SANITIZE OR LUMIVOX_FUZZ)
elseif(NOT HELP2MAN OR NOT LUMIVOX_LOCALES MATCHES "de_de\\.utf-?8")
  message(STATUS "No manual pages: help2man or the locale de_DE.UTF-8 is missing (scripts/setup installs both)")
else()
  set(LUMIVOX_MAN_NAME_lumivox "Virelta-Rollladensteuerungen einrichten und überwachen")
  set(LUMIVOX_MAN_NAME_lumivox-cli "Virelta-Steuerungen und Einstellungsdateien auf der Kommandozeile")
  set(LUMIVOX_MAN_NAME_virelta-sim "simulierte Virelta-Steuerung an einem Pseudo-Terminal")
  set(LUMIVOX_MAN_PAGES)
  foreach(program lumivox lumivox-cli virelta-sim)
    set(page ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${CMAKE_CURRENT_LIST_DIR}/manual_page.sh ${HELP2MAN} $<TARGET_FILE:${program}>
              ${LUMIVOX_MAN_NAME_${program}} ${page}
      DEPENDS ${program} ${CMAKE_CURRENT_LIST_DIR}/manual_page.sh VERBATIM)
    list(APPEND LUMIVOX_MAN_PAGES ${page})
  endforeach()
  add_custom_target(lumivox_manual_pages ALL DEPENDS ${LUMIVOX_MAN_PAGES})
  install(FILES ${LUMIVOX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME lumivox)
set(CPACK_PACKAGE_VENDOR "Lumivox")
set(CPACK_PACKAGE_CONTACT "Lumivox <lumivox@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Virelta-Rollladensteuerungen einrichten und überwachen")
set(CPACK_PACKAGE_INSTALL_DIRECTORY lumivox)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lumivox richtet Virelta-Steuerungen für Rollläden, Raffstores, Markisen und
Wintergärten über eine serielle Schnittstelle ein: Schaltzeiten, Sonnen-,
Wind-, Temperatur- und Heizungsautomatik und die Parameter jedes Motors.
Es liest und schreibt Einstellungsdateien (.vsz), vergleicht sie mit der
Steuerung, zeigt Logbuch und Messwerte und druckt Wochenpläne und
Anlagenprotokolle.
.
Das Paket enthält das Fensterprogramm lumivox, lumivox-cli für Skripte
und virelta-sim, eine simulierte Steuerung an einem Pseudo-Terminal.")
# Debian's own Qt and C++ libraries, as dpkg-shlibdeps finds them in the
# programs; besides them what Qt loads at run time: the SVG module draws the
# window icon, the translations give Qt's dialogs and messages their German
# texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6 (>= 6.4), qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs go without their debugging symbols: a fifth of the size.
set(CPACK_STRIP_FILES ON)
include(CPack)
