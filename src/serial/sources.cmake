# serial/: the line itself. Serial ports and USB adapters, why a port would not
# open, and the port file that remembers the chosen one: no widget, no
# protocol. Includes core/ only. Network links join this floor.
list(APPEND DOMAIN_SOURCES
  src/serial/port_file.cpp
)
list(APPEND LINK_SOURCES
  src/serial/line_port.cpp
  src/serial/serial_devices.cpp
  src/serial/port_problem.cpp
  src/serial/port_file_location.cpp
  src/serial/network_address.cpp
  src/serial/system_error_text.cpp
  src/serial/line_trace.cpp
)
