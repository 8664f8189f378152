// Texts from the line and from files in the window: plain text, kept where
// the user reads them, cut at the right where something must give way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QLayout>

#include "protocol/controller_link.h"
#include "window/link_view.h"
#include "schedule/schedule_editor.h"
#include "widgets/dialogs.h"
#include "widgets/scripted_dialogs.h"
#include "window/main_window.h"
#include "widgets/widgets.h"

using namespace lumivox;

namespace {

struct LineText : ::testing::Test {
    ScriptedDialogs dialogs;
    TVirelta window{&dialogs};

    // The panels show what a test writes: a poll tick finds no controller
    // and would clear them while the window takes its time to show (wine).
    LineText()
    {
        window.timer1()->stop();
        window.timer3()->stop();
    }

    ControllerLink& link() { return window.link().controller(); }
    ElidedLabel* panel(int i) { return qobject_cast<ElidedLabel*>(window.statusBar1()->panel(i)); }
};

}  // namespace

TEST_F(LineText, MarkupFromTheLineOrAFileIsShownAsItCame)
{
    link().receive(QByteArrayLiteral("start_smo<u>VWS</u> 880 W 8 8STGende_start_sti<b>12</b>:00ende_"));
    window.model().MotorNamen[0] = "<i>Bad</i>";
    emit window.pageContext().motorNamesChanged();
    window.schedule().refreshAfterLoad();

    const char* labels[] = {"StatusBar1_Panel0", "StatusBar1_Panel3", "StatusBar1_Panel13", "copy_from_label",
                            "Tag_und_Motor"};
    for (const char* name : labels) {
        auto* label = control<QLabel>(&window, QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
    EXPECT_EQ(window.statusBar1()->panelText(0), QStringLiteral("<u>VWS</u> 880 W 8 8STG"));
    EXPECT_EQ(control<QLabel>(&window, QStringLiteral("copy_from_label"))->text(), QStringLiteral("<i>Bad</i>"));
    // The tooltip shows the same characters, not underlined text.
    EXPECT_FALSE(window.statusBar1()->panel(0)->toolTip().contains(QStringLiteral("<u>")));
    EXPECT_TRUE(window.statusBar1()->panel(0)->toolTip().contains(QStringLiteral("&lt;u&gt;VWS")));
}

TEST_F(LineText, ControlCharactersInAPanelAreShownNotObeyed)
{
    link().receive(QByteArrayLiteral("start_sdt01.\r\n01.\x1B" "00ende_"));
    EXPECT_EQ(window.statusBar1()->panelText(2), QStringLiteral("01.\u240D\u240A01.\u241B00"));
}

TEST_F(LineText, AtTheDesignedWidthTheStatusBarKeepsIdentityFirmwareDateAndTime)
{
    window.resize(822, 589);
    window.show();
    const char* texts[] = {"VWS 880 W 8 8STG", "V5.509", "12.12.26", "18:45:00", "", "Fehler Beschatt.",
                           "Lese Beschattung Motor 8, Profil Alternativ", "Sonne: 123456 Lux", "Wind: 112 km/h",
                           "AT: -12.5 \u00B0C", "IT: 22.5 \u00B0C", "RxD: 1234567", "TxD: 7654321",
                           "smo  VWS 880 W 8 8STG"};
    for (int i = 0; i < ControllerLink::kPanels; ++i)
        link().setPanel(i, QString::fromUtf8(texts[i]));
    QApplication::processEvents();
    window.statusBar1()->layout()->activate();

    for (int i = 0; i < ControllerLink::kPanels; ++i) {
        ElidedLabel* label = panel(i);
        ASSERT_NE(label, nullptr) << i;
        const QString text = QString::fromUtf8(texts[i]);
        const QString shown = label->shownText();
        if (i < 4) {
            EXPECT_EQ(shown, text) << "panel " << i << " is cut";
            EXPECT_GE(label->width(), window.statusBar1()->panelWidth(i)) << i;
        } else if (!shown.isEmpty() && shown != text) {
            // Cut at the right only: the beginning stays readable.
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << i << ": " << shown.toStdString();
            EXPECT_TRUE(text.startsWith(shown.chopped(1))) << i << ": " << shown.toStdString();
        }
    }
    // The rest of the bar did give way: the window is narrower than all panels.
    int cut = 0;
    for (int i = 4; i < ControllerLink::kPanels; ++i)
        cut += panel(i)->shownText() != QString::fromUtf8(texts[i]);
    EXPECT_GT(cut, 0);
}

// Most of the time the failure and last-frame panels are empty: they give
// way first, so the live values fit the designed width whole.
TEST_F(LineText, AtTheDesignedWidthEmptyPanelsGiveWayBeforeTheLiveValues)
{
    window.resize(822, 589);
    window.show();
    const char* texts[] = {"VWS 880 W 8 8STG", "V5.509", "12.12.26", "18:45:00", "", "", "",
                           "Sonne: 48", "Wind: 3", "AT: 12,2 \u00B0", "IT: 21,5 \u00B0", "RxD: 592", "TxD: 80", ""};
    for (int i = 0; i < ControllerLink::kPanels; ++i)
        link().setPanel(i, QString::fromUtf8(texts[i]));
    QApplication::processEvents();
    window.statusBar1()->layout()->activate();

    for (int i = 0; i < ControllerLink::kPanels; ++i)
        EXPECT_EQ(panel(i)->shownText(), QString::fromUtf8(texts[i])) << "panel " << i;
    // A failure text that comes later takes its documented width back.
    link().setPanel(5, QStringLiteral("Zeitüberschreitung"));
    QApplication::processEvents();
    window.statusBar1()->layout()->activate();
    EXPECT_GE(panel(5)->width(), window.statusBar1()->panelWidth(5));
}
