/*
 * Takes one look at a controller: opens the device through a ControllerLink with its own empty
 * SettingsImage, then runs a local event loop that polls until every poll request has a reply and
 * live values are known or unreadable, or the timeout passes. A reply handler collects identity,
 * firmware, date, time and any live-value error as the frames come in. After the loop the port is
 * closed, and the identity reply decides whether the report counts as answered; features are then
 * derived from identity and firmware. formatStatus() renders a report as fixed-width labelled
 * lines.
 */
#include "session/status_probe.h"

#include <QEventLoop>
#include <QTimer>
#include <set>

#include "core/settings_image.h"
#include "core/text.h"
#include "protocol/controller_link.h"
#include "protocol/live_values.h"
#include "serial/line_trace.h"

namespace lumivox {

StatusReport probeStatus(const QString& device, int timeoutMs, std::unique_ptr<LinePort> port)
{
    StatusReport report;
    // With no port given, a serial port is used.
    if (!port)
        port = std::make_unique<SerialLinePort>();
    // The image and the link live only for this call; the link works on this throwaway image.
    SettingsImage image;
    ControllerLink link(image, std::move(port));
    // A look must change nothing: no port file, no logbook restart.
    link.setWritesPortFile(false);
    link.setSendsLogRestart(false);
    // On failure nothing is polled; the report carries OpenFailed and the link's error text.
    if (!link.openDevice(device)) {
        report.outcome = StatusReport::Outcome::OpenFailed;
        report.error = link.openError();
        return report;
    }

    QEventLoop loop;
    // Tags of every reply received, used both for the completion test and for the answer check
    // after the loop.
    std::set<std::string> seen;
    QObject::connect(&link, &ControllerLink::frameReceived, &loop, [&](const ReplyFrame& frame) {
        seen.insert(frame.tag);
        if (frame.tag == "smo")
            report.identity = fromWindows1252(frame.payload);
        else if (frame.tag == "sfi")
            report.firmwareText = fromWindows1252(frame.payload);
        else if (frame.tag == "sdt")
            report.date = fromWindows1252(frame.payload);
        else if (frame.tag == "sti")
            report.time = fromWindows1252(frame.payload);
        else if (frame.tag == "skd") {
            std::string numbers = frame.payload;
            const ParsedNumbers parsed = ParseNumberList(numbers);
            // Empty when the list parsed; otherwise it quotes the first text that was not a
            // number.
            report.liveError = parsed.ok ? QString()
                                         : QStringLiteral("nicht lesbar, \u201E%1\u201C ist keine Zahl")
                                               .arg(fromWindows1252(parsed.badText));
        }
    });
    // Checked each time the counters change; live values count as done once parsed or known to be
    // unreadable.
    QObject::connect(&link, &ControllerLink::countersChanged, &loop, [&] {
        // Live values that cannot be read will not get better by waiting.
        bool complete = link.liveNumbers().has_value() || !report.liveError.isEmpty();
        // A poll request counts as answered when a reply tag equal to its first three characters
        // was seen.
        for (const char* request : ControllerLink::pollRequests())
            complete = complete && seen.count(std::string(request, 3));
        if (complete)
            loop.quit();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &link, [&] { link.pollTick(); });
    // Polls again every 900 ms until the loop ends, in case a reply was lost.
    poll.start(900);
    // Ends the look after timeoutMs even when replies are missing; what came by then is still
    // reported.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // The first poll goes out now rather than after the first 900 ms.
    link.pollTick();
    loop.exec();
    poll.stop();
    link.port().close();
    lineTrace().closed();

    // Only the identity reply decides; without it the report is NoAnswer even if other replies
    // came.
    if (!seen.count("smo")) {
        report.outcome = StatusReport::Outcome::NoAnswer;
        return report;
    }
    report.outcome = StatusReport::Outcome::Answered;
    report.firmware = link.firmware();
    report.live = link.liveNumbers();
    // The identity goes back to Windows-1252 bytes, the form the feature detection reads.
    const DetectedFeatures detected = detectFeatures(toWindows1252(report.identity), report.firmware);
    report.check = detected.check;
    report.features = detected.features;
    return report;
}

QString formatStatus(const StatusReport& r)
{
    // The longest label, "Beschattungssensoren (S):", and a blank.
    constexpr int kLabelWidth = 26;
    QString out;
    // A reply that did not come shows as "-", not as an empty line.
    auto line = [&out](const QString& name, const QString& value) {
        // Labels are padded to 26 columns, so values line up under the longest label.
        out += name.leftJustified(kLabelWidth) + (value.isEmpty() ? QStringLiteral("-") : withVisibleControls(value)) +
               QLatin1Char('\n');
    };
    auto yesNo = [](bool on) { return on ? QStringLiteral("ja") : QStringLiteral("nein"); };
    line(QStringLiteral("Kennung:"), r.identity);
    QString firmware;
    // Either "V" plus the text with the parsed number in brackets, or the text with a note that no
    // version number was found; no firmware reply shows "-".
    if (!r.firmwareText.isEmpty())
        firmware = firmwareFromPayload(toWindows1252(r.firmwareText))
            ? QStringLiteral("V%1 (%2)").arg(r.firmwareText, QString::number(r.firmware))
            : QStringLiteral("V%1 (keine Versionsnummer der Form 5.509)").arg(r.firmwareText);
    line(QStringLiteral("Firmware:"), firmware);
    line(QStringLiteral("Datum:"), r.date);
    line(QStringLiteral("Uhrzeit:"), r.time);
    // Features are listed only for an identity that passed the check; otherwise one line says why
    // not.
    switch (r.check) {
    case IdentityCheck::Malformed:
        line(QStringLiteral("Merkmale:"), QStringLiteral("Kennung nicht lesbar"));
        break;
    case IdentityCheck::Unsupported:
        line(QStringLiteral("Merkmale:"), QStringLiteral("Typ wird nicht unterst\u00fctzt"));
        break;
    case IdentityCheck::Ok: {
        const DeviceFeatures& f = r.features;
        line(QStringLiteral("Motoren:"), QString::number(f.MotorCount));
        line(QStringLiteral("Schaltzeiten je Tag:"), QString::number(f.TimesPerDay));
        line(QStringLiteral("Beschattungssensoren (S):"), yesNo(f.ShadingSensors));
        line(QStringLiteral("Wintergarten (W):"), yesNo(f.Conservatory));
        line(QStringLiteral("Tast-Automatik (T):"), yesNo(f.PushButtonAutomatic));
        line(QStringLiteral("Gruppen (G):"), yesNo(f.GroupControl));
        line(QStringLiteral("Heizung:"), yesNo(f.Heating()));
        break;
    }
    }
    // With live values, one line per number, showing index, name and value; without them, the
    // error text or "-".
    if (r.live) {
        const PayloadNumbers& n = *r.live;
        out += QStringLiteral("Live-Werte:\n");
        for (int i = 0; i < kPayloadNumberCount; ++i) {
            QString value = QString::number(n[i]);
            // Whole degrees of a sensor the controller does not have.
            if ((i == 1 || i == 5) && n[i] == kNoSensor)
                value += QStringLiteral(" (kein Sensor)");
            // The "N<index>" column is padded to 6 characters and the name to 28.
            out += QStringLiteral("  N%1").arg(i).leftJustified(6) +
                   fromWindows1252(liveValueNames()[i]).leftJustified(28) + value + QLatin1Char('\n');
        }
    } else {
        line(QStringLiteral("Live-Werte:"), r.liveError);
    }
    return out;
}

}  // namespace lumivox
