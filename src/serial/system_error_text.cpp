/*
 * Translates errno values into German phrases and rewrites the C library's English strerror
 * wording inside a message into those phrases. notASerialPortText separately inspects a path to
 * say why it cannot be a serial port. systemErrorText is the one table both translation paths use.
 * withGermanSystemText builds its lookup once, on first call, from strerror of each errno in
 * kKnownErrors.
 */
#include "serial/system_error_text.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lumivox {

namespace {

// The errors a file or a port meets in practice.
const int kKnownErrors[] = {
    ENOENT, EACCES, EPERM,  ENOTTY, EBUSY,  EAGAIN,       EIO,    EISDIR, ENOTDIR, ENOSPC,    EROFS,
    EEXIST, ENXIO,  ENODEV, EMFILE, ENFILE, ENAMETOOLONG, ELOOP,  EFBIG,  ETXTBSY, EINVAL,    ENOMEM,
    EXDEV,  EINTR,  EPIPE,  EBADF,  ENOTEMPTY, ETIMEDOUT,
#ifdef EDQUOT
    EDQUOT,
#endif
};

}  // namespace

QString systemErrorText(int error)
{
    // Several errnos share one phrase (EACCES and EPERM, ENXIO and ENODEV, EMFILE and ENFILE). An
    // unlisted value such as 0 falls to the default and gives "Systemfehler 0".
    switch (error) {
    case ENOENT:
        return QStringLiteral("Datei oder Ordner nicht vorhanden");
    case EACCES:
    case EPERM:
        return QStringLiteral("keine Berechtigung");
    case ENOTTY:
        return QStringLiteral("keine serielle Schnittstelle");
    case EBUSY:
        return QStringLiteral("wird von einem anderen Programm benutzt");
    case EAGAIN:
        return QStringLiteral("vor\u00fcbergehend nicht verf\u00fcgbar");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler");
    case EISDIR:
        return QStringLiteral("ist ein Ordner");
    case ENOTDIR:
        return QStringLiteral("ein Teil des Pfads ist kein Ordner");
    case ENOSPC:
        return QStringLiteral("kein Platz mehr auf dem Datentr\u00e4ger");
#ifdef EDQUOT
    // Present only where the platform defines EDQUOT, matching the guard in kKnownErrors.
    case EDQUOT:
        return QStringLiteral("der zugeteilte Speicherplatz ist ersch\u00f6pft");
#endif
    case EROFS:
        return QStringLiteral("der Datentr\u00e4ger ist schreibgesch\u00fctzt");
    case EEXIST:
        return QStringLiteral("ist schon vorhanden");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("Ger\u00e4t nicht vorhanden");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("zu viele offene Dateien");
    case ENAMETOOLONG:
        return QStringLiteral("der Name ist zu lang");
    case ELOOP:
        return QStringLiteral("zu viele symbolische Verkn\u00fcpfungen im Pfad");
    case EFBIG:
        return QStringLiteral("die Datei wird zu gro\u00df");
    case ETXTBSY:
        return QStringLiteral("die Datei wird gerade ausgef\u00fchrt");
    case EINVAL:
        return QStringLiteral("ung\u00fcltiger Wert");
    case ENOMEM:
        return QStringLiteral("nicht genug Arbeitsspeicher");
    case EXDEV:
        return QStringLiteral("nicht \u00fcber Datentr\u00e4ger hinweg m\u00f6glich");
    case EINTR:
        return QStringLiteral("unterbrochen");
    case EPIPE:
        return QStringLiteral("die Gegenseite ist geschlossen");
    case EBADF:
        return QStringLiteral("nicht ge\u00f6ffnet");
    case ENOTEMPTY:
        return QStringLiteral("der Ordner ist nicht leer");
    case ETIMEDOUT:
        return QStringLiteral("Zeit\u00fcberschreitung");
    default:
        return QStringLiteral("Systemfehler %1").arg(error);
    }
}

QString withGermanSystemText(const QString& text)
{
    // Longest first: "No such device" is the start of "No such device or address".
    static const std::vector<std::pair<QString, int>> systemWords = [] {
        // Built once by the static initializer, so the strerror wording of the locale at the first
        // call is what later calls match.
        std::vector<std::pair<QString, int>> words;
        for (int error : kKnownErrors)
            words.emplace_back(QString::fromLocal8Bit(std::strerror(error)), error);
        // stable_sort keeps kKnownErrors order among phrases of equal length.
        std::stable_sort(words.begin(), words.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        return words;
    }();
    QString out = text;
    // Empty strerror results are skipped, since an empty needle would match everywhere. Matching
    // is case-sensitive, so the English must appear exactly as the C library spells it.
    for (const auto& [words, error] : systemWords)
        if (!words.isEmpty() && out.contains(words))
            out.replace(words, systemErrorText(error));
    return out;
}

QString notASerialPortText(const QString& device)
{
    // Folders and regular files are recognized without opening anything. QFileInfo follows links,
    // so /dev/serial/by-id/... is judged by its target.
    const QFileInfo info(device);
    if (info.isDir())
        return QStringLiteral("%1 ist ein Ordner, keine serielle Schnittstelle").arg(device);
    if (info.isFile())
        return QStringLiteral("%1 ist keine serielle Schnittstelle").arg(device);
#ifdef Q_OS_UNIX
    struct stat node {};
    const QByteArray path = QFile::encodeName(device);
    // stat fails for a missing node or an unreachable path; no text then.
    if (::stat(path.constData(), &node) != 0)
        return {};
    // A block device, fifo or socket is named as no serial port without being opened.
    if (!S_ISCHR(node.st_mode))
        return QStringLiteral("%1 ist keine serielle Schnittstelle").arg(device);
    // A character device may still be anything (/dev/null): only a terminal
    // takes a serial line's settings.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // A failed open (busy, forbidden, gone) also gives no text.
    if (fd < 0)
        return {};
    // O_NOCTTY keeps the device from becoming the controlling terminal and O_NONBLOCK keeps the
    // open from waiting on modem lines. The descriptor is closed right after isatty.
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    if (!terminal)
        return QStringLiteral("%1 ist keine serielle Schnittstelle").arg(device);
#endif
    // On systems without the Unix checks, anything that is neither folder nor file gets no text.
    return {};
}

}  // namespace lumivox
