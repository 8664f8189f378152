# The Windows package: the programs with what they need beside them, as the
# portable zip lumivox-<version>-windows-x64.zip and the German installer
# lumivox-<version>-setup.exe (NSIS). Target windows_packages; the folder
# that both are made from is windows-package/Lumivox in the build tree.
set(LUMIVOX_QT_WINDOWS_DIR "" CACHE PATH "The unpacked Qt for Windows (qt-win)")
if(NOT LUMIVOX_QT_WINDOWS_DIR)
  get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
  set(LUMIVOX_QT_WINDOWS_DIR ${qt_prefix} CACHE PATH "The unpacked Qt for Windows (qt-win)" FORCE)
endif()
find_path(LUMIVOX_MINGW_GCC_DLLS libstdc++-6.dll
  PATHS /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/lib/gcc/x86_64-w64-mingw32/12 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(LUMIVOX_MINGW_THREAD_DLL libwinpthread-1.dll
  PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(LUMIVOX_QT_TRANSLATIONS qtbase_de.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_program(LUMIVOX_MAKENSIS makensis)
foreach(found LUMIVOX_MINGW_GCC_DLLS LUMIVOX_MINGW_THREAD_DLL LUMIVOX_QT_TRANSLATIONS)
  if(NOT ${found})
    message(FATAL_ERROR "${found}: not found; scripts/build-windows installs what the package needs")
  endif()
endforeach()

set(stage ${PROJECT_BINARY_DIR}/windows-package/Lumivox)
set(LUMIVOX_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/lumivox-${PROJECT_VERSION}-windows-x64.zip)
set(LUMIVOX_WINDOWS_SETUP ${PROJECT_BINARY_DIR}/lumivox-${PROJECT_VERSION}-setup.exe)
set(qt ${LUMIVOX_QT_WINDOWS_DIR})

# Each row: a file and the folder of the package it goes to.
set(LUMIVOX_WINDOWS_FILES
  "$<TARGET_FILE:lumivox>|."
  "$<TARGET_FILE:lumivox-cli>|."
  "${PROJECT_SOURCE_DIR}/data/Lumivox.hlp|."
  "${PROJECT_SOURCE_DIR}/data/lumivox.ico|."
  "${PROJECT_SOURCE_DIR}/data/windows/qt.conf|."
  "${PROJECT_SOURCE_DIR}/data/windows/LIESMICH.txt|."
  "${PROJECT_SOURCE_DIR}/data/copyright|."
  "${qt}/bin/Qt6Core.dll|."
  "${qt}/bin/Qt6Gui.dll|."
  "${qt}/bin/Qt6Widgets.dll|."
  "${qt}/bin/Qt6PrintSupport.dll|."
  "${qt}/bin/Qt6SerialPort.dll|."
  "${qt}/bin/Qt6Network.dll|."
  "${qt}/plugins/platforms/qwindows.dll|platforms"
  "${qt}/plugins/styles/qwindowsvistastyle.dll|styles"
  "${qt}/plugins/imageformats/qico.dll|imageformats"
  "${LUMIVOX_MINGW_GCC_DLLS}/libgcc_s_seh-1.dll|."
  "${LUMIVOX_MINGW_GCC_DLLS}/libstdc++-6.dll|."
  "${LUMIVOX_MINGW_THREAD_DLL}/libwinpthread-1.dll|."
  "${LUMIVOX_QT_TRANSLATIONS}/qtbase_de.qm|translations"
  "${LUMIVOX_QT_TRANSLATIONS}/qtserialport_de.qm|translations"
)
# The uninstaller deletes the same files by name, so whatever the package
# gains is taken again, and files a user put beside them stay.
set(copy_commands)
set(LUMIVOX_NSIS_DELETE_FILES)
set(subfolders)
foreach(row ${LUMIVOX_WINDOWS_FILES})
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 file)
  list(GET parts 1 folder)
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${folder}
                            COMMAND ${CMAKE_COMMAND} -E copy ${file} ${stage}/${folder}/)
  if(file MATCHES "^\\$<TARGET_FILE:(.+)>$")
    set(name ${CMAKE_MATCH_1}${CMAKE_EXECUTABLE_SUFFIX})
  else()
    get_filename_component(name ${file} NAME)
  endif()
  if(folder STREQUAL ".")
    string(APPEND LUMIVOX_NSIS_DELETE_FILES "  Delete \"$INSTDIR\\${name}\"\n")
  else()
    string(APPEND LUMIVOX_NSIS_DELETE_FILES "  Delete \"$INSTDIR\\${folder}\\${name}\"\n")
    list(APPEND subfolders ${folder})
  endif()
endforeach()
list(REMOVE_DUPLICATES subfolders)
foreach(folder ${subfolders})
  string(APPEND LUMIVOX_NSIS_DELETE_FILES "  RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/data/windows/lumivox.nsi.in ${PROJECT_BINARY_DIR}/lumivox.nsi @ONLY)
set(nsis_command)
if(LUMIVOX_MAKENSIS)
  set(nsis_command COMMAND ${LUMIVOX_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${PROJECT_BINARY_DIR}/lumivox.nsi)
else()
  set(nsis_command COMMAND ${CMAKE_COMMAND} -E echo "makensis not found: no installer (apt install nsis)")
endif()

add_custom_target(windows_packages
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/windows-package ${LUMIVOX_WINDOWS_ZIP}
  ${copy_commands}
  # Debugging symbols stay home: the compiler's runtime alone carries 20 MB.
  COMMAND ${CMAKE_STRIP} --strip-unneeded ${stage}/lumivox.exe ${stage}/lumivox-cli.exe
          ${stage}/libstdc++-6.dll ${stage}/libgcc_s_seh-1.dll ${stage}/libwinpthread-1.dll
  COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/windows-package
          ${CMAKE_COMMAND} -E tar cf ${LUMIVOX_WINDOWS_ZIP} --format=zip Lumivox
  ${nsis_command}
  DEPENDS lumivox lumivox-cli
  COMMENT "Windows package: ${LUMIVOX_WINDOWS_ZIP}, ${LUMIVOX_WINDOWS_SETUP}"
  VERBATIM)
