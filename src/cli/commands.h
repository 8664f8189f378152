#pragma once
// The commands of lumivox-cli; each returns the process exit code.

#include <QString>
#include <QStringList>

#include "core/text.h"
#include "file/settings_file.h"

namespace lumivox::cli {

int runStatus(const QStringList& args);      // status_command.cpp
int runCheck(const QStringList& args);       // file_commands.cpp
int runNormalize(const QStringList& args);   // file_commands.cpp
int runLogbook(const QStringList& args);     // logbook_command.cpp
int runDiff(const QStringList& args);        // diff_command.cpp
int runPlan(const QStringList& args);        // plan_command.cpp
int runDownload(const QStringList& args);    // transfer_commands.cpp
int runUpload(const QStringList& args);      // transfer_commands.cpp

// What check and plan say of a file that stops early.
inline QString cutOffWarning(const QString& path, const SettingsFileSummary& summary)
{
    return QStringLiteral("Warnung: %1 endet vorzeitig; der zuletzt gelesene Abschnitt ist %2")
        .arg(path, fromWindows1252(summary.lastSection));
}

}  // namespace lumivox::cli
