#include <QEventLoop>
#include <cstdio>

#include "cli/commands.h"
#include "core/settings_image.h"
#include "core/text.h"
#include "link/controller_link.h"
#include "link/line_port.h"
#include "link/logbook_session.h"

namespace lumivox::cli {

namespace {

QString option(const QStringList& args, const QString& name)
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

}  // namespace

// logbook --port GERÄT|COMn [--out DATEI.vlf]: the list lines of every entry
// on stdout, the file as the window saves it. 0 done, 1 port or file error,
// 2 no controller or time-out, 4 entries refused for a wrong check number.
int runLogbook(const QStringList& args)
{
    const QString port = option(args, QStringLiteral("--port"));
    const QString out = option(args, QStringLiteral("--out"));
    if (port.isEmpty() || (args.contains(QStringLiteral("--out")) && out.isEmpty())) {
        return wrongCall(usage::kLogbook);
    }
    const QString device = deviceForPortArgument(port);
    SettingsImage image;
    ControllerLink link(image, std::make_unique<SerialLinePort>());
    link.setWritesPortFile(false);
    link.setSendsLogRestart(false);
    if (!link.openDevice(device)) {
        std::fprintf(stderr, "%s: %s\n", terminalBytes(portLabel(port, device)).constData(), terminalBytes(link.openError()).constData());
        return 1;
    }

    // The controller answers "smn" first: the session puts its names into the lines.
    LogbookSession session(link);
    const bool terminal = stderrIsTerminal();
    int total = 0;
    int entries = 0;
    QObject::connect(&session, &LogbookSession::progressMaximum, [&](int maximum) { total = maximum; });
    QObject::connect(&session, &LogbookSession::entryAccepted, [&](const logbook::Entry& entry, long long d) {
        // The end frame's line stands for an empty logbook only.
        if (!entry.isEnd() || entries == 0)
            printLine(stdout, fromWindows1252(logbook::listLine(entry, d, session.names())));
        if (entry.isEnd())
            return;
        ++entries;
        if (terminal)
            std::fprintf(stderr, "\rLogbuch: %d/%d", entries, total);
        else if (entries % 100 == 0)
            std::fprintf(stderr, "Logbuch: %d/%d\n", entries, total);
    });

    QEventLoop loop;
    LogbookSession::End end = LogbookSession::End::Complete;
    QObject::connect(&session, &LogbookSession::finished, &loop, [&](LogbookSession::End e) {
        end = e;
        loop.quit();
    });
    if (!session.save(out)) {
        std::fprintf(stderr, "%s: %s\n", terminalBytes(out).constData(), terminalBytes(session.errorText()).constData());
        return 1;
    }
    if (session.busy())
        loop.exec();
    if (terminal && entries > 0)
        std::fputc('\n', stderr);
    std::fflush(stdout);
    link.port().close();

    switch (end) {
    case LogbookSession::End::Complete:
        break;
    case LogbookSession::End::WriteFailed:
        std::fprintf(stderr, "%s: %s\n", terminalBytes(out).constData(), terminalBytes(session.errorText()).constData());
        return 1;
    case LogbookSession::End::Stalled:
    case LogbookSession::End::Cancelled:
        if (link.state().RxDCount == 0)
            printLine(stderr, noAnswerMessage(portLabel(port, device)));
        else
            printLine(stderr, QStringLiteral("Zeit\u00fcberschreitung: die Steuerung antwortet nicht mehr \u2013 Kabel "
                                             "pr\u00fcfen und das Logbuch erneut lesen%1")
                                  .arg(out.isEmpty() ? QString() : QStringLiteral("; keine Datei geschrieben")));
        return 2;
    }
    printLine(stderr, QStringLiteral("Logbuch: %1 Eintr\u00e4ge").arg(entries));
    if (session.rejected() > 0) {
        printLine(stderr, QStringLiteral("%1 Eintr\u00e4ge mit falscher Pr\u00fcfzahl ausgelassen (%2) \u2013 das "
                                         "Logbuch erneut lesen")
                              .arg(session.rejected())
                              .arg(link.panel(5)));
        return 4;
    }
    return 0;
}

}  // namespace lumivox::cli
