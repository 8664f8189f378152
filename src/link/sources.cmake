# link/: the controller on the line. Framing, the record codecs, the port,
# supervision, downloads, uploads, the logbook and the live commands: no
# widget. Includes core/ only.
list(APPEND DOMAIN_SOURCES
  src/link/framing.cpp
  src/link/features.cpp
  src/link/live_values.cpp
  src/link/port_file.cpp
  src/link/logbook_lines.cpp
  src/link/settings_wire.cpp
  src/link/download_ledger.cpp
  src/link/upload_plan.cpp
  src/link/upload_preview.cpp
)
list(APPEND LINK_SOURCES
  src/link/line_port.cpp
  src/link/serial_devices.cpp
  src/link/port_problem.cpp
  src/link/controller_link.cpp
  src/link/status_probe.cpp
  src/link/demo_controller.cpp
  src/link/program_start.cpp
  src/link/logbook_session.cpp
  src/link/transfer_watch.cpp
  src/link/settings_transfer.cpp
  src/link/live_commands.cpp
)
