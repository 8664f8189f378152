/*
 * Reads and writes the settings file on disk. Loading reads at most one byte past
 * kMaxSettingsFileBytes, so an oversized file can be told apart, and hands the bytes to
 * readSettingsFile, which fills image. Saving first asks refusedSaveTarget whether the path may be
 * replaced. It then serializes the image with writeSettingsFile and writes it through QSaveFile,
 * taking errno right after each step so the message can give the system's reason.
 */
#include "file/settings_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <system_error>

#include "core/text.h"
#include "file/log.h"

namespace lumivox {

// The threshold is warnings, so the qCDebug lines below appear only once the category is enabled.
Q_LOGGING_CATEGORY(lcFile, "lumivox.file", QtWarningMsg)

bool loadSettingsFile(const QString& path, SettingsImage& image, QString* message, SettingsFileSummary* summary)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (message)
            *message = QString::fromLatin1(kFileNotFound);
        return false;
    }
    // The extra byte separates the cases: a file of exactly kMaxSettingsFileBytes yields that many
    // bytes and passes, while any longer file yields kMaxSettingsFileBytes + 1 and is refused
    // below.
    const QByteArray bytes = file.read(kMaxSettingsFileBytes + 1);
    // A failed read gets the same kFileNotFound text as a file that cannot be opened.
    if (file.error() != QFileDevice::NoError) {
        if (message)
            *message = QString::fromLatin1(kFileNotFound);
        return false;
    }
    if (bytes.size() > kMaxSettingsFileBytes) {
        if (message)
            *message = QStringLiteral("%1 ist zu groß für eine Einstellungsdatei.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    SettingsFileError error;
    // A notSettingsFile fault gets the short message naming the path. Every other fault is
    // converted from the Windows-1252 text that describe() produces.
    if (!readSettingsFile(std::string_view(bytes.constData(), bytes.size()), image, &error, summary)) {
        if (message)
            *message = error.notSettingsFile
                ? QStringLiteral("%1 ist keine Einstellungsdatei.").arg(QDir::toNativeSeparators(path))
                : fromWindows1252(describe(error));
        return false;
    }
    qCDebug(lcFile) << "read" << path;
    return true;
}

QString refusedSaveTarget(const QString& path)
{
    const QFileInfo target(path);
    // A path that does not exist yet, or a regular file, may be written. Only an existing
    // non-file, such as a directory, device or pipe, gets a message.
    if (!target.exists() || target.isFile())
        return {};
    return QStringLiteral("%1 ist ein Ordner oder Ger\u00e4t, keine Datei, und wird nicht \u00fcberschrieben.")
        .arg(QDir::toNativeSeparators(path));
}

bool saveSettingsFile(const QString& path, const SettingsImage& image, QString* message)
{
    // The temporary file would replace a device or a pipe by a regular file.
    if (const QString refused = refusedSaveTarget(path); !refused.isEmpty()) {
        if (message)
            *message = refused;
        return false;
    }
    const std::string bytes = writeSettingsFile(image);
    QSaveFile file(path);
    // Unbuffered: a short write then shows in write() itself, not in a
    // flush whose failure commit() may not report.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // Qt reports a short write (a full disk) without a reason; the system
    // still holds it right after the failing call.
    int reason = 0;
    if (written) {
        errno = 0;
        written = file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
        // errno is read before any other call can overwrite it. It stays 0 when the system set
        // nothing, and the message then falls back to Qt's errorString.
        reason = written ? 0 : errno;
    }
    if (written) {
        errno = 0;
        written = file.commit();
        reason = written ? 0 : errno;
    }
    if (!written) {
        if (message)
            *message = QDir::toNativeSeparators(path) + QStringLiteral(": ")
                + (reason ? QString::fromLocal8Bit(std::generic_category().message(reason)) : file.errorString());
        // Drops the temporary file, so the target keeps its old content.
        file.cancelWriting();
        qCDebug(lcFile) << "not written" << path << reason;
        return false;
    }
    qCDebug(lcFile) << "written" << path;
    return true;
}

}  // namespace lumivox
