#pragma once
// A main window whose link talks to the simulated controller in-process (or
// to whatever line a test's factory makes), in a working directory of its
// own and with scripted dialogs: the set-up the window's tests share.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QString>
#include <memory>

#include "../link/sim_port.h"
#include "widgets/dialogs.h"
#include "widgets/scripted_dialogs.h"
#include "widgets/widgets.h"
#include "window/link_view.h"
#include "window/main_window.h"

namespace lumivox::testing {

// A simulated controller that never answers: the line of every window of
// this test program unless a test says otherwise, so that none reaches a
// real serial device.
std::unique_ptr<LinePort> quietLine();
// A real serial port, for a window on virelta-sim's pseudo-terminal.
std::unique_ptr<LinePort> serialLine();

// Windows made while this lives get their line from factory; the factory
// before it is back when it goes, however the test ends.
class PortFactoryScope {
public:
    explicit PortFactoryScope(LinkView::PortFactory factory);
    ~PortFactoryScope();
    PortFactoryScope(const PortFactoryScope&) = delete;
    PortFactoryScope& operator=(const PortFactoryScope&) = delete;

private:
    LinkView::PortFactory previous_;
};

class SimWindow : public ::testing::Test {
public:
    // The link writes "Lumivox.ini" into the working directory.
    TemporaryWorkingDirectory dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<TVirelta> window;
    // The line of the window last opened on a simulated controller; null
    // for one opened on another factory's line.
    SimLinePort* port = nullptr;

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A new window in place of any before it (the old one goes only once
    // the new one stands), not started up.
    TVirelta& open(virelta_sim::Config config = {});
    TVirelta& openWith(LinkView::PortFactory factory);

    // The tests tick by hand; the polls stay off the line.
    void stopTimers();
    // The link's part of the start-up alone, ticking by hand.
    void startByHand();
    void tick();
    // Two ticks: the second finds the controller's identity.
    void comeUp();

    ControllerLink& link() const { return window->link().controller(); }
    QString panel(int i) const { return window->statusBar1()->panelText(i); }
    QString panel(Panel p) const { return panel(static_cast<int>(p)); }
    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return control<T>(window.get(), QString::fromLatin1(name));
    }
    void click(const char* name) { find<QAbstractButton>(name)->click(); }
};

}  // namespace lumivox::testing
