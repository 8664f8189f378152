/*
 * Turns a failed open of a serial device into a German message for the user and, on Unix, gathers
 * the facts that message needs. probeDevice opens the device itself and classifies errno through
 * classifyOpenError. It then adds facts by problem: lock files for a busy port, group membership
 * for a permission error, and the sighting record for a missing device. portOpenFailureText picks
 * its text by the same classification. noteDeviceSeen must be called as devices show up, or
 * vanishedRightAfterAppearing has nothing to compare.
 */
#include "serial/port_problem.h"
#include "serial/system_error_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSerialPort>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace lumivox {

PortProblem classifyOpenError(int error)
{
    // EAGAIN counts as Busy along with EBUSY. Any value not listed, -1 included, is Other, whose
    // message shows systemText.
    switch (error) {
    case 0:
        return PortProblem::None;
    case EACCES:
    case EPERM:
        return PortProblem::NoPermission;
    case EBUSY:
    case EAGAIN:
        return PortProblem::Busy;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return PortProblem::Missing;
    case EIO:
        return PortProblem::InputOutput;
    default:
        return PortProblem::Other;
    }
}

namespace {

QString quoted(const QString& text)
{
    // German quotation marks, low opening and high closing.
    return QStringLiteral("\u201e%1\u201c").arg(text);
}

QString permissionText(const PortFacts& f)
{
    QString text = QStringLiteral("Keine Berechtigung f\u00fcr %1.").arg(f.device);
    // Advice follows what is known. Without group or user there is a general hint. If the process
    // already has the group, the device's own mode bits are the limit. If only the group database
    // lists the user, a new login is due. Otherwise the message gives the usermod command with the
    // real names, so group dialout and user x give "sudo usermod -aG dialout x".
    if (f.group.isEmpty() || f.user.isEmpty())
        return text + QStringLiteral(" Bitte pr\u00fcfen Sie, welcher Gruppe das Ger\u00e4t geh\u00f6rt, und nehmen Sie "
                                     "Ihren Benutzer in diese Gruppe auf; danach ab- und wieder anmelden.");
    if (f.inGroupNow)
        return text + QStringLiteral(" Ihr Benutzer %1 ist in der Gruppe %2, der das Ger\u00e4t geh\u00f6rt; die Rechte "
                                     "des Ger\u00e4ts sind enger gesetzt. Bitte lassen Sie sie von Ihrem "
                                     "Systemverwalter pr\u00fcfen.")
                          .arg(quoted(f.user), quoted(f.group));
    if (f.inGroupDatabase)
        return text + QStringLiteral(" Ihr Benutzer %1 ist in die Gruppe %2 aufgenommen, aber das gilt erst nach einer "
                                     "neuen Anmeldung: bitte ab- und wieder anmelden (oder den Rechner neu starten).")
                          .arg(quoted(f.user), quoted(f.group));
    return text + QStringLiteral(" Das Ger\u00e4t geh\u00f6rt der Gruppe %1, in der Ihr Benutzer %2 nicht ist. Abhilfe: "
                                 "im Terminal %3 eingeben, danach ab- und wieder anmelden.")
                      .arg(quoted(f.group), quoted(f.user),
                           quoted(QStringLiteral("sudo usermod -aG %1 %2").arg(f.group, f.user)));
}

QString busyText(const PortFacts& f)
{
    QString text = QStringLiteral("%1 wird von einem anderen Programm benutzt").arg(f.device);
    // lockOwner 0 means no holder was found. The name appears only when /proc gave one.
    if (f.lockOwner > 0)
        text += f.lockOwnerName.isEmpty()
                    ? QStringLiteral(" (Prozess %1)").arg(f.lockOwner)
                    : QStringLiteral(" (Prozess %1: %2)").arg(QString::number(f.lockOwner), f.lockOwnerName);
    return text + QStringLiteral(". Bitte beenden Sie es (etwa ein Terminalprogramm) und verbinden Sie erneut.");
}

QString missingText(const PortFacts& f)
{
    // Set by probeDevice from vanishedRightAfterAppearing; it replaces the plain "not present"
    // text.
    if (f.vanishedRightAfterPlugging)
        return QStringLiteral("%1 verschwand gleich nach dem Einstecken. Auf manchen Systemen beansprucht der Dienst "
                              "brltty (f\u00fcr Braillezeilen) solche Adapter; wer keine Braillezeile benutzt, kann "
                              "ihn mit %2 entfernen und den Adapter neu einstecken.")
            .arg(f.device, quoted(QStringLiteral("sudo apt remove brltty")));
    QString text = QStringLiteral("%1 ist nicht vorhanden. Bitte stecken Sie den Adapter ein oder w\u00e4hlen Sie eine "
                                  "andere COM-Nummer.")
                       .arg(f.device);
#ifdef Q_OS_WIN
    text += QStringLiteral(" Welche Nummer der Adapter hat, zeigt der Ger\u00e4te-Manager unter "
                           "\u201eAnschl\u00fcsse (COM & LPT)\u201c.");
#endif
    return text;
}

}  // namespace

int errnoOfSerialPortError(int serialPortError)
{
    // Maps QSerialPort's error codes onto errno so that classifyOpenError can handle them.
    // PermissionError and OpenError both map to EBUSY and so read as Busy. Any other code gives
    // -1, which is Other.
    switch (static_cast<QSerialPort::SerialPortError>(serialPortError)) {
    case QSerialPort::NoError:
        return 0;
    case QSerialPort::DeviceNotFoundError:
        return ENOENT;
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
        return EBUSY;
    case QSerialPort::ResourceError:
        return EIO;
    default:
        return -1;
    }
}

QString portOpenFailureText(const PortFacts& facts)
{
    switch (classifyOpenError(facts.error)) {
    case PortProblem::None:
        return QString();
    case PortProblem::NoPermission:
        return permissionText(facts);
    case PortProblem::Busy:
        return busyText(facts);
    case PortProblem::Missing:
        return missingText(facts);
    case PortProblem::InputOutput:
        return QStringLiteral("%1 meldet einen Ein-/Ausgabefehler. Bitte ziehen Sie den Adapter ab, stecken Sie ihn "
                              "wieder ein und verbinden Sie erneut.")
            .arg(facts.device);
    case PortProblem::Other:
        break;
    }
    // Other lands here, as does any value outside the listed cases.
    return QStringLiteral("%1 l\u00e4sst sich nicht \u00f6ffnen: %2").arg(facts.device, facts.systemText);
}

namespace {

// Both times are in milliseconds since the epoch, and 0 means not yet. A set vanished marks the
// end of the last appearance.
struct Sighting {
    qint64 appeared = 0;   // ms since epoch
    qint64 vanished = 0;
};

QHash<QString, Sighting>& sightings()
{
    static QHash<QString, Sighting> seen;
    return seen;
}

}  // namespace

void noteDeviceSeen(const QString& device)
{
    Sighting& s = sightings()[device];
    // A device is stamped anew when it is first seen or when it had vanished. While it stays
    // present, repeated calls keep the first time, so appeared does not creep forward.
    if (s.appeared == 0 || s.vanished != 0)
        s = {QDateTime::currentMSecsSinceEpoch(), 0};
}

bool vanishedRightAfterAppearing(const QString& device)
{
    const auto it = sightings().find(device);
    if (it == sightings().end())
        return false;
    // The vanishing is stamped once, at the first check that finds the path gone, and later calls
    // compare the same two times. Appeared at 10000 ms and found gone at 11500 ms gives 1500,
    // which is ≤ 2000, so true.
    if (it->vanished == 0) {
        if (QFileInfo::exists(device))
            return false;
        it->vanished = QDateTime::currentMSecsSinceEpoch();
    }
    // The device list is looked at about once a second.
    return it->vanished - it->appeared <= 2000;
}

QString& deviceFolder()
{
    static QString folder = QStringLiteral("/dev");
    return folder;
}

QString lockFileName(const QString& device)
{
    // As the serial port names its lock: the port's name is the path below
    // /dev, else the whole path.
    const QString below = deviceFolder() + QLatin1Char('/');
    // /dev/ttyUSB0 gives LCK..ttyUSB0 and /dev/serial/by-id/x gives LCK..serial_by-id_x. A path
    // outside deviceFolder keeps its whole text with '/' replaced, so /tmp/p gives LCK.._tmp_p.
    QString name = device.startsWith(below) ? device.mid(below.size()) : device;
    return QStringLiteral("LCK..") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

#ifdef Q_OS_UNIX

QStringList& lockFolders()
{
    // The serial port's own folders (it takes the first it may write in),
    // and those of other programs.
    static QStringList folders = {
        QStringLiteral("/run/lock"),        QStringLiteral("/var/lock"),       QStringLiteral("/var/lock/lockdev"),
        QStringLiteral("/etc/locks"),       QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
        QStringLiteral("/tmp"),             QStringLiteral("/var/tmp"),
    };
    return folders;
}

namespace {

QString groupName(gid_t gid)
{
    const group* g = getgrgid(gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString();
}

bool inGroupsNow(gid_t gid)
{
    // Checks the effective group and the supplementary groups, which are what the kernel checks
    // for this process now. getgroups(0, nullptr) only asks for the count. A group added to the
    // database after login is not in this list.
    if (getegid() == gid)
        return true;
    const int n = getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == gid)
            return true;
    return false;
}

bool inGroupDatabase(const passwd& user, gid_t gid)
{
    if (user.pw_gid == gid)
        return true;
    int n = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    // getgrouplist returns -1 when 64 entries are too few and sets n to the size needed, so a
    // second call with the larger vector follows. After success, n is the number of groups found.
    if (getgrouplist(user.pw_name, user.pw_gid, groups.data(), &n) < 0) {
        groups.resize(static_cast<std::size_t>(n));
        if (getgrouplist(user.pw_name, user.pw_gid, groups.data(), &n) < 0)
            return false;
    }
    for (int i = 0; i < n; ++i)
        if (groups[static_cast<std::size_t>(i)] == gid)
            return true;
    return false;
}

void gatherPermissionFacts(const QString& device, PortFacts* facts)
{
    struct stat info {};
    // When stat fails, group and user stay empty, and permissionText falls back to its general
    // hint.
    if (stat(QFile::encodeName(device).constData(), &info) != 0)
        return;
    facts->group = groupName(info.st_gid);
    if (const passwd* user = getpwuid(getuid())) {
        facts->user = QString::fromLocal8Bit(user->pw_name);
        facts->inGroupDatabase = inGroupDatabase(*user, info.st_gid);
    }
    facts->inGroupNow = inGroupsNow(info.st_gid);
}

QString processName(pid_t pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    // Reads at most 64 bytes. comm ends with a line end, which trimmed drops. An unreadable file
    // gives an empty name, and busyText then shows the process number alone.
    return QString::fromLocal8Bit(comm.read(64)).trimmed();
}

// The live process a lock file names, or 0. The usual form is text (the
// pid first); old programs wrote the pid as a binary int and nothing else,
// whose high byte, zero for any pid, tells it from text.
pid_t lockHolder(const QString& path)
{
    QFile lock(path);
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = lock.read(64);
    bool ok = false;
    qlonglong pid = 0;
    // Exactly sizeof(int) bytes that hold a zero byte are read as a binary pid; a text pid of that
    // length has no zero byte. Text is taken from its first trimmed line, so "  1234\n" gives
    // 1234.
    if (head.size() == static_cast<qsizetype>(sizeof(int)) && head.contains('\0')) {
        int binary = 0;
        std::memcpy(&binary, head.constData(), sizeof binary);
        pid = binary;
        ok = true;
    } else {
        pid = head.trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    }
    // The process's own pid is skipped, so a lock it holds itself never makes its port look busy.
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == getpid())
        return 0;
    // A lock of a process that is gone holds nothing.
    const auto holder = static_cast<pid_t>(pid);
    // kill with signal 0 sends nothing and only checks the process. Success, or EPERM (the process
    // exists but belongs to another user), means it is alive; any other failure counts as gone.
    return kill(holder, 0) == 0 || errno == EPERM ? holder : 0;
}

}  // namespace

pid_t lockFileOwner(const QString& device, QString* name)
{
    // The serial port's name and the file name alone, as the FHS has it
    // (minicom and others); through a link, the target's names too: a
    // program that opened the target locked it under them.
    QStringList names;
    // Looks up the device as given and the resolved target of a link. canonicalFilePath is empty
    // for a path that does not exist, and the loop skips it. Each path gives two names,
    // lockFileName's form and LCK.. plus the bare file name, and duplicates are dropped.
    for (const QString& path : {device, QFileInfo(device).canonicalFilePath()}) {
        if (path.isEmpty())
            continue;
        for (const QString& lockName : {lockFileName(path), QStringLiteral("LCK..") + QFileInfo(path).fileName()})
            if (!names.contains(lockName))
                names << lockName;
    }
    // Names are tried in order, each in every folder, and the first live holder is returned; 0
    // means none.
    for (const QString& lockName : std::as_const(names))
        for (const QString& folder : std::as_const(lockFolders()))
            if (const pid_t pid = lockHolder(QDir(folder).filePath(lockName))) {
                if (name)
                    *name = processName(pid);
                return pid;
            }
    return 0;
}

// Seconds since the device node's status last changed (st_ctim), measured against the real-time
// clock; -1 when stat fails.
double deviceAgeSeconds(const QString& device)
{
    struct stat info {};
    if (stat(QFile::encodeName(device).constData(), &info) != 0)
        return -1;
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec - info.st_ctim.tv_sec) + double(now.tv_nsec - info.st_ctim.tv_nsec) / 1e9;
}

PortProblem probeDevice(const QString& device, PortFacts* facts)
{
    facts->device = device;
    // O_NONBLOCK keeps the open from waiting on modem lines, and O_NOCTTY keeps the device from
    // becoming a controlling terminal. The descriptor is closed at once, since only errno matters
    // here.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        facts->error = 0;
    } else {
        facts->error = errno;
        facts->systemText = systemErrorText(facts->error);
    }
    PortProblem problem = classifyOpenError(facts->error);
    // A port that opens may still be locked by a program that follows the lock-file convention. A
    // live holder turns the result into Busy with error EBUSY, so the message can name that
    // program.
    if (problem == PortProblem::None) {
        // Opens, but another program announced it holds the port.
        facts->lockOwner = lockFileOwner(device, &facts->lockOwnerName);
        if (facts->lockOwner > 0) {
            facts->error = EBUSY;
            problem = PortProblem::Busy;
        }
    }
    if (problem == PortProblem::NoPermission)
        gatherPermissionFacts(device, facts);
    // A port found busy through errno has its lock holder looked up here; a holder already found
    // above is not searched for again.
    if (problem == PortProblem::Busy && facts->lockOwner == 0)
        facts->lockOwner = lockFileOwner(device, &facts->lockOwnerName);
    if (problem == PortProblem::Missing)
        facts->vanishedRightAfterPlugging = vanishedRightAfterAppearing(device);
    return problem;
}

#endif

}  // namespace lumivox
