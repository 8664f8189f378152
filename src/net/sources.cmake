# net/: a controller behind a serial device server on the network. Telnet and
# its serial port option (RFC 2217) in plain C++; the network port; the port
# that opens a serial device or a network address by the device string.
# Includes core/ and serial/ only.
list(APPEND DOMAIN_SOURCES
  src/net/telnet_codec.cpp
)
list(APPEND LINK_SOURCES
  src/net/network_line_port.cpp
  src/net/routing_line_port.cpp
)
