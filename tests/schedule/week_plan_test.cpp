/*
 * Checks the one-page week plan PDF from two sides: the command-line plan run on stored settings
 * files, and the main window's save and print actions. The poppler tools pdfinfo and pdftotext
 * read back the page count, the page size and the text. That text is compared with strings built
 * from the same settings through loadSettingsFile and plannedMotors. The failure paths check exit
 * codes, the messages shown through ScriptedDialogs, and which files are left behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QAction>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "cli/commands.h"
#include "core/item_lists.h"
#include "file/settings_io.h"
#include "schedule/switching_rules.h"
#include "schedule/week_plan.h"
#include "schedule/week_plan_actions.h"
#include "widgets/dialogs.h"
#include "widgets/scripted_dialogs.h"
#include "window/main_window.h"
#include "../unix_only.h"

using namespace lumivox;

namespace {

QString fixture(const char* name)
{
    // LUMIVOX_TEST_DATA must expand to a string literal, since it is concatenated with "/" inside
    // QStringLiteral.
    return QStringLiteral(LUMIVOX_TEST_DATA "/") + QString::fromLatin1(name);
}

// The output of a poppler tool; fails the test when the tool is missing
// (scripts/setup installs poppler-utils).
QString poppler(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    // Waits up to 60 seconds. A tool that fails to start, times out or exits non-zero records a
    // failure and returns an empty string, so the caller's contains checks fail as well.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " did not run: " << process.errorString().toStdString();
        return {};
    }
    // Runs of blanks are layout, not text.
    return QString::fromUtf8(process.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \t]+")),
                                                                     QStringLiteral(" "));
}

// What the plan must say for one motor: its name, and each switching time
// with direction and function, day by day.
QStringList expectedTexts(const SettingsImage& image, int motor)
{
    QStringList texts;
    // A name that is blank after trimming appears as "Motor n", numbered from 1.
    const QString name = QString::fromLatin1(image.MotorNamen[motor]).trimmed();
    texts << (name.isEmpty() ? QStringLiteral("Motor %1").arg(motor + 1) : name);
    for (int day = 0; day < kDays; ++day) {
        QStringList entries;
        // Entries go in number order and are joined with ", ", so the PDF must list a day's times
        // in that order on one line for contains to match.
        for (const rec::Schaltzeit& e : image.Schaltzeit[day][motor]) {
            if (!schedule::hasSwitchingTime(e.Uhrzeit))
                continue;
            // The time text is the selector label at index Uhrzeit; direction 0 is an up arrow and
            // any other value a down arrow.
            QString entry = QString::fromLatin1(items::switchingTimes()[e.Uhrzeit]) + QStringLiteral(" ") +
                            (e.Richtung == 0 ? QStringLiteral("\u2191") : QStringLiteral("\u2193"));
            if (e.Funktion == 1)
                entry += QStringLiteral(" Astro");
            if (e.Funktion == 2)
                entry += QStringLiteral(" Zufall");
            entries << entry;
        }
        if (!entries.isEmpty())
            texts << entries.join(QStringLiteral(", "));
    }
    return texts;
}

TEST(WeekPlan, OnePageHoldingEveryMotorNameAndSwitchingTime)
{
    SKIP_ON_WINDOWS();
    const struct {
        const char* file;
        int motors;
    } cases[] = {
        {"week_plan.vsz", 8},   // a household: two to four times a day, names, Astro and Zufall
        {"varied.vsz", 8},      // eight times on every day, names with blanks, "=" and umlauts
        {"defaults.vsz", 0},    // nothing to plan
    };
    // Every case writes the same plan.pdf, so each check reads the run just made.
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
        ASSERT_EQ(cli::runPlan({fixture(c.file), pdf}), 0) << c.file;
        // The newline after the page count keeps a count such as 10 from matching.
        EXPECT_TRUE(poppler(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Pages: 1\n"))) << c.file;
        EXPECT_TRUE(poppler(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("(A4)"))) << c.file;
        const QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Wochenplan"))) << c.file;
        // The plan must name the file it was made from.
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.file))) << c.file;

        SettingsImage image;
        QString message;
        ASSERT_TRUE(loadSettingsFile(fixture(c.file), image, &message));
        // The expected motors come from loading the file again, so the test need not restate which
        // motors each fixture plans.
        const std::vector<int> motors = plannedMotors(image);
        EXPECT_EQ(static_cast<int>(motors.size()), c.motors) << c.file;
        for (int m : motors)
            for (const QString& expected : expectedTexts(image, m))
                EXPECT_TRUE(text.contains(expected)) << c.file << ": " << expected.toStdString();
        if (motors.empty()) {
            EXPECT_TRUE(text.contains(QStringLiteral("Keine Schaltzeiten eingetragen."))) << text.toStdString();
        }
    }
}

TEST(WeekPlan, OnlyMotorsWithSwitchingTimesGetABlock)
{
    SettingsImage image;
    // Index order is [day][motor][number]. Uhrzeit 1440 and 1 both count, while 1441 does not, so
    // motor 7 gets no block; the result comes in motor order.
    image.Schaltzeit[6][2][7].Uhrzeit = 1440;
    image.Schaltzeit[0][5][0].Uhrzeit = 1;
    image.Schaltzeit[3][7][3].Uhrzeit = 1441;   // no time any selector offers
    EXPECT_EQ(plannedMotors(image), (std::vector<int>{2, 5}));
}

TEST(WeekPlan, AFileThatDoesNotLoadOrCannotBeWrittenLeavesNoPdf)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.vsz"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Offset_AT holds a non-number, so the load fails before any PDF is made.
    file.write("[Parameter_]\r\nOffset_AT=x\r\n");
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(cli::runPlan({broken, pdf}), 1);
    // A target inside a directory that does not exist also ends with exit code 1.
    EXPECT_EQ(cli::runPlan({fixture("varied.vsz"), dir.filePath(QStringLiteral("missing/plan.pdf"))}), 1);
    // The captured stderr is discarded; capturing only keeps the error messages out of the test
    // log.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(QFile::exists(pdf));
    // Only the input may remain, so neither run leaves a partial or temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("broken.vsz")});
}

// A cut-off copy draws a week that may be half empty: the plan is written,
// with the warning check gives and its exit code.
TEST(WeekPlan, APlanOfACutOffFileSaysSo)
{
    QTemporaryDir dir;
    QFile whole(fixture("varied.vsz"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = dir.filePath(QStringLiteral("cut.vsz"));
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The copy ends just before the first Wednesday section, so Tuesday's last section is the last
    // one read.
    file.write(bytes.left(bytes.indexOf("[Schaltzeit_Mi_Motor1_Nr1]")));
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    testing::internal::CaptureStderr();
    // Exit code 3, with the PDF still written, marks the warning, unlike the 1 of a failed load.
    EXPECT_EQ(cli::runPlan({cut, pdf}), 3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("endet vorzeitig; der zuletzt gelesene Abschnitt ist [Schaltzeit_Di_Motor8_Nr8]"), std::string::npos) << err;
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST(WeekPlan, TheWindowSavesOrPrintsThePlanOfItsSettings)
{
    SKIP_ON_WINDOWS();
    ScriptedDialogs dialogs;
    TVirelta window{&dialogs};
    window.FormActivate();
    window.model().MotorNamen[2] = "Terrasse";
    window.model().Schaltzeit[4][2][0] = {1, 1261, 39, 1, 1, 1};   // Fr 21:00 down, Astro
    WeekPlanActions* actions = &window.weekPlan();
    // ASSERT_NE inside the lambda only returns from the lambda, so a missing action fails the test
    // without stopping it.
    auto trigger = [&](const char* name) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    };
    auto holdsThePlan = [](const QString& pdf) {
        // Without -layout the text comes in reading order; poppler() still collapses blanks, so
        // "21:00 ↓ Astro" can match.
        const QString text = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        return text.contains(QStringLiteral("Terrasse")) && text.contains(QStringLiteral("21:00 \u2193 Astro"));
    };
    QTemporaryDir dir;

    const QString saved = dir.filePath(QStringLiteral("plan.pdf"));
    dialogs.setNextFileName(saved);
    trigger("Wochenplan_PDF");
    EXPECT_TRUE(holdsThePlan(saved));
    // The file dialog offers PDFs only, with the filter text and the pattern joined by |.
    EXPECT_EQ(dialogs.filtersAsked.last(), QStringLiteral("PDF-Dokument (*.pdf)|*.pdf"));

    // An existing file is kept unless the user says so.
    window.model().MotorNamen[2] = "Balkon";
    dialogs.setNextFileName(saved);
    // Answering no to the overwrite question must leave the existing file alone.
    dialogs.setNextAnswer(false);
    trigger("Wochenplan_PDF");
    EXPECT_EQ(dialogs.shown.last(), QStringLiteral("Der Wochenplan wurde nicht gespeichert"));
    // The name goes back to Terrasse before the check, which reads the file: it holds the plan
    // only because the Balkon version was never written.
    window.model().MotorNamen[2] = "Terrasse";
    EXPECT_TRUE(holdsThePlan(saved));

    // Printing: here the print dialog picks a PDF printer.
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    bool answer = false;
    // choosePrinter is replaced here: the lambda points the printer at a PDF file and returns
    // answer, captured by reference, so flipping answer switches between cancel and print.
    actions->choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return answer;
    };
    trigger("Wochenplan_Drucken");
    EXPECT_FALSE(QFile::exists(printed));   // the dialog was cancelled
    answer = true;
    trigger("Wochenplan_Drucken");
    EXPECT_TRUE(holdsThePlan(printed));

    // A plan that cannot be written says where it was meant to go, and why.
    const QString nowhere = dir.filePath(QStringLiteral("fehlt/plan.pdf"));
    dialogs.setNextFileName(nowhere);
    trigger("Wochenplan_PDF");
    // The message must be exactly three lines: heading, native path, and the system's reason.
    const QStringList lines = dialogs.shown.last().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << dialogs.shown.last().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Der Wochenplan kann nicht als PDF gespeichert werden:"));
    EXPECT_EQ(lines[1], QDir::toNativeSeparators(nowhere));
    EXPECT_FALSE(lines[2].isEmpty());   // the system's reason
    // Printing to the same unwritable path must also name that path in its message.
    actions->choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(nowhere);
        return true;
    };
    trigger("Wochenplan_Drucken");
    EXPECT_TRUE(dialogs.shown.last().contains(QDir::toNativeSeparators(nowhere))) << dialogs.shown.last().toStdString();
}

}  // namespace
