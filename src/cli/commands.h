#pragma once
// The commands of lumivox-cli; each returns the process exit code.

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <initializer_list>

#include "core/text.h"
#include "app/program_start.h"
#include "file/settings_file.h"
#include "file/settings_io.h"
#include "record/service_record.h"
#include "serial/serial_devices.h"
#include "serial/system_error_text.h"

namespace lumivox::cli {

int runStatus(const QStringList& args);      // status_command.cpp
int runCheck(const QStringList& args);       // file_commands.cpp
int runNormalize(const QStringList& args);   // file_commands.cpp
int runLogbook(const QStringList& args);     // logbook_command.cpp
int runDiff(const QStringList& args);        // diff_command.cpp
int runPlan(const QStringList& args);        // plan_command.cpp
int runDownload(const QStringList& args);    // transfer_commands.cpp
int runUpload(const QStringList& args);      // transfer_commands.cpp
int runRecord(const QStringList& args);      // sensor_commands.cpp
int runChart(const QStringList& args);       // sensor_commands.cpp
int runHistory(const QStringList& args);     // history_command.cpp
int runReport(const QStringList& args);      // report_command.cpp
int runPorts(const QStringList& args);       // ports_command.cpp
int runTrace(const QStringList& args);       // trace_command.cpp

// command_help.cpp: a command's line in the program's list of commands, and
// its --help (usage, what it does, options, formats, exit codes).
QString commandSummary(const QString& name);
QString commandHelp(const QString& name, const char* usage);

// ports_command.cpp: the device behind each of COM 1 ... 16 as the window
// numbers them (the adapter the port file remembers keeps its number;
// LUMIVOX_COM<n> names one outright), empty where there is none.
QStringList comPortDevices(const QList<SerialDevice>& devices);
// The lines of ports: "COMn", the device and what the system says of its
// adapter, separated by tabs; a line for each number with a device.
QStringList portLines(const QList<SerialDevice>& devices, const QStringList& comDevices);
// The device a --port argument names: COMn as ports lists it, or a path.
QString deviceForPort(const QString& argument);

// diff's output for two images; 0 when equal, 1 when they differ (diff_command.cpp).
int printDifferences(const SettingsImage& before, const SettingsImage& after);
// diff --port: a file against the controller's settings, read without
// writing anything (transfer_commands.cpp).
int diffWithController(const QString& port, const QString& path);

// Keeps what a transfer read or sent in the service record, in the site
// --site names or the one the controller surely belongs to, unless
// --no-history; says on standard error where, or why not. Never fails the
// transfer.
void keepInRecord(const SettingsImage& image, record::ServiceRecord::Keep how, const QStringList& args);

// What each command takes, as its usage line shows it.
namespace usage {
inline constexpr const char* kStatus = "status --port GERÄT|COMn";
inline constexpr const char* kCheck = "check DATEI.vsz";
inline constexpr const char* kNormalize = "normalize QUELLE.vsz ZIEL.vsz";
inline constexpr const char* kDiff = "diff A.vsz B.vsz | diff --port GERÄT|COMn DATEI.vsz";
inline constexpr const char* kPlan = "plan QUELLE.vsz ZIEL.pdf|ZIEL.png";
inline constexpr const char* kPorts = "ports";
inline constexpr const char* kLogbook = "logbook --port GERÄT|COMn [--out DATEI.vlf]";
inline constexpr const char* kDownload =
    "download --port GERÄT|COMn --out DATEI.vsz [--partial] [--site ANLAGE | --no-history]";
inline constexpr const char* kUpload =
    "upload --port GERÄT|COMn --in DATEI.vsz [--verify | --dry-run] [--site ANLAGE | --no-history]";
inline constexpr const char* kReport =
    "report QUELLE.vsz|KENNUNG ZIEL.pdf [--site ANLAGE] [--compare ALT.vsz] [--logbook LOGBUCH.vlf] "
    "[--installer NAME]";
inline constexpr const char* kHistory = "history [--site ANLAGE | --export KENNUNG ZIEL.vsz]";
inline constexpr const char* kRecord = "record --port GERÄT|COMn --out DATEI.csv [--seconds N]";
inline constexpr const char* kTrace = "trace DATEI";
inline constexpr const char* kChart =
    "chart QUELLE.csv ZIEL.pdf|ZIEL.png [--from ZEIT] [--to ZEIT] [--settings DATEI.vsz [--motor N]]";
}  // namespace usage

inline QString usageLine(const char* usage)
{
    return QStringLiteral("Aufruf: lumivox-cli ") + QString::fromUtf8(usage);
}

// Every line a command prints: text from a file or the line may hold
// escape sequences, so control characters are made visible; the terminal
// gets its own coding.
inline void printLine(FILE* stream, const QString& text)
{
    std::fputs(terminalBytes((withVisibleControls(text) + QLatin1Char('\n'))).constData(), stream);
}

// Progress goes over one line on a terminal, a line each elsewhere.
bool stderrIsTerminal();

// What a command says when nothing answered on the port (as the command
// line names it).
inline QString noAnswerMessage(const QString& port)
{
    return QStringLiteral("Keine Verbindung über %1 (5 s ohne Antwort) – Kabel und Port prüfen").arg(port);
}

// Why a file cannot be read. The window keeps its one old message for
// every case; a script's user gets the reason.
inline QString unreadableFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("%1: Datei nicht gefunden").arg(path);
    if (file.isDir())
        return QStringLiteral("%1 ist ein Ordner, keine Datei").arg(path);
    if (!file.isReadable())
        return QStringLiteral("%1: keine Leseberechtigung").arg(path);
    return QStringLiteral("%1: Datei kann nicht gelesen werden").arg(path);
}

// The word after an option's name; empty when the option or its value is
// missing.
inline QString optionValue(const QStringList& args, const QString& name)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

// "--port fehlt" for the first of names that has no value in args; empty
// when each has one.
inline QString missingOption(const QStringList& args, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (optionValue(args, QString::fromLatin1(name)).isEmpty())
            return QString::fromLatin1(name) + QStringLiteral(" fehlt");
    return {};
}

// The words that are neither an option nor an option's value: every option
// of the commands that call this takes a value.
inline QStringList plainArguments(const QStringList& args)
{
    QStringList plain;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i].startsWith(QLatin1String("--")))
            ++i;
        else
            plain << args[i];
    }
    return plain;
}

// A command called with the wrong words: its usage on standard error, and
// the exit code of a wrong command line.
inline int wrongCall(const char* usage)
{
    printLine(stderr, usageLine(usage));
    return 64;
}

// The same, saying first what is wrong.
inline int wrongCall(const char* usage, const QString& why)
{
    printLine(stderr, QStringLiteral("lumivox-cli: ") + why);
    return wrongCall(usage);
}

// A failure on standard error: the system's words in it (Qt passes them on
// from a file or a port) in German.
inline void printFailure(const QString& text)
{
    printLine(stderr, withGermanSystemText(text));
}

// Loads a settings file on top of image, as the window does after start;
// when it does not load, says why on standard error, naming the file.
inline bool loadForCommand(const QString& path, SettingsImage& image, SettingsFileSummary* summary = nullptr)
{
    QString message;
    if (loadSettingsFile(path, image, &message, summary))
        return true;
    if (message == QLatin1String(kFileNotFound))
        message = unreadableFile(path);
    // Some messages name the file themselves.
    printFailure(message.startsWith(QDir::toNativeSeparators(path)) || message.startsWith(path)
                     ? message
                     : path + QStringLiteral(": ") + message);
    return false;
}

// What check and plan say of a file that stops early.
inline QString cutOffWarning(const QString& path, const SettingsFileSummary& summary)
{
    return QStringLiteral("Warnung: %1 endet vorzeitig; der zuletzt gelesene Abschnitt ist %2")
        .arg(path, fromWindows1252(summary.lastSection));
}

}  // namespace lumivox::cli
