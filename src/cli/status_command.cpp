#include <cstdio>

#include "cli/commands.h"
#include "cli/quiet_link.h"
#include "net/routing_line_port.h"
#include "protocol/features.h"
#include "serial/line_port.h"
#include "session/status_probe.h"

namespace lumivox::cli {

// status --port GERÄT|COMn: 0 when a controller answered, 2 when none did
// within five seconds, 1 when the port cannot be opened, 3 for a controller
// type this program does not serve.
int runStatus(const QStringList& args)
{
    if (const QString missing = missingOption(args, {"--port"}); !missing.isEmpty())
        return wrongCall(usage::kStatus, missing);
    const QString port = optionValue(args, QStringLiteral("--port"));
    const QString device = deviceForPort(port);
    // The open waits for a serial server on the network to connect: its
    // five seconds of polling start after that.
    const StatusReport report = probeStatus(device, 5000, makeLinePort(FirstOpen::Waited));
    switch (report.outcome) {
    case StatusReport::Outcome::OpenFailed:
        reportPortFailure(portLabel(port, device), device, report.error);
        return 1;
    case StatusReport::Outcome::NoAnswer:
        std::puts("Keine Verbindung");
        printLine(stderr, noAnswerMessage(portLabel(port, device)));
        return 2;
    case StatusReport::Outcome::Answered:
        break;
    }
    std::fputs(terminalBytes(formatStatus(report)).constData(), stdout);
    if (report.check == IdentityCheck::Unsupported) {
        std::fputs(terminalBytes(QString::fromLatin1(kUnsupportedControllerMessage)).constData(), stderr);
        return kUnsupportedControllerExit;
    }
    return 0;
}

}  // namespace lumivox::cli
