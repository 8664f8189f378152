#pragma once
// A link on the in-process simulated controller, as the link and session
// tests start from it, and the helpers those tests share.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <vector>

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "protocol/framing.h"
#include "sim/virelta_controller.h"
#include "sim_port.h"

namespace lumivox::testing {

// A fixture inherits it (or a test holds one) for the link and the
// simulated controller behind it, in a working directory of its own, since
// the link may write its port file there.
struct SimLink {
    TemporaryWorkingDirectory dir;
    SettingsImage image;
    std::unique_ptr<ControllerLink> link;
    SimLinePort* port = nullptr;   // inside link

    // A fresh controller of config behind a fresh link on the same image;
    // the port is not opened yet.
    void makeLink(virelta_sim::Config config = {})
    {
        auto sim = std::make_unique<SimLinePort>(std::move(config));
        port = sim.get();
        link = std::make_unique<ControllerLink>(image, std::move(sim));
    }
    // One poll tick with its replies delivered.
    ControllerLink::Tick tick()
    {
        const ControllerLink::Tick t = link->pollTick().tick;
        drain();
        return t;
    }
    // Two ticks: the first brings the identity, the second finds it.
    ControllerLink::Tick comeUp()
    {
        tick();
        return tick();
    }
    virelta_sim::SettingsMemory& memory() { return port->controller().memory(); }
};

// The frames the controller has sent since this was last asked.
inline std::vector<ReplyFrame> frames(virelta_sim::Controller& controller)
{
    ReceiveBuffer buffer;
    buffer.append(controller.takeOutput());
    return buffer.cutAll();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace lumivox::testing
