// The commissioning report, read back from its PDF with pdftotext: what a
// person searching the file or reading the paper finds there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

#include "core/item_lists.h"
#include "file/settings_diff.h"
#include "file/settings_io.h"
#include "report/report.h"
#include "schedule/switching_rules.h"
#include "../unix_only.h"

using namespace lumivox;

namespace {

// Renders a ReportInput built from varied.vsz with writeReportPdf and reads every PDF back with
// pdftotext, cut into pages at form feeds and with runs of blanks made one, so tests can look for
// whole rows as they read on paper. Tests check the head and "Seite N von M" on every page, a
// day's switching times in clock order, which motors and automatics a known or unknown controller
// type shows, and the change and logbook sections against an earlier state. SetUp skips on Windows
// and where pdftotext is missing, and fixes the report date; ReportFile checks that a path in a
// missing folder fails and leaves no file.
const QString kUp = QStringLiteral("\u2191");
const QString kDown = QStringLiteral("\u2193");

// The names of varied.vsz as the report heads its motors: trimmed, and no
// name where the file has none or only the motor's number.
const QString kMotorTitles[kMotors] = {
    QStringLiteral("Motor 1: K\u00fcche"), QStringLiteral("Motor 2: Wohn=Zimmer"),
    QStringLiteral("Motor 3: Bad, oben"),  QStringLiteral("Motor 4: B\u00fcro"),
    QStringLiteral("Motor 5: G\u00e4ste"), QStringLiteral("Motor 6"),
    QStringLiteral("Motor 7: Stra\u00dfe=S\u00fcd,Ost"), QStringLiteral("Motor 8"),
};

// A known controller type with the given motor count and conservatory flag; the other automatics
// are set on, so only motors and conservatory functions vary between cases.
DeviceFeatures features(int motors, bool conservatory)
{
    DeviceFeatures f;
    f.Identity = "RS-Test";
    f.Firmware = 5509;
    f.MotorCount = motors;
    f.TimesPerDay = 8;
    f.ShadingSensors = true;
    f.Conservatory = conservatory;
    f.PushButtonAutomatic = true;
    f.GroupControl = true;
    return f;
}

class Report : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_ON_WINDOWS();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        QString message;
        ASSERT_TRUE(loadSettingsFile(QStringLiteral(LUMIVOX_TEST_DATA "/varied.vsz"), input.settings, &message))
            << message.toStdString();
        // A fixed date makes "13.12.2026" appear on every page's head.
        input.date = QDate(2026, 12, 13);
    }

    // The pages' text as pdftotext lays them out, runs of blanks made one.
    QStringList pages(const ReportInput& report)
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("protokoll.pdf"));
        QString error;
        EXPECT_TRUE(writeReportPdf(pdf, report, &error)) << error.toStdString();
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0) << process.errorString().toStdString();
        QString text = QString::fromUtf8(process.readAllStandardOutput());
        // pdftotext -layout pads columns with blanks whose number depends on the layout; making
        // each run one blank lets the wanted rows be written with single blanks.
        text.replace(QRegularExpression(QStringLiteral("[ \t]+")), QStringLiteral(" "));
        QStringList split = text.split(QLatin1Char('\f'));
        // The last page also ends with a form feed, which leaves an empty piece after the split
        // that would be counted as one more page.
        if (!split.isEmpty() && split.last().trimmed().isEmpty())
            split.removeLast();
        return split;
    }

    QString text(const ReportInput& report) { return pages(report).join(QLatin1Char('\n')); }

    // A motor's heading stands on a line of its own ("Motor 8" alone is
    // also the start of group members and alarm rows).
    static bool hasHeading(const QString& text, const QString& title)
    {
        // Only a whole trimmed line equal to the title counts, since "Motor 8" also starts rows of
        // group members and alarms.
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.trimmed() == title)
                return true;
        return false;
    }

    ReportInput input;
};

// Every page carries the head and "Seite N von M"; the plant section says
// what was read, from where and by whom.
TEST_F(Report, EveryPageHasTheHeadAndItsNumber)
{
    input.site = QStringLiteral("Wintergarten M\u00fcller");
    input.controllerType = QStringLiteral("RS-Test");
    input.firmware = QStringLiteral("5.509");
    input.readAt = QStringLiteral("13.12.2026 11:56");
    input.transferState = QStringLiteral("an die Steuerung gesendet am 13.12.2026 um 11:56");
    input.installer = QStringLiteral("Max Monteur, Rollladen Meier GmbH");
    input.warning = QStringLiteral("Die Datei endet vorzeitig.");
    // Profile 1 must be reported as the active profile "Alternativ".
    input.settings.Parameter.AktivesProfil = 1;
    const QStringList all = pages(input);
    // Needs more than two pages, so the head and page count are checked on a middle page too.
    ASSERT_GT(all.size(), 2);   // eight motors with eight times a day do not fit one page
    for (int i = 0; i < all.size(); ++i) {
        const QString& page = all[i];
        EXPECT_TRUE(page.contains(QStringLiteral("Anlagenprotokoll"))) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("Wintergarten M\u00fcller"))) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("RS-Test"))) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("Firmware 5.509"))) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("13.12.2026"))) << i;
        // Pages are numbered from 1 against the total, such as "Seite 2 von 3".
        EXPECT_TRUE(page.contains(QStringLiteral("Seite %1 von %2").arg(i + 1).arg(all.size()))) << i;
    }
    const QString first = all.first();
    for (const char* wanted :
         {"Die Datei endet vorzeitig.", "Gelesen am 13.12.2026 11:56",
          "an die Steuerung gesendet am 13.12.2026 um 11:56", "Aktives Profil Alternativ",
          "Monteur Max Monteur, Rollladen Meier GmbH"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(wanted))) << wanted << "\n" << first.toStdString();
    // With a controller type given, the line for an unknown type must not appear.
    EXPECT_FALSE(first.contains(QStringLiteral("Steuerungstyp: unbekannt")));
    const QString last = all.last();
    // The signature block for installer and customer stands on the last page.
    for (const char* wanted : {"Monteur", "Kunde", "Ort, Datum", "Unterschrift"})
        EXPECT_TRUE(last.contains(QString::fromUtf8(wanted))) << wanted;
}

// A day's switching times stand in the order the controller runs them,
// whatever their numbers, each with direction, function, days and duration.
TEST_F(Report, SwitchingTimesInClockOrderAndAutomaticsInWords)
{
    // Monday of motor 1: numbers 2 and 8 swap, so number order is no longer
    // clock order.
    std::swap(input.settings.Schaltzeit[0][0][1], input.settings.Schaltzeit[0][0][7]);
    const QString all = text(input);
    for (const QString& title : kMotorTitles)
        EXPECT_TRUE(hasHeading(all, title)) << title.toStdString();

    // Motor 1's section runs from its heading to motor 2's, so the Monday rows found below are its
    // own.
    const int start = all.indexOf(kMotorTitles[0]);
    const int end = all.indexOf(kMotorTitles[1], start);
    ASSERT_TRUE(start >= 0 && end > start);
    const QString motor1 = all.mid(start, end - start);
    QStringList times;
    // A Monday row starts a line, after at most one blank once runs are collapsed, with "Mo" and a
    // time; the time is captured.
    const QRegularExpression monday(QStringLiteral("^ ?Mo (\\d\\d:\\d\\d) "), QRegularExpression::MultilineOption);
    for (auto it = monday.globalMatch(motor1); it.hasNext();)
        times << it.next().captured(1);
    QStringList expected;
    // Only entries that have a switching time are expected; their times come from the same table
    // the report uses, and sorting the zero-padded "hh:mm" texts gives clock order.
    for (const rec::Schaltzeit& e : input.settings.Schaltzeit[0][0])
        if (schedule::hasSwitchingTime(e.Uhrzeit))
            expected << QString::fromLatin1(items::switchingTimes()[e.Uhrzeit]);
    std::sort(expected.begin(), expected.end());
    // Numbers 2 and 8 were swapped, so rows in number order would fail this comparison.
    EXPECT_EQ(times, expected) << motor1.toStdString();

    // Whole rows and fields as the editors word them: captions with values
    // and units, the switch as "ein"/"aus".
    for (const QString& wanted :
         {QStringLiteral("Mo 00:36 ") + kDown + QStringLiteral(" Astro Sa - So 4s"),
          QStringLiteral("Mo 04:18 ") + kDown + QStringLiteral(" Astro Mo - So 22s"),
          QStringLiteral("Beschattung Standard ein Temperatur -3\u00b0C; von 19:00"),
          QStringLiteral("Alternativ ein Temperatur 5\u00b0C")})
        EXPECT_TRUE(motor1.contains(wanted)) << wanted.toStdString() << "\n" << motor1.toStdString();
}

// A known type lists only its motors and the automatics it has, and says
// which it lacks; an unknown one lists everything.
TEST_F(Report, AKnownTypeShowsOnlyWhatItHas)
{
    const struct {
        const char* what;
        std::optional<DeviceFeatures> features;
        int motors;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {"unknown type", std::nullopt, 8,
         {QStringLiteral("Steuerungstyp: unbekannt"), QStringLiteral("Soll-Temperatur"),
          QStringLiteral("Tag-Temperatur")},
         {QStringLiteral("nicht vorhanden")}},
        {"four motors, no conservatory", features(4, false), 4,
         {QStringLiteral("Grenz-Lux-Wert"), QStringLiteral("Beim Steuerungstyp nicht vorhanden: Proportionale")},
         {QStringLiteral("Soll-Temperatur"), QStringLiteral("Feuchte-Schwelle 1"), QStringLiteral("Tag-Temperatur"),
          QStringLiteral("Schalt-Hysterese Heizung")}},
        {"eight motors with conservatory and heating", features(8, true), 8,
         {QStringLiteral("Soll-Temperatur"), QStringLiteral("Tag-Temperatur"),
          QStringLiteral("Schalt-Hysterese Heizung")},
         {QStringLiteral("nicht vorhanden")}},
    };
    for (const auto& c : cases) {
        input.features = c.features;
        const QString all = text(input);
        // A motor heading appears exactly when its number is within the case's motor count, eight
        // for an unknown type.
        for (int m = 0; m < kMotors; ++m)
            EXPECT_EQ(hasHeading(all, kMotorTitles[m]), m < c.motors) << c.what << ": " << kMotorTitles[m].toStdString();
        for (const QString& wanted : c.present)
            EXPECT_TRUE(all.contains(wanted)) << c.what << ": " << wanted.toStdString();
        for (const QString& unwanted : c.absent)
            EXPECT_FALSE(all.contains(unwanted)) << c.what << ": " << unwanted.toStdString();
    }
}

TEST_F(Report, ChangesAgainstTheEarlierStateAndTheLogbook)
{
    SettingsImage earlier = input.settings;
    // Two records differ from the loaded settings, which compareSettings must find before they are
    // used as a case.
    earlier.Beschattung[0][2].Temperatur -= 2;
    earlier.MotorNamen[3] = "Essen";
    const std::vector<SettingsDifference> found = compareSettings(earlier, input.settings);
    ASSERT_EQ(found.size(), 2u);
    const QString history = QStringLiteral("Verlauf 2026-11-02 09:15:00");
    // A logbook line with the wide blanks of its columns; on the page it reads with single blanks,
    // as in the second case's present list.
    const QString entry = QStringLiteral("    12  K\u00fcche       13.12.  11:56    Auf   Schaltuhr");

    const struct {
        const char* what;
        bool hasComparison;
        std::vector<SettingsDifference> changes;
        QStringList logbook;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {"nothing to compare against", false, {}, {},
         {QStringLiteral("Kein fr\u00fcherer Stand zum Vergleich")},
         {QStringLiteral("Keine \u00c4nderungen"), history, QStringLiteral("Logbuch")}},
        {"the same settings", true, {}, {entry},
         {QStringLiteral("Keine \u00c4nderungen"), history, QStringLiteral("Logbuch"),
          QStringLiteral("12 K\u00fcche 13.12. 11:56 Auf Schaltuhr")},
         {QStringLiteral("Kein fr\u00fcherer Stand")}},
        {"two changed records", true, found, {},
         {history, QStringLiteral("Beschattung"), QStringLiteral("Motor-Namen")},
         {QStringLiteral("Keine \u00c4nderungen"), QStringLiteral("Logbuch")}},
    };
    for (const auto& c : cases) {
        input.hasComparison = c.hasComparison;
        input.comparedWith = history;
        input.changes = c.changes;
        input.logbook = c.logbook;
        const QString all = text(input);
        // Wanted text is looked for from the first "Änderungen" on, so it has to stand in the
        // change section; unwanted text is looked for in the whole report.
        const QString changes = all.mid(all.indexOf(QStringLiteral("\u00c4nderungen")));
        for (const QString& wanted : c.present)
            EXPECT_TRUE(changes.contains(wanted)) << c.what << ": " << wanted.toStdString();
        for (const QString& unwanted : c.absent)
            EXPECT_FALSE(all.contains(unwanted)) << c.what << ": " << unwanted.toStdString();
        for (const SettingsDifference& d : c.changes) {
            // A difference's text is collapsed to single blanks like the page text before it is
            // looked for.
            const QString said = QString::fromStdString(d.text).replace(QRegularExpression(QStringLiteral(" +")),
                                                                        QStringLiteral(" "));
            EXPECT_TRUE(changes.contains(said)) << c.what << ": " << d.text;
        }
    }
}

TEST(ReportFile, AnUnwritablePathFailsAndLeavesNoFile)
{
    QTemporaryDir dir;
    ReportInput input;
    input.date = QDate(2026, 12, 13);
    QString error;
    // The folder of the path does not exist, so writing fails with an error text and the temporary
    // folder stays empty.
    EXPECT_FALSE(writeReportPdf(dir.filePath(QStringLiteral("fehlt/protokoll.pdf")), input, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
