#include <QEventLoop>
#include <cstdio>
#include <optional>

#include "cli/commands.h"
#include "cli/quiet_link.h"
#include "core/settings_image.h"
#include "core/text.h"
#include "protocol/controller_link.h"
#include "session/logbook_session.h"

namespace lumivox::cli {

namespace {

// Each entry the session accepts as its list line on stdout, and how far
// the read has come on standard error.
class EntryPrinter {
public:
    explicit EntryPrinter(const LogbookSession& session) : session_(session) {}

    void setTotal(int total) { total_ = total; }
    void print(const logbook::Entry& entry, long long displayNumber)
    {
        // The end frame's line stands for an empty logbook only.
        if (!entry.isEnd() || entries_ == 0)
            printLine(stdout, fromWindows1252(logbook::listLine(entry, displayNumber, session_.names())));
        if (entry.isEnd())
            return;
        ++entries_;
        if (terminal_)
            std::fprintf(stderr, "\rLogbuch: %d/%d", entries_, total_);
        else if (entries_ % 100 == 0)
            std::fprintf(stderr, "Logbuch: %d/%d\n", entries_, total_);
    }
    // Ends the count that a terminal updates in place.
    void finish() const
    {
        if (terminal_ && entries_ > 0)
            std::fputc('\n', stderr);
        std::fflush(stdout);
    }
    int entries() const { return entries_; }

private:
    const LogbookSession& session_;
    const bool terminal_ = stderrIsTerminal();
    int total_ = 0;
    int entries_ = 0;
};

void reportFileFailure(const QString& out, const LogbookSession& session)
{
    printFailure(out + QStringLiteral(": ") + session.errorText());
}

// Reads every entry (into out as well, unless it is empty) and waits for
// the end. Nothing when out cannot be written (said on standard error).
std::optional<LogbookSession::End> readLogbook(LogbookSession& session, EntryPrinter& printer, const QString& out)
{
    QObject::connect(&session, &LogbookSession::progressMaximum, [&](int maximum) { printer.setTotal(maximum); });
    QObject::connect(&session, &LogbookSession::entryAccepted,
                     [&](const logbook::Entry& entry, long long d) { printer.print(entry, d); });
    QEventLoop loop;
    LogbookSession::End end = LogbookSession::End::Complete;
    QObject::connect(&session, &LogbookSession::finished, &loop, [&](LogbookSession::End e) {
        end = e;
        loop.quit();
    });
    if (!session.save(out)) {
        reportFileFailure(out, session);
        return std::nullopt;
    }
    if (session.busy())
        loop.exec();
    printer.finish();
    return end;
}

// What the end of the read says on standard error, and its exit code.
int reportEnd(LogbookSession::End end, const LogbookSession& session, const ControllerLink& link,
              const QString& label, const QString& out, int entries)
{
    switch (end) {
    case LogbookSession::End::Complete:
        break;
    case LogbookSession::End::WriteFailed:
        reportFileFailure(out, session);
        return 1;
    case LogbookSession::End::Stalled:
    case LogbookSession::End::Cancelled:
        if (link.state().RxDCount == 0)
            printLine(stderr, noAnswerMessage(label));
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
                              .arg(link.failure().text));
        return 4;
    }
    return 0;
}

}  // namespace

// logbook --port GERÄT|COMn [--out DATEI.vlf]: the list lines of every entry
// on stdout, the file as the window saves it. 0 done, 1 port or file error,
// 2 no controller or time-out, 4 entries refused for a wrong check number.
int runLogbook(const QStringList& args)
{
    const QString port = optionValue(args, QStringLiteral("--port"));
    const QString out = optionValue(args, QStringLiteral("--out"));
    if (port.isEmpty())
        return wrongCall(usage::kLogbook, QStringLiteral("--port fehlt"));
    if (args.contains(QStringLiteral("--out")) && out.isEmpty())
        return wrongCall(usage::kLogbook, QStringLiteral("--out braucht einen Wert"));
    SettingsImage image;
    const QuietLink quiet = openQuietLink(port, image);
    if (!quiet.link)
        return 1;

    // The controller answers "smn" first: the session puts its names into the lines.
    LogbookSession session(*quiet.link);
    EntryPrinter printer(session);
    const std::optional<LogbookSession::End> end = readLogbook(session, printer, out);
    if (!end)
        return 1;
    quiet.link->port().close();
    return reportEnd(*end, session, *quiet.link, quiet.label, out, printer.entries());
}

}  // namespace lumivox::cli
