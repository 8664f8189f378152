# protocol/: what travels on the line. Framing, the record codecs, the
# controller's features, the download ledger, the logbook's lines and the link
# (poll tick, watchdog, frame dispatch, its typed state). No widget. Includes
# core/ and serial/.
list(APPEND DOMAIN_SOURCES
  src/protocol/framing.cpp
  src/protocol/features.cpp
  src/protocol/live_values.cpp
  src/protocol/logbook_lines.cpp
  src/protocol/settings_wire.cpp
  src/protocol/download_ledger.cpp
  src/protocol/upload_plan.cpp
)
list(APPEND LINK_SOURCES
  src/protocol/controller_link.cpp
)
