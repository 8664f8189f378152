// "Netzwerk…" in the port selector: a serial server's address goes on a COM
// number like a typed device path, the last ones used are offered again,
// and the port file brings it back after a restart.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTemporaryDir>

#include "serial/network_address.h"
#include "sim_window.h"
#include "widgets/scripted_dialogs.h"

using namespace lumivox;
using lumivox::testing::SimLinePort;

namespace {

const QString kQuestion = QStringLiteral(
    "Adresse des Schnittstellen-Servers: tcp://HOST:PORT (roh) oder rfc2217://HOST:PORT (Telnet mit RFC 2217)");

// Where a new address lands: the first number without a device; on
// Windows every number has its port, so the last one.
#ifdef _WIN32
constexpr int kFreeNumber = 16;
#else
constexpr int kFreeNumber = 2;
#endif

QString refusal(const QString& shown)
{
    return QStringLiteral("\u201E%1\u201C ist keine Netzwerkadresse. Erwartet wird tcp://HOST:PORT (roh) oder "
                          "rfc2217://HOST:PORT (Telnet mit RFC 2217), PORT von 1 bis 65535, etwa "
                          "rfc2217://192.168.1.20:4001.")
        .arg(shown);
}

// Also keeps the items each question offered.
struct OfferingDialogs : ScriptedDialogs {
    QList<QStringList> offered;
    QString chooseText(const QString& title, const QString& label, const QStringList& items,
                       const QString& initial) override
    {
        offered << items;
        return ScriptedDialogs::chooseText(title, label, items, initial);
    }
};

struct NetworkChoice : lumivox::testing::SimWindow {
    QTemporaryDir settings;
    OfferingDialogs asked;
    lumivox::testing::FakeSerialDevices fake;
    QComboBox* combo = nullptr;

    void SetUp() override
    {
        SimWindow::SetUp();
        ASSERT_TRUE(settings.isValid());
        // The remembered addresses go into this test's folder, not the user's.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        fake.devices = {{.path = QStringLiteral("/dev/ttyS0")}};
    }
    // The window goes before the dialogs it asks through.
    void TearDown() override { window.reset(); }
    // A window on the simulated controller, started up as the program
    // starts, its questions answered by asked.
    void make()
    {
        const lumivox::testing::PortFactoryScope scope([this] {
            auto sim = std::make_unique<SimLinePort>();
            port = sim.get();
            return std::unique_ptr<LinePort>(std::move(sim));
        });
        window = std::make_unique<TVirelta>(&asked);
        startByHand();
        combo = find<QComboBox>("Combo_PortNum");
        ASSERT_NE(combo, nullptr);
    }
    // "Netzwerk…" picked, answered with typed (empty: cancelled).
    void choose(const QString& typed)
    {
        asked.setNextChoice(typed);
        combo->setCurrentIndex(17);
        emit combo->activated(17);
    }
    // The item's text as the opened list draws it.
    QString openedListText(int row) const
    {
        struct Delegate : QStyledItemDelegate {
            using QStyledItemDelegate::initStyleOption;
        };
        QStyleOptionViewItem option;
        auto* delegate = qobject_cast<QStyledItemDelegate*>(combo->view()->itemDelegate());
        if (!delegate)
            return QStringLiteral("<no delegate>");
        void (QStyledItemDelegate::*init)(QStyleOptionViewItem*, const QModelIndex&) const =
            &Delegate::initStyleOption;
        (delegate->*init)(&option, combo->model()->index(row, 0));
        return option.text;
    }
};

}  // namespace

TEST(NetworkAddressText, TwoFormsWrittenOneWayAndEverythingElseRefused)
{
    const struct {
        const char* typed;
        const char* address;   // empty: refused
    } cases[] = {
        {"tcp://192.168.1.20:4001", "tcp://192.168.1.20:4001"},
        {"  RFC2217://Server-1.local:4001 \n", "rfc2217://Server-1.local:4001"},
        {"Tcp://[fe80::1]:04001", "tcp://[fe80::1]:4001"},
        {"tcp://gw:1", "tcp://gw:1"},
        {"rfc2217://gw:65535", "rfc2217://gw:65535"},
        {"", ""},
        {"192.168.1.20:4001", ""},          // no scheme
        {"tcp:/gw:4001", ""},
        {"telnet://gw:23", ""},             // another scheme
        {"ssh://gw:22", ""},
        {"tcp://gw", ""},                   // no port
        {"tcp://gw:", ""},
        {"tcp://:4001", ""},                // no host
        {"tcp://[]:4001", ""},
        {"tcp://gw:0", ""},                 // port outside 1 ... 65535
        {"tcp://gw:65536", ""},
        {"tcp://gw:4294971297", ""},        // 4001 once it wraps
        {"tcp://gw:+4001", ""},
        {"tcp://gw:-1", ""},
        {"tcp://my host:4001", ""},         // blanks and control characters
        {"tcp://gw:40 01", ""},
        {"tcp://gw\t:4001", ""},
        {"tcp://gw\x1b:4001", ""},
        {"tcp://gw:4001/", ""},             // no more than HOST:PORT
        {"tcp://user@gw:4001", ""},
        {"tcp://fe80::1:4001", ""},         // IPv6 only in brackets
        {"tcp://[gw]:4001", ""},
        {"tcp://-gw:4001", ""},
    };
    for (const auto& c : cases) {
        const std::optional<QString> address = networkAddress(QString::fromLatin1(c.typed));
        EXPECT_EQ(address.value_or(QString()), QString::fromLatin1(c.address)) << c.typed;
    }
    EXPECT_FALSE(networkAddress(QStringLiteral("tcp://") + QString(254, u'h') + QStringLiteral(":4001")));

    // The line port connects to the parts.
    const std::optional<NetworkAddress> v6 = parseNetworkAddress(QStringLiteral("RFC2217://[::1]:4001"));
    ASSERT_TRUE(v6);
    EXPECT_TRUE(v6->rfc2217);
    EXPECT_EQ(v6->host, QStringLiteral("::1"));
    EXPECT_EQ(v6->port, 4001);
    const std::optional<NetworkAddress> raw = parseNetworkAddress(QStringLiteral("tcp://gw.example:23"));
    ASSERT_TRUE(raw);
    EXPECT_FALSE(raw->rfc2217);
    EXPECT_EQ(raw->host, QStringLiteral("gw.example"));
    EXPECT_EQ(raw->port, 23);
}

TEST(NetworkAddressText, RecentAddressesNewestFirstEachOnceAtMostEight)
{
    QStringList nine;
    for (int i = 1; i <= 9; ++i)
        nine << QStringLiteral("tcp://h%1:4001").arg(i);
    const struct {
        const char* what;
        QStringList stored;
        QString newest;
        QStringList recent;
    } cases[] = {
        {"a ninth pushes the oldest out", nine.mid(0, 8), nine[8], QStringList{nine[8]} + nine.mid(0, 7)},
        {"a repeat moves to the front", nine.mid(0, 8), nine[3],
         QStringList{nine[3], nine[0], nine[1], nine[2], nine[4], nine[5], nine[6], nine[7]}},
        {"a stored list longer than eight is cut", nine, QString(), nine.mid(0, 8)},
        {"what the settings file holds is not trusted",
         {QStringLiteral("TCP://a:1"), QStringLiteral("Ger\u00e4t"), QStringLiteral("tcp://a:1"),
          QStringLiteral("tcp://b:99999"), QStringLiteral("rfc2217://b:2")},
         QStringLiteral(" tcp://A:1"),
         {QStringLiteral("tcp://A:1"), QStringLiteral("tcp://a:1"), QStringLiteral("rfc2217://b:2")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recentAddresses(c.stored, c.newest), c.recent) << c.what;
}

TEST_F(NetworkChoice, AnAddressTakesAFreeNumberAndComesBackAfterARestart)
{
    make();
    ASSERT_EQ(combo->count(), 18);
    EXPECT_EQ(combo->itemText(16), QStringLiteral("Ger\u00e4t eingeben\u2026"));
    EXPECT_EQ(combo->itemText(17), QStringLiteral("Netzwerk\u2026"));
    EXPECT_TRUE(combo->itemData(17, Qt::ToolTipRole).toString().contains(QStringLiteral("rfc2217://HOST:PORT")));

    const QString address = QStringLiteral("rfc2217://192.168.1.20:4001");
    choose(QStringLiteral("  RFC2217://192.168.1.20:4001 "));
    EXPECT_EQ(asked.choicesAsked, QStringList{kQuestion});
    EXPECT_EQ(asked.offered, QList<QStringList>{QStringList{}});
    EXPECT_EQ(asked.shown, QStringList{});
    EXPECT_EQ(link().comPort(), kFreeNumber);
    EXPECT_EQ(link().comDevice(kFreeNumber), address);
    EXPECT_EQ(port->opened.last(), address);
    EXPECT_EQ(combo->currentIndex(), kFreeNumber - 1);
    const QString named = QStringLiteral("Netzwerk: ") + address;
    EXPECT_EQ(combo->toolTip(), named);
    EXPECT_EQ(combo->itemData(kFreeNumber - 1, Qt::ToolTipRole).toString(), named);
    EXPECT_EQ(openedListText(kFreeNumber - 1), QStringLiteral("COM %1    %2").arg(kFreeNumber).arg(named));

    // The controller answers: the port file keeps the number and the address.
    comeUp();
    QFile ini(QStringLiteral("Lumivox.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), QStringLiteral("%1\r\nAdapter=path:%2\r\n").arg(kFreeNumber).arg(address).toLatin1());

    make();
    EXPECT_EQ(link().comPort(), kFreeNumber);
    EXPECT_EQ(port->opened.last(), address);
    EXPECT_EQ(combo->currentIndex(), kFreeNumber - 1);
    EXPECT_EQ(combo->toolTip(), named);
}

// lumivox --port: a number, a path or an address opens at the start instead
// of the port file's number; a path or an address on the first free number.
TEST_F(NetworkChoice, ThePortGivenAtTheStartOpensInsteadOfTheRememberedOne)
{
    const struct {
        const char* given;
        int number;
        const char* device;   // nullptr: what the number has anyway
    } cases[] = {
        {"COM5", 5, nullptr},
        {"com 3", 3, nullptr},
        {"tcp://10.0.0.7:2001", kFreeNumber, "tcp://10.0.0.7:2001"},
        {"/dev/serial/by-id/usb-FTDI_X", kFreeNumber, "/dev/serial/by-id/usb-FTDI_X"},
        {"COM17", kFreeNumber, "COM17"},   // not a number of the list: a name as typed
    };
    for (const auto& c : cases) {
        const lumivox::testing::PortFactoryScope scope([this] {
            auto sim = std::make_unique<SimLinePort>();
            port = sim.get();
            return std::unique_ptr<LinePort>(std::move(sim));
        });
        window = std::make_unique<TVirelta>(&asked);
        window->link().useStartPort(QString::fromLatin1(c.given));
        startByHand();
        EXPECT_EQ(link().comPort(), c.number) << c.given;
        if (c.device)
            EXPECT_EQ(link().comDevice(c.number), QString::fromLatin1(c.device)) << c.given;
        EXPECT_EQ(port->opened.last(), link().comDevice(c.number)) << c.given;
    }
}

TEST_F(NetworkChoice, TheLastEightAreOfferedNewestFirst)
{
    make();
    for (int i = 1; i <= 9; ++i)
        choose(QStringLiteral("tcp://h%1:4001").arg(i));
    choose(QString());
    QStringList newestFirst;
    for (int i = 9; i >= 2; --i)
        newestFirst << QStringLiteral("tcp://h%1:4001").arg(i);
    EXPECT_EQ(asked.offered.last(), newestFirst);
    EXPECT_EQ(asked.choiceInitials.last(), newestFirst.first());

    choose(QStringLiteral("tcp://h5:4001"));
    make();   // kept in the user's settings, not in the window
    choose(QString());
    newestFirst.move(newestFirst.indexOf(QStringLiteral("tcp://h5:4001")), 0);
    EXPECT_EQ(asked.offered.last(), newestFirst);
}

TEST_F(NetworkChoice, CancelOrAMalformedAddressChangesNothing)
{
    make();
    choose(QStringLiteral("tcp://gw:4001"));
    const int inUse = link().comPort();
    const QStringList devices = link().comDevices();
    const QStringList opened = port->opened;
    const QVariant remembered = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lumivox"),
                                          QStringLiteral("lumivox"))
                                    .value(QStringLiteral("Netzwerk/Adressen"));
    ASSERT_EQ(remembered.toStringList(), QStringList{QStringLiteral("tcp://gw:4001")});

    const struct {
        QString typed;
        QString message;   // empty: none
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("192.168.1.20:4001"), refusal(QStringLiteral("192.168.1.20:4001"))},
        {QStringLiteral(" telnet://gw:23 "), refusal(QStringLiteral("telnet://gw:23"))},
        {QStringLiteral("tcp://gw:70000"), refusal(QStringLiteral("tcp://gw:70000"))},
        // A typed control character cannot break the message.
        {QStringLiteral("tcp://gw\x1b[2J:4001"), refusal(QStringLiteral("tcp://gw\u241B[2J:4001"))},
    };
    for (const auto& c : cases) {
        asked.shown.clear();
        choose(c.typed);
        EXPECT_EQ(asked.shown, c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.typed.toStdString();
        EXPECT_EQ(link().comPort(), inUse) << c.typed.toStdString();
        EXPECT_EQ(combo->currentIndex(), inUse - 1) << c.typed.toStdString();
        EXPECT_EQ(link().comDevices(), devices) << c.typed.toStdString();
        EXPECT_EQ(port->opened, opened) << c.typed.toStdString();
        EXPECT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lumivox"),
                            QStringLiteral("lumivox"))
                      .value(QStringLiteral("Netzwerk/Adressen")),
                  remembered)
            << c.typed.toStdString();
    }
}
