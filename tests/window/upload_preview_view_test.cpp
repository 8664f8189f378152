/*
 * Checks the upload preview button. Without a link it only says that nothing will be sent. Once
 * the controller has come up, it lists what previewUpload finds under the controller's name,
 * writes nothing to the port and leaves its dialog shown.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "session/upload_preview.h"
#include "window/upload_preview_view.h"
#include "sim_window.h"

using namespace lumivox;

namespace {

using UploadPreviewView = lumivox::testing::SimWindow;

TEST_F(UploadPreviewView, ListsTheNextUploadAndSendsNothing)
{
    open();
    // The timers are stopped and nothing has been ticked yet, so no poll has found the controller
    // before the first click.
    startByHand();
    ASSERT_NE(port, nullptr);

    auto* button = find<QPushButton>("Vorschau_Button");
    ASSERT_NE(button, nullptr);
    auto shown = [&] {
        auto* text = find<QPlainTextEdit>("Vorschau_Text");
        return (text ? text->toPlainText() : QStringLiteral("<no dialog>")).toStdString();
    };

    button->click();
    EXPECT_EQ(shown(), "Keine Verbindung zur Steuerung: es wird nichts gesendet.");

    comeUp();
    // Marking everything sent first leaves only the schedule edit and the group box below as
    // changes to preview.
    window->model().markAllSent();
    window->model().Schaltzeit[0][0][0] = {0, 421, 39, 1, 0, 1};
    find<QCheckBox>("CheckBox10")->setChecked(true);   // motor 2 into group 2
    const qsizetype written = port->written.size();
    button->click();
    EXPECT_EQ(port->written.size(), written);
    EXPECT_EQ(shown(), "Steuerung: VWS 880 W 8 8STG\n" +
                           describe(previewUpload(window->model(), link().features())));
    EXPECT_NE(shown().find("  Mo, Motor 1 \"Motor 1\", Nr. 1: 07:00 \u2191"), std::string::npos);
    EXPECT_NE(shown().find("Gruppe 1: keine; Gruppe 2: Motor 2;"), std::string::npos);
    EXPECT_TRUE(window->findChild<QDialog*>(QStringLiteral("Vorschau_Dialog"))->isVisible());
}

}  // namespace
