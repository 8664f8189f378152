# session/: conversations with the controller that run over many frames:
# download and upload, the upload preview, the logbook, the live commands and
# the one-shot status probe. No widget. Includes core/, serial/ and protocol/.
list(APPEND DOMAIN_SOURCES
  src/session/upload_preview.cpp
)
list(APPEND LINK_SOURCES
  src/session/status_probe.cpp
  src/session/logbook_session.cpp
  src/session/transfer_watch.cpp
  src/session/settings_transfer.cpp
  src/session/live_commands.cpp
)
