#pragma once
// The link a lumivox-cli command opens on the port it is given. Unlike the
// window's, it leaves the port file and the controller's logbook pointer
// alone: a script's look at a controller changes nothing there.

#include <QString>
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "net/routing_line_port.h"
#include "protocol/controller_link.h"
#include "serial/line_port.h"

namespace lumivox::cli {

// Says on standard error why the port could not be opened, naming it as the
// command line did: the port's own text, which tells what to do about a
// missing permission or a held port; our own look at a device that is no
// serial port at all (the port passes the system's English words on there).
inline void reportPortFailure(const QString& label, const QString& device, const QString& error)
{
    const QString own = notASerialPortText(device);
    // It names the device, as the user typed it or behind the COM number.
    if (!own.isEmpty() && label == device)
        printLine(stderr, own);
    else
        printLine(stderr, label + QStringLiteral(": ") + (own.isEmpty() ? withGermanSystemText(error) : own));
}

struct QuietLink {
    QString label;                           // the port as messages name it
    std::unique_ptr<ControllerLink> link;    // none when the port did not open
};

// A quiet link on the port the command line names, open; when the port does
// not open, the reason is on standard error and the link is empty. A serial
// server on the network (tcp://, rfc2217://) is waited for until it is
// connected or has failed, before the first poll.
inline QuietLink openQuietLink(const QString& portArgument, SettingsImage& image)
{
    const QString device = deviceForPort(portArgument);
    QuietLink quiet{.label = portLabel(portArgument, device),
                    .link = std::make_unique<ControllerLink>(image, makeLinePort(FirstOpen::Waited))};
    quiet.link->setWritesPortFile(false);
    quiet.link->setSendsLogRestart(false);
    if (!quiet.link->openDevice(device)) {
        reportPortFailure(quiet.label, device, quiet.link->openError());
        quiet.link.reset();
    }
    return quiet;
}

}  // namespace lumivox::cli
