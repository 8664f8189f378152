/*
 * Works out the path of the port file. A folder set through portFileFolder wins. Otherwise Windows
 * uses the "Lumivox" folder under the generic data location, created on each call. Other systems
 * use the bare name, relative to the working directory.
 */
#include "serial/port_file_location.h"

#include <QDir>
#include <QStandardPaths>

#include "serial/port_file.h"

namespace lumivox {

QString& portFileFolder()
{
    static QString folder;
    return folder;
}

std::filesystem::path portFilePath()
{
    if (!portFileFolder().isEmpty())
        return std::filesystem::path(QDir(portFileFolder()).filePath(QString::fromLatin1(kPortFileName)).toStdU16String());
#ifdef Q_OS_WIN
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lumivox");
    // mkpath also succeeds when the folder already exists, so calling it every time is harmless.
    QDir().mkpath(folder);
    return std::filesystem::path(QDir(folder).filePath(QString::fromLatin1(kPortFileName)).toStdU16String());
#else
    return kPortFileName;
#endif
}

}  // namespace lumivox
