# The roof: the main window, its dialogs and shared widgets. It stands on
# every subsystem; nothing below includes from here.
list(APPEND GUI_SOURCES
  src/window/main_window.cpp
  src/window/dialogs.cpp
  src/window/widgets.cpp
  src/window/live_fields.cpp
  src/window/transfer_controls.cpp
  src/window/settings_transfer_view.cpp
)
