// The system's words reach the user in German: in a message that passes
// them on, and for a --port that is no serial port at all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "serial/system_error_text.h"

using lumivox::notASerialPortText;
using lumivox::withGermanSystemText;

namespace {

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

TEST(SystemErrorText, TheSystemsWordsBecomeGerman)
{
    struct Case {
        int error;
        const char* german;
    };
    const Case cases[] = {
        {ENOENT, "Datei oder Ordner nicht vorhanden"},
        {EACCES, "keine Berechtigung"},
        {ENOTTY, "keine serielle Schnittstelle"},
        {EBUSY, "wird von einem anderen Programm benutzt"},
        {ENOSPC, "kein Platz mehr auf dem Datentr\u00e4ger"},
        {EISDIR, "ist ein Ordner"},
        // Its words begin with those of ENODEV: the longer are replaced first.
        {ENXIO, "Ger\u00e4t nicht vorhanden"},
    };
    for (const Case& c : cases) {
        const QString text = QStringLiteral("/tmp/x.pdf: ") + systemWords(c.error);
        EXPECT_EQ(withGermanSystemText(text), QStringLiteral("/tmp/x.pdf: ") + QString::fromUtf8(c.german))
            << systemWords(c.error).toStdString();
    }
    // Words of our own are left as they are.
    const QString own = QStringLiteral("Die PDF-Datei kann nicht geschrieben werden");
    EXPECT_EQ(withGermanSystemText(own), own);
    EXPECT_EQ(lumivox::systemErrorText(12345), QStringLiteral("Systemfehler 12345"));
}

TEST(SystemErrorText, WhatIsNoSerialPortIsNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("settings.vsz"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const QString pty = QString::fromLocal8Bit(ptsname(terminal));

    struct Case {
        QString device;
        QString said;   // empty: the port's own text says why
    };
    const Case cases[] = {
        {file, file + QStringLiteral(" ist keine serielle Schnittstelle")},
        {dir.path(), dir.path() + QStringLiteral(" ist ein Ordner, keine serielle Schnittstelle")},
        {QStringLiteral("/dev/null"), QStringLiteral("/dev/null ist keine serielle Schnittstelle")},
        {dir.filePath(QStringLiteral("ttyUSB9")), QString()},
        {pty, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notASerialPortText(c.device), c.said) << c.device.toStdString();
    ::close(terminal);
}
