/*
 * Prepares a crash report while the program is healthy and writes it from a fatal-signal handler
 * on Unix or an unhandled-exception filter on Windows. install fixes the report's path and header
 * text into static fixed-size buffers. appendTail keeps the last bytes of the line's trace in a
 * ring inside the same struct. The handler only copies these buffers into a newly created file,
 * because it cannot allocate or format safely. An atomic flag lets only the first fault write.
 * unmentionedReports lists each earlier run's report once and records the names it has listed in a
 * file in the report folder.
 */
#include "app/crash_report.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>
#include <atomic>
#include <csignal>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define LUMIVOX_HAS_BACKTRACE 1
#endif
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace lumivox::crash {

namespace {

// A report carries at most the last 32 KiB that appendTail received.
constexpr std::size_t kTailBytes = 32 * 1024;
constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kHeaderBytes = 1024;

// Everything the handler reads, prepared while the program was well.
struct Prepared {
    char path[kPathBytes] = {};
    char header[kHeaderBytes] = {};
    char tail[kTailBytes] = {};
    std::size_t tailStart = 0;   // the oldest byte, once the ring is full
    // Counts up to kTailBytes; until the ring is full, tailStart stays 0 and the bytes lie from
    // index 0.
    std::size_t tailSize = 0;
    // The first handler to run sets this, and any later fault finds it set and writes nothing.
    std::atomic<bool> writing{false};
};

Prepared& prepared()
{
    static Prepared p;
    return p;
}

const char* kMentionedList = "gemeldet.txt";

// Copies at most room - 1 bytes and always ends with a zero, so an overlong path or header is cut
// rather than overrun; room must be at least 1.
void copyInto(char* to, std::size_t room, const QByteArray& from)
{
    const std::size_t n = std::min<std::size_t>(room - 1, std::size_t(from.size()));
    std::memcpy(to, from.constData(), n);
    to[n] = '\0';
}

#ifdef Q_OS_UNIX
// Loops because write may take fewer bytes than asked; on an error or a zero-length write it
// stops, leaving a shorter report.
void writeAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n <= 0)
            return;
        bytes += n;
        size -= std::size_t(n);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, std::strlen(text));
}

// Async-signal-safe: open, write, close and backtrace only.
void writeReport(int signal)
{
    Prepared& p = prepared();
    if (p.writing.exchange(true))
        return;   // a second fault while writing: the first report stands
    const int fd = ::open(p.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    writeText(fd, p.header);
    // The number is turned into text by hand, since formatting functions are not safe in a
    // handler: signal 27 fills digits with "72", which is copied back reversed to give "Signal:
    // 27\n".
    char line[64] = "Signal: ";
    std::size_t at = std::strlen(line);
    char digits[16];
    int n = 0;
    for (int s = signal; s > 0 && n < 15; s /= 10)
        digits[n++] = char('0' + s % 10);
    while (n > 0 && at < sizeof line - 3)
        line[at++] = digits[--n];
    line[at++] = '\n';
    line[at] = '\0';
    writeText(fd, line);
    writeText(fd, "\nDie letzten Zeilen der Leitung:\n");
    // The ring goes out oldest first in two pieces. With the ring full and tailStart 100, 32668
    // bytes go from index 100 to the end, then 100 bytes from index 0. Before the ring fills, the
    // second piece is empty.
    const std::size_t first = std::min(p.tailSize, kTailBytes - p.tailStart);
    writeAll(fd, p.tail + p.tailStart, first);
    writeAll(fd, p.tail, p.tailSize - first);
#ifdef LUMIVOX_HAS_BACKTRACE
    writeText(fd, "\nAufrufe:\n");
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
#endif
    ::close(fd);
}

void onFatalSignal(int signal)
{
    writeReport(signal);
    // The default action then ends the program as it would have.
    std::signal(signal, SIG_DFL);
    // With the default action restored, the re-raised signal ends the process just as it would
    // have without the handler.
    std::raise(signal);
}
#endif

#ifdef Q_OS_WIN
LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* info)
{
    Prepared& p = prepared();
    // Continuing the search passes the exception on to the system's default handling, with or
    // without a report.
    if (p.writing.exchange(true))
        return EXCEPTION_CONTINUE_SEARCH;
    HANDLE file = CreateFileA(p.path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return EXCEPTION_CONTINUE_SEARCH;
    DWORD written = 0;
    WriteFile(file, p.header, DWORD(std::strlen(p.header)), &written, nullptr);
    char line[96];
    const unsigned long code = info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 0;
    const int n = wsprintfA(line, "Ausnahme: 0x%08lX\r\n\r\nDie letzten Zeilen der Leitung:\r\n", code);
    WriteFile(file, line, DWORD(n), &written, nullptr);
    const std::size_t first = std::min(p.tailSize, kTailBytes - p.tailStart);
    WriteFile(file, p.tail + p.tailStart, DWORD(first), &written, nullptr);
    WriteFile(file, p.tail, DWORD(p.tailSize - first), &written, nullptr);
    CloseHandle(file);
    return EXCEPTION_CONTINUE_SEARCH;
}
#endif

}  // namespace

QString reportFolder(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("/Absturzberichte");
}

void install(const QString& folder, const QString& program)
{
    QDir().mkpath(folder);
    const QDateTime now = QDateTime::currentDateTime();
    // The process id makes the name differ even for two starts in the same second.
    const QString path = QStringLiteral("%1/%2 %3 %4.txt")
                             .arg(folder, program, now.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")))
                             .arg(QCoreApplication::applicationPid());
    // The header is formatted now because the handler can only copy bytes.
    const QString header = QStringLiteral("Lumivox-Absturzbericht\n%1 %2\nSystem: %3 (%4)\nGestartet: %5\n")
                               .arg(program, QCoreApplication::applicationVersion(), QSysInfo::prettyProductName(),
                                    QSysInfo::currentCpuArchitecture(), now.toString(Qt::ISODate));
    Prepared& p = prepared();
    // The handler passes this char path to open or CreateFileA unchanged, so it is stored in the
    // file system's encoding.
    copyInto(p.path, kPathBytes, QFile::encodeName(QDir::toNativeSeparators(path)));
    copyInto(p.header, kHeaderBytes, header.toUtf8());
#ifdef Q_OS_UNIX
    // Only these five fault signals are caught, and none under AddressSanitizer.
    if (kReportsSignals)
        for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            std::signal(signal, onFatalSignal);
#endif
#ifdef Q_OS_WIN
    SetUnhandledExceptionFilter(onUnhandledException);
#endif
}

void appendTail(const char* bytes, std::size_t size)
{
    Prepared& p = prepared();
    // A chunk at least as long as the ring keeps only its end: 40000 bytes skip the first 7232.
    if (size >= kTailBytes) {
        bytes += size - kTailBytes;
        size = kTailBytes;
    }
    for (std::size_t i = 0; i < size; ++i) {
        // Each byte goes one past the newest. Once the ring is full, it overwrites the oldest byte
        // and tailStart moves on.
        const std::size_t end = (p.tailStart + p.tailSize) % kTailBytes;
        p.tail[end] = bytes[i];
        if (p.tailSize < kTailBytes)
            ++p.tailSize;
        else
            p.tailStart = (p.tailStart + 1) % kTailBytes;
    }
}

QStringList unmentionedReports(const QString& folder)
{
    const QDir dir(folder);
    QFile list(dir.filePath(QString::fromLatin1(kMentionedList)));
    QStringList mentioned;
    // At most 1 MiB of the list is read. Without a list nothing counts as mentioned, so every
    // report is new.
    if (list.open(QIODevice::ReadOnly))
        mentioned = QString::fromUtf8(list.read(1 << 20)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    list.close();
    QStringList fresh;
    const QString own = QFileInfo(QFile::decodeName(prepared().path)).fileName();
    // Listed oldest first. Each new name joins mentioned, so no report is listed twice.
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Time | QDir::Reversed)) {
        if (name == QLatin1String(kMentionedList) || name == own || mentioned.contains(name))
            continue;
        fresh << dir.filePath(name);
        mentioned << name;
    }
    // The list is rewritten only when something new was found. QSaveFile replaces it only on
    // commit, so a failed write keeps the old list.
    if (!fresh.isEmpty()) {
        QSaveFile out(dir.filePath(QString::fromLatin1(kMentionedList)));
        if (out.open(QIODevice::WriteOnly)) {
            out.write(mentioned.join(QLatin1Char('\n')).toUtf8() + '\n');
            out.commit();
        }
    }
    return fresh;
}

QString reportPath()
{
    return QFile::decodeName(prepared().path);
}

}  // namespace lumivox::crash
