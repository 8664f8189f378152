/*
 * Gives the window tests their line: a static initializer makes a silenced simulated controller
 * every window's default, PortFactoryScope swaps another factory in for one scope, and SimWindow
 * builds its window inside such a scope. Polls are driven by hand: tick runs one Timer1 poll and
 * then drains the line.
 */
#include "sim_window.h"

#include <QTimer>
#include <utility>

#include "serial/line_port.h"

namespace lumivox::testing {

std::unique_ptr<LinePort> quietLine()
{
    auto port = std::make_unique<SimLinePort>();
    port->controller().setSilent(true);
    return port;
}

std::unique_ptr<LinePort> serialLine()
{
    return std::make_unique<SerialLinePort>();
}

namespace {

// Run as root, COM 1 opens /dev/ttyS0: a window made without a factory of
// its own gets a silent simulated line instead.
const bool kQuietLines = [] {
    LinkView::portFactory() = quietLine;
    return true;
}();

}  // namespace

PortFactoryScope::PortFactoryScope(LinkView::PortFactory factory)
    : previous_(std::exchange(LinkView::portFactory(), std::move(factory)))
{
}

PortFactoryScope::~PortFactoryScope()
{
    LinkView::portFactory() = std::move(previous_);
}

TVirelta& SimWindow::open(virelta_sim::Config config)
{
    return openWith([this, config = std::move(config)] {
        auto sim = std::make_unique<SimLinePort>(config);
        // Kept before ownership moves into the window, so it stays valid only as long as that
        // window's line lives.
        port = sim.get();
        return std::unique_ptr<LinePort>(std::move(sim));
    });
}

TVirelta& SimWindow::openWith(LinkView::PortFactory factory)
{
    port = nullptr;
    // The factory is in place only while the window is being constructed, so only a port made
    // during the constructor comes from it; the previous factory is back once this returns.
    const PortFactoryScope scope(std::move(factory));
    window = std::make_unique<TVirelta>(&dialogs);
    return *window;
}

void SimWindow::stopTimers()
{
    window->timer1()->stop();
    window->timer3()->stop();
}

void SimWindow::startByHand()
{
    stopTimers();
    window->link().resetRunFlags();
    window->link().openPortAtStartUp();
}

void SimWindow::tick()
{
    window->Timer1Timer();
    drain();
}

void SimWindow::comeUp()
{
    tick();
    tick();
}

}  // namespace lumivox::testing
