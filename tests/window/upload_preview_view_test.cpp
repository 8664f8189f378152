#include <gtest/gtest.h>

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "window/link_view.h"
#include "link/upload_preview.h"
#include "../link/sim_port.h"
#include "widgets/dialogs.h"
#include "window/main_window.h"
#include "window/upload_preview_view.h"
#include "widgets/widgets.h"

using namespace lumivox;
using lumivox::testing::drain;
using lumivox::testing::SimLinePort;
using lumivox::testing::TemporaryWorkingDirectory;

namespace {

TEST(UploadPreviewView, ListsTheNextUploadAndSendsNothing)
{
    TemporaryWorkingDirectory dir;
    ScriptedDialogs dialogs;
    SimLinePort* port = nullptr;
    const LinkView::PortFactory quiet = LinkView::portFactory();
    LinkView::portFactory() = [&] {
        auto sim = std::make_unique<SimLinePort>();
        port = sim.get();
        return std::unique_ptr<LinePort>(std::move(sim));
    };
    TVirelta window(&dialogs);
    LinkView::portFactory() = quiet;
    window.timer1()->stop();   // ticks by hand
    window.timer3()->stop();
    window.link().resetRunFlags();
    window.link().openPortAtStartUp();
    ASSERT_NE(port, nullptr);

    auto* button = control<QPushButton>(&window, QStringLiteral("Vorschau_Button"));
    ASSERT_NE(button, nullptr);
    auto shown = [&] {
        auto* text = control<QPlainTextEdit>(&window, QStringLiteral("Vorschau_Text"));
        return (text ? text->toPlainText() : QStringLiteral("<no dialog>")).toStdString();
    };

    button->click();
    EXPECT_EQ(shown(), "Keine Verbindung zur Steuerung: es wird nichts gesendet.");

    for (int tick = 0; tick < 2; ++tick) {   // the second tick finds the identity
        window.Timer1Timer();
        drain();
    }
    window.model().markAllSent();
    window.model().Schaltzeit[0][0][0] = {0, 421, 39, 1, 0, 1};
    const qsizetype written = port->written.size();
    button->click();
    EXPECT_EQ(port->written.size(), written);
    EXPECT_EQ(shown(), "Steuerung: VWS 880 W 8 8STG\n" +
                           describe(previewUpload(window.model(), window.link().controller().features())));
    EXPECT_NE(shown().find("  Mo, Motor 1 \"Motor 1\", Nr. 1: 07:00 \u2191"), std::string::npos);
    EXPECT_TRUE(window.findChild<QDialog*>(QStringLiteral("Vorschau_Dialog"))->isVisible());
}

}  // namespace
