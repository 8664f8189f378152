/*
 * Drives TransferControls on a full window. begin locks the tab bar, the port combo, the list and
 * the four transfer buttons, and shows the progress bar with a cancel button placed beside it. end
 * undoes this and hides both again. With true as its second argument, begin also stops timer1 and
 * timer3; with false, timer1 keeps running. While a transfer runs, the cancel button and Escape
 * each end the watch as Cancelled once; with no transfer on screen, Escape leaves the watch alone.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "session/transfer_watch.h"
#include "widgets/dialogs.h"
#include "widgets/scripted_dialogs.h"
#include "window/main_window.h"
#include "widgets/transfer_controls.h"
#include "widgets/widgets.h"

using namespace lumivox;

namespace {

// Members are initialised in declaration order: the window is built before the bar is looked up in
// it, and the bar before controls is given it. Reordering these fields would hand controls an
// unset bar.
struct Controls : ::testing::Test {
    ScriptedDialogs dialogs;
    TVirelta window{&dialogs};
    TransferWatch watch;
    QProgressBar* bar = control<QProgressBar>(&window, QStringLiteral("ProgressBar"));
    TransferControls controls{window.pageContext(), bar, QStringLiteral("Test_Abbrechen"), watch};

    // The widgets a running transfer has to disable, collected by object name for each check.
    std::vector<QWidget*> locked() const
    {
        std::vector<QWidget*> out{window.pageControl()->tabBar(), control(&window, QStringLiteral("Combo_PortNum")),
                                  control(&window, QStringLiteral("BA_Liste"))};
        for (const char* name : {"Send_Button_RS", "Read_Button_RS", "Send_Button_WS", "Read_Button_WS"})
            out.push_back(control(&window, QString::fromLatin1(name)));
        return out;
    }
};

}  // namespace

TEST_F(Controls, ATransferLocksTheWindowAndItsEndUnlocksIt)
{
    ASSERT_NE(bar, nullptr);
    window.show();
    QPushButton* cancel = controls.cancelButton();
    EXPECT_EQ(cancel->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(control<QPushButton>(&window, QStringLiteral("Test_Abbrechen")), cancel);
    EXPECT_EQ(cancel->parentWidget(), bar->parentWidget());   // beside the bar

    // A control its editor keeps disabled stays so after the transfer.
    QWidget* keptDisabled = control(&window, QStringLiteral("Read_From_Disk"));
    keptDisabled->setEnabled(false);
    // Maximum 500, and true stops both timers; the other test's begin(10, false) leaves timer1
    // running.
    controls.begin(500, true);
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_FALSE(window.timer1()->isActive());
    EXPECT_FALSE(window.timer3()->isActive());
    for (QWidget* w : locked())
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(bar->maximum(), 500);
    controls.setProgress(700);   // an estimate may be passed
    // A value of 700 above the maximum of 500 ends up shown as 500.
    EXPECT_EQ(bar->value(), 500);

    controls.end();
    EXPECT_TRUE(window.timer1()->isActive());
    EXPECT_TRUE(window.timer3()->isActive());
    for (QWidget* w : locked())
        if (w->objectName() != QStringLiteral("Send_Button_WS") && w->objectName() != QStringLiteral("Read_Button_WS")) {
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        }
    // end re-enables only what begin disabled, not every widget in the window.
    EXPECT_FALSE(keptDisabled->isEnabled());
    EXPECT_FALSE(control(&window, QStringLiteral("Send_Button_WS"))->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(cancel->isVisible());
}

TEST_F(Controls, AbbrechenAndEscapeCancelOnlyWhileRunning)
{
    window.show();
    window.activateWindow();
    // The Escape key reaches the window only when it is active, so the test waits for that before
    // sending any key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy spy(&watch, &TransferWatch::ended);
    struct Case {
        const char* name;
        void (*press)(Controls&);
    };
    const Case cases[] = {
        {"button", [](Controls& t) { t.controls.cancelButton()->click(); }},
        {"escape", [](Controls& t) { QTest::keyClick(&t.window, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        spy.clear();
        // The watch is started anew in each round, so its ended signal can fire once per case and
        // carry the TransferEnd.
        watch.start();
        controls.begin(10, false);
        EXPECT_TRUE(window.timer1()->isActive()) << c.name;   // an upload leaves them running
        c.press(*this);
        ASSERT_EQ(spy.size(), 1) << c.name;
        EXPECT_EQ(spy.at(0).at(0).value<TransferEnd>(), TransferEnd::Cancelled) << c.name;
        // Ending each round unlocks the window again, so the next begin starts from the same
        // state.
        controls.end();
    }
    spy.clear();
    watch.start();
    QTest::keyClick(&window, Qt::Key_Escape);   // no transfer on screen: Escape is free
    EXPECT_TRUE(spy.isEmpty());
    // Closes the watch that the last start opened, since no transfer ended it.
    watch.stop();
}
