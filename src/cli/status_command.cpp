#include <cstdio>

#include "cli/commands.h"
#include "link/features.h"
#include "link/line_port.h"
#include "link/status_probe.h"

namespace lumivox::cli {

// status --port GERÄT|COMn: 0 when a controller answered, 2 when none did
// within five seconds, 1 when the port cannot be opened, 3 for a controller
// type this program does not serve.
int runStatus(const QStringList& args)
{
    const int at = args.indexOf(QStringLiteral("--port"));
    if (at < 0 || at + 1 >= args.size()) {
        return wrongCall(usage::kStatus);
    }
    const QString device = deviceForPortArgument(args.at(at + 1));
    const StatusReport report = probeStatus(device, 5000);
    switch (report.outcome) {
    case StatusReport::Outcome::OpenFailed:
        std::fprintf(stderr, "%s: %s\n", terminalBytes(portLabel(args.at(at + 1), device)).constData(), terminalBytes(report.error).constData());
        return 1;
    case StatusReport::Outcome::NoAnswer:
        std::puts("Keine Verbindung");
        printLine(stderr, noAnswerMessage(portLabel(args.at(at + 1), device)));
        return 2;
    case StatusReport::Outcome::Answered:
        break;
    }
    std::fputs(terminalBytes(formatStatus(report)).constData(), stdout);
    if (report.check == IdentityCheck::Unsupported) {
        std::fputs(terminalBytes(QString::fromLatin1(kUnsupportedControllerMessage)).constData(), stderr);
        return 3;
    }
    return 0;
}

}  // namespace lumivox::cli
