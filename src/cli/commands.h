#pragma once
// The commands of lumivox-cli; each returns the process exit code.

#include <QStringList>
#include <optional>

namespace lumivox {
struct StatusReport;
}

namespace lumivox::cli {

int runStatus(const QStringList& args);      // status_command.cpp
int runCheck(const QStringList& args);       // file_commands.cpp
int runNormalize(const QStringList& args);   // file_commands.cpp
int runDiff(const QStringList& args);        // diff_command.cpp
int runPlan(const QStringList& args);        // plan_command.cpp
int runUpload(const QStringList& args);      // upload_command.cpp

// After asking the port what it is: the exit code when no controller
// answered (1 the port did not open, 2 no answer), having said why.
std::optional<int> noController(const StatusReport& report, const QString& device);   // status_command.cpp

}  // namespace lumivox::cli
