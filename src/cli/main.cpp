// lumivox-cli: the link and file code of Lumivox, for scripts.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include "cli/commands.h"
#include "link/program_start.h"

namespace {

struct Command {
    const char* name;
    const char* usage;
    int (*run)(const QStringList& args);
};

const Command kCommands[] = {
    {"status", "status --port DEVICE|COMn", lumivox::cli::runStatus},
    {"check", "check FILE.vsz", lumivox::cli::runCheck},
    {"normalize", "normalize IN.vsz OUT.vsz", lumivox::cli::runNormalize},
    {"logbook", "logbook --port DEVICE|COMn [--out FILE.vlf]", lumivox::cli::runLogbook},
    {"download", "download --port DEVICE|COMn --out FILE.vsz", lumivox::cli::runDownload},
    {"upload", "upload --port DEVICE|COMn --in FILE.vsz [--verify]", lumivox::cli::runUpload},
};

// The usage lists every command of the table.
QString commandList()
{
    QString text = QStringLiteral("Virelta-Steuerungen und Einstellungsdateien (.vsz) auf der Kommandozeile.\n\nBefehle:");
    for (const Command& c : kCommands)
        text += QStringLiteral("\n  lumivox-cli %1").arg(QString::fromUtf8(c.usage));
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    lumivox::setProgramIdentity("lumivox-cli");
    lumivox::installGermanQtTranslations(app);
    QCommandLineParser parser;
    parser.setApplicationDescription(commandList());
    parser.addPositionalArgument(QStringLiteral("BEFEHL"), QStringLiteral("Einer der Befehle oben."),
                                 QStringLiteral("BEFEHL ..."));
    // Options after the command belong to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (auto exitCode = lumivox::readCommandLine(parser, app.arguments()))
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
