/*
 * Tests of the main window wired to a simulated controller: which pages, groups and buttons appear
 * for each controller kind and firmware, how live-value frames fill fields and status panels, what
 * the window shows when the controller goes silent, how the serial port is chosen from the
 * selector, the port file, typed paths and demo mode, how open, line and identity failures are
 * reported, and whether the page faces point at the controls they name. Each LinkWindow test calls
 * make, or openWith followed by its own start-up steps, before it touches window or port. Most
 * then call comeUp to bring the link up. The panel, find, tick and comeUp helpers come from
 * SimWindow. Environment variables that map a COM number to a device are set before the window
 * opens and unset afterwards, so later tests see the plain mapping.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>

#include "automation/automation_editors.h"
#include "logbook/logbook_view.h"
#include "schedule/week_overview.h"
#include "window/link_view.h"
#include "sim_window.h"
#include "../unix_only.h"
#include "widgets/scripted_dialogs.h"

using namespace lumivox;
using lumivox::testing::serialLine;
using lumivox::testing::waitUntil;

namespace {

// A window whose link talks to the simulated controller.
struct LinkWindow : lumivox::testing::SimWindow {
    // Opens the window on a simulated controller with the given config, then starts it by hand;
    // the case loop of PagesGroupsAndButtonsFollowTheController calls it once per config.
    void make(virelta_sim::Config config = {})
    {
        open(std::move(config));
        startByHand();
    }
    // Looks up a line edit first, then a label, by object name; a missing control gives a readable
    // placeholder, so an EXPECT_EQ fails with the name in its message instead of dereferencing
    // null.
    QString text(const char* name) const
    {
        if (auto* edit = find<QLineEdit>(name))
            return edit->text();
        if (auto* label = find<QLabel>(name))
            return label->text();
        return QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
    }
};

// The port selector's item as its opened list draws it (the delegate's
// protected style option, reached through a pointer to the member).
struct PortListDelegate : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
};

// Builds the style option the combo's list delegate would paint for a row: first the view's own
// palette and state, then whatever the delegate adds for that model index, such as text and
// palette.
QStyleOptionViewItem openedListItem(QComboBox* combo, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(combo->view());
    auto* delegate = qobject_cast<QStyledItemDelegate*>(combo->view()->itemDelegate());
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions that return
    // void.
    EXPECT_NE(delegate, nullptr);
    if (delegate) {
        // The using-declaration only makes the name accessible; the member still belongs to
        // QStyledItemDelegate, so the pointer has that type and can be applied to the combo's
        // actual delegate.
        void (QStyledItemDelegate::*init)(QStyleOptionViewItem*, const QModelIndex&) const =
            &PortListDelegate::initStyleOption;
        (delegate->*init)(&option, combo->model()->index(row, 0));
    }
    // Without a delegate only the view's state is filled in and the text stays empty, so the
    // caller's text comparison fails.
    return option;
}

}  // namespace

// Placement is checked by ancestry, so a field that moves into a nested group on the same page
// still passes.
TEST_F(LinkWindow, LiveFieldsStandOnTheirPages)
{
    make();
    const std::pair<const char*, const char*> placed[] = {
        {"IT_Aktuell2", "Wintergarten_Maske"}, {"AT_min2", "Wintergarten_Maske"}, {"AT_Max2", "Wintergarten_Maske"},
        {"IT_Aktuell3", "Heizung_Maske"},      {"AT_Min3", "Heizung_Maske"},      {"AlarmStatus", "Parameter"},
        {"Label31", "Parameter"},
    };
    for (const auto& [name, page] : placed) {
        QWidget* w = find(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(window->page(QString::fromLatin1(page))->isAncestorOf(w)) << name;
    }
    // Before any live frame the alarm field already holds its idle text and cannot be edited.
    EXPECT_EQ(text("AlarmStatus"), QStringLiteral("Kein Alarm"));
    EXPECT_TRUE(find<QLineEdit>("AlarmStatus")->isReadOnly());
    EXPECT_EQ(text("Label31"), QStringLiteral("Status"));
}

// The first two cases differ only in firmware, and 5.506 loses the heating page, so that page
// depends on the firmware as well as on the kind.
TEST_F(LinkWindow, PagesGroupsAndButtonsFollowTheController)
{
    struct Case {
        virelta_sim::Kind kind;
        const char* firmware;
        bool sensors, conservatory, heating, pushButton;
    };
    using K = virelta_sim::Kind;
    const Case cases[] = {
        {K::Conservatory, "5.509", true, true, true, true},
        {K::Conservatory, "5.506", true, true, false, true},
        {K::Shading, "5.509", true, false, false, false},
        {K::Plain, "5.509", false, false, false, false},
    };
    for (const Case& c : cases) {
        virelta_sim::Config config;
        config.kind = c.kind;
        config.firmware = c.firmware;
        make(config);
        comeUp();
        // Identity plus firmware labels every failure message, so it is clear which case broke.
        const std::string id = port->controller().config().identity + " " + c.firmware;
        EXPECT_EQ(panel(Panel::Identity), QString::fromStdString(port->controller().config().identity));
        // The identity panel's tooltip repeats its full text, which the panel itself may cut.
        EXPECT_EQ(window->statusBar1()->panel(static_cast<int>(Panel::Identity))->toolTip(), panel(Panel::Identity));
        EXPECT_EQ(panel(Panel::Firmware), QStringLiteral("V") + QString::fromLatin1(c.firmware));
        EXPECT_EQ(window->isPageVisible(QStringLiteral("Beschattung_Maske")), c.sensors) << id;
        EXPECT_EQ(window->isPageVisible(QStringLiteral("Wind_Regen_Maske")), c.sensors) << id;
        EXPECT_EQ(window->isPageVisible(QStringLiteral("Wintergarten_Maske")), c.conservatory) << id;
        EXPECT_EQ(window->isPageVisible(QStringLiteral("Heizung_Maske")), c.heating) << id;
        EXPECT_EQ(window->isPageVisible(QStringLiteral("Schaltzeit_Maske")), true) << id;
        EXPECT_EQ(find("GroupBoxInnentemperatur2")->isHidden(), !c.conservatory) << id;
        // Some controls are checked only if they exist at all; find returns null otherwise.
        for (const char* name : {"Tast_Liste", "GroupBox_Tast_Automatik"})
            if (QWidget* w = find(name)) {
                EXPECT_EQ(w->isHidden(), !c.pushButton) << id << " " << name;
            }
        if (QWidget* w = find("RelF_Liste")) {
            EXPECT_EQ(w->isHidden(), !c.conservatory) << id;
        }
        // Download and upload buttons come in two sets: the WS pair is visible and enabled exactly
        // for conservatory controllers, the RS pair exactly for the others.
        for (const char* name : {"Send_Button_WS", "Read_Button_WS"})
            if (QWidget* w = find(name)) {
                EXPECT_EQ(!w->isHidden() && w->isEnabled(), c.conservatory) << id << " " << name;
            }
        for (const char* name : {"Send_Button_RS", "Read_Button_RS"})
            if (QWidget* w = find(name)) {
                EXPECT_EQ(!w->isHidden() && w->isEnabled(), !c.conservatory) << id << " " << name;
            }
        EXPECT_EQ(text("URL_Label"), c.conservatory ? LinkView::kConservatoryUrl : LinkView::kRollerShutterUrl);
        EXPECT_TRUE(find("KeineVerbindung_Label")->isHidden()) << id;
        EXPECT_FALSE(window->link().controller().state().LinkDown);
        // No case may raise a dialog, not even the firmware case that drops the heating page.
        EXPECT_TRUE(dialogs.shown.isEmpty()) << qPrintable(dialogs.shown.join('|'));
    }
}

TEST_F(LinkWindow, LiveValuesFillEveryField)
{
    make();
    comeUp();
    // The frame is fed straight into the link, bypassing the simulator, so the field values are
    // exact.
    ControllerLink& link = window->link().controller();
    //            N0 N1 N2 N3 N4 N5  N6 N7 N8 N9 N10 N11 N12 N13 N14 N15
    link.receive("start_skd40,21,5,19,23,999,0,0,0,0,45,1,1,3,33,0,ende_");
    // In this frame N1=21 and N2=5 come out as 21,5°, with N3 as the indoor minimum and N4 as the
    // maximum.
    for (const char* name : {"IT_Aktuell", "IT_Aktuell2", "IT_Aktuell3"})
        if (find(name)) {
            EXPECT_EQ(text(name), QStringLiteral("21,5\u00b0")) << name;
        }
    EXPECT_EQ(text("IT_Min2"), QStringLiteral("19\u00b0"));
    EXPECT_EQ(text("IT_Max3"), QStringLiteral("23\u00b0"));
    // N5=999 turns the outdoor value into a dash, and its min and max fields into dashes with less
    // padding.
    for (const char* name : {"AT_Aktuell", "AT_Aktuell2", "AT_Aktuell3"})
        if (find(name)) {
            EXPECT_EQ(text(name), QStringLiteral("    -")) << name;
        }
    for (const char* name : {"AT_Min", "AT_min2", "AT_Min3", "AT_Max", "AT_Max2", "AT_Max3"})
        if (find(name)) {
            EXPECT_EQ(text(name), QStringLiteral("  -")) << name;
        }
    EXPECT_EQ(text("AlarmStatus"), QStringLiteral("Alarm ausgel\u00f6st"));
    EXPECT_EQ(panel(Panel::Indoor), QStringLiteral("IT: 21,5\u00b0"));
    EXPECT_EQ(panel(Panel::Sun), QStringLiteral("Sonne: 40"));
    EXPECT_EQ(panel(Panel::Wind), QStringLiteral("Wind: 3"));
    // Kept so that the second frame can be shown to replace the outdoor panel.
    const QString outdoorPanel = panel(Panel::Outdoor);

    const std::pair<const char*, QString> wind[] = {
        {"AktWind", QStringLiteral("0 km/h")}, {"MaxWind", QStringLiteral("45 km/h")},
        {"RegenStatus", QStringLiteral(" Es regnet")}, {"RelFeuchte", QStringLiteral(" - ")},
        {"BA_LuxAktuell", QStringLiteral("33")}, {"DM_LuxAktuell", QStringLiteral("33")},
        {"DA_LuxAktuell", QStringLiteral("33")},
    };
    for (const auto& [name, expected] : wind)
        if (find(name)) {
            EXPECT_EQ(text(name), expected) << name;
        }
    // After the first frame the wind bar is hidden; the second frame shows it with 35.
    if (auto* bar = find<QProgressBar>("WindProgressBar")) {
        EXPECT_TRUE(bar->isHidden());
    }

    // With LuxMittel off, the brightness fields show N0 (40) instead of N14 (33).
    window->pageContext().LuxMittel = false;
    // Here the indoor value is 999 and the outdoor value valid, the reverse of the first frame.
    link.receive("start_skd40,999,0,0,0,18,2,10,20,35,45,0,0,3,33,61,ende_");
    EXPECT_EQ(text("IT_Aktuell2"), QStringLiteral("    -"));
    EXPECT_EQ(text("IT_Min3"), QStringLiteral("  -"));
    // A 999 indoor value empties the fields but leaves the status panel at its last real reading.
    EXPECT_EQ(panel(Panel::Indoor), QStringLiteral("IT: 21,5\u00b0"));   // kept
    EXPECT_NE(panel(Panel::Outdoor), outdoorPanel);
    EXPECT_EQ(panel(Panel::Outdoor), QStringLiteral("AT: 18,2\u00b0"));
    EXPECT_EQ(text("AT_min2"), QStringLiteral("10\u00b0"));
    // N11=0 switches the alarm text back; its padding differs from the idle text shown at
    // start-up.
    EXPECT_EQ(text("AlarmStatus"), QStringLiteral("   Kein Alarm"));
    if (find("BA_LuxAktuell")) {
        EXPECT_EQ(text("BA_LuxAktuell"), QStringLiteral("40"));
    }
    if (find("RelFeuchte")) {
        EXPECT_EQ(text("RelFeuchte"), QStringLiteral("61 %"));
    }
    if (auto* bar = find<QProgressBar>("WindProgressBar")) {
        EXPECT_FALSE(bar->isHidden());
        EXPECT_EQ(bar->value(), 35);
    }
}

TEST_F(LinkWindow, SilenceShowsNoConnectionAndTheDotStopsBlinking)
{
    make();
    comeUp();
    // Right after comeUp the dot is a fuchsia circle; each tick then alternates it, first to a red
    // rectangle.
    ShapeWidget* dot = window->dot();
    const QColor fuchsia(0xFF, 0x00, 0xFF);
    EXPECT_EQ(dot->color(), fuchsia);
    EXPECT_EQ(dot->shape(), ShapeWidget::Shape::Circle);
    tick();
    EXPECT_EQ(dot->color(), QColor(Qt::red));
    EXPECT_EQ(dot->shape(), ShapeWidget::Shape::Rectangle);
    tick();

    // Run by hand because the fixture's timers are stopped; it fills the outdoor panel, which is
    // checked next.
    window->Timer3Timer();
    EXPECT_FALSE(panel(Panel::Outdoor).isEmpty());   // the outdoor temperature
    port->controller().setSilent(true);
    tick();
    window->Timer3Timer();
    // One silent tick plus one Timer3Timer run already puts the no-link text into the identity
    // panel.
    EXPECT_EQ(panel(Panel::Identity), kNoLinkText);
    // What went wrong meanwhile, on the line and in a transfer.
    window->link().controller().setPanel(Panel::Failure, QStringLiteral("Zeitüberschreitung"));
    // A line write error shows up in Label21 at once, with no dialog.
    port->failLine(QStringLiteral("Write error"), false);
    EXPECT_EQ(find<QLabel>("Label21")->text(), QStringLiteral("Fehler RS232"));
    // Captured before the tick that declares the link down, so the next check proves the dot
    // freezes rather than changes.
    const ShapeWidget::Shape lastShape = dot->shape();
    tick();
    EXPECT_FALSE(find("KeineVerbindung_Label")->isHidden());
    // Nothing the controller said looks current while it is gone.
    for (Panel p : {Panel::Firmware, Panel::Date, Panel::Time, Panel::Sun, Panel::Wind, Panel::Outdoor, Panel::Indoor})
        EXPECT_EQ(panel(p), QString()) << static_cast<int>(p);
    EXPECT_TRUE(window->link().controller().state().LinkDown);
    EXPECT_EQ(dot->color(), QColor(Qt::red));
    EXPECT_EQ(dot->shape(), lastShape);   // stays in the shape it had
    // The logbook buttons are disabled while the link is down, since they need the controller.
    for (const char* name : {"Logbuch_Button", "Logbuch_Anfang", "Logbuch_save_Button", "Logbuch_Loeschen"})
        if (QWidget* w = find(name)) {
            EXPECT_FALSE(w->isEnabled()) << name;
        }

    port->controller().setSilent(false);
    comeUp();
    EXPECT_TRUE(find("KeineVerbindung_Label")->isHidden());
    // After the reconnection the write log holds slr exactly once.
    EXPECT_EQ(port->written.count("slr"), 1);
    // The failures of the lost link are over.
    EXPECT_EQ(panel(Panel::Failure), QString());
    EXPECT_EQ(find<QLabel>("Label21")->text(), QString());
}

TEST_F(LinkWindow, ChoosingAnotherPortClearsThePanelsAndMarksEverything)
{
    make();
    comeUp();
    // Clears every change flag first, so the flags checked below can only have been set by the
    // port switch.
    window->model().markAllSent();
    auto* combo = find<QComboBox>("Combo_PortNum");
    ASSERT_NE(combo, nullptr);
    // Index 2 is COM 3, since indices run from 0. activated is emitted by hand because
    // setCurrentIndex alone does not emit it.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_EQ(port->opened.last(), deviceForComPort(3));
    EXPECT_EQ(panel(Panel::Identity), kNoLinkText);
    for (int i = 1; i < PanelStatusBar::kPanels; ++i)
        EXPECT_EQ(panel(i), QString()) << i;
    // After a port switch every record counts as changed again, so the next transfer sends
    // everything.
    EXPECT_EQ(window->model().Beschattung[0][0].Geaendert, 1);
    EXPECT_EQ(window->model().Schaltzeit[0][0][0].Geaendert, 1);

    // The port file was written at the first connection of the run and
    // is not written again.
    comeUp();
    QFile ini(QStringLiteral("Lumivox.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The number of the first connection, then what its adapter is
    // remembered by.
    EXPECT_TRUE(ini.readAll().startsWith("1\r\nAdapter=path:"));
}

TEST_F(LinkWindow, PortFileChoosesThePortAtStartUp)
{
    // A valid number picks its port; text that is not a number, or a number out of range such as
    // 99, falls back to COM 1.
    const std::pair<QByteArray, int> cases[] = {{"4\r\n", 4}, {"abc\r\n", 1}, {"99\r\n", 1}};
    // Devices of their own, whatever serial ports this machine has.
    qputenv("LUMIVOX_COM1", "/dev/pts/one");
    qputenv("LUMIVOX_COM4", "/dev/pts/four");
    for (const auto& [content, port_] : cases) {
        QFile ini(QStringLiteral("Lumivox.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(content);
        ini.close();
        make();
        // The selector index is the port number minus one.
        EXPECT_EQ(find<QComboBox>("Combo_PortNum")->currentIndex(), port_ - 1) << content.constData();
        EXPECT_EQ(port->opened.last(), deviceForComPort(port_)) << content.constData();
    }
    qunsetenv("LUMIVOX_COM1");
    qunsetenv("LUMIVOX_COM4");
}

// Two fake devices are listed by the system, and COM 3 is mapped through the environment.
TEST_F(LinkWindow, EveryPortItemSaysWhatIsBehindIt)
{
    SKIP_ON_WINDOWS();   // Linux device paths
    lumivox::testing::FakeSerialDevices fake;
    fake.devices = {{.path = QStringLiteral("/dev/ttyS0")},
                    {.path = QStringLiteral("/dev/ttyUSB0"), .description = QStringLiteral("FT232R USB UART"),
                     .manufacturer = QStringLiteral("FTDI"), .serialNumber = QStringLiteral("A10K3XQ"),
                     .vendorId = 0x0403, .productId = 0x6001}};
    qputenv("LUMIVOX_COM3", "/dev/pts/three");
    make();
    qunsetenv("LUMIVOX_COM3");
    auto* combo = find<QComboBox>("Combo_PortNum");
    // Sixteen numbered items, followed by further entries; index 16 is the one for typing a
    // device.
    ASSERT_EQ(combo->count(), 18);
    // A described adapter is labelled with its description, manufacturer, vendor:product id and
    // serial number, then the path after a dash.
    const QString adapter = QStringLiteral("FT232R USB UART, FTDI, 0403:6001, Nr. A10K3XQ \u2013 /dev/ttyUSB0");
    // In this setup COM 1 gets the described USB adapter, COM 2 the plain ttyS0 and COM 3 the path
    // from the environment.
    const QString expected[] = {adapter, QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/pts/three")};
    const QPalette palette = combo->view()->palette();
    const QColor greyed = palette.color(QPalette::Disabled, QPalette::Text);
    // Without different colours the greyed check below would pass for every row and prove nothing.
    ASSERT_NE(palette.color(QPalette::Active, QPalette::Text), greyed);
    for (int i = 0; i < 16; ++i) {
        const QString device = i < 3 ? expected[i] : QStringLiteral("kein Ger\u00e4t");
        EXPECT_EQ(combo->itemText(i), QStringLiteral("COM %1").arg(i + 1));
        EXPECT_EQ(combo->itemData(i, Qt::ToolTipRole).toString(), device) << i;
        // The opened list shows it beside the number, a number without a
        // device greyed.
        const QStyleOptionViewItem shown = openedListItem(combo, i);
        // Rows without a device show the fallback text in parentheses and use the disabled text
        // colour.
        const QString beside = i < 3 ? device : QStringLiteral("(%1)").arg(device);
        EXPECT_EQ(shown.text, QStringLiteral("COM %1    %2").arg(i + 1).arg(beside)) << i;
        EXPECT_EQ(shown.palette.color(QPalette::Active, QPalette::Text) == greyed, i >= 3) << i;
    }
    EXPECT_EQ(openedListItem(combo, 16).text, QStringLiteral("Ger\u00e4t eingeben\u2026"));
    // The closed selector's tooltip: what is behind the chosen number.
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->toolTip(), adapter);
}

TEST_F(LinkWindow, ANumberWithoutADeviceIsChosenAsAnyAndSaysWhatToDo)
{
    SKIP_ON_WINDOWS();   // there every number has its port
    lumivox::testing::FakeSerialDevices fake;
    // Not there: the window's real serial port opens no real device.
    fake.devices = {{.path = dir.filePath(QStringLiteral("ttyUSB0")), .description = QStringLiteral("FT232R USB UART"),
                     .manufacturer = QStringLiteral("FTDI"), .serialNumber = QStringLiteral("A10K3XQ"),
                     .vendorId = 0x0403, .productId = 0x6001}};
    openWith(serialLine);
    stopTimers();
    window->FormActivate();
    // That start-up dialog is dropped, so only the dialog from the selection below is compared.
    dialogs.shown.clear();   // COM 1's adapter is not there
    auto* combo = find<QComboBox>("Combo_PortNum");
    EXPECT_EQ(combo->toolTip(), fake.devices[0].label());

    // Greyed, yet not disabled: an adapter may be about to be plugged in.
    EXPECT_TRUE(combo->model()->index(4, 0).flags().testFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    combo->setCurrentIndex(4);
    emit combo->activated(4);
    // The number is taken even without a device, and the dialog says what to do.
    EXPECT_EQ(link().comPort(), 5);
    EXPECT_EQ(combo->currentText(), QStringLiteral("COM 5"));
    EXPECT_EQ(combo->toolTip(), QStringLiteral("kein Ger\u00e4t"));
    EXPECT_EQ(dialogs.shown,
              QStringList{QStringLiteral("COM 5 (kein Ger\u00e4t): Das System meldet keine serielle Schnittstelle zu "
                                         "dieser Nummer. Stecken Sie den USB-Adapter ein und w\u00e4hlen Sie die "
                                         "Nummer, hinter der er steht.")});
}

TEST_F(LinkWindow, ATypedDevicePathTakesTheFirstFreeNumber)
{
    SKIP_ON_WINDOWS();   // Linux device paths
    lumivox::testing::FakeSerialDevices fake;
    fake.devices = {{.path = QStringLiteral("/dev/ttyS0")}};
    make();
    // The scripted dialog answers the next path prompt with this by-id path.
    dialogs.setNextFileName(QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_A10K3XQ-if00-port0"));
    auto* combo = find<QComboBox>("Combo_PortNum");
    combo->setCurrentIndex(16);
    emit combo->activated(16);
    // COM 1 holds ttyS0, so the typed device takes index 1, COM 2.
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(port->opened.last(), QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_A10K3XQ-if00-port0"));
    EXPECT_EQ(link().comPort(), 2);
    // Cancelled: back to the port in use.
    combo->setCurrentIndex(16);
    emit combo->activated(16);
    EXPECT_EQ(combo->currentIndex(), 1);
}

#ifdef _WIN32
// A typed COM name takes its own number in any letter case; beyond 16 it lands on the last number,
// as COM23 goes to 16.
TEST_F(LinkWindow, OnWindowsATypedComNameTakesItsOwnNumberOrTheLast)
{
    make();
    auto* combo = find<QComboBox>("Combo_PortNum");
    const struct {
        const char* typed;
        int port;
    } cases[] = {{"com12", 12}, {"COM3", 3}, {"COM23", 16}};
    for (const auto& c : cases) {
        dialogs.setNextFileName(QString::fromLatin1(c.typed));
        combo->setCurrentIndex(16);
        emit combo->activated(16);
        EXPECT_EQ(link().comPort(), c.port) << c.typed;
        EXPECT_EQ(combo->currentIndex(), c.port - 1) << c.typed;
        // Compared in upper case because the opened name may differ in letter case from what was
        // typed.
        EXPECT_EQ(port->opened.last().toUpper(), QString::fromLatin1(c.typed).toUpper()) << c.typed;
    }
}
#endif

TEST_F(LinkWindow, DemoUsesComOneAndLeavesThePortFileAlone)
{
    // The port file asks for COM 4, so the demo's choice of COM 1 cannot come from the file.
    QFile ini(QStringLiteral("Lumivox.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("4\r\n");
    ini.close();
    open();
    stopTimers();
    window->link().useDemoDevice(QStringLiteral("/dev/pts/demo"));
    window->FormActivate();
    EXPECT_EQ(find<QComboBox>("Combo_PortNum")->currentIndex(), 0);
    EXPECT_EQ(port->opened.last(), QStringLiteral("/dev/pts/demo"));
    comeUp();
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The file still reads 4 after the demo connection, unchanged to the byte.
    EXPECT_EQ(ini.readAll(), QByteArray("4\r\n"));
}

TEST_F(LinkWindow, OpenFailureIsReportedAndStartUpGoesOn)
{
    SKIP_ON_WINDOWS();
    const QString missing = dir.filePath(QStringLiteral("no-such-device"));
    // COM 1 is mapped to a path that does not exist, so opening it fails.
    qputenv("LUMIVOX_COM1", missing.toLocal8Bit());
    openWith(serialLine);
    stopTimers();
    window->FormActivate();
    qunsetenv("LUMIVOX_COM1");
    ASSERT_EQ(dialogs.shown.size(), 1);
    // The one message names the port and then the device path it tried.
    EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("COM 1 (") + missing)) << qPrintable(dialogs.shown[0]);
    // A poll after the failed open runs without a dialog, and the sent counter still advances.
    window->Timer1Timer();   // writes to the closed port go nowhere
    EXPECT_EQ(panel(Panel::Sent), QStringLiteral("TxD: 20"));
}

TEST_F(LinkWindow, LineFaultShowsFehlerRs232)
{
    make();
    comeUp();
    // The true flag here differs from the silence test's call, yet the result is the same: the
    // label text and no dialog.
    port->failLine(QStringLiteral("Input/output error"), true);
    EXPECT_EQ(text("Label21"), QStringLiteral("Fehler RS232"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(LinkWindow, UnsupportedControllerEndsTheProgramAfterTheMessage)
{
    virelta_sim::Config config;
    config.identity = "MX512   W 8 9STG";
    make(config);
    window->show();
    window->timer1()->start();
    // The program's own event loop, which the window ends with its code.
    QTimer hung;   // a window that stayed open would hold the test
    hung.setSingleShot(true);
    QObject::connect(&hung, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    hung.start(10000);
    // Queued with a zero delay so the link comes up inside exec, where the window can end the loop
    // with its exit code.
    QTimer::singleShot(0, window.get(), [this] { comeUp(); });
    EXPECT_EQ(QCoreApplication::exec(), TVirelta::kUnsupportedControllerExit);
    // Closing the last window asks for a quit of its own; it must not end a later test's loop.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], QStringLiteral("Diese Version von Lumivox kann nicht f\u00fcr die Typen\n"
                                               "         MX512, MX512P und MK512 verwendet werden.\n"));
    // After the message the poll timer is stopped and the window hidden.
    EXPECT_FALSE(window->timer1()->isActive());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(LinkWindow, MalformedIdentityIsReportedInThePanelNotInABox)
{
    virelta_sim::Config config;
    config.identity = "VWS";
    make(config);
    // Four ticks give the link time to read and reject the three-letter identity.
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(panel(Panel::Failure), QStringLiteral("Fehler Kennung"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(LinkWindow, PortFileThatCannotBeWrittenIsReportedOnce)
{
    // A directory under the port file's name makes that file impossible to write.
    QDir().mkdir(QStringLiteral("Lumivox.ini"));
    make();
    comeUp();
    // Two ticks after the first connection, and still only one message appears.
    tick();
    tick();
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("    Kann Initialisierungs-File nicht schreiben    ")});
}

TEST_F(LinkWindow, WindowFollowsVireltaSimOnAPseudoTerminal)
{
    SKIP_ON_WINDOWS();
    lumivox::testing::SimProcess sim;
    // A real simulator process on a pseudo-terminal, of shading kind, started with the --chunks
    // option.
    ASSERT_TRUE(sim.start({QStringLiteral("--kind"), QStringLiteral("shading"), QStringLiteral("--chunks")}));
    qputenv("LUMIVOX_COM1", sim.path.toLocal8Bit());
    openWith(serialLine);
    startByHand();
    qunsetenv("LUMIVOX_COM1");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << qPrintable(dialogs.shown.join('|'));

    // Polls by hand and lets events settle for 100 ms between tries, until the link state reports
    // it up.
    EXPECT_TRUE(waitUntil([&] {
        window->Timer1Timer();
        lumivox::testing::settle(100);
        return !link().state().LinkDown;
    }));
    EXPECT_EQ(panel(Panel::Identity), QStringLiteral("VSS 440 - 8 8S--"));
    EXPECT_TRUE(window->isPageVisible(QStringLiteral("Beschattung_Maske")));
    EXPECT_FALSE(window->isPageVisible(QStringLiteral("Wintergarten_Maske")));
    EXPECT_TRUE(find("KeineVerbindung_Label")->isHidden());
    // The shading controller has no indoor sensor, so the conservatory indoor field ends with a
    // dash.
    EXPECT_TRUE(waitUntil([&] { return text("IT_Aktuell2") == QStringLiteral("    -"); }));
}

// The window wires the pages through their faces. A face entry left unset
// or pointing at another control would leave its wiring doing nothing, or
// the wrong thing, without a word.
TEST(PageFaces, EveryControlTheWindowWiresIsTheOneItNames)
{
    ScriptedDialogs dialogs;
    // Constructed but never shown; the wiring exists as soon as the window does.
    TVirelta window(&dialogs);
    const AutomationFace& automation = window.automation().face();
    // Every entry of the automation face must be set.
    automation.forEach([](const auto* control) { EXPECT_NE(control, nullptr); });

    const ScheduleFace& schedule = window.schedule().face();
    struct Named {
        const QObject* control;
        const char* name;
    };
    // Pairs each single face entry with the object name it must carry.
    const Named named[] = {
        {schedule.portSelector, "Combo_PortNum"},
        {schedule.progress, "ProgressBar"},
        {schedule.lineFailure, "Label21"},
        {schedule.downloadShutters, "Send_Button_RS"},
        {schedule.downloadConservatory, "Send_Button_WS"},
        {schedule.uploadShutters, "Read_Button_RS"},
        {schedule.uploadConservatory, "Read_Button_WS"},
        {schedule.preview, "Vorschau_Button"},
        {schedule.save, "SaveToDisk_Button"},
        {schedule.load, "Read_From_Disk"},
        {schedule.weekPlan, "Wochenplan_Button"},
        {automation.windBar, "WindProgressBar"},
        {automation.weekOverview, "WochenUebersicht"},
        {automation.manualGroup, "Handsteuerung"},
        {automation.timeSignalButton, "DCF77Button"},
        {automation.timeSignalLamp, "DCF_LED"},
        {automation.heatingHysteresis, "Heiz_Hysterese"},
        {automation.heatingHysteresisLabel, "Heiz_Hysterese_Label"},
        {automation.humidityGroup, "FeuchteSteuerung"},
        {automation.humidityList, "RelF_Liste"},
        {automation.humidityListHeader, "RelF_Label_7"},
        {automation.sensorTypes, "GroupBox_SensorTypen"},
        {automation.alarmSetUp, "GroupBox_AlarmSetUp"},
        {automation.conservatorySettings, "GroupBox_WintergStrg"},
        {automation.groupControl, "GroupBox_GZS"},
        {automation.indoorGroup, "GroupBoxInnentemperatur"},
        {automation.indoorGroup2, "GroupBoxInnentemperatur2"},
        {automation.pushButtonGroup, "GroupBox_Tast_Automatik"},
        {automation.pushButtonListHeader, "Tast_Label2"},
        {automation.pushButtonList, "Tast_Liste"},
        {automation.activeProfile, "AktivesProfil"},
        {automation.copyProfile, "Profil_Kopieren"},
    };
    for (const Named& n : named) {
        ASSERT_NE(n.control, nullptr) << n.name;
        EXPECT_EQ(n.control->objectName(), QString::fromLatin1(n.name));
    }

    // Turns a null entry into a visible marker in the joined list instead of a crash.
    const auto nameOf = [](const QObject* control) {
        return control ? control->objectName() : QStringLiteral("<none>");
    };
    // Sorted, so the order inside a face list does not matter. The sort is case-sensitive, which
    // is why AT_min2 comes after AT_Min3: 'M' sorts before 'm'.
    const auto names = [&](const auto& controls) {
        QStringList list;
        for (const QObject* c : controls)
            list << nameOf(c);
        list.sort();
        return list;
    };
    const QString s = QStringLiteral(" ");
    struct Live {
        LiveValue value;
        QString fields;   // sorted, blank-separated
    };
    const Live live[] = {
        {LiveValue::IndoorCurrent, QStringLiteral("IT_Aktuell IT_Aktuell2 IT_Aktuell3")},
        {LiveValue::IndoorMin, QStringLiteral("IT_Min IT_Min2 IT_Min3")},
        {LiveValue::IndoorMax, QStringLiteral("IT_Max IT_Max2 IT_Max3")},
        {LiveValue::OutdoorCurrent, QStringLiteral("AT_Aktuell AT_Aktuell2 AT_Aktuell3")},
        {LiveValue::OutdoorMin, QStringLiteral("AT_Min AT_Min3 AT_min2")},
        {LiveValue::OutdoorMax, QStringLiteral("AT_Max AT_Max2 AT_Max3")},
        {LiveValue::Wind, QStringLiteral("AktWind")},
        {LiveValue::MaxWind, QStringLiteral("MaxWind")},
        {LiveValue::Alarm, QStringLiteral("AlarmStatus")},
        {LiveValue::Rain, QStringLiteral("RegenStatus")},
        {LiveValue::Humidity, QStringLiteral("RelFeuchte")},
        {LiveValue::Brightness, QStringLiteral("BA_LuxAktuell DA_LuxAktuell DM_LuxAktuell")},
    };
    for (const Live& l : live)
        EXPECT_EQ(names(automation.fields(l.value)).join(s), l.fields);
    EXPECT_EQ(names(automation.profileLabels).join(s), QStringLiteral("AP_Label1 AP_Label2 AP_Label3"));
    EXPECT_EQ(names(automation.brightnessCaptions).join(s), QStringLiteral("BA_Label5 DA_Label4 DM_Label4"));
    // Manual lists and their labels are numbered from 1 in their names but stored from index 0.
    for (int n = 1; n <= AutomationFace::kManualMotors; ++n) {
        EXPECT_EQ(nameOf(automation.manualLists[n - 1]), QStringLiteral("HS_%1").arg(n));
        EXPECT_EQ(nameOf(automation.manualNames[n - 1]), QStringLiteral("HS_%1_Label").arg(n));
    }
    // The logbook's buttons are the same four controls that the silence test expects to be
    // disabled.
    EXPECT_EQ(names(window.logbook().buttons()).join(s),
              QStringLiteral("Logbuch_Anfang Logbuch_Button Logbuch_Loeschen Logbuch_save_Button"));
}
