add_executable(lumivox-cli
  src/cli/main.cpp
  src/cli/status_command.cpp
  src/cli/file_commands.cpp
  src/cli/logbook_command.cpp
  src/cli/diff_command.cpp
  src/cli/plan_command.cpp
  src/cli/transfer_commands.cpp
  src/cli/sensor_commands.cpp
  src/cli/history_command.cpp
  src/cli/report_command.cpp
  src/cli/ports_command.cpp
  src/cli/command_help.cpp
  src/cli/trace_command.cpp
)
target_link_libraries(lumivox-cli PRIVATE lumivox_paint)
