// lumivox-cli status against a controller that answers with odd texts.
#include <gtest/gtest.h>

#include <QTimer>
#include <map>

#include "session/status_probe.h"

namespace lumivox {
namespace {

// Answers each poll request with a fixed payload; a missing tag stays silent.
class ScriptedPort : public LinePort {
public:
    // Stands in for a serial line with fixed answers, keyed by the first three bytes of each
    // request taken as its tag.
    explicit ScriptedPort(std::map<std::string, std::string> payloads) : payloads_(std::move(payloads)) {}

    bool open(const QString& device) override
    {
        device_ = device;
        // Opening always succeeds, and the assignment's value is returned.
        return open_ = true;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    QString device() const override { return device_; }
    QString errorText() const override { return {}; }
    void write(const QByteArray& bytes) override
    {
        const std::string tag = bytes.left(3).toStdString();
        const auto it = payloads_.find(tag);
        // Nothing comes back while the port is closed or for a tag with no payload, so the probe
        // meets silence there.
        if (!open_ || it == payloads_.end())
            return;
        // The reply is framed as the controller frames it, and readyRead follows on the next
        // event-loop turn, as from a real port.
        available_ += QByteArray::fromStdString(ReplyFrame{tag, it->second}.wire());
        QTimer::singleShot(0, this, [this] { emit readyRead(); });
    }
    // Hands over what is buffered and leaves the buffer empty.
    QByteArray readAll() override { return std::exchange(available_, {}); }

private:
    std::map<std::string, std::string> payloads_;
    QByteArray available_;
    QString device_;
    bool open_ = false;
};

// Builds a live-values payload: first, then zeros up to kPayloadNumberCount numbers, each followed
// by a comma, so "5" gives "5,0,0,...,".
std::string liveNumbers(const std::string& first)
{
    std::string text = first + ",";
    for (int i = 1; i < kPayloadNumberCount; ++i)
        text += "0,";
    return text;
}

TEST(StatusProbe, SaysWhatIsWrongAndKeepsLineBytesOffTheTerminal)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> payloads;
        std::vector<QString> shown;   // lines of the printed report
    };
    const std::map<std::string, std::string> good = {
        {"smo", "VSS 440 - 8 8S--"}, {"sfi", "5.509"}, {"sdt", "01.01.00"}, {"sti", "12:00:00"},
        {"skd", liveNumbers("5")}};
    // Copies the well-formed answers and replaces the payload of one tag, so each case breaks
    // exactly one reply.
    auto with = [&good](std::string tag, std::string payload) {
        auto payloads = good;
        payloads[tag] = std::move(payload);
        return payloads;
    };
    const Case cases[] = {
        {"the feature letters in words, the longest label still followed by a blank", good,
         {QStringLiteral("Beschattungssensoren (S): ja\n"), QStringLiteral("Wintergarten (W):         nein\n")}},
        {"firmware text that is no version", with("sfi", "5.5x9"),
         {QStringLiteral("Firmware:                 V5.5x9 (keine Versionsnummer der Form 5.509)\n")}},
        {"live values that are no numbers", with("skd", "12,zw\xF6lf,"),
         {QStringLiteral("Live-Werte:               nicht lesbar, \u201Ezw\u00F6lf\u201C ist keine Zahl\n")}},
        {"escape sequences in the identity and date", with("sdt", "\x1B[2J\x1B]0;owned\x07"),
         {QStringLiteral("Datum:                    \u241B[2J\u241B]0;owned\u2407\n")}},
        {"a line break in the time", with("sti", "12:00\r\nKennung: gef\xE4lscht"),
         {QStringLiteral("Uhrzeit:                  12:00\u240D\u240AKennung: gef\u00E4lscht\n")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Generous: every reply comes at once, so the report is complete
        // long before; the time-out only guards against a hang.
        const StatusReport report = probeStatus(QStringLiteral("scripted"), 30000,
                                                std::make_unique<ScriptedPort>(c.payloads));
        // Every case still expects an answer: a malformed payload shows up in the report's text
        // instead of failing the probe.
        ASSERT_EQ(report.outcome, StatusReport::Outcome::Answered);
        const QString text = formatStatus(report);
        // Each expected line must appear whole, with its alignment padding.
        for (const QString& line : c.shown)
            EXPECT_TRUE(text.contains(line)) << text.toStdString();
        // Apart from newlines, no control character may reach the printed report; the expected
        // lines show such bytes as visible symbols instead.
        for (QChar ch : text)
            EXPECT_TRUE(ch == QLatin1Char('\n') || ch.unicode() >= 0x20) << text.toStdString();
    }
}

}  // namespace
}  // namespace lumivox
