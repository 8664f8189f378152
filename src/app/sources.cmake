# app/: how the programs start: the command line's shared rules and the demo
# controller's process. No widget. Includes core/, serial/, protocol/ and
# session/. The hand-over between windows uses a local socket (QtNetwork).
list(APPEND LINK_SOURCES
  src/app/demo_controller.cpp
  src/app/program_start.cpp
  src/app/instance_handover.cpp
  src/app/crash_report.cpp
)
