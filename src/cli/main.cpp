// lumivox-cli: the link and file code of Lumivox, for scripts.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <memory>

#include "cli/commands.h"
#include "link/program_start.h"

namespace {

struct Command {
    const char* name;
    const char* usage;
    int (*run)(const QStringList& args);
    // Draws text, which needs the font database of a GUI application.
    bool draws = false;
};

const Command kCommands[] = {
    {"status", "status --port DEVICE|COMn", lumivox::cli::runStatus},
    {"check", "check FILE.vsz", lumivox::cli::runCheck},
    {"normalize", "normalize IN.vsz OUT.vsz", lumivox::cli::runNormalize},
    {"diff", "diff A.vsz B.vsz", lumivox::cli::runDiff},
    {"plan", "plan IN.vsz OUT.pdf", lumivox::cli::runPlan, true},
    {"logbook", "logbook --port DEVICE|COMn [--out FILE.vlf]", lumivox::cli::runLogbook},
    {"download", "download --port DEVICE|COMn --out FILE.vsz", lumivox::cli::runDownload},
    {"upload", "upload --port DEVICE|COMn --in FILE.vsz [--verify | --dry-run]", lumivox::cli::runUpload},
};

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
    for (const Command& c : kCommands)
        if (name == QLatin1String(c.name))
            return c.run(args);
    return lumivox::wrongUsage(parser, QStringLiteral("unbekannter Befehl %1").arg(name));
}
