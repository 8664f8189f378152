# window/: the roof. The main window, the program's entry and the views that
# join several subsystems (the link's status view, the transfers, the file
# actions, the live controls, the upload preview, the recorded live values). It may include every
# folder; nothing outside it includes window/.
list(APPEND GUI_SOURCES
  src/window/main_window.cpp
  src/window/link_view.cpp
  src/window/live_controls.cpp
  src/window/file_actions.cpp
  src/window/settings_transfer_view.cpp
  src/window/upload_preview_view.cpp
  src/window/sensor_view.cpp
  src/window/window_menus.cpp
)
