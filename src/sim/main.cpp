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
#include <functional>
#include <random>
#include <termios.h>
#include <unistd.h>

#include "link/program_start.h"
#include "sim/virelta_controller.h"

namespace {

constexpr char kXoff = 0x13;
constexpr char kXon = 0x11;

volatile std::sig_atomic_t toggleSilence = 0;
volatile std::sig_atomic_t quitRequested = 0;

void onSignal(int signal)
{
    if (signal == SIGUSR1)
        toggleSilence = 1;
    else
        quitRequested = 1;
}

void makeRaw(int fd, bool setSpeed)
{
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return;
    cfmakeraw(&tio);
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
    line.fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (line.fd < 0 || grantpt(line.fd) != 0 || unlockpt(line.fd) != 0)
        return false;
    const char* name = ptsname(line.fd);
    if (!name)
        return false;
    line.path = QString::fromLocal8Bit(name);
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

// Sends the replies out: all at once, paced at a baud rate (ten bits a
// character), or in random small chunks so a reader sees partial frames.
class Pacer : public QObject {
public:
    static constexpr std::size_t kBacklog = 1 << 20;

    Pacer(int fd, int baud, bool randomChunks, unsigned seed, bool precise = false)
        : fd_(fd), baud_(baud), randomChunks_(randomChunks), random_(seed)
    {
        connect(&timer_, &QTimer::timeout, this, [this] { flush(); });
        timer_.setInterval(randomChunks_ ? 3 : precise ? 1 : 10);
        if (precise)
            timer_.setTimerType(Qt::PreciseTimer);
        clock_.start();
    }
    // Paced delivery to a function instead of the line (the PC's input).
    Pacer(std::function<void(const std::string&)> sink, int baud)
        : Pacer(-1, baud, false, 0, true)
    {
        sink_ = std::move(sink);
    }

    // A USB adapter between us and the PC: it passes on full packets at
    // once and holds a short rest back for ms milliseconds (FTDI's latency
    // timer).
    void setAdapterLatency(int ms)
    {
        latencyMs_ = ms;
        adapterTimer_.setSingleShot(true);
        adapterTimer_.setTimerType(Qt::PreciseTimer);
        connect(&adapterTimer_, &QTimer::timeout, this, [this] { passOn(adapter_.size()); });
    }

    // What has not gone out yet is lost, as when the cable is pulled.
    void drop()
    {
        adapter_.clear();
        adapterTimer_.stop();
        pending_.clear();
        timer_.stop();
        budget_ = 0;
    }

    void setHeld(bool held)
    {
        held_ = held;
        if (!held_ && !pending_.empty())
            send({});
    }

    void send(const std::string& bytes)
    {
        pending_ += bytes;
        if (held_)
            return;
        if (baud_ <= 0 && !randomChunks_) {
            writeOut(pending_.size());
            if (pending_.empty())
                return;
        }
        if (!timer_.isActive()) {
            clock_.restart();
            timer_.start();
        }
    }

private:
    void flush()
    {
        if (held_) {
            timer_.stop();
            budget_ = 0;
            return;
        }
        std::size_t allowed = pending_.size();
        if (randomChunks_) {
            allowed = std::uniform_int_distribution<std::size_t>(1, 40)(random_);
        } else if (baud_ > 0) {
            budget_ += clock_.nsecsElapsed() * 1e-9 * baud_ / 10.0;
            clock_.restart();
            allowed = static_cast<std::size_t>(budget_);
            budget_ -= static_cast<double>(std::min(allowed, pending_.size()));
        }
        writeOut(std::min(allowed, pending_.size()));
        if (pending_.empty()) {
            timer_.stop();
            budget_ = 0;
        }
    }

    void writeOut(std::size_t count)
    {
        if (count == 0)
            return;
        if (sink_) {
            const std::string bytes = pending_.substr(0, count);
            pending_.erase(0, count);
            sink_(bytes);
            return;
        }
        if (latencyMs_ > 0) {
            if (adapter_.empty())
                adapterTimer_.start(latencyMs_);
            adapter_ += pending_.substr(0, count);
            pending_.erase(0, count);
            passOn(adapter_.size() / kPacket * kPacket);
            return;
        }
        const ssize_t written = ::write(fd_, pending_.data(), count);
        // A full line buffer is a reader that is behind: unpaced replies wait
        // for it. Only a backlog nobody takes is lost, as on a real line
        // without a listener.
        if (written < 0 && errno == EAGAIN && pending_.size() < kBacklog)
            return;
        pending_.erase(0, written > 0 ? static_cast<std::size_t>(written) : count);
    }

    // Bytes the adapter holds go to the line, up to count of them.
    void passOn(std::size_t count)
    {
        while (count > 0) {
            const ssize_t written = ::write(fd_, adapter_.data(), count);
            if (written <= 0)
                break;
            adapter_.erase(0, static_cast<std::size_t>(written));
            count -= static_cast<std::size_t>(written);
        }
        if (adapter_.empty())
            adapterTimer_.stop();
        else if (!adapterTimer_.isActive())
            adapterTimer_.start(latencyMs_);
    }

    // Payload bytes of one USB packet of an FTDI adapter.
    static constexpr std::size_t kPacket = 62;

    int fd_;
    int latencyMs_ = 0;
    std::string adapter_;
    QTimer adapterTimer_;
    int baud_;
    bool randomChunks_;
    std::mt19937 random_;
    std::string pending_;
    QTimer timer_;
    QElapsedTimer clock_;
    double budget_ = 0;
    bool held_ = false;
    std::function<void(const std::string&)> sink_;
};

// A command as one log line: CR and other control characters written out.
std::string visible(const std::string& text)
{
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
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 2)
        return false;
    bool ok = false;
    n = parts.constLast().toInt(&ok);
    tag = parts.size() == 2 ? parts[0].toStdString() : std::string();
    return ok && n >= 1 && (parts.size() == 1 || virelta_sim::SettingsMemory::knownTag(tag));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    lumivox::setProgramIdentity("virelta-sim");
    lumivox::installGermanQtTranslations(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulierte Virelta-Steuerung an einem Pseudo-Terminal."));
    const QCommandLineOption deviceOpt(QStringLiteral("device"), QStringLiteral("Diese serielle Schnittstelle statt eines Pseudo-Terminals benutzen."), QStringLiteral("Pfad"));
    const QCommandLineOption linkOpt(QStringLiteral("link"), QStringLiteral("Pfad als symbolischen Link auf das Leitungsende anlegen (bleibt über Neustarts gleich)."), QStringLiteral("Pfad"));
    const QCommandLineOption kindOpt(QStringLiteral("kind"), QStringLiteral("conservatory (Wintergarten, Vorgabe), shading (Beschattung) oder plain (ohne Sensoren)."), QStringLiteral("Art"), QStringLiteral("conservatory"));
    const QCommandLineOption motorsOpt(QStringLiteral("motors"), QStringLiteral("Zahl der Motoren 1-8 (Vorgabe 8)."), QStringLiteral("n"), QStringLiteral("8"));
    const QCommandLineOption timesOpt(QStringLiteral("times"), QStringLiteral("Schaltzeiten je Tag 1-8 (Vorgabe 8)."), QStringLiteral("n"), QStringLiteral("8"));
    const QCommandLineOption identityOpt(QStringLiteral("identity"), QStringLiteral("Kennung; ersetzt --kind, --motors und --times."), QStringLiteral("Text"));
    const QCommandLineOption firmwareOpt(QStringLiteral("firmware"), QStringLiteral("Firmware-Text (Vorgabe 5.509)."), QStringLiteral("Text"), QStringLiteral("5.509"));
    const QCommandLineOption noSignalOpt(QStringLiteral("no-time-signal"), QStringLiteral("Das Datum 01.01.00 melden: noch kein DCF77-Zeitsignal empfangen."));
    const QCommandLineOption baudOpt(QStringLiteral("baud"), QStringLiteral("Antworten mit dieser Baudrate senden; 0 sendet sofort (Vorgabe 9600)."), QStringLiteral("Baud"), QStringLiteral("9600"));
    const QCommandLineOption chunksOpt(QStringLiteral("chunks"), QStringLiteral("Antworten in zufälligen kleinen Stücken senden."));
    const QCommandLineOption latencyOpt(QStringLiteral("latency-ms"), QStringLiteral("Wie ein USB-Adapter kurze Antworten N ms zurückhalten (volle Pakete zu 62 Zeichen gehen sofort)."), QStringLiteral("N"));
    const QCommandLineOption silentAfterOpt(QStringLiteral("silent-after"), QStringLiteral("Nach so vielen Sekunden nicht mehr antworten."), QStringLiteral("s"));
    const QCommandLineOption silentForOpt(QStringLiteral("silent-for"), QStringLiteral("Nach so vielen stummen Sekunden wieder antworten."), QStringLiteral("s"));
    const QCommandLineOption garbageOpt(QStringLiteral("garbage"), QStringLiteral("Zeichenmüll zwischen die Antworten senden."));
    const QCommandLineOption corruptOpt(QStringLiteral("corrupt-every"), QStringLiteral("Jede n-te Antwort beschädigen."), QStringLiteral("n"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Startwert der zufälligen Fehler und Stücke."), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption logEntriesOpt(QStringLiteral("log-entries"), QStringLiteral("Einträge im Logbuch beim Start (Vorgabe 250)."), QStringLiteral("n"), QStringLiteral("250"));
    const QCommandLineOption logBadCheckOpt(QStringLiteral("log-bad-check"), QStringLiteral("Logbuch-Eintrag n mit falscher Prüfzahl senden."), QStringLiteral("n"));
    const QCommandLineOption logNoEndOpt(QStringLiteral("log-no-end"), QStringLiteral("Kein Lesen des Logbuchs mit dem Ende-Eintrag abschließen."));
    const QCommandLineOption verboseOpt(QStringLiteral("verbose"), QStringLiteral("Jeden empfangenen Befehl mit seinen Feldern auf stderr protokollieren (CR als \\r geschrieben)."));
    const QCommandLineOption dcfOpt(QStringLiteral("dcf-seconds"), QStringLiteral("Den DCF-77 Empfangs-Indikator so viele Sekunden nach dem Start beenden (Vorgabe 30)."), QStringLiteral("s"), QStringLiteral("30"));
    parser.addOptions({deviceOpt, linkOpt, kindOpt, motorsOpt, timesOpt, identityOpt, firmwareOpt, noSignalOpt, baudOpt,
                       chunksOpt, silentAfterOpt, silentForOpt, garbageOpt, corruptOpt, seedOpt, verboseOpt, dcfOpt});
    parser.addOptions({logEntriesOpt, logBadCheckOpt, logNoEndOpt});
    const QCommandLineOption memoryOpt(QStringLiteral("memory"), QStringLiteral("Den Einstellungsspeicher aus dieser Datei laden (wie --dump sie schreibt)."), QStringLiteral("Datei"));
    const QCommandLineOption dumpOpt(QStringLiteral("dump"), QStringLiteral("Den Einstellungsspeicher beim Beenden in diese Datei schreiben."), QStringLiteral("Datei"));
    const QCommandLineOption badSumOpt(QStringLiteral("bad-sum"), QStringLiteral("Antwort N des Kürzels TAG mit falscher Prüfzahl senden."), QStringLiteral("TAG:N"));
    const QCommandLineOption loseLastOpt(QStringLiteral("lose-last-sfs"), QStringLiteral("Die letzte Schaltzeit nie senden."));
    const QCommandLineOption noAckOpt(QStringLiteral("no-ack"), QStringLiteral("Übertragungsblock N annehmen, aber nicht quittieren."), QStringLiteral("n"));
    const QCommandLineOption rejectOpt(QStringLiteral("reject"), QStringLiteral("Übertragungsblock N mit einem Fehler quittieren."), QStringLiteral("n"));
    const QCommandLineOption dropOpt(QStringLiteral("drop-record"), QStringLiteral("Datensatz N der Übertragung (insgesamt, oder den N-ten des Kürzels TAG) quittieren, ohne ihn zu speichern."), QStringLiteral("[TAG:]N"));
    const QCommandLineOption noiseOpt(QStringLiteral("noise"), QStringLiteral("Jede Antwort beim Lesen, die eine Prüfzahl trägt, mit der Wahrscheinlichkeit P (0-1, aus --seed) mit falscher Prüfzahl senden."), QStringLiteral("P"));
    const QCommandLineOption lateAckOpt(QStringLiteral("late-ack"), QStringLiteral("Nach dem letzten Übertragungsblock eine verirrte Quittung vor die Antwort auf den nächsten Befehl setzen."));
    const QCommandLineOption paceInputOpt(QStringLiteral("pace-input"), QStringLiteral("Auch die Zeichen des PCs millisekundengenau mit der Baudrate zustellen (für Messungen)."));
    parser.addOptions({latencyOpt, paceInputOpt, memoryOpt, dumpOpt, badSumOpt, loseLastOpt, noAckOpt, rejectOpt, dropOpt, noiseOpt, lateAckOpt});
    const QCommandLineOption daySecondsOpt(QStringLiteral("day-seconds"), QStringLiteral("Ein simulierter Tag der Messwerte (Sonne, Temperaturen) dauert so viele Sekunden (Vorgabe 86400: er folgt der Uhr; Wolken, Böen und Schauer aus --seed)."), QStringLiteral("s"), QStringLiteral("86400"));
    parser.addOption(daySecondsOpt);
    if (auto exitCode = lumivox::readCommandLine(parser, app.arguments()))
        return *exitCode;

    virelta_sim::Config config;
    const QString kind = parser.value(kindOpt);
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
    config.identity = parser.isSet(identityOpt)
                          ? parser.value(identityOpt).toLatin1().toStdString()
                          : virelta_sim::makeIdentity(config.kind, parser.value(motorsOpt).toInt(),
                                                      parser.value(timesOpt).toInt());
    config.firmware = parser.value(firmwareOpt).toLatin1().toStdString();
    config.timeSignal = !parser.isSet(noSignalOpt);
    config.startEpoch = static_cast<long long>(std::time(nullptr));
    config.seed = parser.value(seedOpt).toUInt();
    if (parser.isSet(silentAfterOpt))
        config.faults.silentAfter = parser.value(silentAfterOpt).toDouble();
    if (parser.isSet(silentForOpt))
        config.faults.silentFor = parser.value(silentForOpt).toDouble();
    config.faults.garbage = parser.isSet(garbageOpt);
    config.faults.corruptEvery = parser.value(corruptOpt).toInt();
    config.logbookEntries = std::clamp(parser.value(logEntriesOpt).toInt(), 0, static_cast<int>(virelta_sim::Logbook::kCapacity));
    config.faults.logbook.badCheckAt = parser.value(logBadCheckOpt).toInt();
    config.faults.logbook.noEndFrame = parser.isSet(logNoEndOpt);
    config.timeSignalSeconds = parser.value(dcfOpt).toDouble();
    config.clockAtStart = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    bool daySecondsOk = false;
    config.daySeconds = parser.value(daySecondsOpt).toDouble(&daySecondsOk);
    if (!daySecondsOk || config.daySeconds < 60)
        return lumivox::wrongUsage(parser, QStringLiteral("--day-seconds erwartet eine Zahl von Sekunden ab 60"));
    const bool verbose = parser.isSet(verboseOpt);
    virelta_sim::MemoryFaults& memoryFaults = config.memoryFaults;
    // A fault that silently does nothing would pass a test it should fail.
    const auto refuse = [](const QCommandLineOption& option, const QString& value, const char* why) {
        std::fprintf(stderr, "virelta-sim: --%s %s: %s\n", qPrintable(option.names().constFirst()), qPrintable(value), why);
        return 64;
    };
    if (parser.isSet(badSumOpt)) {
        const QString value = parser.value(badSumOpt);
        if (!readTagged(value, memoryFaults.badSumTag, memoryFaults.badSumFrame) || memoryFaults.badSumTag.empty())
            return refuse(badSumOpt, value, "erwartet TAG:N, TAG ein Kürzel beim Lesen, N ab 1");
        if (!virelta_sim::SettingsMemory::checkedTag(memoryFaults.badSumTag))
            return refuse(badSumOpt, value, "die Antworten dieses Kürzels tragen keine Prüfzahl");
    }
    memoryFaults.loseLastSchedule = parser.isSet(loseLastOpt);
    memoryFaults.noAckBlock = parser.value(noAckOpt).toInt();
    memoryFaults.rejectBlock = parser.value(rejectOpt).toInt();
    if (parser.isSet(dropOpt)) {
        const QString value = parser.value(dropOpt);
        if (!readTagged(value, memoryFaults.dropRecordTag, memoryFaults.dropRecord))
            return refuse(dropOpt, value, "erwartet N oder TAG:N, TAG ein Kürzel beim Lesen, N ab 1");
    }
    int latencyMs = 0;
    if (parser.isSet(latencyOpt)) {
        const QString value = parser.value(latencyOpt);
        bool ok = false;
        latencyMs = value.toInt(&ok);
        if (!ok || latencyMs < 0 || latencyMs > 1000)
            return refuse(latencyOpt, value, "erwartet Millisekunden von 0 bis 1000");
    }
    if (parser.isSet(noiseOpt)) {
        const QString value = parser.value(noiseOpt);
        bool ok = false;
        memoryFaults.noise = value.toDouble(&ok);
        if (!ok || !(memoryFaults.noise >= 0 && memoryFaults.noise <= 1))
            return refuse(noiseOpt, value, "erwartet eine Wahrscheinlichkeit von 0 bis 1");
    }
    memoryFaults.lateAck = parser.isSet(lateAckOpt);

    Line line;
    const bool opened = parser.isSet(deviceOpt) ? openDevice(line, parser.value(deviceOpt)) : openPseudoTerminal(line);
    if (!opened) {
        std::fprintf(stderr, "virelta-sim: Leitung kann nicht geöffnet werden: %s\n", std::strerror(errno));
        return 1;
    }
    QString linkPath = parser.value(linkOpt);
    if (!linkPath.isEmpty()) {
        QFile::remove(linkPath);
        if (!QFile::link(line.path, linkPath)) {
            std::fprintf(stderr, "virelta-sim: Link %s kann nicht angelegt werden\n", qPrintable(linkPath));
            return 1;
        }
    }
    std::printf("%s\n", qPrintable(line.path));
    std::fflush(stdout);

    struct sigaction action{};
    action.sa_handler = onSignal;
    sigaction(SIGUSR1, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);

    virelta_sim::Controller controller(config);
    if (parser.isSet(memoryOpt)) {
        QFile file(parser.value(memoryOpt));
        int badLine = 0;
        if (!file.open(QIODevice::ReadOnly) || !controller.memory().load(file.readAll().toStdString(), &badLine)) {
            std::fprintf(stderr, "virelta-sim: Speicherdatei %s kann nicht geladen werden (Zeile %d)\n", qPrintable(file.fileName()), badLine);
            return 1;
        }
    }
    Pacer pacer(line.fd, parser.value(baudOpt).toInt(), parser.isSet(chunksOpt), config.seed, parser.isSet(paceInputOpt));
    if (latencyMs > 0)
        pacer.setAdapterLatency(latencyMs);
    QElapsedTimer clock;
    clock.start();

    const auto take = [&](const std::string& input) {
        controller.receive(input, clock.elapsed() / 1000.0);
        controller.takeReceived();
        const std::vector<std::string> commands = controller.takeReceivedText();
        if (verbose)
            for (const std::string& command : commands)
                std::fprintf(stderr, "%.3f %s\n", clock.elapsed() / 1000.0, visible(command).c_str());
        if (controller.hasOutput())
            pacer.send(controller.takeOutput());
    };
    // With --pace-input the controller sees each character of the PC only
    // when it would have arrived on a line at the baud rate.
    const int inputBaud = parser.isSet(paceInputOpt) ? parser.value(baudOpt).toInt() : 0;
    Pacer inbox([&](const std::string& bytes) { take(bytes); }, inputBaud);

    QSocketNotifier readable(line.fd, QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &app, [&] {
        char bytes[512];
        const ssize_t n = ::read(line.fd, bytes, sizeof bytes);
        if (n <= 0)
            return;
        // XOFF and XON from the PC hold and release what is being sent.
        std::string input;
        for (ssize_t i = 0; i < n; ++i) {
            if (bytes[i] == kXoff || bytes[i] == kXon)
                pacer.setHeld(bytes[i] == kXoff);
            else
                input += bytes[i];
        }
        if (inputBaud > 0)
            inbox.send(input);
        else
            take(input);
    });

    QTimer signalPoll;
    QObject::connect(&signalPoll, &QTimer::timeout, &app, [&] {
        if (toggleSilence) {
            toggleSilence = 0;
            controller.setSilent(!controller.forcedSilent());
            if (controller.forcedSilent())
                pacer.drop();
            // From this line on the new state holds: tests wait for it.
            std::printf("%s\n", controller.forcedSilent() ? "silent" : "answering");
            std::fflush(stdout);
        }
        if (quitRequested)
            app.quit();
    });
    signalPoll.start(50);

    const int rc = app.exec();
    if (parser.isSet(dumpOpt)) {
        QFile file(parser.value(dumpOpt));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(controller.memory().dump())) < 0)
            std::fprintf(stderr, "virelta-sim: Speicherdatei %s kann nicht geschrieben werden\n", qPrintable(file.fileName()));
    }
    if (!linkPath.isEmpty())
        QFile::remove(linkPath);
    if (line.heldSlave >= 0)
        ::close(line.heldSlave);
    ::close(line.fd);
    return rc;
}
