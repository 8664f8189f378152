// virelta-sim: a simulated Virelta controller on a pseudo-terminal (or any
// serial device), for trying Lumivox without hardware and for its tests.
//
// Prints the path of its end of the line on the first line of stdout.
// SIGUSR1 switches silence on and off, as if the cable were pulled; each
// switch prints "silent" or "answering" on stdout once it holds.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <termios.h>
#include <unistd.h>

#include "app/program_start.h"
#include "sim/pacer.h"
#include "sim/virelta_controller.h"

namespace {

using virelta_sim::Pacer;

// These are the PC's flow-control characters. readLine strips them from the input and uses them to
// hold and release the pacer.
constexpr char kXoff = 0x13;
constexpr char kXon = 0x11;

// onSignal only sets these, and Simulation::followSignals reads and resets them on a 50 ms poll.
// sig_atomic_t keeps the handler's single write whole.
volatile std::sig_atomic_t toggleSilence = 0;
volatile std::sig_atomic_t quitRequested = 0;

void onSignal(int signal)
{
    if (signal == SIGUSR1)
        toggleSilence = 1;
    else
        quitRequested = 1;
}

// SIGUSR1 toggles silence. SIGTERM, SIGINT and SIGHUP all end the event loop, so the memory dump
// and the removal of the link still run afterwards.
void installSignalHandlers()
{
    struct sigaction action{};
    action.sa_handler = onSignal;
    sigaction(SIGUSR1, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// Every option of virelta-sim, in the order --help lists them.
struct OptionList {
    // An option given no default reads as an empty string when absent. toInt turns that into 0 for
    // corrupt-every, log-bad-check, no-ack and reject.
    const QCommandLineOption device{QStringLiteral("device"), QStringLiteral("Diese serielle Schnittstelle statt eines Pseudo-Terminals benutzen."), QStringLiteral("Pfad")};
    const QCommandLineOption link{QStringLiteral("link"), QStringLiteral("Pfad als symbolischen Link auf das Leitungsende anlegen (bleibt über Neustarts gleich)."), QStringLiteral("Pfad")};
    const QCommandLineOption kind{QStringLiteral("kind"), QStringLiteral("conservatory (Wintergarten, Vorgabe), shading (Beschattung) oder plain (ohne Sensoren)."), QStringLiteral("Art"), QStringLiteral("conservatory")};
    const QCommandLineOption motors{QStringLiteral("motors"), QStringLiteral("Zahl der Motoren 1-8 (Vorgabe 8)."), QStringLiteral("n"), QStringLiteral("8")};
    const QCommandLineOption times{QStringLiteral("times"), QStringLiteral("Schaltzeiten je Tag 1-8 (Vorgabe 8)."), QStringLiteral("n"), QStringLiteral("8")};
    const QCommandLineOption identity{QStringLiteral("identity"), QStringLiteral("Kennung; ersetzt --kind, --motors und --times."), QStringLiteral("Text")};
    const QCommandLineOption firmware{QStringLiteral("firmware"), QStringLiteral("Firmware-Text (Vorgabe 5.509)."), QStringLiteral("Text"), QStringLiteral("5.509")};
    const QCommandLineOption noSignal{QStringLiteral("no-time-signal"), QStringLiteral("Das Datum 01.01.00 melden: noch kein DCF77-Zeitsignal empfangen.")};
    const QCommandLineOption baud{QStringLiteral("baud"), QStringLiteral("Antworten mit dieser Baudrate senden; 0 sendet sofort (Vorgabe 9600)."), QStringLiteral("Baud"), QStringLiteral("9600")};
    const QCommandLineOption chunks{QStringLiteral("chunks"), QStringLiteral("Antworten in zufälligen kleinen Stücken senden.")};
    const QCommandLineOption silentAfter{QStringLiteral("silent-after"), QStringLiteral("Nach so vielen Sekunden nicht mehr antworten."), QStringLiteral("s")};
    const QCommandLineOption silentFor{QStringLiteral("silent-for"), QStringLiteral("Nach so vielen stummen Sekunden wieder antworten."), QStringLiteral("s")};
    const QCommandLineOption silentEvery{QStringLiteral("silent-every"), QStringLiteral("Die Stille (--silent-after, --silent-for) alle so vielen Sekunden wiederholen."), QStringLiteral("s")};
    const QCommandLineOption garbage{QStringLiteral("garbage"), QStringLiteral("Zeichenmüll zwischen die Antworten senden.")};
    const QCommandLineOption corrupt{QStringLiteral("corrupt-every"), QStringLiteral("Jede n-te Antwort beschädigen."), QStringLiteral("n")};
    const QCommandLineOption seed{QStringLiteral("seed"), QStringLiteral("Startwert der zufälligen Fehler und Stücke."), QStringLiteral("n"), QStringLiteral("1")};
    const QCommandLineOption verbose{QStringLiteral("verbose"), QStringLiteral("Jeden empfangenen Befehl mit seinen Feldern auf stderr protokollieren (CR als \\r geschrieben).")};
    const QCommandLineOption dcf{QStringLiteral("dcf-seconds"), QStringLiteral("Den DCF-77 Empfangs-Indikator so viele Sekunden nach dem Start beenden (Vorgabe 30)."), QStringLiteral("s"), QStringLiteral("30")};
    const QCommandLineOption logEntries{QStringLiteral("log-entries"), QStringLiteral("Einträge im Logbuch beim Start (Vorgabe 250)."), QStringLiteral("n"), QStringLiteral("250")};
    const QCommandLineOption logBadCheck{QStringLiteral("log-bad-check"), QStringLiteral("Logbuch-Eintrag n mit falscher Prüfzahl senden."), QStringLiteral("n")};
    const QCommandLineOption logNoEnd{QStringLiteral("log-no-end"), QStringLiteral("Kein Lesen des Logbuchs mit dem Ende-Eintrag abschließen.")};
    const QCommandLineOption latency{QStringLiteral("latency-ms"), QStringLiteral("Wie ein USB-Adapter kurze Antworten N ms zurückhalten (volle Pakete zu 62 Zeichen gehen sofort)."), QStringLiteral("N")};
    const QCommandLineOption paceInput{QStringLiteral("pace-input"), QStringLiteral("Auch die Zeichen des PCs millisekundengenau mit der Baudrate zustellen (für Messungen).")};
    const QCommandLineOption memory{QStringLiteral("memory"), QStringLiteral("Den Einstellungsspeicher aus dieser Datei laden (wie --dump sie schreibt)."), QStringLiteral("Datei")};
    const QCommandLineOption dump{QStringLiteral("dump"), QStringLiteral("Den Einstellungsspeicher beim Beenden in diese Datei schreiben."), QStringLiteral("Datei")};
    const QCommandLineOption badSum{QStringLiteral("bad-sum"), QStringLiteral("Antwort N des Kürzels TAG mit falscher Prüfzahl senden."), QStringLiteral("TAG:N")};
    const QCommandLineOption loseLast{QStringLiteral("lose-last-sfs"), QStringLiteral("Die letzte Schaltzeit nie senden.")};
    const QCommandLineOption noAck{QStringLiteral("no-ack"), QStringLiteral("Übertragungsblock N annehmen, aber nicht quittieren."), QStringLiteral("n")};
    const QCommandLineOption reject{QStringLiteral("reject"), QStringLiteral("Übertragungsblock N mit einem Fehler quittieren."), QStringLiteral("n")};
    const QCommandLineOption drop{QStringLiteral("drop-record"), QStringLiteral("Datensatz N der Übertragung (insgesamt, oder den N-ten des Kürzels TAG) quittieren, ohne ihn zu speichern."), QStringLiteral("[TAG:]N")};
    const QCommandLineOption noise{QStringLiteral("noise"), QStringLiteral("Jede Antwort beim Lesen, die eine Prüfzahl trägt, mit der Wahrscheinlichkeit P (0-1, aus --seed) mit falscher Prüfzahl senden."), QStringLiteral("P")};
    const QCommandLineOption lateAck{QStringLiteral("late-ack"), QStringLiteral("Nach dem letzten Übertragungsblock eine verirrte Quittung vor die Antwort auf den nächsten Befehl setzen.")};
    const QCommandLineOption daySeconds{QStringLiteral("day-seconds"), QStringLiteral("Ein simulierter Tag der Messwerte (Sonne, Temperaturen) dauert so viele Sekunden (Vorgabe 86400: er folgt der Uhr; Wolken, Böen und Schauer aus --seed)."), QStringLiteral("s"), QStringLiteral("86400")};

    void addTo(QCommandLineParser& parser) const
    {
        parser.addOptions({device, link, kind, motors, times, identity, firmware, noSignal, baud, chunks, silentAfter,
                           silentFor, silentEvery, garbage, corrupt, seed, verbose, dcf, logEntries, logBadCheck, logNoEnd, latency,
                           paceInput, memory, dump, badSum, loseLast, noAck, reject, drop, noise, lateAck, daySeconds});
    }
};

// What the command line asks for, read and checked.
struct Options {
    virelta_sim::Config config;
    std::optional<QString> device;       // none: a pseudo-terminal of its own
    QString linkPath;                    // empty: no symbolic link
    std::optional<QString> memoryFile;   // none: the built-in memory
    std::optional<QString> dumpFile;     // none: nothing written at the end
    // Zero sends replies at once, as the --baud help says; without the option the default text
    // gives 9600.
    int baud = 0;
    bool chunks = false;
    bool paceInput = false;
    int latencyMs = 0;
    bool verbose = false;
};

// A command as one log line: CR and other control characters written out.
std::string visible(const std::string& text)
{
    // Example: "sds" followed by CR is logged as sds\r, an escape character as \x1B, and a
    // backslash as \x5C. A literal backslash and r in a command therefore never looks like a CR.
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out;
}

// "N" or "TAG:N": N from 1, TAG one the settings memory answers. A bare N
// leaves tag empty.
bool readTagged(const QString& text, std::string& tag, int& n)
{
    // Example: "3" gives an empty tag and n 3, and "TAG:3" fills both. "A:B:3" fails for having
    // three parts, and "0" or "x" fail the number check. A two-part value also needs a tag
    // knownTag accepts.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 2)
        return false;
    bool ok = false;
    n = parts.constLast().toInt(&ok);
    tag = parts.size() == 2 ? parts[0].toStdString() : std::string();
    return ok && n >= 1 && (parts.size() == 1 || virelta_sim::SettingsMemory::knownTag(tag));
}

// The controller's kind, identity, clock, logbook and weather. Returns the
// exit code of a wrong value.
std::optional<int> readController(const QCommandLineParser& parser, const OptionList& o, virelta_sim::Config& config)
{
    // An unknown kind returns 64, the same exit code refuse uses for a wrong fault value.
    const QString kind = parser.value(o.kind);
    if (kind == QLatin1String("conservatory"))
        config.kind = virelta_sim::Kind::Conservatory;
    else if (kind == QLatin1String("shading"))
        config.kind = virelta_sim::Kind::Shading;
    else if (kind == QLatin1String("plain"))
        config.kind = virelta_sim::Kind::Plain;
    else {
        std::fprintf(stderr, "virelta-sim: unbekannte Art %s (conservatory, shading oder plain)\n", qPrintable(kind));
        return 64;
    }
    // A given identity replaces the one built from kind, motors and times. config.kind itself
    // still comes from --kind.
    config.identity = parser.isSet(o.identity)
                          ? parser.value(o.identity).toLatin1().toStdString()
                          : virelta_sim::makeIdentity(config.kind, parser.value(o.motors).toInt(),
                                                      parser.value(o.times).toInt());
    config.firmware = parser.value(o.firmware).toLatin1().toStdString();
    config.timeSignal = !parser.isSet(o.noSignal);
    config.startEpoch = static_cast<long long>(std::time(nullptr));
    config.seed = parser.value(o.seed).toUInt();
    // These three are written only when given, so Config's own defaults stand otherwise.
    if (parser.isSet(o.silentAfter))
        config.faults.silentAfter = parser.value(o.silentAfter).toDouble();
    if (parser.isSet(o.silentFor))
        config.faults.silentFor = parser.value(o.silentFor).toDouble();
    if (parser.isSet(o.silentEvery))
        config.faults.silentEvery = parser.value(o.silentEvery).toDouble();
    config.faults.garbage = parser.isSet(o.garbage);
    config.faults.corruptEvery = parser.value(o.corrupt).toInt();
    // Example: 20000 becomes 9998 and -5 becomes 0. Text that is not a number reads as 0, an empty
    // logbook.
    config.logbookEntries = std::clamp(parser.value(o.logEntries).toInt(), 0, static_cast<int>(virelta_sim::Logbook::kCapacity));
    config.faults.logbook.badCheckAt = parser.value(o.logBadCheck).toInt();
    config.faults.logbook.noEndFrame = parser.isSet(o.logNoEnd);
    config.timeSignalSeconds = parser.value(o.dcf).toDouble();
    // This is the local time of day in seconds at start-up, kept next to startEpoch from the
    // system clock.
    config.clockAtStart = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    bool daySecondsOk = false;
    config.daySeconds = parser.value(o.daySeconds).toDouble(&daySecondsOk);
    // Fewer than 60 seconds, or text that is not a number, ends the program through wrongUsage.
    if (!daySecondsOk || config.daySeconds < 60)
        return lumivox::wrongUsage(parser, QStringLiteral("--day-seconds erwartet eine Zahl von Sekunden ab 60"));
    return std::nullopt;
}

// The faults of the settings memory and of the adapter. Returns the exit
// code of a wrong value: a fault that silently does nothing would pass a
// test it should fail.
std::optional<int> readFaults(const QCommandLineParser& parser, const OptionList& o, Options& options)
{
    virelta_sim::MemoryFaults& memoryFaults = options.config.memoryFaults;
    const auto refuse = [](const QCommandLineOption& option, const QString& value, const char* why) {
        std::fprintf(stderr, "virelta-sim: --%s %s: %s\n", qPrintable(option.names().constFirst()), qPrintable(value), why);
        return 64;
    };
    if (parser.isSet(o.badSum)) {
        const QString value = parser.value(o.badSum);
        // The empty-tag test rejects a bare N, which readTagged itself accepts. A wrong sum needs
        // a tag whose frames it can spoil.
        if (!readTagged(value, memoryFaults.badSumTag, memoryFaults.badSumFrame) || memoryFaults.badSumTag.empty())
            return refuse(o.badSum, value, "erwartet TAG:N, TAG ein Kürzel beim Lesen, N ab 1");
        // A tag the memory answers without a check number is refused as well, since the fault
        // could never show.
        if (!virelta_sim::SettingsMemory::checkedTag(memoryFaults.badSumTag))
            return refuse(o.badSum, value, "die Antworten dieses Kürzels tragen keine Prüfzahl");
    }
    memoryFaults.loseLastSchedule = parser.isSet(o.loseLast);
    memoryFaults.noAckBlock = parser.value(o.noAck).toInt();
    memoryFaults.rejectBlock = parser.value(o.reject).toInt();
    if (parser.isSet(o.drop)) {
        const QString value = parser.value(o.drop);
        // Unlike --bad-sum, a bare N is allowed here and counts records across the whole upload,
        // as the option's help describes.
        if (!readTagged(value, memoryFaults.dropRecordTag, memoryFaults.dropRecord))
            return refuse(o.drop, value, "erwartet N oder TAG:N, TAG ein Kürzel beim Lesen, N ab 1");
    }
    if (parser.isSet(o.latency)) {
        const QString value = parser.value(o.latency);
        bool ok = false;
        options.latencyMs = value.toInt(&ok);
        // Example: "250" passes, while "-1", "1500" and "fast" are refused.
        if (!ok || options.latencyMs < 0 || options.latencyMs > 1000)
            return refuse(o.latency, value, "erwartet Millisekunden von 0 bis 1000");
    }
    if (parser.isSet(o.noise)) {
        const QString value = parser.value(o.noise);
        bool ok = false;
        memoryFaults.noise = value.toDouble(&ok);
        // The range test is written negated, so NaN, which fails every comparison, is refused as
        // well.
        if (!ok || !(memoryFaults.noise >= 0 && memoryFaults.noise <= 1))
            return refuse(o.noise, value, "erwartet eine Wahrscheinlichkeit von 0 bis 1");
    }
    memoryFaults.lateAck = parser.isSet(o.lateAck);
    return std::nullopt;
}

// Reads the command line into options. Returns the exit code when the
// program ends here (--help, a wrong option or value).
std::optional<int> readOptions(const QCoreApplication& app, Options& options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulierte Virelta-Steuerung an einem Pseudo-Terminal."));
    const OptionList o;
    o.addTo(parser);
    // An exit code here means --help or an unusable command line. The value checks below run only
    // on a parsed one.
    if (auto exitCode = lumivox::readCommandLine(parser, app.arguments()))
        return exitCode;
    if (auto exitCode = readController(parser, o, options.config))
        return exitCode;
    options.verbose = parser.isSet(o.verbose);
    if (auto exitCode = readFaults(parser, o, options))
        return exitCode;
    if (parser.isSet(o.device))
        options.device = parser.value(o.device);
    options.linkPath = parser.value(o.link);
    if (parser.isSet(o.memory))
        options.memoryFile = parser.value(o.memory);
    if (parser.isSet(o.dump))
        options.dumpFile = parser.value(o.dump);
    options.baud = parser.value(o.baud).toInt();
    options.chunks = parser.isSet(o.chunks);
    options.paceInput = parser.isSet(o.paceInput);
    return std::nullopt;
}

void makeRaw(int fd, bool setSpeed)
{
    termios tio{};
    // If the terminal settings cannot be read, the line is left as it is.
    if (tcgetattr(fd, &tio) != 0)
        return;
    // Raw mode passes every byte unchanged, without echo, line editing or CR translation, so
    // CR-ended commands reach readLine as sent.
    cfmakeraw(&tio);
    // Only a real device gets 9600 baud both ways, driver XON/XOFF in both directions, modem lines
    // ignored (CLOCAL) and the receiver on (CREAD). A pseudo-terminal is only made raw.
    if (setSpeed) {
        cfsetispeed(&tio, B9600);
        cfsetospeed(&tio, B9600);
        tio.c_iflag |= IXON | IXOFF;
        tio.c_cflag |= CLOCAL | CREAD;
    }
    tcsetattr(fd, TCSANOW, &tio);
}

struct Line {
    int fd = -1;
    int heldSlave = -1;   // keeps the pty alive while the PC closes and reopens it
    QString path;
};

bool openPseudoTerminal(Line& line)
{
    // The line is non-blocking, so read in readLine returns at once when nothing is left and never
    // stalls the event loop.
    line.fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (line.fd < 0 || grantpt(line.fd) != 0 || unlockpt(line.fd) != 0)
        return false;
    const char* name = ptsname(line.fd);
    if (!name)
        return false;
    line.path = QString::fromLocal8Bit(name);
    // Terminal settings belong to the pseudo-terminal, so making this held end raw means the PC's
    // end opens already raw. If this open fails, the line is still used.
    line.heldSlave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (line.heldSlave >= 0)
        makeRaw(line.heldSlave, false);
    return true;
}

bool openDevice(Line& line, const QString& device)
{
    line.fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (line.fd < 0)
        return false;
    makeRaw(line.fd, true);
    line.path = device;
    return true;
}

// Opens the line, lays the symbolic link to it and announces its path on
// stdout. Returns the exit code when it cannot.
std::optional<int> openLine(const Options& options, Line& line)
{
    // errno in the message below is the one left by whichever of the opening calls failed.
    const bool opened = options.device ? openDevice(line, *options.device) : openPseudoTerminal(line);
    if (!opened) {
        std::fprintf(stderr, "virelta-sim: Leitung kann nicht geöffnet werden: %s\n", std::strerror(errno));
        return 1;
    }
    if (!options.linkPath.isEmpty()) {
        // An existing file at the link path is removed first, since QFile::link does not overwrite
        // one.
        QFile::remove(options.linkPath);
        if (!QFile::link(line.path, options.linkPath)) {
            std::fprintf(stderr, "virelta-sim: Link %s kann nicht angelegt werden\n", qPrintable(options.linkPath));
            return 1;
        }
    }
    // The path is the first line of stdout. Flushing makes it appear at once even when stdout is a
    // pipe read by a test.
    std::printf("%s\n", qPrintable(line.path));
    std::fflush(stdout);
    return std::nullopt;
}

bool loadMemory(const QString& path, virelta_sim::Controller& controller)
{
    QFile file(path);
    int badLine = 0;
    if (!file.open(QIODevice::ReadOnly) || !controller.memory().load(file.readAll().toStdString(), &badLine)) {
        std::fprintf(stderr, "virelta-sim: Speicherdatei %s kann nicht geladen werden (Zeile %d)\n", qPrintable(file.fileName()), badLine);
        return false;
    }
    return true;
}

void dumpMemory(const QString& path, virelta_sim::Controller& controller)
{
    QFile file(path);
    // A failed dump is only reported; the exit code stays the one returned by the event loop.
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(controller.memory().dump())) < 0)
        std::fprintf(stderr, "virelta-sim: Speicherdatei %s kann nicht geschrieben werden\n", qPrintable(file.fileName()));
}

// The controller on its line: what the PC sends goes in (XON and XOFF hold
// the replies), the replies go out through the pacer.
class Simulation {
public:
    Simulation(const Options& options, int fd, virelta_sim::Controller& controller)
        : fd_(fd),
          verbose_(options.verbose),
          controller_(controller),
          pacer_(fd, options.baud, options.chunks, options.config.seed, options.paceInput),
          // With --pace-input the controller sees each character of the PC
          // only when it would have arrived on a line at the baud rate.
          inputBaud_(options.paceInput ? options.baud : 0),
          inbox_([this](const std::string& bytes) { take(bytes); }, inputBaud_)
    {
        // Without --latency-ms, or with 0, the pacer's adapter latency is left untouched.
        if (options.latencyMs > 0)
            pacer_.setAdapterLatency(options.latencyMs);
        // Times passed to the controller count seconds from here, not from program start.
        clock_.start();
    }

    // The line has characters to read.
    void readLine()
    {
        char bytes[512];
        // At most 512 bytes are read per notification.
        const ssize_t n = ::read(fd_, bytes, sizeof bytes);
        // Zero bytes or an error such as EAGAIN are ignored, and the notifier keeps watching the
        // line.
        if (n <= 0)
            return;
        // XOFF and XON from the PC hold and release what is being sent.
        std::string input;
        for (ssize_t i = 0; i < n; ++i) {
            // When XOFF and XON arrive in one read, the later one decides whether the pacer stays
            // held.
            if (bytes[i] == kXoff || bytes[i] == kXon)
                pacer_.setHeld(bytes[i] == kXoff);
            else
                input += bytes[i];
        }
        // With --pace-input the bytes wait in inbox_, which hands them to take at the input baud
        // rate. Otherwise the controller gets them at once.
        if (inputBaud_ > 0)
            inbox_.send(input);
        else
            take(input);
    }

    // SIGUSR1 and the quitting signals are acted on here, outside the handler.
    void followSignals(QCoreApplication& app)
    {
        // The handler only sets flags. The controller, the pacer and stdout are touched here in
        // the event loop, at most about 50 ms after the signal.
        if (toggleSilence) {
            toggleSilence = 0;
            controller_.setSilent(!controller_.forcedSilent());
            // Queued replies are dropped when going silent, so nothing produced before the switch
            // trickles out afterwards.
            if (controller_.forcedSilent())
                pacer_.drop();
            // From this line on the new state holds: tests wait for it.
            std::printf("%s\n", controller_.forcedSilent() ? "silent" : "answering");
            std::fflush(stdout);
        }
        // quit makes app.exec return in run, after which main writes the dump and closes the line.
        if (quitRequested)
            app.quit();
    }

private:
    void take(const std::string& input)
    {
        // Elapsed milliseconds become seconds: 12345 ms gives 12.345, the same time stamp
        // --verbose prints.
        controller_.receive(input, clock_.elapsed() / 1000.0);
        // The received list is taken and discarded so it never grows. The command texts are taken
        // on every call but logged only with --verbose.
        controller_.takeReceived();
        const std::vector<std::string> commands = controller_.takeReceivedText();
        if (verbose_)
            for (const std::string& command : commands)
                std::fprintf(stderr, "%.3f %s\n", clock_.elapsed() / 1000.0, visible(command).c_str());
        // Replies go to the pacer, which sends them at the configured baud rate or at once with
        // --baud 0.
        if (controller_.hasOutput())
            pacer_.send(controller_.takeOutput());
    }

    int fd_;
    bool verbose_;
    virelta_sim::Controller& controller_;
    Pacer pacer_;
    QElapsedTimer clock_;
    int inputBaud_;
    // Members are initialised in declaration order, and inbox_ reads inputBaud_, so inputBaud_
    // must stay declared before inbox_.
    Pacer inbox_;
};

// Answers on the line until a signal ends the program; its exit code.
int run(QCoreApplication& app, const Options& options, const Line& line, virelta_sim::Controller& controller)
{
    Simulation simulation(options, line.fd, controller);
    // Reading and signal polling share this one event loop, so readLine and followSignals never
    // run at the same time.
    QSocketNotifier readable(line.fd, QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &app, [&] { simulation.readLine(); });
    QTimer signalPoll;
    QObject::connect(&signalPoll, &QTimer::timeout, &app, [&] { simulation.followSignals(app); });
    // Polling every 50 ms bounds the delay between a signal and its effect.
    signalPoll.start(50);
    return app.exec();
}

void closeLine(const Options& options, Line& line)
{
    // The link is removed so it does not point at a line that is no longer open.
    if (!options.linkPath.isEmpty())
        QFile::remove(options.linkPath);
    // The held end of a pseudo-terminal is closed as well; a real device never opens one.
    if (line.heldSlave >= 0)
        ::close(line.heldSlave);
    ::close(line.fd);
}

}  // namespace

int main(int argc, char** argv)
{
    lumivox::quietQtMessages();
    QCoreApplication app(argc, argv);
    lumivox::setProgramIdentity("virelta-sim");
    lumivox::installGermanQtTranslations(app);

    Options options;
    if (auto exitCode = readOptions(app, options))
        return *exitCode;
    Line line;
    // The line is opened and announced before the handlers are installed. Until then SIGINT,
    // SIGTERM, SIGHUP and SIGUSR1 keep their default action and end the program.
    if (auto exitCode = openLine(options, line))
        return *exitCode;
    installSignalHandlers();

    // The controller is built only once the line is open. A memory file, if given, is loaded into
    // its settings memory before the first byte is read.
    virelta_sim::Controller controller(options.config);
    if (options.memoryFile && !loadMemory(*options.memoryFile, controller))
        return 1;
    const int rc = run(app, options, line, controller);
    // The dump is written after the event loop ends, so it holds the memory as the controller left
    // it, including everything uploaded during the run.
    if (options.dumpFile)
        dumpMemory(*options.dumpFile, controller);
    closeLine(options, line);
    return rc;
}
