// lumivox-cli: the link and file code of Lumivox, for scripts.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "app/program_start.h"
#include "serial/line_trace.h"

namespace {

struct Command {
    const char* name;
    const char* usage;
    int (*run)(const QStringList& args);
    // Draws text, which needs the font database of a GUI application.
    bool draws = false;
    // What may follow the command: options that take a value, options that
    // stand alone, and how many plain arguments.
    const char* valued = "";
    const char* flags = "";
    int plain = 0;
    // Up to how many, when the options decide; -1: exactly plain.
    int plainMost = -1;
    // The options it cannot do without.
    const char* required = "";
};

const Command kCommands[] = {
    {.name = "status", .usage = lumivox::cli::usage::kStatus, .run = lumivox::cli::runStatus, .valued = "--port",
     .required = "--port"},
    {.name = "ports", .usage = lumivox::cli::usage::kPorts, .run = lumivox::cli::runPorts},
    {.name = "check", .usage = lumivox::cli::usage::kCheck, .run = lumivox::cli::runCheck, .plain = 1},
    {.name = "normalize", .usage = lumivox::cli::usage::kNormalize, .run = lumivox::cli::runNormalize, .plain = 2},
    {.name = "diff", .usage = lumivox::cli::usage::kDiff, .run = lumivox::cli::runDiff, .valued = "--port", .plain = 1,
     .plainMost = 2},
    {.name = "plan", .usage = lumivox::cli::usage::kPlan, .run = lumivox::cli::runPlan, .draws = true, .plain = 2},
    {.name = "logbook", .usage = lumivox::cli::usage::kLogbook, .run = lumivox::cli::runLogbook,
     .valued = "--port --out", .required = "--port"},
    {.name = "download", .usage = lumivox::cli::usage::kDownload, .run = lumivox::cli::runDownload,
     .valued = "--port --out --site", .flags = "--partial --no-history", .required = "--port --out"},
    {.name = "upload", .usage = lumivox::cli::usage::kUpload, .run = lumivox::cli::runUpload,
     .valued = "--port --in --site", .flags = "--verify --dry-run --no-history", .required = "--port --in"},
    {.name = "record", .usage = lumivox::cli::usage::kRecord, .run = lumivox::cli::runRecord,
     .valued = "--port --out --seconds", .required = "--port --out"},
    {.name = "chart", .usage = lumivox::cli::usage::kChart, .run = lumivox::cli::runChart, .draws = true,
     .valued = "--from --to --settings --motor", .plain = 2},
    {.name = "report", .usage = lumivox::cli::usage::kReport, .run = lumivox::cli::runReport, .draws = true,
     .valued = "--site --compare --logbook --installer", .plain = 2},
    {.name = "history", .usage = lumivox::cli::usage::kHistory, .run = lumivox::cli::runHistory,
     .valued = "--site --export", .plain = 0, .plainMost = 1},
    {.name = "trace", .usage = lumivox::cli::usage::kTrace, .run = lumivox::cli::runTrace, .plain = 1},
};

// --trace DATEI, before the command: everything on the line goes into DATEI.
const QCommandLineOption kTraceOption(QStringLiteral("trace"),
                                      QStringLiteral("Zeichnet alles, was der Befehl über die Leitung sendet und "
                                                     "empfängt, in DATEI auf (für den Service; steht vor dem Befehl)."),
                                      QStringLiteral("DATEI"));

// The command's exit code, after the trace file got its last line; a trace
// that ended early says why.
int endTrace(int exitCode)
{
    lumivox::LineTrace& trace = lumivox::lineTrace();
    if (!trace.recording() && !trace.errorText().isEmpty())
        lumivox::cli::printFailure(trace.errorText());
    trace.stopFile();
    return exitCode;
}

// Why the words after a command are not what it takes; nothing when they
// are. A mistyped option must not run the command without it.
QString wrongArguments(const Command& c, const QStringList& args)
{
    const QStringList valued = QString::fromLatin1(c.valued).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList flags = QString::fromLatin1(c.flags).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int plain = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word.size() < 2 || !word.startsWith(QLatin1Char('-'))) {
            ++plain;
        } else if (valued.contains(word)) {
            if (++i == args.size())
                return QStringLiteral("%1 braucht einen Wert").arg(word);
        } else if (!flags.contains(word)) {
            return QStringLiteral("unbekannte Option %1 für %2").arg(word, QString::fromLatin1(c.name));
        }
    }
    if (plain < c.plain || plain > std::max(c.plain, c.plainMost))
        return QStringLiteral("%1 erwartet %2 Dateinamen, nicht %3").arg(QString::fromLatin1(c.name)).arg(c.plain).arg(plain);
    QStringList missing;
    for (const QString& option : QString::fromLatin1(c.required).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!args.contains(option))
            missing << option;
    if (missing.size() == 1)
        return QStringLiteral("%1 fehlt").arg(missing.front());
    if (!missing.isEmpty())
        return QStringLiteral("%1 und %2 fehlen").arg(missing.mid(0, missing.size() - 1).join(QStringLiteral(", ")),
                                                     missing.back());
    return {};
}

// The usage lists every command of the table with what it does.
QString commandList()
{
    QString text = QStringLiteral("Virelta-Steuerungen und Einstellungsdateien (.vsz) auf der Kommandozeile.\n\nBefehle:");
    for (const Command& c : kCommands)
        text += QStringLiteral("\n  %1 %2").arg(QString::fromLatin1(c.name).leftJustified(10),
                                                lumivox::cli::commandSummary(QString::fromLatin1(c.name)));
    return text + QStringLiteral("\n\n„lumivox-cli BEFEHL --help“ erklärt die Optionen und Rückgabewerte eines "
                                 "Befehls;\nder Rückgabewert 64 heißt bei allen: falscher Aufruf.");
}

bool asksHelp(const QStringList& args)
{
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

// The command named first on the line, before any application object exists:
// a drawing command needs a GUI application.
const Command* commandNamed(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (QLatin1String(argv[i]) == QLatin1String("--trace")) {
            ++i;   // its value is no command
            continue;
        }
        if (argv[i][0] == '-')
            continue;
        for (const Command& c : kCommands)
            if (QLatin1String(argv[i]) == QLatin1String(c.name))
                return &c;
        return nullptr;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    lumivox::quietQtMessages();
    const Command* first = commandNamed(argc, argv);
    std::unique_ptr<QCoreApplication> app;
    if (first && first->draws) {
#ifndef Q_OS_WIN
        // A PDF needs no display; Windows draws without one anyway.
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    lumivox::setProgramIdentity("lumivox-cli");
    lumivox::installGermanQtTranslations(*app);
    QCommandLineParser parser;
    parser.setApplicationDescription(commandList());
    parser.addPositionalArgument(QStringLiteral("BEFEHL"), QStringLiteral("Einer der Befehle oben."),
                                 QStringLiteral("BEFEHL ..."));
    parser.addOption(kTraceOption);
    // Options after the command belong to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (auto exitCode = lumivox::readCommandLine(parser, app->arguments()))
        return *exitCode;
    QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return lumivox::wrongUsage(parser, QStringLiteral("kein Befehl angegeben"));
    const QString name = args.takeFirst();
    for (const Command& c : kCommands) {
        if (name != QLatin1String(c.name))
            continue;
        if (asksHelp(args)) {
            std::fputs(lumivox::terminalBytes(lumivox::cli::commandHelp(name, c.usage)).constData(), stdout);
            return 0;
        }
        if (const QString wrong = wrongArguments(c, args); !wrong.isEmpty()) {
            const QString text = QStringLiteral("lumivox-cli: %1\n%2\nMehr mit: lumivox-cli %3 --help\n")
                                     .arg(wrong, lumivox::cli::usageLine(c.usage), name);
            std::fputs(lumivox::terminalBytes(text).constData(), stderr);
            return lumivox::kUsageExitCode;
        }
        if (parser.isSet(kTraceOption) && !lumivox::lineTrace().startFile(parser.value(kTraceOption))) {
            lumivox::cli::printFailure(lumivox::lineTrace().errorText());
            return 1;
        }
        return endTrace(c.run(args));
    }
    return lumivox::wrongUsage(parser, QStringLiteral("unbekannter Befehl %1").arg(name));
}
