// lumivox-cli: the link and file code of Lumivox, for scripts.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/commands.h"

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
    {"download", "download --port DEVICE|COMn --out FILE.vsz", lumivox::cli::runDownload},
    {"upload", "upload --port DEVICE|COMn --in FILE.vsz [--verify | --dry-run]", lumivox::cli::runUpload},
};

int usage()
{
    std::fputs("usage: lumivox-cli COMMAND ...\n", stderr);
    for (const Command& c : kCommands)
        std::fprintf(stderr, "  lumivox-cli %s\n", c.usage);
    return 64;
}

}  // namespace

int main(int argc, char** argv)
{
    const Command* command = nullptr;
    for (const Command& c : kCommands)
        if (argc > 1 && std::strcmp(argv[1], c.name) == 0)
            command = &c;
    std::unique_ptr<QCoreApplication> app;
    if (command && command->draws) {
#ifndef Q_OS_WIN
        // A PDF needs no display; Windows draws without one anyway.
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    if (!command)
        return usage();
    return command->run(app->arguments().mid(2));
}
