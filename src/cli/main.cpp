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
};

const Command kCommands[] = {
    {.name = "status", .usage = lumivox::cli::usage::kStatus, .run = lumivox::cli::runStatus, .valued = "--port"},
    {.name = "check", .usage = lumivox::cli::usage::kCheck, .run = lumivox::cli::runCheck, .plain = 1},
    {.name = "normalize", .usage = lumivox::cli::usage::kNormalize, .run = lumivox::cli::runNormalize, .plain = 2},
    {.name = "diff", .usage = lumivox::cli::usage::kDiff, .run = lumivox::cli::runDiff, .valued = "--port", .plain = 1,
     .plainMost = 2},
    {.name = "plan", .usage = lumivox::cli::usage::kPlan, .run = lumivox::cli::runPlan, .draws = true, .plain = 2},
    {.name = "logbook", .usage = lumivox::cli::usage::kLogbook, .run = lumivox::cli::runLogbook,
     .valued = "--port --out"},
    {.name = "download", .usage = lumivox::cli::usage::kDownload,
     .run = lumivox::cli::runDownload, .valued = "--port --out --site", .flags = "--partial --no-history"},
    {.name = "upload", .usage = lumivox::cli::usage::kUpload,
     .run = lumivox::cli::runUpload, .valued = "--port --in --site", .flags = "--verify --dry-run --no-history"},
    {.name = "record", .usage = lumivox::cli::usage::kRecord, .run = lumivox::cli::runRecord,
     .valued = "--port --out --seconds"},
    {.name = "chart", .usage = lumivox::cli::usage::kChart, .run = lumivox::cli::runChart, .draws = true,
     .valued = "--from --to --settings --motor", .plain = 2},
    {.name = "report", .usage = lumivox::cli::usage::kReport, .run = lumivox::cli::runReport, .draws = true,
     .valued = "--site --compare --logbook --installer", .plain = 2},
    {.name = "history", .usage = lumivox::cli::usage::kHistory, .run = lumivox::cli::runHistory,
     .valued = "--site --export", .plain = 0, .plainMost = 1},
};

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
    return {};
}

// The usage lists every command of the table.
QString commandList()
{
    QString text = QStringLiteral("Virelta-Steuerungen und Einstellungsdateien (.vsz) auf der Kommandozeile.\n\nBefehle:");
    for (const Command& c : kCommands)
        text += QStringLiteral("\n  lumivox-cli %1").arg(QString::fromUtf8(c.usage));
    return text;
}

// The command named first on the line, before any application object exists:
// a drawing command needs a GUI application.
const Command* commandNamed(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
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
        const QString usage = lumivox::cli::usageLine(c.usage) + QLatin1Char('\n');
        if (args == QStringList{QStringLiteral("--help")}) {
            std::fputs(lumivox::terminalBytes(usage).constData(), stdout);
            return 0;
        }
        if (const QString wrong = wrongArguments(c, args); !wrong.isEmpty()) {
            std::fputs(lumivox::terminalBytes(QStringLiteral("lumivox-cli: %1\n%2").arg(wrong, usage)).constData(), stderr);
            return lumivox::kUsageExitCode;
        }
        return c.run(args);
    }
    return lumivox::wrongUsage(parser, QStringLiteral("unbekannter Befehl %1").arg(name));
}
