#pragma once
// Why a serial device did not open, classified from errno at our own open
// (Qt reports a missing permission, a busy port and a held lock file all as
// one "permission" error), and what the user can do about it.

#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace lumivox {

enum class PortProblem {
    None,
    NoPermission,
    Busy,
    Missing,
    InputOutput,
    Other,
};

// What the system tells about the failed open, gathered once so the message
// can be built (and tested) without the system.
struct PortFacts {
    QString device = {};
    int error = 0;                 // errno of our open
    QString systemText = {};            // the system's words for it
    // Permission: the device's group, the user, and whether the user is in
    // the group in the user database and in this login's groups.
    QString group = {};
    QString user = {};
    bool inGroupDatabase = false;
    bool inGroupNow = false;
    // Busy: the process holding the port's lock file, 0 when none.
    pid_t lockOwner = 0;
    QString lockOwnerName = {};
    // Missing: the device vanished within a second of appearing.
    bool vanishedRightAfterPlugging = false;
};

PortProblem classifyOpenError(int error);

// Where no errno of our own is to be had (Windows), the errno that stands for
// Qt's class of open failure (QSerialPort::SerialPortError): a port that is
// "access denied" there is held by another program.
int errnoOfSerialPortError(int serialPortError);

// The German message: what is wrong and what to do.
QString portOpenFailureText(const PortFacts& facts);

// Where device paths are named from ("/dev"); tests point it at a folder
// of their own.
QString& deviceFolder();

// The lock file the serial port takes for device: "LCK.." and the path
// below /dev with "/" as "_" ("LCK..pts_3", "LCK..serial_by-id_usb-..."),
// or for a device elsewhere the whole path so ("LCK.._home_anna_com1").
QString lockFileName(const QString& device);

#ifdef Q_OS_UNIX
// Tries the device as the serial port will open it, so a failure has its
// errno. None when it would open; facts then holds nothing of interest.
PortProblem probeDevice(const QString& device, PortFacts* facts);

// The folders lock files are looked for in, the serial port's own among
// them; tests point them at folders of their own.
QStringList& lockFolders();

// The process holding device's lock file in the lock folders, or 0: under
// the serial port's name or the file name alone (as minicom names it).
// Through a link (/dev/serial/by-id/...) both the link's locks and its
// target's count: another program may have opened either.
pid_t lockFileOwner(const QString& device, QString* processName = nullptr);

// Seconds since the device node was created (plugged in); -1 when unknown.
double deviceAgeSeconds(const QString& device);
#endif

// Remembers when devices appeared, so a device that vanishes right after
// appearing can be told apart (brltty claims some adapters that way).
void noteDeviceSeen(const QString& device);
bool vanishedRightAfterAppearing(const QString& device);

}  // namespace lumivox
